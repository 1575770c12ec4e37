#pragma once

#include <string>

namespace API {

/// The frame encoding of a port's Ethernet layer; kept by the library, never sent.
enum class EthernetEncoding {
    SNAP = 0,
    DIX = 1,
};

/// "SNAP" or "DIX". Does not block.
/// Throws InvalidEnumException<EthernetEncoding> for any other value.
std::string ConvertEthernetEncodingToString(EthernetEncoding encoding);

/// The encoding whose text equals `text` ignoring letter case (whole text, no trimming). Does not
/// block. Throws PrivateExceptions::ParseEnumException "EthernetEncoding: <text>" for any other
/// text.
EthernetEncoding ParseEthernetEncoding(std::string text);

} // namespace API
