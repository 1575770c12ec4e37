#include "Compress.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <stdexcept>
#include <vector>

#include <zlib.h>

namespace Korvanta {
namespace RPC {

namespace {

// zlib's working memory (about 270 KiB to deflate, 40 KiB to inflate), kept per thread between
// calls: handing it back to the system after every frame and faulting it in again costs more
// than compressing a frame of ten kilobytes.
class ZlibMemory {
public:
    ~ZlibMemory()
    {
        for (Block const& block : free_)
            std::free(block.data);
    }

    static voidpf Allocate(voidpf opaque, uInt items, uInt size)
    {
        return static_cast<ZlibMemory*>(opaque)->allocate(static_cast<std::size_t>(items) * size);
    }
    static void Release(voidpf opaque, voidpf data) { static_cast<ZlibMemory*>(opaque)->release(data); }

    // Sets a stream up to take its memory from the calling thread's cache.
    static void Use(z_stream& stream)
    {
        thread_local ZlibMemory memory;
        stream.zalloc = &ZlibMemory::Allocate;
        stream.zfree = &ZlibMemory::Release;
        stream.opaque = &memory;
    }

private:
    struct Block {
        void* data;
        std::size_t size;
    };
    static constexpr std::size_t maxKept = 1024 * 1024;

    void* allocate(std::size_t size)
    {
        for (auto block = free_.begin(); block != free_.end(); ++block)
            if (block->size == size) {
                void* data = block->data;
                free_.erase(block);
                kept_ -= size;
                used_.push_back({data, size});
                return data;
            }
        void* data = std::malloc(size);
        if (data)
            used_.push_back({data, size});
        return data;
    }

    void release(void* data)
    {
        auto const block = std::find_if(used_.begin(), used_.end(), [data](Block const& b) { return b.data == data; });
        if (block == used_.end()) {
            std::free(data);
            return;
        }
        Block const returned = *block;
        used_.erase(block);
        if (kept_ + returned.size <= maxKept) {
            free_.push_back(returned);
            kept_ += returned.size;
        } else {
            std::free(returned.data);
        }
    }

    std::vector<Block> used_;  // handed to zlib
    std::vector<Block> free_;  // kept for the next stream
    std::size_t kept_ = 0;
};

[[noreturn]] void ThrowCompressError(int result)
{
    switch (result) {
    case Z_MEM_ERROR:
        throw std::runtime_error("Memory error occurred during compression.");
    case Z_STREAM_ERROR:
        throw std::runtime_error("Compression failed due to invalid level parameter.");
    default:
        throw std::runtime_error("Unknown error occurred during compression. Error code: " + std::to_string(result));
    }
}

[[noreturn]] void ThrowUncompressError(int result)
{
    switch (result) {
    case Z_MEM_ERROR:
        throw std::runtime_error("Memory error occurred during decompression.");
    case Z_DATA_ERROR:
    case Z_NEED_DICT:
        throw std::runtime_error("Data error occurred during decompression.");
    default:
        throw std::runtime_error("Unknown error occurred during decompression. Error code: " +
                                 std::to_string(result));
    }
}

// zlib counts in uInt: longer buffers are handed over piece by piece. Takes the next piece
// (at most what zlib can count) off `left`.
uInt NextPiece(std::size_t& left) noexcept
{
    std::size_t const piece = std::min<std::size_t>(left, std::numeric_limits<uInt>::max());
    left -= piece;
    return static_cast<uInt>(piece);
}

// Ends a stream on every path out of the call that began it.
template <int (*EndStream)(z_streamp)>
struct StreamEnd {
    z_stream& stream;
    ~StreamEnd() { EndStream(&stream); }
};

} // namespace

std::string Compress(std::string const& data)
{
    if (data.empty())
        return std::string();

    // The stream compress2 makes at the default level (the same calls, with memory from the
    // thread's cache), into a buffer of the bound deflate states for the input.
    z_stream stream{};
    ZlibMemory::Use(stream);
    int result = deflateInit(&stream, Z_DEFAULT_COMPRESSION);
    if (result != Z_OK)
        ThrowCompressError(result);
    StreamEnd<deflateEnd> const ending{stream};
    std::string out(deflateBound(&stream, static_cast<uLong>(data.size())), '\0');
    std::size_t inLeft = data.size();
    std::size_t outLeft = out.size();
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.next_out = reinterpret_cast<Bytef*>(&out[0]);
    do {
        if (stream.avail_out == 0)
            stream.avail_out = NextPiece(outLeft);
        if (stream.avail_in == 0)
            stream.avail_in = NextPiece(inLeft);
        result = deflate(&stream, inLeft != 0 ? Z_NO_FLUSH : Z_FINISH);
    } while (result == Z_OK);
    if (result != Z_STREAM_END)
        ThrowCompressError(result);
    out.resize(static_cast<std::size_t>(stream.total_out));
    return out;
}

std::string Uncompress(char const* begin, char const* end, std::size_t limit)
{
    std::size_t inLeft = static_cast<std::size_t>(end - begin);
    if (inLeft == 0)
        return std::string();

    z_stream stream{};
    ZlibMemory::Use(stream);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(begin));
    stream.avail_in = NextPiece(inLeft);
    int result = inflateInit(&stream);
    if (result != Z_OK)
        ThrowUncompressError(result);
    StreamEnd<inflateEnd> const ending{stream};

