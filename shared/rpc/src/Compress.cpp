#include "Compress.h"

#include <algorithm>
#include <stdexcept>

#include <zlib.h>

namespace Korvanta {
namespace RPC {

std::string Compress(std::string const& data)
{
    if (data.empty())
        return std::string();

    std::string out(data.size() * 2, '\0');
    for (;;) {
        uLongf produced = static_cast<uLongf>(out.size());
        int const result = compress2(reinterpret_cast<Bytef*>(&out[0]), &produced,
                                     reinterpret_cast<Bytef const*>(data.data()),
                                     static_cast<uLong>(data.size()), Z_DEFAULT_COMPRESSION);
        switch (result) {
        case Z_OK:
            out.resize(produced);
            return out;
        case Z_BUF_ERROR:
            out.assign(out.size() * 2, '\0');
            break;
        case Z_MEM_ERROR:
            throw std::runtime_error("Memory error occurred during compression.");
        case Z_STREAM_ERROR:
            throw std::runtime_error("Compression failed due to invalid level parameter.");
        default:
            throw std::runtime_error("Unknown error occurred during compression. Error code: " +
                                     std::to_string(result));
        }
    }
}

std::string Uncompress(char const* begin, char const* end, std::size_t limit)
{
    std::size_t const length = static_cast<std::size_t>(end - begin);
    if (length == 0)
        return std::string();

    // The output grows by doubling, but never past the limit: a small stream
    // that inflates to gigabytes is refused instead of exhausting memory.
    std::size_t capacity = std::min(length * 2, limit);
    std::string out;
    for (;;) {
        // A fresh buffer each round: the previous attempt's bytes are of no use.
        std::string().swap(out);
        out.resize(capacity);
        uLongf produced = static_cast<uLongf>(capacity);
        int const result = uncompress(reinterpret_cast<Bytef*>(out.empty() ? nullptr : &out[0]), &produced,
                                      reinterpret_cast<Bytef const*>(begin), static_cast<uLong>(length));
        switch (result) {
        case Z_OK:
            out.resize(produced);
            return out;
        case Z_BUF_ERROR:
            if (capacity >= limit)
                throw std::runtime_error("Decompressed data exceeds the limit of " + std::to_string(limit) +
                                         " bytes.");
            capacity = std::min(capacity * 2, limit);
            break;
        case Z_MEM_ERROR:
            throw std::runtime_error("Memory error occurred during decompression.");
        case Z_DATA_ERROR:
            throw std::runtime_error("Data error occurred during decompression.");
        default:
            throw std::runtime_error("Unknown error occurred during decompression. Error code: " +
                                     std::to_string(result));
        }
    }
}

std::string Uncompress(std::string const& data, std::size_t limit)
{
    return Uncompress(data.data(), data.data() + data.size(), limit);
}

} // namespace RPC
} // namespace Korvanta
