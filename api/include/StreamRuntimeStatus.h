#pragma once

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>

#include "AbstractRefreshableResult.h"
#include "Proxy.h"
#include "RefreshableResultImpl.h"
#include "StreamRecords.h"

namespace API {

class Stream;

/// Whether a stream is transmitting, and whether and where it ran into an error (for instance
/// more than the link carries), as the server reported them at the last refresh
/// ("Stream.GetRuntimeStatus"), with the server time of that reply. It has no server object of
/// its own. Made by Stream::StatusGet() (which fetches once) and owned by the stream. A bulk
/// refresh of many statuses of one server sends one "Stream.GetRuntimeStatus/Batch" when the
/// server lists it. Used from the interpreter's threads, one call at a time.
class StreamRuntimeStatus
    : public AbstractRefreshableResult,
      public RefreshableResultImpl<StreamRuntimeStatus, Korvanta::Communication::Stream::GetRuntimeStatus>,
      public proxy::Proxiable<StreamRuntimeStatus>
{
public:
    enum class transmit_status : int { UNKNOWN = -1, INACTIVE = 0, ACTIVE = 1 };
    enum class transmit_error_status : int { UNKNOWN = -1, NONE = 0, OUT_OF_RESOURCES = 1 };
    enum class transmit_error_source : int {
        UNKNOWN = -1,
        NONE = 0,
        INTERFACE_HARDWARE = 1,
        SCHEDULING_CONFLICT = 2,
        TXUSER = 3,
    };

    /// The status of the stream, fetched once. Blocks on the server; throws its remote and
    /// connection errors, and nothing is left behind then.
    explicit StreamRuntimeStatus(Stream& stream);
    ~StreamRuntimeStatus() override;

    /// Registers "Refresh timestamp", "Status", "ErrorStatus" and "ErrorSource". Does not block;
    /// may throw std::bad_alloc.
    bool Initialize() override;
    /// Sends nothing. Does not block; does not throw.
    bool Finalize() override;
    /// Sends "Stream.GetRuntimeStatus" and takes its reply. Blocks on the server; throws its
    /// remote and connection errors, the values staying as they were.
    void RefreshImpl() override;

    /// The readings of the last reply: the server's 2 reads ACTIVE and 1 INACTIVE, the error
    /// status and source their own numbers; every other number (also a negative one), and an
    /// entry the reply lacked, reads UNKNOWN. Do not block; do not throw.
    transmit_status StatusGet() const noexcept;
    transmit_error_status ErrorStatusGet() const noexcept;
    transmit_error_source ErrorSourceGet() const noexcept;
    /// The server time of the last reply taken (ns since the epoch). Does not block; does not
    /// throw.
    int64_t RefreshTimestampGet() const noexcept;

    /// Takes a reply: its timestamp and all its entries. Does not block; may throw
    /// std::bad_alloc.
    void AcceptResult(const Korvanta::Communication::Stream::RuntimeStatusResult& result);
    /// Appends the stream's identifier to a bulk refresh. Does not block; may throw
    /// std::bad_alloc.
    void AppendToBatch(Batch& batch);

private:
    class Impl;
    std::unique_ptr<Impl> mImpl;
};

/// The texts "UnknownTransmitStatus", "Inactive", "Active"; "UnknownErrorStatus", "None",
/// "OutOfResources"; "UnknownErrorSource", "None", "Interface", "SchedulingConflict", "TxUser".
/// Do not block. Throw InvalidEnumException of the enumeration for any other value.
std::string ConvertRuntimeTransmitStatus(StreamRuntimeStatus::transmit_status status);
std::string ConvertRuntimeTransmitErrorStatus(StreamRuntimeStatus::transmit_error_status status);
std::string ConvertRuntimeTransmitErrorSource(StreamRuntimeStatus::transmit_error_source source);
/// Write the same texts; throw as they do.
std::ostream& operator<<(std::ostream& out, StreamRuntimeStatus::transmit_status status);
std::ostream& operator<<(std::ostream& out, StreamRuntimeStatus::transmit_error_status status);
std::ostream& operator<<(std::ostream& out, StreamRuntimeStatus::transmit_error_source source);

} // namespace API
