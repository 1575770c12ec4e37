#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "AbstractRefreshableResult.h"
#include "Proxy.h"
#include "RefreshableResultImpl.h"
#include "RequestSender.h"
#include "SampledResultHistory.h"

namespace API {

/// The sampled transmit counters of one stream or frame (the Owner): the server closes a sample
/// at every sampling interval and keeps a buffer of them (Req: the owner's request for that
/// buffer); the history merges each reply into two local lists, cumulative and interval samples
/// (Sample objects), each oldest first and never trimmed. A received sample whose Timestamp is
/// that of the newest held sample updates that sample in place; any other is appended (a sample
/// without a Timestamp counts as of time 0). The sampling interval and buffer length are asked
/// from the server once and then held (Requests names the owner's requests for them, and its
/// `minusOneIsNoValue` whether a held -1 counts as none, so that the next read asks again). The
/// readers of the lists are those of SampledResultHistory. It has no server object of its own;
/// made by its owner's ResultHistoryGet() (which fetches once) and owned by it. A bulk refresh of
/// many histories of one server sends one "<command>/Batch" when the server lists it. Self is the
/// concrete class. Used from the interpreter's threads, one call at a time.
template <class Self, class Owner, class Sample, class Req, class Requests>
class TransmitResultHistory : public AbstractRefreshableResult,
                              public RefreshableResultImpl<Self, Req>,
                              public SampledResultHistory<Sample>,
                              public proxy::Proxiable<Self>
{
public:
    using Record = typename Req::result_type;
    using Batch = typename RefreshableResultImpl<Self, Req>::Batch;

    /// Registers "Sampling.IntervalDuration", "Sampling.BufferLength" (each asking the server
    /// while it holds no value) and "Refresh.Timestamp". Does not block; may throw std::bad_alloc.
    bool Initialize() override;
    /// Releases the samples. Does not block; does not throw.
    bool Finalize() override;

    /// Sends the owner's history request and merges its reply (see AcceptResult()). Blocks on the
    /// server; throws its remote and connection errors, the lists staying as they were.
    void RefreshImpl() override;

    /// The sampling interval (ns), asked from the server while none is held. Blocks on the server
    /// then; throws its remote and connection errors (nothing is held then).
    int64_t SamplingIntervalDurationGet() const override;
    /// Sends the interval unchecked, holds it and drops every sample held (samples read before
    /// are gone). Blocks on the server; throws ReentrantCall when refused (while a refresh of the
    /// history waits, say; nothing is sent then), and the server's remote and connection errors,
    /// nothing changing then.
    void SamplingIntervalDurationSet(int64_t nanoseconds) override;
    /// The number of samples the server keeps, asked while none is held. Blocks on the server
    /// then; throws its remote and connection errors.
    int64_t SamplingBufferLengthGet() const override;
    /// Sends the length unchecked and holds it; the samples stay. Blocks on the server; throws
    /// its remote and connection errors, nothing changing then.
    void SamplingBufferLengthSet(int64_t length) override;

    /// Appends the owner's identifier to a bulk refresh. Does not block; may throw
    /// std::bad_alloc.
    void AppendToBatch(Batch& batch);
    /// Merges one reply: its timestamp, then its cumulative and its interval samples, each in
    /// reply order. A received sample without a Timestamp that is compared is given one of 0.
    /// Does not block. Throws std::runtime_error "StaticVector Capacity exceeded." for such a
    /// sample that holds 16 counters already (the samples before it stay merged).
    void AcceptResult(const Record& record);

protected:
    /// The history of the owner, fetched once. Blocks on the server; throws its remote and
    /// connection errors, and nothing is left behind then.
    TransmitResultHistory(Owner& owner, const std::string& name);
    /// The same for another kind of owner: the history goes under `parent` and sends through
    /// `owner`, the parent's own sender.
    TransmitResultHistory(AbstractObject& parent, const Korvanta::RPC::RequestSender& owner, const std::string& name);

private:
    const Korvanta::RPC::RequestSender& mOwner;
    mutable std::optional<int64_t> mIntervalDuration;
    mutable std::optional<int64_t> mBufferLength;
};

} // namespace API
