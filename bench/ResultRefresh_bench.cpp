// Bulk refresh of result objects against the library's own server on loopback:
//
//   batched   one pass of Detail::RefreshResults over 1000 results of one type (one batch
//             message) followed by accepting the reply;
//   single    Refresh() of each of the 1000 results (one waited-for request each).
//
// Both run in one program against the same in-process server; the ratio single / batched is
// printed at the end. Run by hand: ./ResultRefresh_bench [Google Benchmark flags] (--help lists
// them); a flag it does not know, a bad value or a filter that matches no benchmark ends it with
// a non-zero status.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <tuple>
#include <typeinfo>
#include <vector>

#include "AbstractObject.h"
#include "AbstractRefreshableResult.h"
#include "BareClient.h"
#include "BenchmarkRun.h"
#include "Client.h"
#include "ClientObject.h"
#include "OffTreeSender.h"
#include "RefreshFunctions.h"
#include "RefreshableResultImpl.h"
#include "ListeningServer.h"

namespace Korvanta {
namespace Communication {
namespace Bench {

/// The counter of one measured object.
struct GetCounter : ObjectRequest<long long()> {};

} // namespace Bench
} // namespace Communication
} // namespace Korvanta

namespace {

namespace Bench = Korvanta::Communication::Bench;
using Korvanta::Communication::Batch;
using Korvanta::Communication::Bound;
using Korvanta::RPC::RemoteId;

constexpr long long kResults = 1000;

long long CounterOf(const RemoteId& id)
{
    return id.asInt64() * 3;
}

/// The server's side, answering single and batched counter requests on its own thread.
class CounterServer : public pvbench::ListeningServer {
public:
    CounterServer()
    {
        server().registerCommand<Bench::GetCounter>([](const RemoteId& id) { return CounterOf(id); });
        server().registerCommand<Batch<Bound<Bench::GetCounter>>>([](const std::vector<RemoteId>& ids) {
            std::vector<long long> counters;
            counters.reserve(ids.size());
            for (const RemoteId& id : ids)
                counters.push_back(CounterOf(id));
            return counters;
        });
        start();
    }
};

class Measured : public API::AbstractObject {
public:
    Measured() : AbstractObject(nullptr, "Measured") {}
    bool Initialize() override { return AbstractObject::Initialize(); }
    bool Finalize() override { return AbstractObject::Finalize(); }
};

/// A result of the shape of the library's snapshots: one counter per measured object.
class CounterResult : public API::AbstractRefreshableResult,
                      public API::RefreshableResultImpl<CounterResult, Bench::GetCounter>,
                      public Korvanta::RPC::ClientObject<CounterResult> {
public:
    CounterResult(API::AbstractObject& owner, Korvanta::RPC::Client& client, long long id)
        : AbstractRefreshableResult(owner, "CounterResult"), ClientObject<CounterResult>(client, RemoteId(id))
    {
        API::Detail::RegisterRefreshFunction(typeid(CounterResult), &RefreshObjects);
    }
    bool Initialize() override { return AbstractObject::Initialize(); }
    bool Finalize() override { return AbstractObject::Finalize(); }
    void RefreshImpl() override { AcceptResult(send<Bench::GetCounter>()); }

    void AppendToBatch(Batch& batch) { append_to(batch); }
    void AcceptResult(long long value) { counter = value; }

    long long counter = 0;
};

/// The server, a connected client and the results, shared by both benchmarks.
struct Setup {
    Setup() : client("127.0.0.1", server.port(), 5)
    {
        for (long long id = 1; id <= kResults; ++id) {
            owned.push_back(std::make_unique<CounterResult>(owner, client, id));
            results.push_back(owned.back().get());
        }
    }

    /// Whether every result holds its server's counter; clears them for the next pass.
    bool checkAndClear()
    {
        bool all = true;
        for (const auto& result : owned) {
            all = all && result->counter == CounterOf(result->getRemoteId());
            result->counter = 0;
        }
        return all;
    }

    CounterServer server;
    pvtest::BareClient client;
    API::Detail::OffTreeSender carrier{client, Korvanta::RPC::RemoteId()};
    Measured owner;
    std::vector<std::unique_ptr<CounterResult>> owned;
    std::vector<API::AbstractRefreshableResult*> results;
};

Setup& Shared()
{
    static Setup setup;
    return setup;
}

void BM_BatchedRefresh(benchmark::State& state)
{
    Setup& setup = Shared();
    for (auto _ : state) {
        for (const auto& pending : API::Detail::RefreshResults(setup.carrier, setup.results))
            pending->AcceptResults();
    }
    if (!setup.checkAndClear())
        state.SkipWithError("a result was not updated");
    state.SetItemsProcessed(state.iterations() * kResults);
}
BENCHMARK(BM_BatchedRefresh)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_SingleRefreshes(benchmark::State& state)
{
    Setup& setup = Shared();
    for (auto _ : state) {
        for (API::AbstractRefreshableResult* result : setup.results)
            result->Refresh();
    }
    if (!setup.checkAndClear())
        state.SkipWithError("a result was not updated");
    state.SetItemsProcessed(state.iterations() * kResults);
}
BENCHMARK(BM_SingleRefreshes)->Unit(benchmark::kMicrosecond)->UseRealTime();

/// The console report, keeping the real time per pass of each benchmark.
class RecordingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && !run.error_occurred && run.iterations > 0)
                secondsPerPass[run.run_name.function_name] = run.real_accumulated_time / run.iterations;
        }
    }

    std::map<std::string, double> secondsPerPass;
};

void Usage()
{
    std::printf("usage: ResultRefresh_bench [Google Benchmark flags]\n"
                "Bulk refresh of 1000 results against the library's own server on loopback: one batched pass\n"
                "(BM_BatchedRefresh) against 1000 single refreshes (BM_SingleRefreshes), and their ratio.\n"
                "For instance --benchmark_filter=Batched runs one of them, --benchmark_list_tests lists them\n"
                "and --benchmark_repetitions=N repeats each. The flags:\n");
    benchmark::PrintDefaultHelp();
}

} // namespace

int main(int argc, char** argv)
{
    RecordingReporter reporter;
    const pvbench::BenchmarkRun run = pvbench::RunBenchmarks("ResultRefresh_bench", argc, argv, Usage, reporter);
    if (run.exitStatus)
        return *run.exitStatus;
    if (run.matched == 0)
        return 2; // the filter matched nothing, as the library has said

    const auto batched = reporter.secondsPerPass.find("BM_BatchedRefresh");
    const auto single = reporter.secondsPerPass.find("BM_SingleRefreshes");
    if (batched != reporter.secondsPerPass.end() && single != reporter.secondsPerPass.end()) {
        std::printf("\n%lld results: batched pass %.1f us, single refreshes %.1f us, ratio %.1fx\n", kResults,
                    batched->second * 1e6, single->second * 1e6, single->second / batched->second);
    }
    return 0;
}
