#pragma once

#include <memory>
#include <string>

#include "ClientObject.h"
#include "Proxy.h"
#include "TaggedRx.h"

namespace API {

class PacketvanePort;
class OutOfSequenceResultHistory;
class OutOfSequenceResultSnapshot;

/// An out-of-sequence detector on a port ("OutOfSequence.Create"): the server counts the received
/// frames that match the detector's filter and reads their sequence-number tag, keeping the
/// packet, byte and frame-size counters, the frames out of sequence, those with an invalid tag,
/// the missing ones and the biggest gap in the sequence numbers. The client holds only the filter
/// text; the tag settings live on the server (through FrameTagGet(), see TaggedRx). Made by
/// PacketvanePort::RxOutOfSequenceBasicAdd() and owned by the port; releasing it destroys it on
/// the server without waiting. Used from the interpreter's threads, one call at a time.
class OutOfSequence : public TaggedRx,
                      public Korvanta::RPC::ClientObject<OutOfSequence>,
                      public proxy::Proxiable<OutOfSequence>
{
public:
    /// Creates the detector on the port's server. Blocks on the server; throws its remote and
    /// connection errors (nothing is made then).
    explicit OutOfSequence(PacketvanePort& port);
    ~OutOfSequence() override;

    /// Registers "Filter", then starts with an empty filter and zero counters
    /// ("OutOfSequence.SetFilter", "OutOfSequence.ClearCounters"). Blocks on the server; throws
    /// its errors (the port then drops the detector).
    bool Initialize() override;
    /// Drops the snapshot, then the history, destroys the detector on the server
    /// ("OutOfSequence.Destroy", not waited for, its failure ignored) and drops the receive tag.
    /// Does not throw.
    bool Finalize() override;

    /// Applies the filter text ("OutOfSequence.SetFilter"), holds it, then clears the results as
    /// ResultClear() does. Blocks on the server. Throws ReentrantCall when the call or the clear
    /// is refused (before anything is sent or changed), and the server's errors: a refused text
    /// changes nothing; a failing clear leaves the new filter held and the local results as they
    /// were.
    void FilterSet(const std::string& filter) override;
    /// The filter text last accepted (empty at first). Does not block; may throw std::bad_alloc.
    std::string FilterGet() const override;

    /// Sets the server's counters to zero ("OutOfSequence.ClearCounters"), then empties the
    /// snapshot and the history held (their objects stay): once the request went out, also when
    /// the call is cut short in its wait (Ctrl-C or a handler's exception). Blocks on the server;
    /// throws its errors (the local results are then untouched).
    void ResultClear();
    /// The counters, fetched on the first call ("OutOfSequence.GetCounters"; a reply without the
    /// interval duration takes it from the history, made then if need be) and the same object
    /// afterwards (the detector keeps ownership). Blocks on the first call; throws its errors
    /// (nothing is kept, the next call tries again).
    OutOfSequenceResultSnapshot* ResultGet();
    /// The sampled counters, fetched on the first call ("OutOfSequence.GetHistoryCounters") and
    /// the same object afterwards; blocks, throws and is owned as ResultGet().
    OutOfSequenceResultHistory* ResultHistoryGet();

    /// The sequence-number tag settings, one request each ("OutOfSequence.SetTagFormat", ...;
    /// the position travels as the same 32 bits in a signed integer); nothing is held. Block on
    /// the server; throw its errors. SetTagFormat throws std::logic_error "Invalid tag format"
    /// for a kind other than 0 and 1, sending nothing.
    void SetTagFormat(const packet::TagFormat& format) override;
    void SetTagMetrics(const packet::TagMetrics& metrics) override;
    void SetTagPosition(unsigned int position) override;
    void SetDefaultTagFormat() override;
    void SetDefaultTagMetrics() override;
    void SetDefaultTagPosition() override;
    packet::TagFormat GetTagFormat() const override;
    packet::TagMetrics GetTagMetrics() const override;
    unsigned int GetTagPosition() const override;

private:
    class Impl;
    std::unique_ptr<Impl> mImpl;
};

} // namespace API
