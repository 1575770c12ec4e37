#pragma once

#include <optional>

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

} // namespace Detail
} // namespace API
