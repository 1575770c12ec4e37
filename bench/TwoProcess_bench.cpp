// The RPC transport against a raw framed socket, each side in its own process, pinned to its own
// CPU (or both to one), in one run: blocking round trips (p50) and requests per second with 1,
// 16 and 256 requests outstanding, for 64 and 1024 payload bytes. Ratios to the raw row are the
// figures to compare; absolute numbers move with the machine and its load.
//
//   raw          a blocking socket on the calling thread: one write of the 12-byte header and
//                the payload, the echoed frame read back; pipelined, W frames in flight, the
//                frames freed by one read sent again in one write. Its server reads what the
//                socket holds and echoes every complete frame in one write.
//   packetvane   Client::send (blocking) and Client::send_async (W futures outstanding, the
//                oldest awaited before the next call) against Korvanta::RPC::Server answering
//                an echo command with its argument.
//
// Run by hand: ./TwoProcess_bench [--cpus S,C] [--samples N] [--cell KIND,SIZE,WINDOW] (see Usage
// below, or --help). Both CPUs must be among those the process may use (its affinity mask, which
// taskset sets); by default they are the last two of them.
// The same binary is the server and the client of every cell (roles "server" and "client").

#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include <boost/asio/buffer.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/write.hpp>

#include "BareClient.h"
#include "Client.h"
#include "CommandLine.h"
#include "Server.h"

namespace Korvanta {
namespace Communication {
namespace Bench {

// Measures each cell with a fresh pair of child processes, so the two sides share neither threads
// nor an address space. RunCell forks the server through Spawn, waits until it can be reached,
// forks the client, and reads the client's two figures back through a pipe before it kills the
// server. Serve and the two client functions are the bodies those children run, with a window of 0
// choosing blocking round trips and a larger one a pipelined run. The parent pins only its
// children, and main runs the raw cells first because the ratios divide by them.
struct Echo : Request<std::tuple<std::string>(std::string)> {};

} // namespace Bench
} // namespace Communication
} // namespace Korvanta

