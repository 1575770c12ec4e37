#include "TCPTunnel.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "ActionInWait.h"
#include "Exception.h"
#include "ExpectMessage.h"
#include "IPLayerSetup.h"
#include "PacketvanePort.h"
#include "PacketvaneServer.h"
#include "ValueText.h"

namespace {

using API::TCPTunnel;

/// A TCP socket of the test; closed with the object.
class LocalClient {
public:
    /// Connects to address:port; `connected()` tells whether it worked. Reads wait at most 5 s.
    LocalClient(const std::string& address, int port) : fd_(::socket(AF_INET, SOCK_STREAM, 0))
    {
        timeval limit{5, 0};
        ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
        sockaddr_in peer{};
        peer.sin_family = AF_INET;
        peer.sin_port = htons(static_cast<uint16_t>(port));
        ::inet_pton(AF_INET, address.c_str(), &peer.sin_addr);
        connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&peer), sizeof peer) == 0;
    }
    ~LocalClient() { close(); }
    LocalClient(const LocalClient&) = delete;
    LocalClient& operator=(const LocalClient&) = delete;

    bool connected() const { return connected_; }
    void send(const std::string& bytes)
    {
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::send(fd_, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
            ASSERT_GT(n, 0);
            done += static_cast<std::size_t>(n);
        }
    }
    /// Everything until the end of the stream (or the read limit).
    std::string readAll()
    {
        std::string bytes;
        char chunk[65536];
        for (;;) {
            const ssize_t n = ::recv(fd_, chunk, sizeof chunk, 0);
            if (n <= 0)
                return bytes;
            bytes.append(chunk, static_cast<std::size_t>(n));
        }
    }
    void close()
    {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_;
    bool connected_ = false;
};

/// A TCP port of 127.0.0.1 that was free a moment ago.
int FreePort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local);
    socklen_t size = sizeof local;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &size);
    ::close(fd);
    return ntohs(local.sin_port);
}

/// The number of threads of this process.
std::size_t ThreadCount()
{
    std::size_t count = 0;
    if (DIR* tasks = ::opendir("/proc/self/task")) {
        while (dirent* entry = ::readdir(tasks))
            count += entry->d_name[0] != '.';
        ::closedir(tasks);
    }
    return count;
}

/// The number of threads once it has come down to `expected`, or as it stands after 60 s. A joined
/// thread can stay listed for a moment: the kernel wakes the joiner before it reaps the thread.
std::size_t ThreadCountSettlingAt(std::size_t expected)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    std::size_t count = ThreadCount();
    while (count != expected && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        count = ThreadCount();
    }
    return count;
}

class TCPTunnelTest : public pvtest::IPv4PortTest {
protected:
    TCPTunnelTest() : tunnel(port->TunnelTcpAdd()), localPort(FreePort()) {}

    /// The status attribute's text.
    std::string status() const { return tunnel->GetAttributeGetters().at("Status")(); }
    /// Sets every setting and starts.
    void start()
    {
        tunnel->LocalPortSet(localPort);
        tunnel->RemotePortSet(80);
        tunnel->RemoteAddressSet("192.168.1.10");
        tunnel->Start();
    }
    /// The commands of the fake's requests from `from` on, waiting until `count` are there.
    std::vector<std::string> commandsFrom(std::size_t from, std::size_t count)
    {
        connected.fake.waitLog(from + count);
        return connected.fake.loggedCommands(from);
    }

    /// Whether a request of `command` is among those logged from `from` on, waiting for it as long
    /// as the fake waits for its log; the failure lists the commands seen.
    ::testing::AssertionResult logged(std::size_t from, const std::string& command)
    {
        for (;;) {
            const std::vector<std::string> seen = connected.fake.loggedCommands(from);
            if (std::find(seen.begin(), seen.end(), command) != seen.end())
                return ::testing::AssertionSuccess();
            try {
                connected.fake.waitLog(from + seen.size() + 1);
            } catch (const std::exception&) {
                std::string text;
                for (const std::string& one : seen)
                    text += " " + one;
                return ::testing::AssertionFailure() << "no " << command << " among:" << text;
            }
        }
    }