    // One pass; the output grows by doubling, but never past the limit, so that a small
    // stream that inflates to gigabytes is refused instead of exhausting memory.
    std::string out(std::min(static_cast<std::size_t>(end - begin) * 2, limit), '\0');
    for (;;) {
        std::size_t const produced = static_cast<std::size_t>(stream.total_out);
        if (produced == out.size()) {
            if (out.size() >= limit)
                break;  // full: only the end of the stream (its checksum) may still come
            out.resize(std::min(out.size() * 2, limit));
        }
        std::size_t outLeft = out.size() - produced;
        stream.next_out = reinterpret_cast<Bytef*>(&out[produced]);
        stream.avail_out = NextPiece(outLeft);
        if (stream.avail_in == 0)
            stream.avail_in = NextPiece(inLeft);
        result = inflate(&stream, Z_NO_FLUSH);
        if (result == Z_STREAM_END) {
            out.resize(static_cast<std::size_t>(stream.total_out));
            return out;
        }
        if (result != Z_OK && result != Z_BUF_ERROR)
            ThrowUncompressError(result);
        if (stream.avail_out != 0 && stream.avail_in == 0 && inLeft == 0)
            ThrowUncompressError(Z_DATA_ERROR);  // the input ends before the stream does
        if (result == Z_BUF_ERROR && stream.avail_out != 0 && stream.avail_in != 0)
            ThrowUncompressError(Z_DATA_ERROR);  // no progress with room on both sides
    }

    // The output is at the limit: the stream may end without another byte, or it is too long.
    Bytef spare;
    stream.next_out = &spare;
    stream.avail_out = 1;
    if (stream.avail_in == 0)
        stream.avail_in = NextPiece(inLeft);
    result = inflate(&stream, Z_NO_FLUSH);
    if (stream.avail_out == 0)
        throw std::runtime_error("Decompressed data exceeds the limit of " + std::to_string(limit) + " bytes.");
    if (result == Z_STREAM_END) {
        out.resize(static_cast<std::size_t>(stream.total_out));
        return out;
    }
    ThrowUncompressError(result == Z_OK || result == Z_BUF_ERROR ? Z_DATA_ERROR : result);
}

std::string Uncompress(std::string const& data, std::size_t limit)
{
    return Uncompress(data.data(), data.data() + data.size(), limit);
}

} // namespace RPC
} // namespace Korvanta
