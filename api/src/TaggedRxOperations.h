#pragma once

// The nine tag operations of a tagged analyser (see TaggedRx), for the sources of the analysers:
// each is one request of the analyser's own service, sent for the analyser and waited for;
// nothing is held. The position travels as the same 32 bits in a signed integer.

#include "TagFormat.h"
#include "TagMetrics.h"

/// Defines the nine tag operations of Class (a TaggedRx that sends its own requests) with the
/// request types of the namespace Service (Service::SetTagFormat, ..., Service::GetTagPosition).
#define PV_TAGGED_RX_OPERATIONS(Class, Service)                                 \
    void Class::SetTagFormat(const packet::TagFormat& format)                   \
    {                                                                           \
        send<Service::SetTagFormat>(format);                                    \
    }                                                                           \
    void Class::SetTagMetrics(const packet::TagMetrics& metrics)                \
    {                                                                           \
        send<Service::SetTagMetrics>(metrics);                                  \
    }                                                                           \
    void Class::SetTagPosition(unsigned int position)                           \
    {                                                                           \
        send<Service::SetTagPosition>(static_cast<int>(position));              \
    }                                                                           \
    void Class::SetDefaultTagFormat()                                           \
    {                                                                           \
        send<Service::SetDefaultTagFormat>();                                   \
    }                                                                           \
    void Class::SetDefaultTagMetrics()                                          \
    {                                                                           \
        send<Service::SetDefaultTagMetrics>();                                  \
    }                                                                           \
    void Class::SetDefaultTagPosition()                                         \
    {                                                                           \
        send<Service::SetDefaultTagPosition>();                                 \
    }                                                                           \
    packet::TagFormat Class::GetTagFormat() const                               \
    {                                                                           \
        return send<Service::GetTagFormat>();                                   \
    }                                                                           \
    packet::TagMetrics Class::GetTagMetrics() const                             \
    {                                                                           \
        return send<Service::GetTagMetrics>();                                  \
    }                                                                           \
    unsigned int Class::GetTagPosition() const                                  \
    {                                                                           \
        return static_cast<unsigned int>(send<Service::GetTagPosition>());      \
    }