    TCPTunnel* tunnel;
    int localPort;
};

TEST_F(TCPTunnelTest, StartChecksItsSettingsInOrderAndARunningTunnelRefusesChanges)
{
    const auto missing = [this] {
        return pvtest::ErrorText([this] { tunnel->Start(); });
    };
    EXPECT_EQ("API::PrivateExceptions::IncompleteConfig: Incomplete config: LocalPort", missing());
    tunnel->LocalPortSet(localPort);
    EXPECT_EQ("API::PrivateExceptions::IncompleteConfig: Incomplete config: RemotePort", missing());
    tunnel->RemotePortSet(80);
    tunnel->RemoteAddressSet("");
    EXPECT_EQ("API::PrivateExceptions::IncompleteConfig: Incomplete config: RemoteAddress", missing());
    tunnel->RemoteAddressSet("192.168.1.10");
    for (int outside : {-1, 65536}) {
        tunnel->LocalPortSet(outside);
        EXPECT_THROW(tunnel->Start(), API::PrivateExceptions::InvalidArgumentException);
    }
    EXPECT_EQ("Stopped", status());
    tunnel->Stop(); // nothing to stop

    start();
    EXPECT_EQ("Started", status());
    const std::vector<std::function<void()>> refused = {
        [this] { tunnel->Start(); }, [this] { tunnel->LocalPortSet(1); }, [this] { tunnel->RemotePortSet(1); },
        [this] { tunnel->RemoteAddressSet("10.0.0.1"); }};
    for (const auto& call : refused)
        EXPECT_EQ("API::PrivateExceptions::ConfigAttemptedDuringRun: Config attempted during run. Info: AlreadyStarted",
                  pvtest::ErrorText(call));
    EXPECT_EQ(std::to_string(localPort), tunnel->GetAttributeGetters().at("LocalPort")());

    // A second tunnel cannot listen on the same port; only the loopback address listens.
    TCPTunnel* second = port->TunnelTcpAdd();
    second->LocalPortSet(localPort);
    second->RemotePortSet(80);
    second->RemoteAddressSet("192.168.1.10");
    EXPECT_THROW(second->Start(), API::PrivateExceptions::SystemError);
    EXPECT_FALSE(LocalClient("127.0.0.2", localPort).connected());
    EXPECT_TRUE(connected.newRequests().empty());

    tunnel->Stop();
    EXPECT_EQ("Stopped", status());
    second->Start(); // the port is free again
    port->TunnelTcpRemove(*second);
    EXPECT_EQ(std::vector<TCPTunnel*>{tunnel}, port->TunnelTcpGet());
}

TEST_F(TCPTunnelTest, BytesCrossBothWaysUnchangedAndInOrder)
{
    std::string remote("from\0the\0remote", 15);
    connected.fake.reply("TCP.Socket.Receive", "S[" + pvtest::QuoteText(remote) + "]");
    connected.fake.defer("TCP.Socket.Receive");
    start();
    const std::size_t logged = connected.fake.log().size();
    LocalClient client("127.0.0.1", localPort);
    ASSERT_TRUE(client.connected());
    const std::vector<std::string> setUp = commandsFrom(logged, 5);
    EXPECT_EQ((std::vector<std::string>{"TCP.Socket.Create", "TCP.Socket.SetRemotePort", "TCP.Socket.SetRemoteAddress",
                                        "TCP.Socket.Open", "TCP.Socket.Receive"}),
              setUp);

    // More than one local read's worth, with zero bytes, goes out as ordered sends.
    std::string local(3 * 1048576 + 17, '\0');
    for (std::size_t i = 0; i < local.size(); ++i)
        local[i] = static_cast<char>(i * 7 % 251);
    client.send(local);
    std::string sent;
    for (std::size_t seen = logged + 5; sent.size() < local.size();) {
        connected.fake.waitLog(seen + 1);
        for (const auto& entry : connected.fake.log(seen)) {
            ++seen;
            if (entry.command == "TCP.Socket.Send")
                sent += pvtest::ParseValueText(entry.arguments)
                            .elements<Korvanta::RPC::RecursiveAttribute>()
                            .at(1)
                            .elements<std::string>()
                            .at(0);
        }
    }
    const std::vector<std::string> relayed = connected.fake.loggedCommands(logged);
    EXPECT_GT(std::count(relayed.begin(), relayed.end(), std::string("TCP.Socket.Send")), 1);
    EXPECT_TRUE(sent == local);

    // The remote bytes, then an empty receive: the end of the local stream. The log's size is
    // taken before the release: the tunnel may ask for its next receive before the release returns.
    connected.fake.reply("TCP.Socket.Receive", "S[\"\"]");
    const std::size_t before = connected.fake.log().size();
    connected.fake.release("TCP.Socket.Receive");
    ASSERT_TRUE(this->logged(before, "TCP.Socket.Receive")); // the next receive, deferred with the empty reply
    connected.fake.release("TCP.Socket.Receive");
    EXPECT_TRUE(client.readAll() == remote);

    // Closing the local side: "Shutdown", then (both sides ended) "Destroy".
    const std::size_t closing = connected.fake.log().size();
    client.close();
    EXPECT_EQ((std::vector<std::string>{"TCP.Socket.Shutdown", "TCP.Socket.Destroy"}), commandsFrom(closing, 2));
    tunnel->Stop();
}

