// The cost of the rule for calls made during another call's wait (Detail::Engagement): while a
// wait check is installed, every blocking request of an API object is admitted and its wait
// recorded, every object's death clears it from the records, and a batched refresh engages each
// of its results. Against the library's own server on loopback (in one process, the server on
// its own thread); every row runs without a wait check (check:0) and then with one (check:1)
// that never asks to end a wait, as in a script with a signal handler and no signal:
//
//   BM_BlockingRequest     NumberOfFramesSet of a stream: one request, waited for;
//   BM_RequestRoad         what the request road does for each such request, without the
//                          request: the stream's admission and the engagement of its wait;
//   BM_ChildAddRemove      TunnelTcpAdd and TunnelTcpRemove on a port: a child built and released
//                          without any request, so that only the client's side is timed;
//   BM_ResultsRefresh      Packetvane::ResultsRefresh of the result snapshots of 1000 streams of
//                          one port (one batch message);
//   BM_EngagementsEnd      n engagements of one node entered, then ended in the order they began
//                          (order:0), in reverse (order:1) or shuffled (order:2), with a wait check
//                          installed, as the module engages and ends a list's elements; its
//                          items per second give the cost per engagement, at n 1000 and 1000000.
//
// The ratio with / without the check of each row is printed at the end (of the medians when the
// rows are repeated). Run by hand: ./Engagement_bench [Google Benchmark flags] (--help lists
// them); a flag it does not know, a bad value or a filter that matches no benchmark ends it with
// a non-zero status.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "Batch.h"
#include "BenchInterfaces.h"
#include "BenchmarkRun.h"
#include "Bound.h"
#include "Engagement.h"
#include "ListeningServer.h"
#include "Packetvane.h"
#include "PacketvanePort.h"
#include "PacketvaneServer.h"
#include "PortRequests.h"
#include "SendGate.h"
#include "ServerRequests.h"
#include "Stream.h"
#include "StreamRecords.h"
#include "StreamRequests.h"
#include "StreamResultSnapshot.h"
#include "TCPTunnel.h"
#include "WaitInterruption.h"

namespace {

namespace PortRequest = Korvanta::Communication::Port;
namespace ServerRequest = Korvanta::Communication::Server;
namespace StreamRequest = Korvanta::Communication::Stream;
using Korvanta::Communication::Batch;
using Korvanta::Communication::Bound;
using Korvanta::RPC::RemoteId;
using Korvanta::RPC::WaitInterruption;

constexpr long long kResults = 1000;
/// The identifier of the server's one slot.
constexpr long long kSlot = 100;

/// The counters the server reports for a stream: its time tells the stream apart, and the
/// interval's length comes along, so that a snapshot asks for nothing else.
StreamRequest::StreamResult CountersOf(const RemoteId& stream)
{
    StreamRequest::StreamResult result;
    result.timestamp = 1700000000000000000LL + stream.asInt64();
    result.counters[StreamRequest::CounterId::PacketCount] = stream.asInt64();
    result.counters[StreamRequest::CounterId::IntervalDuration] = 1000000000LL;
    return result;
}

/// The server's side: one slot, its ports and streams, their frame counts and their counters,
/// single and batched.
class StreamServer : public pvbench::ListeningServer {
public:
    StreamServer()
    {
        Korvanta::RPC::Server& rpc = server();
        rpc.registerCommand<ServerRequest::GetInterfaces>([] {
            return std::vector<Korvanta::Communication::Server::PhysicalInterfaceDescriptor>{
                pvbench::InterfaceDescriptor("nontrunk", {RemoteId(kSlot)}, 0)};
        });
        rpc.registerCommand<PortRequest::Create>([this](const RemoteId&, const std::string&) { return next(); });
        rpc.registerCommand<PortRequest::Destroy>([](const RemoteId&) {});
        rpc.registerCommand<StreamRequest::Create>([this](const RemoteId&) { return next(); });
        rpc.registerCommand<StreamRequest::Destroy>([](const RemoteId&) {});
        rpc.registerCommand<StreamRequest::SetNumberOfFrames>(
            [this](const RemoteId&, long long frames) { lastFrames = frames; });
        rpc.registerCommand<StreamRequest::GetCounters>([](const RemoteId& id) { return CountersOf(id); });
        rpc.registerCommand<Batch<Bound<StreamRequest::GetCounters>>>([](const std::vector<RemoteId>& ids) {
            std::vector<StreamRequest::StreamResult> results;
            results.reserve(ids.size());
            for (const RemoteId& id : ids)
                results.push_back(CountersOf(id));
            return results;
        });
        start();
    }

