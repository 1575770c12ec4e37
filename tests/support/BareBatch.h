#ifndef PV_TESTS_BAREBATCH_H
#define PV_TESTS_BAREBATCH_H

// A batch whose appends are open to its holder, for the harnesses and benchmarks that fill a
// batch with identifiers of their own, with no object tree (the library's objects append through
// RequestSender::append_to only). Sent as the batch it extends:
// client.send_bound_async(batch.sent()). Header-only.

#include "Batch.h"
#include "Bound.h"

namespace pvtest {

template <class X>
class BareBatch : public Korvanta::Communication::Batch<Korvanta::Communication::Bound<X>> {
public:
    using Sent = Korvanta::Communication::Batch<Korvanta::Communication::Bound<X>>;

    using Sent::Emplace;

    /// The batch as the client sends it. Does not throw.
    const Sent& sent() const noexcept { return *this; }
};

} // namespace pvtest

#endif
