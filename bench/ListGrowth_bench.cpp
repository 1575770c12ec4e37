// The cost per item of the operations whose work grows with a list of the object tree, at a
// small and a large size, against the library's own server on loopback (in one process, the
// server on its own thread):
//
//   capture     the first download of a capture's frames (ResultGet) and then the release of the
//               capture with its frames; items are frames
//   streams     TxStreamAdd on one port, then the release of the port with its streams; items
//               are streams
//   interfaces  ServerAdd of a server reporting that many non-trunk interfaces, then
//               ServerRemove; items are interfaces
//   slots       ServerAdd of a server reporting one trunk with that many slots, then
//               ServerRemove; items are slots
//   users       UsersGet of that many users, ten on each slot of a trunk; items are users
//   walk        a downloaded capture's frames walked by index (FramesGetByIndex of each); items
//               are frames
//   removal     TxStreamRemove of each stream of a port, in creation order, in reverse and in a
//               shuffled order (the same one every run); items are streams
//   group       PortDestroy of a port whose streams are all members of one schedule group; items
//               are streams
//   devices     DeviceListGet of a hub reporting that many devices, every one of them already
//               held; items are devices
//   byname      InterfaceGetByName, then PortCreate by name, on slots spread evenly over a trunk of
//               that many slots; items are calls
//   slotcount   PacketvaneInterfaceCountGet of a trunk with that many slots; items are calls
//   portcount   PortCountGet of a slot holding that many ports; items are calls
//   bytime      IntervalGetByTime of each sample of a stream's history, of a multi-session HTTP
//               client's history and of a network-information monitor's history, each holding
//               that many samples, in passes over the samples that make at least kLookupCalls
//               calls; items are calls
//   resend      Refresh of a port's history holding that many samples, the server sending all of
//               them again; items are samples
//   poll        Refresh of a port's history holding that many samples, the server's buffer of
//               kPollBuffer samples moving on by one each time; items are refreshes
//
// A row's size is the length of its list; where items are calls, their number stays the same at
// every size.
//
// Each size runs twice. The first run touches fresh memory (page faults, the allocator's growth)
// and shows only its wall time per item; the repeat, on the heap the first run left behind,
// shows the wall time per item, the calling thread's processor time per item, for each size
// after the smallest of a row its ratio to the smallest size's wall time per item (work that
// grows linearly with the list keeps that ratio near 1), and the growth of the heap in use per
// item (a release shows the heap it gave back as a negative figure). Run by hand (see --help).

#include <malloc.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <functional>
#include <limits>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "BenchInterfaces.h"
#include "CaptureRawPacket.h"
#include "CaptureRecords.h"
#include "CaptureRequests.h"
#include "CaptureResultSnapshot.h"
#include "CommandLine.h"
#include "DeviceInfo.h"
#include "HTTPMultiClient.h"
#include "HTTPMultiRequests.h"
#include "HTTPMultiResultHistory.h"
#include "ListeningServer.h"
#include "MobileDeviceRequests.h"
#include "NetworkInfoMonitor.h"
#include "NetworkInfoMonitorResultHistory.h"
#include "Packetvane.h"
#include "PacketvaneInterface.h"
#include "PacketvanePort.h"
#include "PacketvanePortResultHistory.h"
#include "PacketvaneServer.h"
#include "PhysicalInterface.h"
#include "PhysicalInterfaceDescriptor.h"
#include "PortRecords.h"
#include "PortRequests.h"
#include "ScheduleGroup.h"
#include "ServerRequests.h"
#include "Stream.h"
#include "StreamRecords.h"
#include "StreamRequests.h"
#include "StreamResultHistory.h"
#include "Trystwell.h"
#include "TrystwellRequests.h"
#include "User.h"
#include "WirelessEndpoint.h"

