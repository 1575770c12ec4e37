#pragma once

// Groups of requests that several receive analyser services share, each service under its own
// names: a command is named after its request type, so every service declares the group inside
// its own namespace (Latency::Basic::GetTagFormat travels as "Latency.Basic.GetTagFormat").

#include <string>

#include "RangedValue.h"
#include "Request.h"
#include "TagFormat.h"
#include "TagMetrics.h"

/// The tag an analyser expects: format, metrics and position (bytes back from the end of the
/// frame), each also settable back to the server's default.
#define PV_TAG_REQUESTS()                                                    \
    struct SetTagFormat : ObjectRequest<void(packet::TagFormat)> {};         \
    struct SetTagMetrics : ObjectRequest<void(packet::TagMetrics)> {};       \
    struct SetTagPosition : ObjectRequest<void(int)> {};                     \
    struct SetDefaultTagFormat : ObjectRequest<void()> {};                   \
    struct SetDefaultTagMetrics : ObjectRequest<void()> {};                  \
    struct SetDefaultTagPosition : ObjectRequest<void()> {};                 \
    struct GetTagFormat : ObjectRequest<packet::TagFormat()> {};             \
    struct GetTagMetrics : ObjectRequest<packet::TagMetrics()> {};           \
    struct GetTagPosition : ObjectRequest<int()> {};

/// The filter and listening time of an analyser on a wireless endpoint, which has no BPF filter:
/// the source address of the packets it counts (text, unchecked), their UDP source and
/// destination ports (PortNumber, 1 or more) and how long it listens (ListeningDuration, in
/// nanoseconds, 1 or more). Ports and durations below 1 are refused on both roads
/// (InvalidConfig carrying the value).
#define PV_ENDPOINT_RX_REQUESTS()                                            \
    using PortNumber = RangedValue<int, 1, 2147483647>;                      \
    using ListeningDuration = RangedValue<long long, 1, 9223372036854775807>; \
    struct GetFilterSourceAddress : ObjectRequest<std::string()> {};         \
    struct SetFilterSourceAddress : ObjectRequest<void(std::string)> {};     \
    struct GetFilterSourceUdpPort : ObjectRequest<PortNumber()> {};          \
    struct SetFilterSourceUdpPort : ObjectRequest<void(PortNumber)> {};      \
    struct GetFilterDestinationUdpPort : ObjectRequest<PortNumber()> {};     \
    struct SetFilterDestinationUdpPort : ObjectRequest<void(PortNumber)> {}; \
    struct GetDuration : ObjectRequest<ListeningDuration()> {};              \
    struct SetDuration : ObjectRequest<void(ListeningDuration)> {};
