#pragma once

// What the Python tests need beside the module _packetvane: a small tree of library objects
// that can be destroyed through their parents, library errors raised on demand inside a
// wrapper of _packetvane (from an object's refresh), the value types that only the library
// makes, and functions whose parameters are written in every spelling that the module's
// conversion rules cover. Built as the module _pvtesthooks, which shares the wrapper type table
// with _packetvane, so that objects made here can be passed to _packetvane's functions.

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <future>
#include <malloc.h>
#include <mutex>
#include <netinet/in.h>
#include <stdexcept>
#include <string>
#include <sys/socket.h>
#include <tuple>
#include <typeinfo>
#include <vector>

#include "AbstractObject.h"
#include "AbstractRefreshableResult.h"
#include "ChildObjects.h"
#include "DataSize.h"
#include "Duration.h"
#include "EntryAdmission.h"
#include "Engagement.h"
#include "EchoRequest.h"
#include "Exception.h"
#include "Future.h"
#include "InvalidEnumException.h"
#include "Capability.h"
#include "Client.h"
#include "ClientObject.h"
#include "LeakChecker.h"
#include "Logger.h"
#include "Message.h"
#include "OffTreeSender.h"
#include "Pack.h"
#include "PacketvanePort.h"
#include "PacketvaneServer.h"
#include "PacketvaneServerImpl.h"
#include "ServerRequests.h"
#include "TrystwellRequests.h"
#include "Trystwell.h"
#include "SchedulableObject.h"
#include "WaitInterruption.h"
#include "ScheduleHelper.h"
#include "ServerRequests.h"
#include "TimeUnit.h"
#include "WrapperTypes.h"