namespace {

namespace Capture = Korvanta::Communication::Capture;
namespace Hub = Korvanta::Communication::TWDaemon;
namespace Device = Korvanta::Communication::MobileDevice;
namespace Port = Korvanta::Communication::Port;
namespace ServerRequest = Korvanta::Communication::Server;
namespace StreamRequest = Korvanta::Communication::Stream;
namespace MultiClient = Korvanta::Communication::HTTP::MultiClient;
using Korvanta::Communication::Server::PhysicalInterfaceDescriptor;
using Korvanta::RPC::RemoteId;

/// The identifier of the one non-trunk slot of the rows that need a port.
constexpr long long kPortSlot = 100;
/// Users per slot in the users rows.
constexpr long long kUsersPerSlot = 10;
/// Calls of the byname rows (at most one per slot).
constexpr long long kNameCalls = 1000;
/// Calls of the slotcount and portcount rows.
constexpr long long kCountCalls = 100000;
/// The least number of lookups of a bytime row: the samples are looked up in as many passes.
constexpr long long kLookupCalls = 100000;
/// The server's buffer of the poll rows, and their refreshes.
constexpr long long kPollBuffer = 1000;
constexpr long long kPollRefreshes = 100;

/// The sampling interval of the histories' samples (ns).
constexpr long long kSampleInterval = 1000000;

/// The time of the n-th sample of a history (ns).
long long SampleTime(long long n)
{
    return 1700000000000000000LL + n * 1000000LL;
}

/// What the server reports; set by the main thread between rows, read by the server's thread.
class ServerState {
public:
    void setInterfaces(std::vector<PhysicalInterfaceDescriptor> interfaces)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        interfaces_ = std::move(interfaces);
    }
    std::vector<PhysicalInterfaceDescriptor> interfaces()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return interfaces_;
    }
    void setUsers(std::map<RemoteId, std::vector<std::string>> users)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        users_ = std::move(users);
    }
    std::map<RemoteId, std::vector<std::string>> users()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return users_;
    }
    /// The frames of the capture and the devices of the hub.
    std::atomic<long long> frames{0};
    std::atomic<long long> devices{0};
    /// The samples of every history reply: those numbered first to first + count - 1.
    std::atomic<long long> historyFirst{0};
    std::atomic<long long> historyCount{0};

private:
    std::mutex mutex_;
    std::vector<PhysicalInterfaceDescriptor> interfaces_;
    std::map<RemoteId, std::vector<std::string>> users_;
};

/// One non-trunk interface whose slot has the identifier kPortSlot.
std::vector<PhysicalInterfaceDescriptor> OnePortSlot()
{
    return {pvbench::InterfaceDescriptor("nontrunk", {RemoteId(kPortSlot)}, 0)};
}

/// `count` non-trunk interfaces, slot identifiers from kPortSlot on.
std::vector<PhysicalInterfaceDescriptor> NonTrunks(long long count)
{
    std::vector<PhysicalInterfaceDescriptor> interfaces;
    interfaces.reserve(static_cast<std::size_t>(count));
    for (long long n = 0; n < count; ++n)
        interfaces.push_back(pvbench::InterfaceDescriptor("nontrunk", {RemoteId(kPortSlot + n)}, n));
    return interfaces;
}

/// One trunk with `count` slots, identifiers from kPortSlot on.
std::vector<PhysicalInterfaceDescriptor> OneTrunk(long long count)
{
    std::vector<RemoteId> slots;
    slots.reserve(static_cast<std::size_t>(count));
    for (long long n = 0; n < count; ++n)
        slots.push_back(RemoteId(kPortSlot + n));
    return {pvbench::InterfaceDescriptor("trunk", slots, 0)};
}

/// The reply of a history request: the samples of `state` (see ServerState), each added by
/// `add(reply, n)` for its number n, and the time of the sample after the newest.
template <class Reply, class Add>
Reply HistoryReply(ServerState& state, Add add)
{
    Reply reply;
    const long long first = state.historyFirst;
    const long long end = first + state.historyCount;
    reply.timestamp = SampleTime(end);
    for (long long n = first; n < end; ++n)
        add(reply, n);
    return reply;
}

/// The reply of a history of counter maps: interval samples carrying their time and the sampling
/// interval under these identifiers.
template <class Reply, class Id>
Reply CounterHistoryReply(ServerState& state, Id time, Id interval)
{
    return HistoryReply<Reply>(state, [time, interval](Reply& reply, long long n) {
        typename decltype(reply.intervalSamples)::value_type counters;
        counters[time] = SampleTime(n);
        counters[interval] = kSampleInterval;
        reply.intervalSamples.push_back(counters);
    });
}

