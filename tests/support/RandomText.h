#pragma once

// Seeded source of short texts for fuzzing parsers: random strings over an alphabet, and
// small mutations of known texts. The same seed always gives the same sequence.

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <utility>

namespace pvtest {

class RandomText {
public:
    RandomText(std::uint32_t seed, std::string alphabet) : rng_(seed), alphabet_(std::move(alphabet)) {}

    /// A text of 0 to maxLength characters drawn from the alphabet.
    std::string next(std::size_t maxLength)
    {
        std::string text(below(maxLength + 1), ' ');
        for (char& c : text)
            c = pick();
        return text;
    }

    /// The text truncated, or with one character replaced, inserted or removed (the new
    /// character comes from the alphabet or, now and then, is any byte at all).
    std::string mutate(std::string text)
    {
        const std::size_t at = below(text.size() + 1);
        const char c = below(8) == 0 ? static_cast<char>(below(256)) : pick();
        switch (below(4)) {
        case 0:
            text.resize(at);
            break;
        case 1:
            if (at < text.size())
                text[at] = c;
            break;
        case 2:
            text.insert(text.begin() + static_cast<std::ptrdiff_t>(at), c);
            break;
        default:
            if (at < text.size())
                text.erase(at, 1);
            break;
        }
        return text;
    }

    /// A number in [0, bound).
    std::size_t below(std::size_t bound) { return std::uniform_int_distribution<std::size_t>(0, bound - 1)(rng_); }

private:
    char pick() { return alphabet_[below(alphabet_.size())]; }

    std::mt19937 rng_;
    std::string alphabet_;
};

} // namespace pvtest
