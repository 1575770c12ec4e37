#ifndef PV_TESTS_RAWPEER_H
#define PV_TESTS_RAWPEER_H

// A hand-driven server end of the RPC protocol for client tests: a loopback listener that
// reads frames and writes whatever bytes a test builds, including what a correct server never
// sends. Frames and payloads are built here by hand, independently of the library's encoder,
// so that a mistake made the same way on both sides of the library still shows.

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace pvtest {

using std::chrono::milliseconds;

/// Hand-built PbMessage bytes.
namespace Pb {

std::string Varint(std::uint64_t value);
/// A LIST node of already encoded nodes.
std::string List(const std::vector<std::string>& nodes);
std::string Int32(const std::vector<std::int32_t>& values);
std::string Int64(const std::vector<std::int64_t>& values);
std::string Strings(const std::vector<std::string>& values);
/// A reply: LIST [INT32 [code], value].
std::string Reply(std::int32_t code, const std::string& value);
/// A remote error value: LIST [STRING chain, STRING [message]].
std::string Error(const std::vector<std::string>& chain, const std::string& message);

/// A request taken apart: LIST [STRING [command], arguments].
struct Request {
    std::string command;
    std::string arguments;  // the encoded argument node
};
/// Throws std::runtime_error when the payload is not a request.
Request ParseRequest(const std::string& payload);

} // namespace Pb

/// A 12-byte header with every field given.
std::string Header(unsigned version, unsigned flags, unsigned options, std::uint32_t id, std::uint32_t totalLength);
/// A correct frame: version 1, the flags, options 0, the id, 12 + payload length.
std::string Frame(std::uint32_t id, const std::string& payload, unsigned flags = 0);

/// The zlib stream of the data, made with zlib directly.
std::string Deflate(const std::string& data);

/// One frame as received from the client.
struct ReceivedFrame {
    std::string header;
    std::string payload;

    std::uint32_t id() const;
    unsigned flags() const;
    Pb::Request request() const { return Pb::ParseRequest(payload); }
};

class RawPeer {
public:
    /// Listens on 127.0.0.1 at an ephemeral port. Throws std::runtime_error on failure.
    RawPeer();
    ~RawPeer();

    RawPeer(const RawPeer&) = delete;
    RawPeer& operator=(const RawPeer&) = delete;

    unsigned short port() const { return port_; }

    /// Accepts one connection (replacing a previous one). False on timeout.
    bool accept(milliseconds timeout = milliseconds(4000));

    /// Reads one frame (header and announced payload). False on timeout, end of stream or error.
    bool read(ReceivedFrame& frame, milliseconds timeout = milliseconds(4000));

    /// Writes all the bytes. False when the connection is gone.
    bool write(const std::string& bytes);

    /// True when nothing (not even the end of the stream) arrives within the time.
    bool silentFor(milliseconds time);

    /// True when the client closes its end within the time (everything else read is discarded).
    bool waitForClose(milliseconds timeout = milliseconds(4000));

    /// Closes the accepted connection.
    void closeConnection();

    /// Stops listening; later connection attempts to the port are refused.
    void stopListening();

private:
    bool readExactly(char* data, std::size_t size, milliseconds timeout);

    int listener_ = -1;
    int connection_ = -1;
    unsigned short port_ = 0;
};

} // namespace pvtest

#endif