/// The library's own server answering the requests of the rows; it serves as the hub of the
/// devices rows too, which reports the handles 1 to devices() and names the device of handle n
/// "bench-device-n".
class BenchServer : public pvbench::ListeningServer {
public:
    explicit BenchServer(ServerState& state)
    {
        Korvanta::RPC::Server& rpc = server();
        rpc.registerCommand<ServerRequest::GetInterfaces>([&state] { return state.interfaces(); });
        rpc.registerCommand<ServerRequest::GetUsers>([&state] { return state.users(); });
        rpc.registerCommand<Port::Create>([this](const RemoteId&, const std::string&) { return next(); });
        rpc.registerCommand<Port::Destroy>([](const RemoteId&) {});
        rpc.registerCommand<StreamRequest::Create>([this](const RemoteId&) { return next(); });
        rpc.registerCommand<StreamRequest::Destroy>([](const RemoteId&) {});
        rpc.registerCommand<Capture::Add>([this](const RemoteId&) { return next(); });
        rpc.registerCommand<Capture::Destroy>([](const RemoteId&) {});
        rpc.registerCommand<Capture::Clear>([](const RemoteId&) {});
        rpc.registerCommand<Capture::SetFilter>([](const RemoteId&, const std::string&) {});
        rpc.registerCommand<Capture::Start>([](const RemoteId&) {});
        rpc.registerCommand<Capture::Stop>([](const RemoteId&) {});
        rpc.registerCommand<Capture::GetStatus>([&state](const RemoteId&) {
            Capture::Status status;
            status[Korvanta::Communication::Capture::StatusInfoId::PacketCount] = state.frames.load();
            return status;
        });
        rpc.registerCommand<Capture::GetFrames>([&state](const RemoteId&, long long offset, long long count) {
            Capture::CaptureResult result;
            const long long end = std::min(state.frames.load(), offset + count);
            result.timestamp = 1700000001000000000LL + end;
            for (long long n = offset; n < end; ++n) {
                Capture::FrameInfo frame;
                frame.timestamp = 1700000000000000000LL + n * 1000;
                frame.data.assign(60, 0);
                for (int byte = 0; byte < 8; ++byte)
                    frame.data[static_cast<std::size_t>(byte)] = static_cast<std::uint8_t>(n >> (8 * byte));
                result.frames.push_back(std::move(frame));
            }
            return result;
        });
        rpc.registerCommand<Hub::GetDevices>([&state](const std::string&) {
            std::vector<RemoteId> handles;
            const long long count = state.devices.load();
            handles.reserve(static_cast<std::size_t>(count));
            for (long long n = 1; n <= count; ++n)
                handles.push_back(RemoteId(n));
            return handles;
        });
        rpc.registerCommand<Device::DeviceIdGet>([](const RemoteId& id) { return "bench-device-" + id.toString(); });
        // A hub without the network-information commands is asked for the device's address alone.
        rpc.registerCommand<Device::DeviceIPv4Get>([](const RemoteId&) { return std::string("192.0.2.10"); });
        rpc.registerCommand<Device::Destroy>([](const RemoteId&) {});
        rpc.registerCommand<Device::NetworkInfoMonitorCreate>([this](const RemoteId&) { return next(); });
        rpc.registerCommand<Device::NetworkInfoMonitorDestroy>([](const RemoteId&) {});
        rpc.registerCommand<Device::NetworkInfoMonitorHistoryGet>([&state](const RemoteId&) {
            return HistoryReply<Device::NetworkInfoMonitorResultHistory>(
                state, [](Device::NetworkInfoMonitorResultHistory& reply, long long n) {
                    Device::NetworkInfoMonitorResultData sample;
                    sample.timestamp = SampleTime(n);
                    sample.intervalDuration = kSampleInterval;
                    reply.intervals.push_back(std::move(sample));
                });
        });
        rpc.registerCommand<StreamRequest::GetHistoryCounters>([&state](const RemoteId&) {
            return CounterHistoryReply<StreamRequest::History>(state, StreamRequest::CounterId::Timestamp,
                                                              StreamRequest::CounterId::IntervalDuration);
        });
        rpc.registerCommand<MultiClient::Create>([this](const RemoteId&) { return next(); });
        rpc.registerCommand<MultiClient::Destroy>([](const RemoteId&) {});
        rpc.registerCommand<MultiClient::GetHistory>([&state](const RemoteId&) {
            return CounterHistoryReply<MultiClient::History>(state, MultiClient::CounterId::Timestamp,
                                                            MultiClient::CounterId::SnapshotInterval);
        });
        rpc.registerCommand<Port::GetHistoryCounters>([&state](const RemoteId&) {
            return HistoryReply<Port::History>(state, [](Port::History& reply, long long n) {
                using Id = Korvanta::Communication::Trigger::CounterId;
                Port::Snapshot snapshot;
                for (Port::CounterSample* counters : {&snapshot.unicast, &snapshot.broadcast}) {
                    (*counters)[Id::PacketCount] = n;
                    (*counters)[Id::Timestamp] = SampleTime(n);
                    (*counters)[Id::IntervalDuration] = kSampleInterval;
                }
                reply.intervalSamples.push_back(snapshot);
            });
        });
        start();
    }

private:
    /// A fresh server-side identifier (server thread only).
    RemoteId next() { return RemoteId(++lastId_); }

