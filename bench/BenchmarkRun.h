#pragma once

// The run of the Google Benchmark programs: the library's flags (the program's usage for --help),
// the refusal of any other, and the benchmarks they select, reported by the program's reporter.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdio>
#include <exception>
#include <optional>

namespace pvbench {

/// What a run ended with: the benchmarks that ran, or the status the program ends with at once.
struct BenchmarkRun {
    std::size_t matched = 0;
    std::optional<int> exitStatus;
};

/// Reads the flags, runs the benchmarks they select with `reporter`, then shuts the library down.
/// The status is 2 for a flag the library does not know (it has said so) and 1 when a benchmark
/// threw ("<program>: <what>" on standard error). Blocks while the benchmarks run.
inline BenchmarkRun RunBenchmarks(const char* program, int& argc, char** argv, void (*usage)(),
                                  benchmark::BenchmarkReporter& reporter)
{
    BenchmarkRun run;
    benchmark::Initialize(&argc, argv, usage);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        run.exitStatus = 2;
        return run;
    }
    try {
        run.matched = benchmark::RunSpecifiedBenchmarks(&reporter);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", program, e.what());
        run.exitStatus = 1;
        return run;
    }
    benchmark::Shutdown();
    return run;
}

} // namespace pvbench