namespace {

namespace asio = boost::asio;
using asio::ip::tcp;
using Clock = std::chrono::steady_clock;
using Echo = Korvanta::Communication::Bench::Echo;

// The total length, header included, sits big-endian in bytes 8 to 11 of these 12.
constexpr std::size_t headerSize = 12;
// A limit on a server child whose parent died before killing it; it must exceed the client's own
// 300-second alarm.
constexpr int serverLifetimeSeconds = 600;

// Goes through unsigned char, as a plain char may be negative and would spread its sign over the
// upper bits. The bytes 0, 0, 4, 12 give 1036, a 1024-byte payload with its header.
std::uint32_t ReadBE32(const char* p)
{
    auto const* u = reinterpret_cast<const unsigned char*>(p);
    return (std::uint32_t(u[0]) << 24) | (std::uint32_t(u[1]) << 16) | (std::uint32_t(u[2]) << 8) | u[3];
}

// The length field counts the header too: a 64-byte payload yields a 76-byte frame whose last
// length byte is 76.
std::string RawFrame(std::size_t payloadSize)
{
    std::uint32_t const total = static_cast<std::uint32_t>(headerSize + payloadSize);
    std::string frame(total, 'p');
    const char header[headerSize] = {1, 0, 0, 0, 0, 0, 0, 1, char(total >> 24), char(total >> 16), char(total >> 8),
                                     char(total)};
    std::copy(header, header + headerSize, frame.begin());
    return frame;
}

// ------------------------------------------------------------------------------------ servers

// Echoes every complete frame the socket holds in one write; one connection at a time.
void RawServer(tcp::acceptor& acceptor)
{
    // The buffer bounds the largest frame that can be echoed, which is why maxCellSize is derived
    // from the same 256 KiB.
    std::vector<char> buffer(256 * 1024);
    for (;;) {
        tcp::socket socket(acceptor.get_executor());
        acceptor.accept(socket);
        socket.set_option(tcp::no_delay(true));
        std::size_t have = 0;
        boost::system::error_code error;
        while (!error) {
            // New bytes go behind the unfinished frame kept from the last pass. There is room for
            // at least one, since that remainder is shorter than a frame that fits the buffer.
            have += socket.read_some(asio::buffer(buffer.data() + have, buffer.size() - have), error);
            std::size_t complete = 0;
            // Steps over whole frames without copying. With 200 bytes held and 76-byte frames,
            // complete reaches 152 and 48 bytes wait for the next read.
            while (have - complete >= headerSize) {
                std::size_t const total = ReadBE32(buffer.data() + complete + 8);
                // A total below the header size would never move the loop forward, and one above
                // the buffer could never be completed; either ends the server.
                if (total < headerSize || total > buffer.size())
                    return;
                if (have - complete < total)
                    break;
                complete += total;
            }
            if (complete > 0 && !error)
                asio::write(socket, asio::buffer(buffer.data(), complete), error);
            // Moves the unfinished tail to the front. Source and target may overlap, so memmove is
            // needed rather than memcpy.
            std::memmove(buffer.data(), buffer.data() + complete, have - complete);
            have -= complete;
        }
    }
}

// Runs in the server child. The raw kind uses the listening socket inherited across the fork and
// ignores port; the other kind opens its own socket on port.
int Serve(const std::string& kind, tcp::acceptor& acceptor, unsigned short port)
{
    // Set in the child itself because fork does not pass on a pending alarm. SIGALRM then ends the
    // process by its default action.
    alarm(serverLifetimeSeconds);
    if (kind == "raw") {
        RawServer(acceptor);
        return 0;
    }
    Korvanta::RPC::Server server;
    server.registerCommandImpl("Bench.Echo", [](Korvanta::RPC::ClientSession&, Korvanta::RPC::RecursiveAttribute argument,
                                                Korvanta::RPC::Completion done) {
        Korvanta::RPC::Complete(done, std::move(argument));
    });
    server.listen("127.0.0.1", port);
    return 0;
}

// ------------------------------------------------------------------------------------ clients

struct Result {
    // A cell fills one of these two fields; the other stays 0 and is still sent through the pipe.
    double p50 = 0;  // blocking round trip, microseconds
    double rps = 0;  // pipelined requests per second
};

// Places only the middle element, which is cheaper than a full sort. An even count takes the upper
// of the two middle values, index 2 of 4, and an empty vector is not allowed.
double Median(std::vector<double> samples)
{
    std::nth_element(samples.begin(), samples.begin() + samples.size() / 2, samples.end());
    return samples[samples.size() / 2];
}

template <class RoundTrip>
double BlockingP50(int samples, RoundTrip&& roundTrip)
{
    // A twentieth of the samples runs untimed first, 1000 for the default 20000 and none below 20.
    for (int i = 0; i < samples / 20; ++i)
        roundTrip();
    std::vector<double> times;
    times.reserve(samples);
    for (int i = 0; i < samples; ++i) {
        auto const start = Clock::now();
        roundTrip();
        times.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    return Median(std::move(times));
}

double Seconds(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The two modes share one connection setup. Read and write errors throw, which makes the child
// exit with a failure status and the cell fail.
Result RawClient(unsigned short port, std::size_t size, std::size_t window, int samples)
{
    asio::io_context io;
    tcp::socket socket(io);
    socket.connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), port));
    socket.set_option(tcp::no_delay(true));
    std::string const frame = RawFrame(size);
    std::vector<char> in(256 * 1024);
    Result result;
    if (window == 0) {
        result.p50 = BlockingP50(samples, [&] {
            asio::write(socket, asio::buffer(frame));
            asio::read(socket, asio::buffer(in.data(), frame.size()));
        });
        return result;
    }
    // W frames in flight; the frames that one read completes are sent again in one write.
    std::string burst;
    // Holds window copies of the frame back to back, so any number of frames up to the window can
    // go out in a single write.
    for (std::size_t i = 0; i < window; ++i)
        burst += frame;
    std::size_t const total = std::size_t(samples) * 10;
    auto const start = Clock::now();
    // A short run may need fewer frames than the window: 1 sample means 10 requests, so a window
    // of 256 starts with 10.
    std::size_t sent = std::min(window, total), received = 0, have = 0;
    asio::write(socket, asio::buffer(burst.data(), sent * frame.size()));
    while (received < total) {
        have += socket.read_some(asio::buffer(in.data() + have, in.size() - have));
        // All echoes have the same size, so a division finds the complete ones without reading
        // headers: 200 bytes of 76-byte frames are 2 done and 48 kept.
        std::size_t const done = have / frame.size();
        have -= done * frame.size();
        std::memmove(in.data(), in.data() + done * frame.size(), have);
        received += done;
        // Replaces exactly the frames that came back, until total have been sent. The number in
        // flight thus never exceeds the window, and the last replies drain without new sends.
        std::size_t const more = std::min(done, total - sent);
        if (more > 0)
            asio::write(socket, asio::buffer(burst.data(), more * frame.size()));
        sent += more;
    }
    result.rps = double(total) / Seconds(start);
    return result;
}