    long long lastId_ = 0;
};

/// Wall and calling-thread processor time of one timed step, and how much the heap in use grew
/// (negative: shrank) meanwhile.
struct Cost {
    double wallSeconds = 0;
    double cpuSeconds = 0;
    double heapBytes = 0;
};

double HeapInUse()
{
    return static_cast<double>(mallinfo2().uordblks);
}

double ThreadCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

Cost Measure(const std::function<void()>& step)
{
    const double heap = HeapInUse();
    const double cpu = ThreadCpuSeconds();
    const auto wall = std::chrono::steady_clock::now();
    step();
    Cost cost;
    cost.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall).count();
    cost.cpuSeconds = ThreadCpuSeconds() - cpu;
    cost.heapBytes = HeapInUse() - heap;
    return cost;
}

/// The printed table. Each size runs twice: the first run touches fresh memory (page faults,
/// the allocator's growth) and is shown only by its wall time per item; the repeat, on the heap
/// the first one left, gives the other figures and the ratio to the smallest size of its row.
class Table {
public:
    Table()
    {
        std::printf("%-22s %8s %8s %12s %12s %12s %8s %12s\n", "operation", "size", "items", "first us/it",
                    "wall us/item", "cpu us/item", "ratio", "heap B/item");
    }

    /// Whether row() takes the first runs (true) or the repeats (false).
    void firstRuns(bool first) { first_ = first; }

    /// A row whose items are the list itself.
    void row(const std::string& operation, long long items, const Cost& cost) { row(operation, items, items, cost); }

    /// A row of `items` items on a list of `size`.
    void row(const std::string& operation, long long size, long long items, const Cost& cost)
    {
        const double perItem = cost.wallSeconds / static_cast<double>(items);
        const std::string key = operation + "/" + std::to_string(size);
        if (first_) {
            firstPerItem_[key] = perItem;
            return;
        }
        const auto smallest = smallestPerItem_.emplace(operation, perItem);
        char ratio[32] = "";
        if (!smallest.second)
            std::snprintf(ratio, sizeof ratio, "%.2fx", perItem / smallest.first->second);
        std::printf("%-22s %8lld %8lld %12.3f %12.3f %12.3f %8s %12.0f\n", operation.c_str(), size, items,
                    firstPerItem_[key] * 1e6, perItem * 1e6, cost.cpuSeconds / static_cast<double>(items) * 1e6,
                    ratio, cost.heapBytes / static_cast<double>(items));
        std::fflush(stdout);
    }

private:
    bool first_ = true;
    std::map<std::string, double> firstPerItem_;
    std::map<std::string, double> smallestPerItem_;
};

const std::vector<std::string> kKinds = {"capture", "streams", "interfaces", "slots",     "users",
                                         "walk",    "removal", "group",      "devices",   "byname",
                                         "slotcount", "portcount", "bytime",  "resend",    "poll"};

struct Options {
    std::set<std::string> kinds{kKinds.begin(), kKinds.end()};
    long long largest = 1000000;
};