    /// The last frame count set on a stream.
    std::atomic<long long> lastFrames{0};

private:
    /// A fresh server-side identifier (server thread only).
    RemoteId next() { return RemoteId(++lastId_); }

    long long lastId_ = 0;
};

/// The server, the root's connection to it, one port and its streams with their snapshots,
/// shared by every row; built by the first row that runs.
struct Setup {
    Setup() : root(API::Packetvane::InstanceGet())
    {
        API::PacketvaneServer* added = root->ServerAdd("127.0.0.1", server.port(), 600LL * 1000000000LL);
        port = added->PortCreate("nontrunk-1");
        for (long long n = 0; n < kResults; ++n)
            snapshots.push_back(port->TxStreamAdd()->ResultGet());
        results.assign(snapshots.begin(), snapshots.end());
        stream = port->TxStreamGet().front();
    }

    StreamServer server;
    API::Packetvane* root;
    API::PacketvanePort* port = nullptr;
    API::Stream* stream = nullptr;
    std::vector<API::StreamResultSnapshot*> snapshots;
    std::vector<API::AbstractRefreshableResult*> results;
};

std::unique_ptr<Setup> gSetup;

Setup& Shared()
{
    if (!gSetup)
        gSetup = std::make_unique<Setup>();
    return *gSetup;
}

bool NoSignal() noexcept
{
    return false;
}

/// The wait check of a row, installed for its length when the row's argument is 1 and removed
/// after it.
class WaitCheck {
public:
    explicit WaitCheck(const benchmark::State& state)
    {
        if (state.range(0) != 0)
            WaitInterruption::Install(&NoSignal);
    }
    ~WaitCheck() { WaitInterruption::Install(nullptr); }
    WaitCheck(const WaitCheck&) = delete;
    WaitCheck& operator=(const WaitCheck&) = delete;
};

void BM_BlockingRequest(benchmark::State& state)
{
    Setup& setup = Shared();
    const WaitCheck check(state);
    long long frames = 0;
    for (auto _ : state)
        setup.stream->NumberOfFramesSet(++frames);
    if (setup.stream->NumberOfFramesGet() != frames || setup.server.lastFrames != frames)
        state.SkipWithError("the frame count was not set");
}
BENCHMARK(BM_BlockingRequest)->ArgName("check")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_RequestRoad(benchmark::State& state)
{
    Setup& setup = Shared();
    const WaitCheck check(state);
    for (auto _ : state) {
        const Korvanta::RPC::SendGate::Wait wait(*setup.stream);
        benchmark::DoNotOptimize(&wait);
    }
}
BENCHMARK(BM_RequestRoad)->ArgName("check")->Arg(0)->Arg(1)->Unit(benchmark::kNanosecond)->UseRealTime();

void BM_ChildAddRemove(benchmark::State& state)
{
    Setup& setup = Shared();
    const WaitCheck check(state);
    for (auto _ : state)
        setup.port->TunnelTcpRemove(*setup.port->TunnelTcpAdd());
    if (!setup.port->TunnelTcpGet().empty())
        state.SkipWithError("a mapping was left on the port");
}
BENCHMARK(BM_ChildAddRemove)->ArgName("check")->Arg(0)->Arg(1)->Unit(benchmark::kNanosecond)->UseRealTime();

void BM_ResultsRefresh(benchmark::State& state)
{
    Setup& setup = Shared();
    for (API::StreamResultSnapshot* snapshot : setup.snapshots)
        snapshot->Clear();
    const WaitCheck check(state);
    for (auto _ : state)
        setup.root->ResultsRefresh(setup.results);
    for (API::StreamResultSnapshot* snapshot : setup.snapshots) {
        const auto* stream = dynamic_cast<const API::Stream*>(snapshot->ParentGet());
        if (stream == nullptr || snapshot->RefreshTimestampGet() != CountersOf(stream->getRemoteId()).timestamp) {
            state.SkipWithError("a result was not updated");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * kResults);
}
BENCHMARK(BM_ResultsRefresh)->ArgName("check")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime();

/// The order in which BM_EngagementsEnd ends its engagements.
enum class EndOrder { Start, Reverse, Shuffled };

void BM_EngagementsEnd(benchmark::State& state)
{
    const auto order = static_cast<EndOrder>(state.range(0));
    const auto count = static_cast<std::size_t>(state.range(1));
    const API::MetaData node(nullptr, "node");
    WaitInterruption::Install(&NoSignal);
    std::vector<unsigned long long> tokens(count);
    std::vector<std::size_t> ends(count);
    for (std::size_t i = 0; i < count; ++i)
        ends[i] = order == EndOrder::Reverse ? count - 1 - i : i;
    if (order == EndOrder::Shuffled)
        std::shuffle(ends.begin(), ends.end(), std::mt19937(7));
    for (auto _ : state) {
        for (unsigned long long& token : tokens)
            token = API::Detail::Engagement::EnterAt(node, API::Detail::Engagement::Kind::Use, 0);
        for (const std::size_t end : ends)
            API::Detail::Engagement::Leave(tokens[end]);
    }
    WaitInterruption::Install(nullptr);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * count));
}
BENCHMARK(BM_EngagementsEnd)
    ->ArgNames({"order", "n"})
    ->ArgsProduct({{0, 1, 2}, {1000, 1000000}})
    ->Unit(benchmark::kMillisecond);