Result LibraryClient(unsigned short port, std::size_t size, std::size_t window, int samples)
{
    pvtest::BareClient client("127.0.0.1", port, 5);
    std::string const payload(size, 'p');
    Result result;
    if (window == 0) {
        result.p50 = BlockingP50(samples, [&] {
            // Checks the length of the echo only; a mismatch throws and fails the cell instead of
            // giving a figure.
            if (std::get<0>(client.send<Echo>(payload)).size() != size)
                throw std::runtime_error("wrong echo");
        });
        return result;
    }
    std::deque<Korvanta::RPC::Future<Echo::result_type>> pending;
    std::size_t const total = std::size_t(samples) * 10;
    auto const start = Clock::now();
    for (std::size_t sent = 0, received = 0; received < total;) {
        // Fills the window on the first pass, then adds one request for each reply taken. As
        // received is below total, at least one future is pending when front() is called.
        while (sent < total && pending.size() < window) {
            pending.push_back(client.send_async<Echo>(payload));
            ++sent;
        }
        if (std::get<0>(pending.front().get()).size() != size)
            throw std::runtime_error("wrong echo");
        pending.pop_front();
        ++received;
    }
    result.rps = double(total) / Seconds(start);
    return result;
}

// ------------------------------------------------------------------------------------ driver

void Pin(int cpu)
{
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(cpu, &set);
    // The 0 means the calling thread. Threads started afterwards inherit its mask, so this must
    // run before the body creates any.
    if (sched_setaffinity(0, sizeof set, &set) != 0)
        throw std::runtime_error("cannot pin to CPU " + std::to_string(cpu) + ": " + std::strerror(errno));
}

// Runs `body` in a child process pinned to `cpu`; its stdout comes back through the pipe.
template <class Body>
pid_t Spawn(int cpu, int* output, Body&& body)
{
    int fds[2];
    if (pipe(fds) != 0)
        throw std::runtime_error("pipe");
    // Text still buffered would be copied into the child and flushed by it into the pipe, ahead of
    // the figures the parent parses.
    std::fflush(stdout);
    pid_t const pid = fork();
    if (pid == 0) {
        close(fds[0]);
        dup2(fds[1], STDOUT_FILENO);
        // Stays 3 if pinning or the body throws, so the parent sees a failed child.
        int status = 3;
        try {
            Pin(cpu);
            status = body();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "bench child: %s\n", e.what());
        }
        // _exit does not flush stdio, so the figures must be pushed out here. It also skips the
        // exit handlers and static destructors copied from the parent.
        std::fflush(stdout);
        _exit(status);
    }
    // The parent's copy of the write end must go, or reading the pipe would never reach its end.
    close(fds[1]);
    // Without an output pointer nobody reads the pipe, so its read end is closed at once;
    // otherwise the caller owns the descriptor and closes it.
    if (output)
        *output = fds[0];
    else
        close(fds[0]);
    return pid;
}

Result RunCell(const std::string& kind, int serverCpu, int clientCpu, std::size_t size, std::size_t window,
               int samples)
{
    // The raw server's listening socket is made here, so it listens before either child runs;
    // the library's server opens its own on the port found free here.
    asio::io_context io;
    // Port 0 lets the system choose a free port, which is then handed to both children.
    tcp::acceptor acceptor(io, tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
    unsigned short const port = acceptor.local_endpoint().port();
    if (kind != "raw")
        acceptor.close();
    pid_t const server = Spawn(serverCpu, nullptr, [&] { return Serve(kind, acceptor, port); });
    // The raw server keeps its own inherited copy, so this closes only the parent's. For the
    // library kind the acceptor is already closed.
    acceptor.close();
    // Tries to connect up to 500 times, 10 ms apart, so about 5 seconds at least before giving up.
    // The client is started even then, and its own failure to connect fails the cell.
    for (int i = 0; kind != "raw" && i < 500; ++i) {
        tcp::socket probe(io);
        boost::system::error_code error;
        probe.connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), port), error);
        if (!error)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    int output = -1;
    // Forked after the server on purpose of the pipe: a server holding this write end would keep
    // the read loop below waiting until it was killed.
    pid_t const client = Spawn(clientCpu, &output, [&] {
        // A client that hangs is ended by SIGALRM, which WIFEXITED below reports as no normal
        // exit.
        alarm(300);
        Result const r = kind == "raw" ? RawClient(port, size, window, samples)
                                       : LibraryClient(port, size, window, samples);
        std::printf("%f %f\n", r.p50, r.rps);
        return 0;
    });
    std::string text;
    char chunk[256];
    // Reads until the client's exit closes the pipe, and only then waits for its status.
    for (ssize_t n; (n = read(output, chunk, sizeof chunk)) > 0;)
        text.append(chunk, std::size_t(n));
    close(output);
    int status = 0;
    waitpid(client, &status, 0);
    // The server does not end by itself. Until waitpid collects it, its process number cannot be
    // reused, so the signal reaches the right process; waiting also frees the CPU for the next
    // cell.
    kill(server, SIGKILL);
    waitpid(server, nullptr, 0);
    Result r;
    // The exit status has meaning only after a normal exit, so that test comes first; both numbers
    // must then parse.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || std::sscanf(text.c_str(), "%lf %lf", &r.p50, &r.rps) != 2)
        throw std::runtime_error("a " + kind + " cell failed");
    return r;
}