void Usage(const std::string& program)
{
    std::printf("usage: %s [--kinds K,K...] [--largest N]\n"
                "The cost per item of work that grows with a list of the object tree, against the library's\n"
                "own server on loopback. Each size runs twice: the first run's wall time per item, then the\n"
                "repeat's wall and calling-thread processor time per item, the ratio of each larger size's\n"
                "wall time per item to the smallest size's, and the heap grown per item.\n"
                "  --kinds K,K...  the rows to run, among capture (download and release of 10000, 100000\n"
                "                  and 1000000 frames), streams (TxStreamAdd and release of 1000 and 100000\n"
                "                  streams), interfaces (ServerAdd and ServerRemove with 1000 and 100000\n"
                "                  non-trunk interfaces), slots (the same with one trunk of 1000 and 400000\n"
                "                  slots), users (UsersGet of 1000 and 1000000 users, %lld per slot), walk\n"
                "                  (FramesGetByIndex over a downloaded capture of 10000 and 1000000 frames),\n"
                "                  removal (TxStreamRemove of 1000 and 100000 streams one by one, in creation\n"
                "                  order, reversed and shuffled), group (PortDestroy of a port with 1000 and\n"
                "                  100000 streams, all in one schedule group), devices (DeviceListGet of 1000\n"
                "                  and 30000 devices already held), byname (%lld calls of InterfaceGetByName\n"
                "                  and of PortCreate by name on a trunk of 1000 and 400000 slots), slotcount\n"
                "                  (%lld calls of PacketvaneInterfaceCountGet on a trunk of 1000 and 400000\n"
                "                  slots), portcount (%lld calls of PortCountGet on a slot of 1000 and\n"
                "                  100000 ports), bytime (IntervalGetByTime of each sample of a stream's, a\n"
                "                  multi-session HTTP client's and a network-information monitor's history\n"
                "                  of 1000 and 100000 samples, in passes of at least %lld calls), resend\n"
                "                  (Refresh of a port's history of 1000 and 100000 samples, all sent again)\n"
                "                  and poll (%lld refreshes of a port's history of 10000 and 100000\n"
                "                  samples, the server's buffer of %lld moving on by one each time);\n"
                "                  default: all\n"
                "  --largest N     skips the sizes above N, 1 to 1000000 (default 1000000)\n",
                program.c_str(), kUsersPerSlot, kNameCalls, kCountCalls, kCountCalls, kLookupCalls, kPollRefreshes,
                kPollBuffer);
}

Options Parse(int argc, char** argv)
{
    pvbench::Arguments arguments(argc, argv);
    Options options;
    while (arguments.next()) {
        const std::string& name = arguments.name();
        if (name == "--help" || name == "-h") {
            Usage(arguments.program());
            std::exit(0);
        } else if (name == "--kinds") {
            const std::string text = arguments.value();
            options.kinds.clear();
            for (const std::string& kind : pvbench::SplitCommas(text)) {
                bool known = false;
                for (const std::string& candidate : kKinds)
                    known = known || candidate == kind;
                if (!known)
                    pvbench::Refuse(arguments.program(),
                                    "--kinds expects names among capture, streams, interfaces, slots, users, "
                                    "walk, removal, group, devices, byname, slotcount, portcount, bytime, "
                                    "resend and poll, not \"" +
                                        text + "\"");
                options.kinds.insert(kind);
            }
        } else if (name == "--largest") {
            options.largest = arguments.number(1, 1000000);
        } else {
            arguments.unknown();
        }
    }
    return options;
}

class Bench {
public:
    Bench() : server_(state_), root_(API::Packetvane::InstanceGet()) {}

    /// A server of the root reporting `interfaces`; the time of ServerAdd when `cost` is given.
    API::PacketvaneServer* connect(std::vector<PhysicalInterfaceDescriptor> interfaces, Cost* cost = nullptr)
    {
        state_.setInterfaces(std::move(interfaces));
        API::PacketvaneServer* added = nullptr;
        const Cost taken = Measure([&] { added = root_->ServerAdd("127.0.0.1", server_.port(), kTimeout); });
        if (cost != nullptr)
            *cost = taken;
        return added;
    }

    void capture(Table& table, long long frames)
    {
        API::PacketvaneServer* server = connect(OnePortSlot());
        API::PacketvanePort* port = server->PortCreate("nontrunk-1");
        API::CaptureRawPacket* capture = port->RxCaptureBasicAdd();
        state_.frames = frames;
        std::size_t held = 0;
        const Cost download = Measure([&] { held = capture->ResultGet().FramesGet().size(); });
        Check(held == static_cast<std::size_t>(frames), "the download holds another number of frames");
        table.row("capture download", frames, download);
        table.row("capture release", frames, Measure([&] { port->RxCaptureBasicRemove(*capture); }));
        root_->ServerRemove(*server);
    }

