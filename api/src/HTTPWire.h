#pragma once

// The rules that turn the wire values of the HTTP service into the library's enumerations.

#include "HTTPRequestEnums.h"
#include "HTTPRequests.h"
#include "InvalidEnumException.h"

namespace API {
namespace Detail {

/// 100 Configuration, 110 Scheduled, ... 160 Error. Does not block. Throws
/// InvalidEnumException<Korvanta::Communication::HTTP::RequestStatus> with the number for any other.
inline HTTPRequestStatus StatusFromWire(Korvanta::Communication::HTTP::RequestStatus wire)
{
    using Wire = Korvanta::Communication::HTTP::RequestStatus;
    switch (wire) {
    case Wire::Configuration:
        return HTTPRequestStatus::Configuration;
    case Wire::Scheduled:
        return HTTPRequestStatus::Scheduled;
    case Wire::Connecting:
        return HTTPRequestStatus::Connecting;
    case Wire::Running:
        return HTTPRequestStatus::Running;
    case Wire::Finished:
        return HTTPRequestStatus::Finished;
    case Wire::Stopped:
        return HTTPRequestStatus::Stopped;
    case Wire::Error:
        return HTTPRequestStatus::Error;
    }
    throw InvalidEnumerator(wire);
}

/// 1 Size, 2 Duration. Does not block. Throws
/// InvalidEnumException<Korvanta::Communication::HTTP::RequestType> with the number for any other.
inline HTTPRequestType TypeFromWire(Korvanta::Communication::HTTP::RequestType wire)
{
    using Wire = Korvanta::Communication::HTTP::RequestType;
    switch (wire) {
    case Wire::Size:
        return HTTPRequestType::Size;
    case Wire::Duration:
        return HTTPRequestType::Duration;
    }
    throw InvalidEnumerator(wire);
}

} // namespace Detail
} // namespace API