TEST_F(TCPTunnelTest, StopEndsTheThreadWithinItsBoundWhateverTheConnectionIsDoing)
{
    const struct {
        const char* what;
        std::function<void(pvtest::FakeServer&)> arrange;
        const char* awaited; // the last command the connection sends before the stop
        bool closedAtOnce;   // the set-up fails: the local connection is closed by the tunnel
    } cases[] = {
        {"a client that never reads megabytes",
         [](pvtest::FakeServer& fake) {
             fake.reply("TCP.Socket.Receive", "S[" + pvtest::QuoteText(std::string(4 * 1048576, 'x')) + "]");
         },
         "TCP.Socket.Receive", false},
        {"an open never answered", [](pvtest::FakeServer& fake) { fake.withhold("TCP.Socket.Open"); }, "TCP.Socket.Open",
         false},
        {"a refused open",
         [](pvtest::FakeServer& fake) { fake.fail("TCP.Socket.Open", {"DomainError"}, "unreachable"); },
         "TCP.Socket.Open", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        connected.fake.reset();
        c.arrange(connected.fake);
        const std::size_t threads = ThreadCount();
        start();
        const std::size_t from = connected.fake.log().size();
        LocalClient client("127.0.0.1", localPort);
        ASSERT_TRUE(client.connected());
        ASSERT_TRUE(logged(from, c.awaited));
        if (c.closedAtOnce) {
            // The failed set-up destroys its socket and closes only this connection.
            EXPECT_EQ("", client.readAll());
            EXPECT_TRUE(logged(from, "TCP.Socket.Destroy"));
            connected.fake.reset();
            const std::size_t next = connected.fake.log().size();
            LocalClient again("127.0.0.1", localPort);
            EXPECT_TRUE(logged(next, "TCP.Socket.Open"));
            EXPECT_EQ("", again.readAll()); // the default remote end has finished at once
        }
        // Stop joins the thread (after a warning past its bound): it returns once the thread has
        // ended, which no reply of the server helps here. The guard stands for a hang, far above
        // the 2 s bound and any load (how soon Stop returns is its speed).
        const auto begun = std::chrono::steady_clock::now();
        tunnel->Stop();
        EXPECT_LT(std::chrono::steady_clock::now() - begun, std::chrono::seconds(60));
        EXPECT_EQ(threads, ThreadCountSettlingAt(threads));
        if (!c.closedAtOnce) {
            EXPECT_TRUE(logged(from, "TCP.Socket.Destroy"));
            const std::vector<std::string> after = connected.fake.loggedCommands(from);
            EXPECT_EQ(0, std::count(after.begin(), after.end(), std::string("TCP.Socket.Shutdown")));
        }
    }
}

TEST_F(TCPTunnelTest, CallsDuringItsServersWaitAreRefusedAndChangeNothing)
{
    // While the server's timestamp is awaited, the whole server is in use: the mapping under its
    // port may not start, stop or change its settings.
    const auto refusedInTimestampWait = [this](const std::function<void()>& call) {
        return pvtest::RefusedInWait(
            connected.fake, "Server.GetCurrentTimestamp", [this] { connected.server->TimestampGet(); }, call);
    };
    const struct {
        const char* what;
        std::function<void()> call;
    } stopped[] = {
        {"LocalPortSet", [this] { tunnel->LocalPortSet(1); }},
        {"RemotePortSet", [this] { tunnel->RemotePortSet(1); }},
        {"RemoteAddressSet", [this] { tunnel->RemoteAddressSet("10.0.0.1"); }},
        {"Start", [this] { tunnel->Start(); }},
    };
    tunnel->LocalPortSet(localPort);
    tunnel->RemotePortSet(80);
    tunnel->RemoteAddressSet("192.168.1.10");
    for (const auto& c : stopped) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(refusedInTimestampWait(c.call));
        EXPECT_EQ(std::to_string(localPort), tunnel->GetAttributeGetters().at("LocalPort")());
        EXPECT_EQ("80", tunnel->GetAttributeGetters().at("RemotePort")());
        EXPECT_EQ("192.168.1.10", tunnel->GetAttributeGetters().at("RemoteAddress")());
        EXPECT_EQ("Stopped", status());
        EXPECT_FALSE(LocalClient("127.0.0.1", localPort).connected());
    }

    // A running mapping with a relayed connection keeps both, and nothing is sent.
    connected.fake.defer("TCP.Socket.Receive");
    tunnel->Start();
    const std::size_t from = connected.fake.log().size();
    LocalClient client("127.0.0.1", localPort);
    ASSERT_TRUE(client.connected());
    ASSERT_TRUE(logged(from, "TCP.Socket.Receive"));
    const std::size_t before = connected.fake.log().size();
    EXPECT_TRUE(refusedInTimestampWait([this] { tunnel->Stop(); }));
    const std::vector<std::string> during = connected.fake.loggedCommands(before);
    EXPECT_EQ((std::vector<std::string>{"Server.GetCurrentTimestamp"}), during);
    EXPECT_EQ("Started", status());
    EXPECT_TRUE(LocalClient("127.0.0.1", localPort).connected());

    // Outside a wait the stop goes through and destroys the connection's socket.
    tunnel->Stop();
    EXPECT_EQ("Stopped", status());
    EXPECT_TRUE(logged(before, "TCP.Socket.Destroy"));
}

