#ifndef PV_FAKE_CAPTUREDFRAMES_H
#define PV_FAKE_CAPTUREDFRAMES_H

#include <string>

#include "RecursiveAttribute.h"

namespace pvfake {

/// The answer to a frames request of a capture, "Capture.GetFrames" with LIST [capture, offset,
/// count], or its batch form with LIST [captures, offsets, counts]: the record [timestamp,
/// frames] (one per entry for the batch) holding exactly `count` made-up frames, numbered from
/// `offset` on. Frame n is 60 bytes: the broadcast address, the source 00:ff:00:00:00:01, the
/// type 0x88b5, n as four bytes (most significant first), zeros; it was captured at
/// 1700000000000000000 + n * 1000000 + 500 ns. The record's timestamp is 1700000001000000000 + the
/// end of the range. Throws Korvanta::RPC::Exception with the chain ["TechnicalError"] for
/// arguments of another shape or a negative offset or count.
Korvanta::RPC::RecursiveAttribute CapturedFrames(const std::string& command,
                                                 const Korvanta::RPC::RecursiveAttribute& argument);

} // namespace pvfake

#endif
