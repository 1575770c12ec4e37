#ifndef KORVANTA_RPC_COMPRESS_H
#define KORVANTA_RPC_COMPRESS_H

#include <cstddef>
#include <string>

namespace Korvanta {
namespace RPC {

/// Largest inflated size Uncompress produces unless told otherwise: the largest
/// payload a frame may carry, so that no peer can make a reader allocate more.
constexpr std::size_t MaxUncompressedSize = 104857588;

/// The zlib stream (header, deflate data, Adler-32) of the input at the default level;
/// an empty input gives an empty output. Non-blocking; throws std::runtime_error when zlib fails.
std::string Compress(std::string const& data);

/// The inflated bytes of the zlib stream [begin, end); an empty input gives an empty output.
/// Non-blocking; throws std::runtime_error for a corrupt or truncated stream, when zlib fails,
/// or when the inflated form would exceed `limit` bytes.
std::string Uncompress(char const* begin, char const* end, std::size_t limit = MaxUncompressedSize);

/// Uncompress of the whole string. Same behaviour and errors.
std::string Uncompress(std::string const& data, std::size_t limit = MaxUncompressedSize);

} // namespace RPC
} // namespace Korvanta

#endif