    void streams(Table& table, long long count)
    {
        API::PacketvaneServer* server = connect(OnePortSlot());
        API::PacketvanePort* port = server->PortCreate("nontrunk-1");
        const Cost add = Measure([&] {
            for (long long n = 0; n < count; ++n)
                port->TxStreamAdd();
        });
        Check(port->TxStreamGet().size() == static_cast<std::size_t>(count), "the port holds another number of streams");
        table.row("TxStreamAdd", count, add);
        table.row("streams release", count, Measure([&] { server->PortDestroy(*port); }));
        root_->ServerRemove(*server);
    }

    void interfaces(Table& table, long long count)
    {
        Cost add;
        API::PacketvaneServer* server = connect(NonTrunks(count), &add);
        Check(server->PhysicalInterfacesGet().size() == static_cast<std::size_t>(count),
              "the server holds another number of interfaces");
        table.row("ServerAdd interfaces", count, add);
        table.row("ServerRemove interf.", count, Measure([&] { root_->ServerRemove(*server); }));
    }

    void slots(Table& table, long long count)
    {
        Cost add;
        API::PacketvaneServer* server = connect(OneTrunk(count), &add);
        Check(server->InterfaceNamesGet().size() == static_cast<std::size_t>(count), "the server holds another number of slots");
        table.row("ServerAdd slots", count, add);
        table.row("ServerRemove slots", count, Measure([&] { root_->ServerRemove(*server); }));
    }

    void users(Table& table, long long count)
    {
        const long long slotCount = (count + kUsersPerSlot - 1) / kUsersPerSlot;
        API::PacketvaneServer* server = connect(OneTrunk(slotCount));
        std::map<RemoteId, std::vector<std::string>> users;
        for (long long n = 0; n < count; ++n)
            users[RemoteId(kPortSlot + n / kUsersPerSlot)].push_back("user" + std::to_string(n) + "@bench");
        state_.setUsers(std::move(users));
        std::size_t made = 0;
        table.row("UsersGet", count, Measure([&] { made = server->UsersGet().size(); }));
        Check(made == static_cast<std::size_t>(count), "UsersGet made another number of users");
        state_.setUsers({});
        table.row("users release", count, Measure([&] { server->UsersGet(); }));
        root_->ServerRemove(*server);
    }

    void walk(Table& table, long long frames)
    {
        API::PacketvanePort* port = onePort();
        state_.frames = frames;
        API::CaptureResultSnapshot& snapshot = port->RxCaptureBasicAdd()->ResultGet();
        long long walked = 0;
        const Cost walk = Measure([&] {
            for (long long n = 0; n < frames; ++n)
                walked += snapshot.FramesGetByIndex(static_cast<std::size_t>(n)) != nullptr;
        });
        Check(walked == frames, "the walk met another number of frames");
        table.row("capture by index", frames, walk);
        root_->ServerRemove(*port->ServerGet());
    }

    void removal(Table& table, long long count)
    {
        std::mt19937 random(1);
        for (const std::string order : {"order", "reverse", "random"}) {
            API::PacketvanePort* port = onePort();
            std::vector<API::Stream*> streams = addStreams(*port, count);
            if (order == "reverse")
                std::reverse(streams.begin(), streams.end());
            else if (order == "random")
                std::shuffle(streams.begin(), streams.end(), random);
            const Cost remove = Measure([&] {
                for (API::Stream* stream : streams)
                    port->TxStreamRemove(*stream);
            });
            Check(port->TxStreamGet().empty(), "the port still holds streams");
            table.row("TxStreamRemove " + order, count, remove);
            root_->ServerRemove(*port->ServerGet());
        }
    }

    void group(Table& table, long long count)
    {
        // The root keeps its groups until it goes: one group serves every run.
        if (group_ == nullptr)
            group_ = root_->ScheduleGroupCreate();
        API::PacketvanePort* port = onePort();
        API::PacketvaneServer* server = port->ServerGet();
        for (API::Stream* stream : addStreams(*port, count))
            group_->MembersAdd(*stream);
        Check(group_->MembersLengthGet() == count, "the group holds another number of members");
        table.row("PortDestroy grouped", count, Measure([&] { server->PortDestroy(*port); }));
        Check(group_->MembersLengthGet() == 0, "the group still holds members");
        root_->ServerRemove(*server);
    }

