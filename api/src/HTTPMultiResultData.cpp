/*
 * Holds one history sample: a private copy of its counters, filled at construction and read
 * through CountersGet() by the getters and the registered attributes.
 */
#include "HTTPMultiResultData.h"

#include "DataSize.h"
#include "HTTPMultiCounterAttributes.h"
#include "HTTPMultiCounters.h"
#include "HTTPMultiResultHistory.h"

namespace API {

class HTTPMultiResultData::Impl
{
public:
    // Builds the name list and name table along with the copy, so the caller's map may go away
    // afterwards.
    explicit Impl(const Counters& values) : counters(values) {}

    Detail::HTTPMultiCounters counters;
};

HTTPMultiResultData::HTTPMultiResultData(HTTPMultiResultHistory& history, const Counters& counters)
    : AbstractObject(history, "HTTPMultiResultData"), mImpl(new Impl(counters))
{
    // A sample keeps its parent but stays out of the history's refresh and description.
    history.UnregisterChild(this);
}

HTTPMultiResultData::~HTTPMultiResultData() = default;

bool HTTPMultiResultData::Initialize()
{
    PV_HTTP_MULTI_REGISTER_ATTRIBUTES(HTTPMultiResultData);
    return AbstractObject::Initialize();
}

bool HTTPMultiResultData::Finalize()
{
    return AbstractObject::Finalize();
}

// The reference is valid only as long as this sample lives.
const Detail::HTTPMultiCounters& HTTPMultiResultData::CountersGet() const noexcept
{
    return mImpl->counters;
}

} // namespace API
