#pragma once

#include <optional>

#include "Engagement.h"
#include "MetaData.h"

namespace API {
namespace Detail {

/// The answer of a getter that asks the server once: the cached value when there is one, else
/// what `ask()` returns, which is cached then. Blocks while asking; throws what `ask()` throws (the
/// cache stays empty then, so the next call asks again).
template <class T, class Ask>
T AskedOnce(std::optional<T>& cache, Ask ask)
{
    if (!cache)
        cache = ask();
    return *cache;
}

/// AskedOnce for a cache of `holder` that another object asks for (an owner that sends on the
/// holder's behalf): before asking, the call is admitted as a call on the holder, whose cache it
/// fills (Engagement::Admit), so that a refused call sends nothing; a cached value is answered
/// without admission. Blocks while asking; throws ReentrantCall (nothing sent then) and what
/// `ask()` throws (the cache stays empty then).
template <class T, class Ask>
T AskedOnce(const MetaData& holder, std::optional<T>& cache, Ask ask)
{
    if (!cache) {
        Engagement::Admit(holder);
        cache = ask();
    }
    return *cache;
}

} // namespace Detail
} // namespace API
