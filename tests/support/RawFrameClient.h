#ifndef PV_TESTS_RAWFRAMECLIENT_H
#define PV_TESTS_RAWFRAMECLIENT_H

// A hand-driven client end of the RPC protocol for tests of the serving side: a blocking
// loopback connection that writes whatever bytes a test builds (frames from RawPeer.h's
// Header/Frame and Pb helpers, written independently of the library's encoder) and reads
// reply frames with bounded waits.

#include <chrono>
#include <string>

#include "RawPeer.h"

namespace pvtest {

class RawFrameClient {
public:
    /// Connects to address:port, waiting at most `timeout`. Throws std::runtime_error.
    RawFrameClient(const std::string& address, unsigned short port, milliseconds timeout = milliseconds(4000));
    ~RawFrameClient();

    RawFrameClient(const RawFrameClient&) = delete;
    RawFrameClient& operator=(const RawFrameClient&) = delete;

    /// Writes all the bytes. False when the connection is gone.
    bool write(const std::string& bytes);
    /// Writes a request frame for the command with the encoded argument node (an empty LIST
    /// when not given). False when the connection is gone.
    bool request(std::uint32_t id, const std::string& command, const std::string& arguments = Pb::List({}));

    /// Sends a request and returns the text of its reply (ReplyText()); "NO REPLY" when none
    /// comes within 4 s, "WRONG ID <n>: <reply>" when the reply carries another identifier.
    std::string call(std::uint32_t id, const std::string& command, const std::string& arguments = Pb::List({}));
    /// The text of the next reply, as call() reads it.
    std::string replyTo(std::uint32_t id);

    /// Reads one whole frame; a compressed payload is inflated (zlib directly) and flag bit 0
    /// cleared. False on timeout, end of stream or error.
    bool read(ReceivedFrame& frame, milliseconds timeout = milliseconds(4000));
    /// True when nothing (not even the end of the stream) arrives within the time.
    bool silentFor(milliseconds time);
    /// True when the server closes the connection within the time (what arrives is discarded).
    bool waitForClose(milliseconds timeout = milliseconds(4000));

    /// Ends the sending direction only.
    void shutdownWrite();
    /// Closes the connection.
    void close();

private:
    /// recv() of at most `size` bytes, waiting until the deadline: >0 bytes, 0 end of stream,
    /// -1 error or timeout.
    long receive(char* data, std::size_t size, std::chrono::steady_clock::time_point deadline);

    int fd_ = -1;
};

/// The reply a frame carries in canonical value text (ValueText.h), such as L[I32[100],S["x"]];
/// a payload that does not decode gives "UNDECODABLE".
std::string ReplyText(const ReceivedFrame& frame);

} // namespace pvtest

#endif