constexpr long long defaultSamples = 20000;
// Ten times this, 100 million, still fits the int printed as the requests per pipelined cell.
constexpr long long maxSamples = 10000000;
// A frame must fit the raw server's buffer; a pipelined window holds that many frames in memory.
constexpr long long maxCellSize = 256 * 1024 - headerSize;
constexpr long long maxCellWindow = 1024;

void Usage(const std::string& program, const std::vector<int>& allowed)
{
    // Must give the same choice as the defaults in main: CPUs 0 to 3 show as 2,3 and a lone CPU 5
    // as 5,5.
    std::string const defaults = allowed.size() >= 2 ? std::to_string(allowed[allowed.size() - 2]) + "," +
                                                            std::to_string(allowed.back())
                                 : allowed.empty() ? std::string("none")
                                                   : std::to_string(allowed[0]) + "," + std::to_string(allowed[0]);
    std::printf("usage: %s [--cpus S,C] [--samples N] [--cell KIND,SIZE,WINDOW]\n"
                "The RPC transport against a raw framed socket, server and client in separate processes, each\n"
                "pinned to one CPU: blocking p50 and requests per second with 1, 16 and 256 outstanding, for\n"
                "64 and 1024 payload bytes.\n"
                "  --cpus S,C      the server's CPU and the client's, both among the CPUs this process may\n"
                "                  use (here %s); default: the last two of them (here %s); S = C puts\n"
                "                  both on one CPU\n"
                "  --samples N     blocking round trips per cell, 1 to %lld (default %lld); the pipelined\n"
                "                  cells send 10 N requests\n"
                "  --cell K,S,W    runs one cell only and prints its figure, for a profiler to watch: K is\n"
                "                  raw or packetvane, S the payload bytes (0 to %lld), W the requests\n"
                "                  outstanding (0 to %lld; 0 is the blocking cell)\n"
                "  --help          prints this text\n",
                program.c_str(), pvbench::JoinCpus(allowed).c_str(), defaults.c_str(), maxSamples, defaultSamples,
                maxCellSize, maxCellWindow);
}

} // namespace

