#pragma once

#include <cstdint>

#include "Exception.h"

namespace API {
namespace Detail {

/// The value paired with the first occurrence of `id` in the counter map. Does not block. Throws
/// PrivateExceptions::CounterUnavailable made from `id` when the map does not hold it.
template <class Map, class Id>
int64_t RTPCounterLookup(const Map& counters, Id id)
{
    const auto found = counters.find(id);
    if (found == counters.end())
        throw PrivateExceptions::CounterUnavailable(id);
    return *found;
}

} // namespace Detail
} // namespace API