    void devices(Table& table, long long count)
    {
        state_.devices = count;
        API::Trystwell* hub = root_->TrystwellAdd("127.0.0.1", server_.port(), kTimeout);
        Check(hub->DeviceListGet().size() == static_cast<std::size_t>(count),
              "the hub holds another number of devices");
        std::size_t listed = 0;
        table.row("DeviceListGet held", count, Measure([&] { listed = hub->DeviceListGet().size(); }));
        Check(listed == static_cast<std::size_t>(count), "DeviceListGet listed another number of devices");
        root_->TrystwellRemove(*hub);
    }

    void byName(Table& table, long long count)
    {
        API::PacketvaneServer* server = connect(OneTrunk(count));
        // Slots spread evenly over the trunk, from the first on.
        const long long calls = std::min(count, kNameCalls);
        std::vector<std::string> names;
        for (long long n = 0; n < calls; ++n)
            names.push_back("trunk-1-" + std::to_string(1 + n * (count / calls)));
        long long found = 0;
        const Cost get = Measure([&] {
            for (const std::string& name : names)
                found += server->InterfaceGetByName(name) != nullptr;
        });
        Check(found == calls, "InterfaceGetByName found another number of slots");
        table.row("InterfaceGetByName", count, calls, get);
        long long made = 0;
        const Cost create = Measure([&] {
            for (const std::string& name : names)
                made += server->PortCreate(name) != nullptr;
        });
        Check(made == calls, "PortCreate made another number of ports");
        table.row("PortCreate by name", count, calls, create);
        root_->ServerRemove(*server);
    }

    void slotCount(Table& table, long long count)
    {
        API::PacketvaneServer* server = connect(OneTrunk(count));
        const API::PhysicalInterface* trunk = server->PhysicalInterfacesGet().front();
        countCalls(table, "InterfaceCountGet", count, [trunk] { return trunk->PacketvaneInterfaceCountGet(); });
        root_->ServerRemove(*server);
    }

    void portCount(Table& table, long long count)
    {
        API::PacketvanePort* port = onePort();
        API::PacketvaneServer* server = port->ServerGet();
        API::PacketvaneInterface* slot = port->GetPacketvaneInterface();
        for (long long n = 1; n < count; ++n)
            server->PortCreate(*slot);
        countCalls(table, "PortCountGet", count, [slot] { return slot->PortCountGet(); });
        root_->ServerRemove(*server);
    }

    void byTime(Table& table, long long count)
    {
        state_.historyFirst = 0;
        state_.historyCount = count;
        API::PacketvanePort* port = onePort();
        API::StreamResultHistory* stream = port->TxStreamAdd()->ResultHistoryGet();
        lookups(table, "stream by time", count, [stream](int64_t time) { return stream->IntervalGetByTime(time); });
        API::HTTPMultiResultHistory* http = port->ProtocolHttpMultiClientAdd()->ResultHistoryGet();
        lookups(table, "HTTP multi by time", count, [http](int64_t time) { return http->IntervalGetByTime(time); });
        root_->ServerRemove(*port->ServerGet());

        state_.devices = 1;
        API::Trystwell* hub = root_->TrystwellAdd("127.0.0.1", server_.port(), kTimeout);
        API::NetworkInfoMonitorResultHistory* monitor =
            hub->DeviceListGet().front()->DeviceInfoGet()->NetworkInfoMonitorAdd()->ResultHistoryGet();
        monitor->Refresh();
        lookups(table, "netinfo by time", count, [monitor](int64_t time) { return monitor->IntervalGetByTime(time); });
        root_->TrystwellRemove(*hub);
    }

    void resend(Table& table, long long count)
    {
        state_.historyFirst = 0;
        state_.historyCount = count;
        API::PacketvanePort* port = onePort();
        API::PacketvanePortResultHistory* history = port->ResultHistoryGet();
        table.row("port history resent", count, Measure([history] { history->Refresh(); }));
        Check(history->IntervalLengthGet() == static_cast<std::size_t>(count),
              "the port's history holds another number of samples");
        root_->ServerRemove(*port->ServerGet());
    }

