/*
 * Holds the last runtime status the server reported for a stream and turns its raw numbers into
 * enumerators and texts. A reply from the stream goes through AcceptResult, which stores the
 * numbers by identifier together with their timestamp. The getters read that stored state without
 * asking the server, so they answer as of the last refresh. The registered attributes call the
 * getters and pass the result to the Convert functions, which the stream operators use as well.
 */
#include "StreamRuntimeStatus.h"

#include <map>
#include <typeinfo>

#include "EnumNames.h"
#include "InvalidEnumException.h"
#include "RefreshFunctions.h"
#include "Stream.h"

namespace API {

namespace StreamRequests = Korvanta::Communication::Stream;
using Status = StreamRuntimeStatus;

namespace {

// The texts of the "Status" attribute. A value outside the table is handled by the
// InvalidEnumerator function given to Text, not by the UNKNOWN entry.
constexpr auto kTransmitStatuses = Korvanta::MakeEnumNames<Status::transmit_status>({
    {Status::transmit_status::UNKNOWN, "UnknownTransmitStatus"},
    {Status::transmit_status::INACTIVE, "Inactive"},
    {Status::transmit_status::ACTIVE, "Active"},
});

constexpr auto kErrorStatuses = Korvanta::MakeEnumNames<Status::transmit_error_status>({
    {Status::transmit_error_status::UNKNOWN, "UnknownErrorStatus"},
    {Status::transmit_error_status::NONE, "None"},
    {Status::transmit_error_status::OUT_OF_RESOURCES, "OutOfResources"},
});

constexpr auto kErrorSources = Korvanta::MakeEnumNames<Status::transmit_error_source>({
    {Status::transmit_error_source::UNKNOWN, "UnknownErrorSource"},
    {Status::transmit_error_source::NONE, "None"},
    {Status::transmit_error_source::INTERFACE_HARDWARE, "Interface"},
    {Status::transmit_error_source::SCHEDULING_CONFLICT, "SchedulingConflict"},
    {Status::transmit_error_source::TXUSER, "TxUser"},
});

/// The number the server sent as unsigned, so that a negative one is out of every range.
uint32_t WireNumber(int32_t value)
{
    // A value of -1 becomes 4294967295, so the getters need just an upper bound to reject negative
    // numbers.
    return static_cast<uint32_t>(value);
}

} // namespace

class StreamRuntimeStatus::Impl
{
public:
    explicit Impl(Stream& owner) : stream(owner) {}

    /// The entry of the identifier; 0 when the last reply had none.
    int32_t value(StreamRequests::RuntimeStatusId id) const
    {
        const auto found = values.find(id);
        return found == values.end() ? 0 : found->second;
    }