namespace PvTest {

/// Throws the library error named by `kind`: one of the twenty public exception classes by
/// name, "Exception" (the base), "OutOfRange" (a private ConfigError), "InvalidEnum",
/// "std" (std::out_of_range) or "anonymous" (an int).
[[noreturn]] inline void Throw(const std::string& kind, const std::string& info)
{
#define PV_TEST_THROW(Name)                                                                         \
    if (kind == #Name)                                                                              \
        throw API::Name(info);
    PV_TEST_THROW(TechnicalError)
    PV_TEST_THROW(DomainError)
    PV_TEST_THROW(ConfigError)
    PV_TEST_THROW(InitializationError)
    PV_TEST_THROW(InProgressError)
    PV_TEST_THROW(AddressResolutionFailed)
    PV_TEST_THROW(DHCPFailed)
    PV_TEST_THROW(RouterRequired)
    PV_TEST_THROW(RouterSolicitationFailed)
    PV_TEST_THROW(TCPAlreadyConnected)
    PV_TEST_THROW(TCPConnectionRefused)
    PV_TEST_THROW(TCPConnectionTimeout)
    PV_TEST_THROW(TCPConnectionResetByPeer)
    PV_TEST_THROW(TCPConnectionAborted)
    PV_TEST_THROW(PortNumberAlreadyUsed)
    PV_TEST_THROW(PacketvaneServerUnreachable)
    PV_TEST_THROW(TrystwellUnreachable)
    PV_TEST_THROW(PacketvaneServerIncompatible)
    PV_TEST_THROW(UnsupportedFeature)
    PV_TEST_THROW(ResponseTimeout)
    PV_TEST_THROW(Exception)
#undef PV_TEST_THROW
    if (kind == "OutOfRange")
        throw API::PrivateExceptions::OutOfRange(info);
    if (kind == "InvalidEnum")
        throw API::InvalidEnumerator(static_cast<API::TimeUnit>(9));
    if (kind == "std")
        throw std::out_of_range(info);
    if (kind == "anonymous")
        throw 42;
    throw std::logic_error("no such kind of error: " + kind);
}

/// A result of a test node.
class Result : public API::AbstractRefreshableResult
{
public:
    explicit Result(API::AbstractObject& parent) : AbstractRefreshableResult(parent, "Result") {}

    bool Initialize() override { return AbstractRefreshableResult::Initialize(); }
    bool Finalize() override { return AbstractRefreshableResult::Finalize(); }
};

/// A node of a test tree: it owns its children, registers its name as attribute "Name", counts
/// its refreshes and, when told to, fails its refresh with a library error.
class Node : public API::AbstractObject
{
public:
    Node(API::AbstractObject* parent, const std::string& name) : AbstractObject(parent, "Node"), mName(name) {}

    bool Initialize() override
    {
        RegisterAttribute("Name", &Node::NameGet);
        return AbstractObject::Initialize();
    }

    bool Finalize() override
    {
        mResults = API::ChildObjects<Result>();
        mChildren = API::ChildObjects<Node>();
        return AbstractObject::Finalize();
    }

    void RefreshImpl() override
    {
        ++mRefreshes;
        if (!mFailure.empty())
            Throw(mFailure, mFailureInfo);
    }

    Node* ChildAdd(const std::string& name) { return mChildren.Add(new Node(this, name)); }
    void ChildRemove(Node& child) { mChildren.Remove(child); }
    API::AbstractRefreshableResult* ResultAdd() { return mResults.Add(new Result(*this)); }

    API::AbstractObject* AsObject() { return this; }
    std::string NameGet() const { return mName; }
    int RefreshCountGet() const { return mRefreshes; }

    /// From now on, every refresh throws the error named by kind (see Throw); "" stops that.
    void FailWith(const std::string& kind, const std::string& info)
    {
        mFailure = kind;
        mFailureInfo = info;
    }

    /// Every refresh throws a ConfigError whose information is the bytes 0xFF 0xFE (not UTF-8).
    void FailWithRawBytes() { FailWith("ConfigError", std::string("\xff\xfe", 2)); }

private:
    std::string mName;
    int mRefreshes = 0;
    std::string mFailure;
    std::string mFailureInfo;
    API::ChildObjects<Node> mChildren;
    API::ChildObjects<Result> mResults;
};

/// A schedule of a ScheduleOwner, with the identifier the test gave it.
class TestSchedule : public API::ScheduleHelper<TestSchedule>
{
public:
    TestSchedule(API::SchedulableObject& owner, long long id)
        : ScheduleHelper(owner, Korvanta::RPC::RemoteId(id), "TestSchedule")
    {
    }
};

/// An owner of schedules in place of the HTTP clients and multicast sessions: a child of a traffic
/// server whose schedules exist on the server with the identifiers the test gives (nothing is
/// sent to create them; removing one sends "Schedule.Destroy").
class ScheduleOwner : public API::SchedulableObject, public Korvanta::RPC::ClientObject<ScheduleOwner>
{
public:
    ScheduleOwner(API::PacketvaneServer& server, long long id)
        : SchedulableObject(server, "ScheduleOwner"),
          ClientObject<ScheduleOwner>(server.getClient(), Korvanta::RPC::RemoteId(id))
    {
    }

    API::Schedule* createSchedule(const std::type_info& type) override
    {
        if (type != typeid(TestSchedule))
            throw std::runtime_error("Invalid schedule type");
        return addSchedule(new TestSchedule(*this, mNextId));
    }

    /// A new schedule with the identifier.
    API::Schedule* ScheduleAdd(long long id)
    {
        mNextId = id;
        return createSchedule(typeid(TestSchedule));
    }

    API::SchedulableObject* AsSchedulable() { return this; }

    /// Keeps the note, then asks the server's version as the owner: an operation that changes
    /// what it holds before its request reaches the request road.
    void NoteSet(const std::string& note)
    {
        mNote = note;
        send<Korvanta::Communication::Server::GetVersion>();
    }
    std::string NoteGet() const { return mNote; }

private:
    long long mNextId = 0;
    std::string mNote;
};

namespace Detail {
inline API::ChildObjects<Node>& Roots()
{
    // The leak checker must outlive the roots, so that roots left at exit are not reported.
    API::LeakChecker::Instance();
    static API::ChildObjects<Node> roots;
    return roots;
}
} // namespace Detail

/// A new owner of schedules under the server, held by the server until ScheduleOwnerDestroy or
/// until the server goes (however it goes: removed, with the root, at the process's exit), whose
/// teardown releases it first, while the connection is whole.
inline ScheduleOwner* ScheduleOwnerCreate(API::PacketvaneServer& server, long long id)
{
    auto* const owner = new ScheduleOwner(server, id);
    API::PacketvaneServer::Impl::Of(server).attached.Add(owner);
    return owner;
}

/// Removes the owner's schedules (sending "Schedule.Destroy" for each) and deletes it. (An owner
/// gone with its server is no object any more: the module refuses its handle.)
inline void ScheduleOwnerDestroy(ScheduleOwner& owner)
{
    API::PacketvaneServer::Impl::Of(*owner.ServerGet()).attached.Remove(owner);
}

namespace Detail {

/// Shuts down, on this process's side, every TCP connection to host:port; returns how many.
inline int ShutDownConnectionsTo(const std::string& host, int port)
{
    in_addr address{};
    if (inet_pton(AF_INET, host.c_str(), &address) != 1)
        return 0;
    int count = 0;
    for (int fd = 0; fd < 4096; ++fd) {
        sockaddr_in peer{};
        socklen_t length = sizeof(peer);
        if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &length) != 0 || peer.sin_family != AF_INET)
            continue;
        if (peer.sin_addr.s_addr == address.s_addr && ntohs(peer.sin_port) == port && shutdown(fd, SHUT_RDWR) == 0)
            ++count;
    }
    return count;
}

} // namespace Detail

