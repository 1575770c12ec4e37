#pragma once

#include <memory>
#include <string>

#include "AbstractObject.h"
#include "ClientObject.h"
#include "Proxy.h"

namespace API {

class FrameResultHistory;
class FrameResultSnapshot;
class FrameTagTx;
class StreamMobile;

/// One frame of a wireless endpoint's stream: the UDP payload the endpoint sends for it, given
/// and returned as hexadecimal text and held as bytes (60 zero bytes at first, which are not
/// sent), with a time-stamp tag and its transmit results, each made on first use. Mirrors the
/// hub's object of the frame on the hub's connection. Made and owned by its stream
/// (StreamMobile::FrameAdd()). Used from the interpreter's threads, one call at a time.
class FrameMobile : public AbstractObject,
                    public Korvanta::RPC::ClientObject<FrameMobile>,
                    public proxy::Proxiable<FrameMobile>
{
public:
    /// Creates the frame on the hub ("Frame.Create" with the stream's identifier). Blocks on the
    /// hub; throws its translated errors (no frame exists then).
    explicit FrameMobile(StreamMobile& stream);
    /// Releases what Finalize() did not, without telling the hub. Does not throw.
    ~FrameMobile() override;

    /// Registers "Payload". Does not block; may throw std::bad_alloc.
    bool Initialize() override;
    /// Sends "Frame.Destroy" without waiting, then releases the history, the snapshot and the
    /// tag, which send nothing. Does not throw.
    bool Finalize() override;

    /// The stream the frame belongs to. Does not block; does not throw.
    StreamMobile* StreamGet() noexcept;

    /// Replaces the payload: blanks, tabs and every "0x" of the text are dropped, the rest read
    /// as two hexadecimal digits per byte (either case). The payload held changes before
    /// "Frame.SetPayload" is sent, so a payload the hub refuses is still the one held. Blocks on
    /// the hub. Throws std::invalid_argument "Byte string length is not an even number: <text>"
    /// and std::out_of_range "Byte string contains non-hexadecimal characters: <text>", and
    /// ReentrantCall when refused (nothing changes, nothing is sent then), and the hub's
    /// translated errors.
    void PayloadSet(const std::string& text);
    /// The payload held, two lower-case hexadecimal digits per byte. Does not block; may throw
    /// std::bad_alloc.
    std::string PayloadGet() const;

    /// The time-stamp tag, made on the first call (which switches it off on the hub,
    /// "Frame.EnableTag") and returned unchanged later (the frame keeps ownership). Blocks on the
    /// hub on the first call; throws its translated errors, and the next call tries again.
    FrameTagTx* FrameTagTimeGet();

    /// Sets the counters back to zero on the hub ("Frame.ClearCounters"), then empties the
    /// history and the snapshot held (making neither): once the request went out, also when the
    /// call is cut short in its wait (Ctrl-C or a handler's exception). Blocks on the hub; throws
    /// its translated errors, the local results staying as they were.
    void ResultClear();
    /// The result snapshot and history, each made (and fetched once) on the first call and
    /// returned unchanged later (the frame keeps ownership). Block on the hub on the first call;
    /// throw its translated errors, and the next call tries again.
    FrameResultSnapshot* ResultGet();
    FrameResultHistory* ResultHistoryGet();

private:
    class Impl;
    std::unique_ptr<Impl> mImpl;
};

} // namespace API