int main(int argc, char** argv)
{
    pvbench::Arguments arguments(argc, argv);
    std::string const& program = arguments.program();
    // Read once in the parent, whose own mask stays untouched because only children are pinned.
    std::vector<int> const allowed = pvbench::AllowedCpus();
    bool cpusGiven = false;
    int serverCpu = 0, clientCpu = 0;
    int samples = int(defaultSamples);
    std::string cellKind;
    std::size_t cellSize = 0, cellWindow = 0;
    while (arguments.next()) {
        std::string const& name = arguments.name();
        if (name == "--help" || name == "-h") {
            Usage(program, allowed);
            return 0;
        }
        if (name == "--samples") {
            samples = int(arguments.number(1, maxSamples));
        } else if (name == "--cpus") {
            std::string const value = arguments.value();
            std::vector<std::string> const parts = pvbench::SplitCommas(value);
            // The count of parts is tested first, so parts[0] is not read from a shorter list; a
            // wrong count and a bad number both end as nullopt.
            std::optional<long long> const server = parts.size() == 2 ? pvbench::ParseNumber(parts[0], 0, CPU_SETSIZE - 1)
                                                                      : std::nullopt;
            std::optional<long long> const client = parts.size() == 2 ? pvbench::ParseNumber(parts[1], 0, CPU_SETSIZE - 1)
                                                                      : std::nullopt;
            if (!server || !client)
                pvbench::Refuse(program, "--cpus expects two CPU numbers S,C, not \"" + value + "\"");
            // Both numbers are below CPU_SETSIZE here, but must also be in the process's mask. The
            // same CPU may be named twice.
            for (long long cpu : {*server, *client}) {
                if (std::find(allowed.begin(), allowed.end(), int(cpu)) == allowed.end())
                    pvbench::Refuse(program, "--cpus " + value + ": CPU " + std::to_string(cpu) +
                                                 " is not among those this process may use (" +
                                                 pvbench::JoinCpus(allowed) + ")");
            }
            serverCpu = int(*server);
            clientCpu = int(*client);
            cpusGiven = true;
        } else if (name == "--cell") {
            std::string const value = arguments.value();
            std::vector<std::string> const parts = pvbench::SplitCommas(value);
            std::optional<long long> const size = parts.size() == 3 ? pvbench::ParseNumber(parts[1], 0, maxCellSize)
                                                                    : std::nullopt;
            std::optional<long long> const window = parts.size() == 3 ? pvbench::ParseNumber(parts[2], 0, maxCellWindow)
                                                                      : std::nullopt;
            if (!size || !window || (parts[0] != "raw" && parts[0] != "packetvane"))
                pvbench::Refuse(program, "--cell expects raw|packetvane,SIZE,WINDOW with SIZE 0 to " +
                                             std::to_string(maxCellSize) + " and WINDOW 0 to " +
                                             std::to_string(maxCellWindow) + ", not \"" + value + "\"");
            cellKind = parts[0];
            cellSize = std::size_t(*size);
            cellWindow = std::size_t(*window);
        } else {
            arguments.unknown();
        }
    }
    // The defaults are worked out only after parsing, so an unreadable mask matters only when
    // --cpus is absent. With one CPU, both sides share it.
    if (!cpusGiven) {
        if (allowed.empty())
            pvbench::Refuse(program, "cannot read the CPUs this process may use; name them with --cpus");
        serverCpu = allowed.size() >= 2 ? allowed[allowed.size() - 2] : allowed[0];
        clientCpu = allowed.back();
    }

    try {
        // An empty kind means no --cell was given, and the whole table is run.
        if (!cellKind.empty()) {
            Result const r = RunCell(cellKind, serverCpu, clientCpu, cellSize, cellWindow, samples);
            if (cellWindow == 0)
                std::printf("%s %zu bytes blocking: p50 %.1f us\n", cellKind.c_str(), cellSize, r.p50);
            else
                std::printf("%s %zu bytes, %zu outstanding: %.0f requests/s\n", cellKind.c_str(), cellSize, cellWindow, r.rps);
            return 0;
        }
        std::printf("server on CPU %d, client on CPU %d; %d blocking samples, %d requests per pipelined cell\n", serverCpu,
                    clientCpu, samples, samples * 10);
        std::printf("%-11s %6s %9s %11s %11s %11s %8s %9s\n", "row", "size", "p50_us", "rps_W1", "rps_W16", "rps_W256",
                    "p50/raw", "W256/raw");
        for (std::size_t size : {64, 1024}) {
            Result raw[4];
            // raw must come first: its cells are saved and divide both rows of this size, so its
            // own ratios print as 1.00.
            for (const char* kind : {"raw", "packetvane"}) {
                // The positions fix the columns: cells[0] is the blocking cell and holds p50, the
                // other three hold rates.
                std::size_t const windows[] = {0, 1, 16, 256};
                Result cells[4];
                for (int w = 0; w < 4; ++w)
                    cells[w] = RunCell(kind, serverCpu, clientCpu, size, windows[w], samples);
                if (std::string(kind) == "raw")
                    std::copy(cells, cells + 4, raw);
                // The two ratios read in opposite directions: p50/raw above 1 means slower than
                // the raw socket, W256/raw above 1 means faster.
                std::printf("%-11s %6zu %9.1f %11.0f %11.0f %11.0f %8.2f %9.2f\n", kind, size, cells[0].p50, cells[1].rps,
                            cells[2].rps, cells[3].rps, cells[0].p50 / raw[0].p50, cells[3].rps / raw[3].rps);
                std::fflush(stdout);
            }
        }
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", program.c_str(), e.what());
        return 1;
    }
}
