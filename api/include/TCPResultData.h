#pragma once

#include <cstdint>
#include <memory>

#include "AbstractObject.h"
#include "Proxy.h"
#include "TCPCounterGetters.h"

namespace API {

class TCPResultHistory;

/// One sample of a TCP connection's counters in its history: cumulative (counted from the
/// connection's start up to the sample's time) or interval (one sampling interval). Made and owned
/// by the history; the history's Refresh() and description do not reach the samples. Every getter
/// reads the sample's counters and sends nothing; a getter whose counter the server did not send
/// throws PrivateExceptions::CounterUnavailable with the counter's name (a sum names the first
/// missing one). Used from the interpreter's threads, one call at a time.
class TCPResultData : public AbstractObject, public TCPCounterGetters, public proxy::Proxiable<TCPResultData>
{
public:
    class Impl;

    /// A sample of the history with these counters. Does not block; may throw std::bad_alloc.
    TCPResultData(TCPResultHistory& history, Counters counters);
    /// Does not throw.
    ~TCPResultData() override;

    /// Registers the sample's 38 attributes. Does not block; may throw std::bad_alloc.
    bool Initialize() override;
    /// Sends nothing; does not throw.
    bool Finalize() override;

    /// Replaces the whole counter map. Does not block; does not throw.
    void update(Counters counters);

protected:
    /// The sample's counters. Does not block; does not throw.
    const Counters& CountersGet() const noexcept override;


private:
    std::unique_ptr<Impl> mImpl;
};

} // namespace API