    // Not owned: the stream must outlive its use by RefreshImpl and AppendToBatch.
    Stream& stream;
    std::map<StreamRequests::RuntimeStatusId, int32_t> values;
    // Stays 0 until AcceptResult has stored a first reply.
    int64_t refreshTimestamp = 0;
};

StreamRuntimeStatus::StreamRuntimeStatus(Stream& stream) : AbstractRefreshableResult(stream, "StreamRuntimeStatus")
{
    Detail::RegisterRefreshFunction(typeid(StreamRuntimeStatus), &RefreshObjects);
    // Impl must exist before RefreshImpl runs, because the request goes through its stream and the
    // reply is stored in it. A constructed object therefore already holds a first reply.
    mImpl.reset(new Impl(stream));
    RefreshImpl();
}

// Defaulted here, where Impl is a complete type, so that destroying mImpl can delete it.
StreamRuntimeStatus::~StreamRuntimeStatus() = default;

bool StreamRuntimeStatus::Initialize()
{
    RegisterAttribute("Refresh timestamp", &StreamRuntimeStatus::RefreshTimestampGet);
    // The lambdas call the getters when the attribute is read, not at registration, so the texts
    // follow later refreshes.
    RegisterAttribute("Status", [this] { return ConvertRuntimeTransmitStatus(StatusGet()); });
    RegisterAttribute("ErrorStatus", [this] { return ConvertRuntimeTransmitErrorStatus(ErrorStatusGet()); });
    RegisterAttribute("ErrorSource", [this] { return ConvertRuntimeTransmitErrorSource(ErrorSourceGet()); });
    return AbstractObject::Initialize();
}

bool StreamRuntimeStatus::Finalize()
{
    return AbstractObject::Finalize();
}

void StreamRuntimeStatus::RefreshImpl()
{
    AcceptResult(mImpl->stream.send<StreamRequests::GetRuntimeStatus>());
}

StreamRuntimeStatus::transmit_status StreamRuntimeStatus::StatusGet() const noexcept
{
    // The server's numbers are mapped one by one: 1 is INACTIVE and 2 is ACTIVE. A missing entry
    // reads as 0 and so ends in UNKNOWN, as do 3 and -1.
    switch (WireNumber(mImpl->value(StreamRequests::RuntimeStatusId::TransmitStatus))) {
    case 1:
        return transmit_status::INACTIVE;
    case 2:
        return transmit_status::ACTIVE;
    default:
        return transmit_status::UNKNOWN;
    }
}

StreamRuntimeStatus::transmit_error_status StreamRuntimeStatus::ErrorStatusGet() const noexcept
{
    const uint32_t value = WireNumber(mImpl->value(StreamRequests::RuntimeStatusId::TransmitErrorStatus));
    // The cast relies on the enumerators having the server's numbers 0 and 1. A 2 or a negative
    // number gives UNKNOWN; a missing entry reads as 0 and passes the check.
    return value <= 1 ? static_cast<transmit_error_status>(value) : transmit_error_status::UNKNOWN;
}

StreamRuntimeStatus::transmit_error_source StreamRuntimeStatus::ErrorSourceGet() const noexcept
{
    const uint32_t value = WireNumber(mImpl->value(StreamRequests::RuntimeStatusId::TransmitErrorSource));
    // As for the error status, but with 0 to 3 accepted: 3 is cast directly, while 4 becomes
    // UNKNOWN.
    return value <= 3 ? static_cast<transmit_error_source>(value) : transmit_error_source::UNKNOWN;
}

int64_t StreamRuntimeStatus::RefreshTimestampGet() const noexcept
{
    return mImpl->refreshTimestamp;
}

void StreamRuntimeStatus::AcceptResult(const Korvanta::Communication::Stream::RuntimeStatusResult& result)
{
    // The whole map is replaced, not merged: an identifier absent from the new reply reads as 0
    // afterwards instead of keeping its earlier number.
    mImpl->values = result.values;
    mImpl->refreshTimestamp = result.timestamp;
}

void StreamRuntimeStatus::AppendToBatch(Batch& batch)
{
    mImpl->stream.append_to(batch);
}

std::string ConvertRuntimeTransmitStatus(StreamRuntimeStatus::transmit_status status)
{
    return kTransmitStatuses.Text(status, InvalidEnumerator<StreamRuntimeStatus::transmit_status>);
}

std::string ConvertRuntimeTransmitErrorStatus(StreamRuntimeStatus::transmit_error_status status)
{
    return kErrorStatuses.Text(status, InvalidEnumerator<StreamRuntimeStatus::transmit_error_status>);
}

std::string ConvertRuntimeTransmitErrorSource(StreamRuntimeStatus::transmit_error_source source)
{
    return kErrorSources.Text(source, InvalidEnumerator<StreamRuntimeStatus::transmit_error_source>);
}

std::ostream& operator<<(std::ostream& out, StreamRuntimeStatus::transmit_status status)
{
    return out << ConvertRuntimeTransmitStatus(status);
}

std::ostream& operator<<(std::ostream& out, StreamRuntimeStatus::transmit_error_status status)
{
    return out << ConvertRuntimeTransmitErrorStatus(status);
}

std::ostream& operator<<(std::ostream& out, StreamRuntimeStatus::transmit_error_source source)
{
    return out << ConvertRuntimeTransmitErrorSource(source);
}

} // namespace API
