#ifndef PV_TESTS_MUTATEDFRAMES_H
#define PV_TESTS_MUTATEDFRAMES_H

// Seeded damage to a run of valid frames, for fuzzing the frame readers of both ends: the
// same seed always gives the same sequence of mutations.

#include <random>
#include <string>
#include <vector>

namespace pvtest {

/// One to three of the seed frames, one after the other, damaged in one of four ways: bytes
/// flipped anywhere, cut short, cut short and followed by random garbage, or one payload byte
/// changed behind an intact header.
inline std::string MutatedFrames(const std::vector<std::string>& seeds, std::mt19937& random)
{
    std::string bytes;
    for (int frames = 1 + static_cast<int>(random() % 3); frames > 0; --frames)
        bytes += seeds[random() % seeds.size()];
    unsigned const kind = random() % 4;
    if (kind == 0 || (kind == 3 && bytes.size() <= 12)) {
        for (int flips = 1 + static_cast<int>(random() % 8); flips > 0; --flips)
            bytes[random() % bytes.size()] ^= static_cast<char>(1 + random() % 255);
    } else if (kind == 1) {
        bytes.resize(random() % bytes.size());
    } else if (kind == 2) {
        bytes.resize(random() % bytes.size());
        for (int n = static_cast<int>(random() % 64); n > 0; --n)
            bytes += static_cast<char>(random());
    } else {
        bytes[12 + random() % (bytes.size() - 12)] = static_cast<char>(random());
    }
    return bytes;
}

} // namespace pvtest

#endif
