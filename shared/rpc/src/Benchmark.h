#ifndef KORVANTA_RPC_BENCHMARK_H
#define KORVANTA_RPC_BENCHMARK_H

#include <chrono>
#include <string>

namespace Korvanta {
namespace RPC {
namespace Detail {

/// Times one request from its issue to its reply and logs it once, at INFO:
/// "RPC: <command> <microseconds> us". A request that never reports (no reply came)
/// reports when its Benchmark is destroyed.
class Benchmark {
public:
    /// Starts the clock. Throws only std::bad_alloc.
    explicit Benchmark(std::string command);
    /// Reports unless report() ran. Never throws.
    ~Benchmark();

    Benchmark(const Benchmark&) = delete;
    Benchmark& operator=(const Benchmark&) = delete;

    /// Logs the elapsed time and marks the request as reported. Non-blocking; never throws.
    void report() noexcept;

private:
    std::string command_;
    std::chrono::steady_clock::time_point start_;
    bool reported_ = false;
};

} // namespace Detail
} // namespace RPC
} // namespace Korvanta

#endif