/// The console report, keeping each row's real time per iteration: the median of its
/// repetitions, or its last run when it has no median.
class RecordingReporter : public benchmark::ConsoleReporter {
public:
    /// Colours on a terminal only.
    RecordingReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred || run.iterations == 0)
                continue;
            Figure& figure = figures[run.run_name.function_name][run.run_name.args];
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (median || (run.run_type == Run::RT_Iteration && !figure.median)) {
                figure.seconds = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
                figure.median = median;
            }
        }
    }

    struct Figure {
        double seconds = 0;
        bool median = false;
    };
    /// By row, then by argument ("check:0", "check:1").
    std::map<std::string, std::map<std::string, Figure>> figures;
};

void Usage()
{
    std::printf("usage: Engagement_bench [Google Benchmark flags]\n"
                "The cost of the rule for calls made during a wait, against the library's own server on\n"
                "loopback: a stream's blocking setter (BM_BlockingRequest), the request road's work for each\n"
                "such request without the request (BM_RequestRoad), a port's child built and released\n"
                "without a request (BM_ChildAddRemove) and a batched refresh of 1000 results\n"
                "(BM_ResultsRefresh), each without a wait check (check:0) and with one installed (check:1),\n"
                "and the ratio with / without of each; and n engagements entered and ended in start\n"
                "order, reversed or shuffled (BM_EngagementsEnd, order:0/1/2, n 1000 and 1000000). For instance --benchmark_filter=Blocking runs one of\n"
                "them, --benchmark_list_tests lists them and --benchmark_repetitions=N repeats each (the\n"
                "ratios are then those of the medians). The flags:\n");
    benchmark::PrintDefaultHelp();
}

} // namespace

int main(int argc, char** argv)
{
    RecordingReporter reporter;
    const pvbench::BenchmarkRun run = pvbench::RunBenchmarks("Engagement_bench", argc, argv, Usage, reporter);
    if (run.exitStatus)
        return *run.exitStatus;
    // The objects go while their server still answers.
    if (gSetup)
        API::Packetvane::DestroyInstance();
    gSetup.reset();
    if (run.matched == 0)
        return 2; // the filter matched nothing, as the library has said

    bool first = true;
    for (const auto& row : reporter.figures) {
        const auto without = row.second.find("check:0");
        const auto with = row.second.find("check:1");
        if (without == row.second.end() || with == row.second.end())
            continue;
        if (first)
            std::printf("\n%-20s %14s %14s %8s\n", "row", "no check us", "check us", "ratio");
        first = false;
        std::printf("%-20s %14.3f %14.3f %7.2fx\n", row.first.c_str(), without->second.seconds * 1e6,
                    with->second.seconds * 1e6, with->second.seconds / without->second.seconds);
    }
    return 0;
}
