/*
 * Computes made-up capture frames from the requested range alone, so the same range gives the same
 * frames on every request. CapturedFrames tells the single form from the batch form by the
 * command's ending, unpacks the argument to match, and has Frames build one record per capture.
 * Negative values, too large counts and unequal columns end in Refuse, which throws the error the
 * client gets.
 */
#include "CapturedFrames.h"

#include <cstdint>
#include <tuple>
#include <vector>

#include "CaptureRecords.h"
#include "Pack.h"
#include "RPCException.h"
#include "RemoteId.h"

namespace pvfake {

namespace Capture = Korvanta::Communication::Capture;
using Korvanta::RPC::RecursiveAttribute;
using Korvanta::RPC::RemoteId;
using Korvanta::RPC::Pack;

namespace {

constexpr long long kFirstFrameTime = 1700000000000000000LL;
constexpr long long kReplyTime = 1700000001000000000LL;
constexpr long long kLargestCount = 1000000;

[[noreturn]] void Refuse(const std::string& command)
{
    throw Korvanta::RPC::Exception::FromRemote({"TechnicalError"},
                                               command + " expects a capture, an offset and a count (not negative)");
}

Capture::CaptureResult Frames(const std::string& command, long long offset, long long count)
{
    // The upper limit bounds what one record can allocate. A count of 0 passes and gives a record
    // without frames.
    if (offset < 0 || count < 0 || count > kLargestCount)
        Refuse(command);
    Capture::CaptureResult result;
    // Offset 5 and count 3 give frames 5, 6 and 7 and a timestamp ending in 8.
    result.timestamp = kReplyTime + offset + count;
    for (long long n = offset; n < offset + count; ++n) {
        Capture::FrameInfo frame;
        frame.timestamp = kFirstFrameTime + n * 1000000 + 500;
        frame.data = {0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x00, 0xff, 0x00, 0x00, 0x00, 0x01, 0x88, 0xb5};
        // Frame 258 gets the bytes 00 00 01 02 after the 14 header bytes; the resize then adds 42
        // zeros.
        for (int shift = 24; shift >= 0; shift -= 8)
            frame.data.push_back(static_cast<std::uint8_t>((n >> shift) & 0xff));
        frame.data.resize(60, 0);
        result.frames.push_back(frame);
    }
    return result;
}

} // namespace

RecursiveAttribute CapturedFrames(const std::string& command, const RecursiveAttribute& argument)
{
    // The size test comes first because a shorter name would make the subtraction wrap around.
    const bool batch = command.size() > 6 && command.compare(command.size() - 6, 6, "/Batch") == 0;
    try {
        if (!batch) {
            std::tuple<RemoteId, long long, long long> request;
            Korvanta::RPC::Unpack(argument, request);
            return Pack(Frames(command, std::get<1>(request), std::get<2>(request)));
        }
        std::tuple<std::vector<RemoteId>, std::vector<long long>, std::vector<long long>> columns;
        Korvanta::RPC::Unpack(argument, columns);
        const auto& offsets = std::get<1>(columns);
        const auto& counts = std::get<2>(columns);
        if (offsets.size() != std::get<0>(columns).size() || counts.size() != offsets.size())
            Refuse(command);
        std::vector<Capture::CaptureResult> results;
        for (std::size_t i = 0; i < offsets.size(); ++i)
            results.push_back(Frames(command, offsets[i], counts[i]));
        return Pack(results);
    } catch (const Korvanta::RPC::Exception&) {
        // Keeps the chain and message of an RPC exception; the handler below replaces other
        // standard exceptions by the common refusal.
        throw;
    } catch (const std::exception&) {
        Refuse(command);
    }
}

} // namespace pvfake