    void poll(Table& table, long long count)
    {
        state_.historyFirst = 0;
        state_.historyCount = count;
        API::PacketvanePort* port = onePort();
        API::PacketvanePortResultHistory* history = port->ResultHistoryGet();
        state_.historyCount = kPollBuffer;
        const Cost cost = Measure([&] {
            for (long long n = 1; n <= kPollRefreshes; ++n) {
                state_.historyFirst = count - kPollBuffer + n;
                history->Refresh();
            }
        });
        Check(history->IntervalLengthGet() == static_cast<std::size_t>(count + kPollRefreshes),
              "the port's history holds another number of samples");
        table.row("port history poll", count, kPollRefreshes, cost);
        root_->ServerRemove(*port->ServerGet());
    }

private:
    /// IntervalGetByTime of each of the `count` samples, oldest first, in passes that make at
    /// least kLookupCalls calls, timed.
    template <class Lookup>
    static void lookups(Table& table, const char* operation, long long count, Lookup lookup)
    {
        const long long passes = (kLookupCalls + count - 1) / count;
        long long found = 0;
        const Cost cost = Measure([&] {
            for (long long pass = 0; pass < passes; ++pass) {
                for (long long n = 0; n < count; ++n)
                    found += lookup(SampleTime(n)) != nullptr;
            }
        });
        Check(found == passes * count, "a lookup by time found another number of samples");
        table.row(operation, count, passes * count, cost);
    }

    /// A port on the one slot of a fresh server.
    API::PacketvanePort* onePort() { return connect(OnePortSlot())->PortCreate("nontrunk-1"); }

    /// `count` new streams of the port, in creation order.
    static std::vector<API::Stream*> addStreams(API::PacketvanePort& port, long long count)
    {
        std::vector<API::Stream*> streams;
        streams.reserve(static_cast<std::size_t>(count));
        for (long long n = 0; n < count; ++n)
            streams.push_back(port.TxStreamAdd());
        return streams;
    }

    /// kCountCalls calls of `get`, timed; their answers must add up to `count` per call.
    template <class Get>
    static void countCalls(Table& table, const char* operation, long long count, Get get)
    {
        long long sum = 0;
        const Cost cost = Measure([&] {
            for (long long n = 0; n < kCountCalls; ++n)
                sum += static_cast<long long>(get());
        });
        Check(sum == count * kCountCalls, "a count getter answered another count");
        table.row(operation, count, kCountCalls, cost);
    }

    static constexpr int64_t kTimeout = 600LL * 1000000000LL;

    static void Check(bool condition, const char* what)
    {
        if (!condition) {
            std::fprintf(stderr, "ListGrowth_bench: %s\n", what);
            std::exit(1);
        }
    }

    ServerState state_;
    BenchServer server_;
    API::Packetvane* root_;
    API::ScheduleGroup* group_ = nullptr;
};

} // namespace

int main(int argc, char** argv)
{
    const Options options = Parse(argc, argv);
    struct Kind {
        std::string name;
        std::vector<long long> sizes;
        void (Bench::*run)(Table&, long long);
    };
    const std::vector<Kind> kinds = {
        {"capture", {10000, 100000, 1000000}, &Bench::capture},
        {"streams", {1000, 100000}, &Bench::streams},
        {"interfaces", {1000, 100000}, &Bench::interfaces},
        {"slots", {1000, 400000}, &Bench::slots},
        {"users", {1000, 1000000}, &Bench::users},
        {"walk", {10000, 1000000}, &Bench::walk},
        {"removal", {1000, 100000}, &Bench::removal},
        {"group", {1000, 100000}, &Bench::group},
        {"devices", {1000, 30000}, &Bench::devices},
        {"byname", {1000, 400000}, &Bench::byName},
        {"slotcount", {1000, 400000}, &Bench::slotCount},
        {"portcount", {1000, 100000}, &Bench::portCount},
        {"bytime", {1000, 100000}, &Bench::byTime},
        {"resend", {1000, 100000}, &Bench::resend},
        {"poll", {10000, 100000}, &Bench::poll},
    };
    // Freed heap stays with the process and large buffers come from the heap too, so that a
    // repeat runs on memory the first run has touched already.
    mallopt(M_TRIM_THRESHOLD, std::numeric_limits<int>::max());
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    try {
        Bench bench;
        Table table;
        for (const Kind& kind : kinds) {
            if (options.kinds.count(kind.name) == 0)
                continue;
            for (long long size : kind.sizes) {
                if (size > options.largest)
                    continue;
                for (bool first : {true, false}) {
                    table.firstRuns(first);
                    (bench.*kind.run)(table, size);
                }
            }
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "ListGrowth_bench: %s\n", error.what());
        API::Packetvane::DestroyInstance();
        return 1;
    }
    API::Packetvane::DestroyInstance();
    return 0;
}