TEST_F(TCPTunnelTest, AConnectionsSocketGoesFromTheServerWhenTheMappingDiesDuringAWaitThatRefusesItsCalls)
{
    // A mapping of the test's own, destroyed by a handler while a call waits on its port: a call
    // on the mapping is refused then, yet the relayed connection's socket must not stay on the
    // server.
    auto mapping = std::make_unique<TCPTunnel>(*port);
    mapping->Initialize();
    mapping->LocalPortSet(localPort);
    mapping->RemotePortSet(80);
    mapping->RemoteAddressSet("192.168.1.10");
    connected.fake.defer("TCP.Socket.Receive");
    mapping->Start();
    const std::size_t from = connected.fake.log().size();
    LocalClient client("127.0.0.1", localPort);
    ASSERT_TRUE(client.connected());
    ASSERT_TRUE(logged(from, "TCP.Socket.Receive"));

    const std::size_t before = connected.fake.log().size();
    bool stopRefused = false;
    {
        pvtest::ActionInWait action(connected.fake, "Port.SetMDL", [&] {
            try {
                mapping->Stop();
            } catch (const API::ReentrantCall&) {
                stopRefused = true;
            }
            mapping.reset();
        });
        try {
            port->MDLSet(1500);
        } catch (const Korvanta::RPC::WaitInterruption::Interrupted&) {
            // The handler destroyed a library object: the waiting call may end here.
        }
        EXPECT_TRUE(action.succeeded());
    }
    EXPECT_TRUE(stopRefused);
    EXPECT_EQ("", client.readAll()); // the local connection is closed
    EXPECT_TRUE(logged(before, "TCP.Socket.Destroy"));
}

} // namespace