/// While it lives, a traffic server that is being connected to host:port loses its connection
/// right after it has listed its commands: the connection is shut down on this side as soon as
/// the server object exists, and the client has seen it closed before the server asks for its
/// interfaces. Takes over the library's log sink and threshold meanwhile (the sink is removed
/// and the threshold restored at the end).
class ConnectionBreaker
{
public:
    ConnectionBreaker(const std::string& host, int port)
        : mHost(host), mPort(port), mThreshold(Korvanta::Logging::Logger::Instance().getTreshold())
    {
        auto& logger = Korvanta::Logging::Logger::Instance();
        logger.setTreshold(Korvanta::Logging::TRACE);
        logger.setFlushFunction([this](const Korvanta::Logging::Logger::Line& line) { OnLine(line.second); });
    }
    ~ConnectionBreaker()
    {
        auto& logger = Korvanta::Logging::Logger::Instance();
        logger.setFlushFunction(Korvanta::Logging::Logger::FlushFunction());
        logger.setTreshold(mThreshold);
    }
    ConnectionBreaker(const ConnectionBreaker&) = delete;
    ConnectionBreaker& operator=(const ConnectionBreaker&) = delete;

    /// How many connections it has shut down.
    int BrokenCountGet() const
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return mBroken;
    }

private:
    void OnLine(const std::string& text)
    {
        // A literal, not a static string: log lines may still arrive while statics are torn down.
        static constexpr char created[] = "Created PacketvaneServer ";
        constexpr std::size_t createdLength = sizeof(created) - 1;
        if (text.compare(0, createdLength, created) != 0)
            return;
        auto* server = reinterpret_cast<API::PacketvaneServer*>(std::strtoull(text.c_str() + createdLength, nullptr, 16));
        const int broken = Detail::ShutDownConnectionsTo(mHost, mPort);
        {
            std::lock_guard<std::mutex> lock(mMutex);
            mBroken += broken;
        }
        // A request through the broken connection completes (with an error) once the client has
        // seen the connection close; every later request then fails at once.
        Korvanta::RPC::Future<std::tuple<std::string>> probe =
            API::Detail::OffTreeSender(server->getClient(), Korvanta::RPC::RemoteId())
                .send_async<Korvanta::Communication::Echo>(std::string("probe"));
        probe.wait_for(std::chrono::seconds(10));
    }

    std::string mHost;
    int mPort;
    Korvanta::Logging::LogLevel mThreshold;
    mutable std::mutex mMutex;
    int mBroken = 0;
};

namespace Detail {

/// RoundTripGet's body: the clock read Req through the connection, its reply awaited at most
/// ten seconds.
template <class Req>
bool RoundTripThrough(Korvanta::RPC::Client& client)
{
    auto reply = API::Detail::OffTreeSender(client, Korvanta::RPC::RemoteId()).send_async<Req>();
    return reply.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
}

} // namespace Detail

/// Sends a clock read ("Server.GetCurrentTimestamp", a hub's "TWDaemon.GetCurrentTimestamp")
/// through the server's (or hub's) connection, past the wait check and, being a read, the entry
/// rule, and waits for its reply (Future::wait_for, which runs neither) at most ten seconds:
/// true once it came. A fake server logs a connection's requests in the order they came, so once
/// the reply came every request queued on that connection before is in its log. Made from a
/// signal handler during a wait that covers the server, where the rule refuses its calls.
/// Blocks; throws std::bad_alloc.
inline bool RoundTripGet(API::PacketvaneServer& server)
{
    return Detail::RoundTripThrough<Korvanta::Communication::Server::GetCurrentTimestamp>(server.getClient());
}

inline bool RoundTripGet(API::Trystwell& hub)
{
    return Detail::RoundTripThrough<Korvanta::Communication::TWDaemon::GetCurrentTimestamp>(hub.getClient());
}

