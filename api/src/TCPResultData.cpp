/*
 * Keeps one TCP sample attached to its history and exposes its counters as attributes, through a
 * getter that returns whatever counters update() stored last.
 */
#include "TCPResultData.h"

#include <utility>

#include "TCPCounters.h"
#include "TCPResultHistory.h"

namespace API {

class TCPResultData::Impl
{
public:
    explicit Impl(Counters values) : counters(std::move(values)) {}

    Counters counters;
};

TCPResultData::TCPResultData(TCPResultHistory& history, Counters counters)
    : AbstractObject(history, "TCPResultData"), mImpl(new Impl(std::move(counters)))
{
    // A sample keeps its parent but stays out of the history's refresh and description.
    history.UnregisterChild(this);
}

TCPResultData::~TCPResultData() = default;

bool TCPResultData::Initialize()
{
    const auto& attributes = Detail::TCPSampleAttributes();
    // The getter hands out a reference into mImpl, not a copy, so it must not be called once this
    // object is gone.
    Detail::RegisterTCPAttributes(*this, attributes.begin(), attributes.end(),
                                  [this]() -> const Counters& { return mImpl->counters; });
    return AbstractObject::Initialize();
}

bool TCPResultData::Finalize()
{
    return AbstractObject::Finalize();
}

void TCPResultData::update(Counters counters)
{
    // The whole set is replaced: a counter absent from the new sample disappears instead of
    // keeping its old value.
    mImpl->counters = std::move(counters);
}

const TCPResultData::Counters& TCPResultData::CountersGet() const noexcept
{
    return mImpl->counters;
}

} // namespace API
