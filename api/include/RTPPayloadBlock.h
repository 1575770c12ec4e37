#pragma once

#include <vector>

namespace API {

/// One block of an RTP session's outbound payload (RTPProtocol::OutboundPayloadBlockSet): its
/// bytes and five parameters whose meaning the server defines. A plain value, copied freely.
struct RTPPayloadBlock {
    std::vector<unsigned char> payload;
    int parameter1 = 0;
    int parameter2 = 0;
    int parameter3 = 0;
    int parameter4 = 0;
    int parameter5 = 0;
};

} // namespace API