/// The port's capability of that name (the port's own operation, which the module does not
/// offer yet).
inline API::Capability* PortCapabilityGet(API::PacketvanePort& port, const std::string& name)
{
    return port.CapabilityGetByName(name);
}

/// Turns the module's admission of calls where they enter it off (false) and on again.
inline void EntryAdmissionEnable(bool on)
{
    PythonBinding::EntryAdmission::Enable(on);
}

/// How many records of what calls use the process has examined so far: the module's wait checks
/// over what its calls were handed (EntryAdmission::RecordsWalked) and the object model's
/// engagements (Engagement::RecordsWalked). Does not block.
inline int64 AdmissionRecordsWalkedGet()
{
    return static_cast<int64>(PythonBinding::EntryAdmission::RecordsWalked() +
                              API::Detail::Engagement::RecordsWalked());
}

/// How many wait checks run on this thread at this moment, one inside another
/// (WaitInterruption::Depth): 0 in a signal handler that Python ran outside the library's waits
/// (once the call returned, say), 1 in one that the check of a call's wait ran. Does not block.
inline int WaitDepthGet()
{
    return static_cast<int>(Korvanta::RPC::WaitInterruption::Depth());
}

/// A mark in the order of the process's requests: an identifier taken from the counter that
/// numbers every request the library frames, on any connection (a server's, a hub's), and that
/// the request carries to the server (a fake logs it beside the command). A request framed
/// before the call carries an earlier identifier, one framed after it a later one, counted
/// modulo 2^32 (the identifier taken is carried by none). So the requests a stretch of code sent
/// are told by their identifiers alone, however late their server logs them: once a round trip
/// on their connection has ordered the log. Does not block; never throws.
inline unsigned RequestMarkGet() noexcept
{
    return Korvanta::RPC::MessageProtocol::Message::get_unique_id();
}

namespace Detail {

/// The check that SignalAtNextCheck arms and the one it stands in front of (the module's).
inline Korvanta::RPC::WaitInterruption::Check& UnderlyingCheck()
{
    static Korvanta::RPC::WaitInterruption::Check check = nullptr;
    return check;
}

inline std::atomic<int>& ArmedSignal()
{
    static std::atomic<int> number{0};
    return number;
}

/// The armed check: on the thread that holds the interpreter, once, the armed signal comes as if
/// it had just arrived, then the module's check runs (and with it the signal's Python handler).
inline bool SignallingCheck() noexcept
{
    if (Py_IsInitialized() && PyGILState_Check()) {
        const int number = ArmedSignal().exchange(0);
        if (number != 0) {
            Korvanta::RPC::WaitInterruption::Install(UnderlyingCheck());
            PyErr_SetInterruptEx(number);
        }
    }
    const Korvanta::RPC::WaitInterruption::Check underlying = UnderlyingCheck();
    return underlying != nullptr && underlying();
}

} // namespace Detail

/// At the next wait check that runs on the interpreter's thread, the signal `number` comes first,
/// as if it had just arrived: its Python handler runs inside that check, so inside the wait of
/// the call that makes it, and not before. Python itself runs a handler as soon as it gets back
/// to its own code, and so cannot place one in a wait that ends without sleeping (a reply that is
/// there already, whose check runs at once or not at all). Once only; 0 disarms. Does not block.
inline void SignalAtNextCheck(int number)
{
    using Korvanta::RPC::WaitInterruption;
    if (WaitInterruption::Installed() != &Detail::SignallingCheck) {
        if (number == 0)
            return;
        Detail::UnderlyingCheck() = WaitInterruption::Installed();
    }
    Detail::ArmedSignal() = number;
    WaitInterruption::Install(number != 0 ? &Detail::SignallingCheck : Detail::UnderlyingCheck());
}

/// Turns the module's copy of the containers that calls are handed off (false) and on again.
inline void HandedContainersCopy(bool on)
{
    PythonBinding::EntryAdmission::CopyHanded(on);
}

/// The entry rule that the module compiles into the wrapper named `symbol` (its RuleOf), by the
/// name the manifest shows: "read", "use", "release" or "release-root".
inline std::string EntryRuleOf(const std::string& symbol)
{
    return std::string(PythonBinding::EntryAdmission::NameOf(PythonBinding::EntryAdmission::RuleOf(symbol)));
}

/// Asks the server's clock `count` times from C++; returns the nanoseconds that took.
inline int64 TimestampRequestsTime(API::PacketvaneServer& server, int count)
{
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < count; ++i)
        server.TimestampGet();
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start).count();
}

