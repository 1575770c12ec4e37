#include "Benchmark.h"

#include <utility>

#include "Logger.h"

namespace Korvanta {
namespace RPC {
namespace Detail {

Benchmark::Benchmark(std::string command) : command_(std::move(command)), start_(std::chrono::steady_clock::now())
{
}

Benchmark::~Benchmark()
{
    if (!reported_)
        report();
}

void Benchmark::report() noexcept
{
    reported_ = true;
    auto const elapsed = std::chrono::steady_clock::now() - start_;
    try {
        KORVANTA_LOG(Logging::INFO) << "RPC: " << command_ << " "
                                    << std::chrono::duration_cast<std::chrono::nanoseconds>(elapsed).count() / 1000
                                    << " us";
    } catch (...) {
        // A line that cannot be formatted (no memory) is dropped.
    }
}

} // namespace Detail
} // namespace RPC
} // namespace Korvanta