/// A new root node, held until TreeDestroy.
inline Node* TreeCreate(const std::string& name)
{
    return Detail::Roots().Add(new Node(nullptr, name));
}

/// Finalises and deletes the root and everything below it.
inline void TreeDestroy(Node& root)
{
    Detail::Roots().Remove(root);
}

/// The bytes the process holds allocated through malloc (small and large blocks).
inline int64 AllocatedBytesGet()
{
    const struct mallinfo2 info = mallinfo2();
    return static_cast<int64>(info.uordblks + info.hblkhd);
}

/// The address of the object's AbstractObject part: tells apart objects alive at the same time,
/// and shows where an element or a handle leads.
inline int64 AddressGet(API::AbstractObject& object)
{
    return static_cast<int64>(reinterpret_cast<std::intptr_t>(&object));
}

namespace Detail {

/// Where `occupant` starts, as a pointer of class E: what an element or a handle of class E holds
/// once the library has built `occupant` in the memory of the object it was made for (the
/// library's objects start with their AbstractObject part, the part an E names). Throws
/// std::logic_error unless the E there has its back reference on the occupant's, where the
/// module's checks look for a living object.
template <class E>
E* Occupied(API::AbstractObject& occupant)
{
    E* const there = reinterpret_cast<E*>(dynamic_cast<void*>(&occupant));
    const API::WithBackReference* const reference = there;  // as the module's checks convert it
    if (reference != static_cast<const API::WithBackReference*>(&occupant))
        throw std::logic_error("the element's back reference does not fall on the occupant's");
    return there;
}

/// Writes into element `index` of the list where `occupant` starts (see Occupied); returns the
/// address of the element's AbstractObject part. Throws std::out_of_range for an element the list
/// does not have.
template <class E>
int64 ElementOccupy(std::vector<E*>& elements, std::size_t index, API::AbstractObject& occupant)
{
    if (index >= elements.size())
        throw std::out_of_range("no element " + std::to_string(index));
    elements[index] = Occupied<E>(occupant);
    return AddressGet(*elements[index]);
}

} // namespace Detail

/// A list holds addresses only: these write into element `index` of a list what the library's
/// reuse of the memory of the element's destroyed object for `occupant` leaves there, without
/// counting on the allocator to reuse it. They return the address of the element's
/// AbstractObject part (AddressGet's measure), which is then the occupant's.
inline int64 PortElementOccupy(std::vector<API::PacketvanePort*>& ports, std::size_t index,
                               API::AbstractObject& occupant)
{
    return Detail::ElementOccupy(ports, index, occupant);
}
inline int64 ResultElementOccupy(std::vector<API::AbstractRefreshableResult*>& results, std::size_t index,
                                 API::AbstractObject& occupant)
{
    return Detail::ElementOccupy(results, index, occupant);
}

inline API::DataSize DataSizeMake(int64 bytes) { return API::DataSize(bytes); }
inline API::Duration DurationMake(int64 nanoseconds) { return API::Duration(nanoseconds); }

/// The text made of the bytes 0xFF 0xFE (not UTF-8).
inline std::string RawBytesGet() { return std::string("\xff\xfe", 2); }

// One function per spelling of the conversion rules; each returns its argument.
inline int EchoInt(int value) { return value; }
inline int32_t EchoInt32(int32_t value) { return value; }
inline std::int32_t EchoStdInt32(std::int32_t value) { return value; }
inline int64_t EchoInt64(int64_t value) { return value; }
inline int64 EchoInt64Short(int64 value) { return value; }
inline std::int64_t EchoStdInt64(std::int64_t value) { return value; }
inline long long EchoLongLong(long long value) { return value; }
inline size_t EchoSize(size_t value) { return value; }
inline std::size_t EchoStdSize(std::size_t value) { return value; }
inline u_int32 EchoUInt32(u_int32 value) { return value; }
inline bool EchoBool(bool value) { return value; }
inline std::string EchoText(const std::string& value) { return value; }
inline std::string EchoTextValue(std::string value) { return value; }
inline std::string EchoChars(const char* value) { return value != nullptr ? value : "(none)"; }

inline std::size_t StringsCount(const std::vector<std::string>& strings) { return strings.size(); }
inline std::vector<std::string> StringsMake(int count) { return std::vector<std::string>(count, "x"); }
inline std::string StringsJoin(const std::vector<std::string>& strings)
{
    std::string text;
    for (const std::string& s : strings)
        text += s + ";";
    return text;
}

} // namespace PvTest
