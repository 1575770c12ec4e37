// Round trips of the RPC transport on loopback, against a raw baseline.
//
//   raw baseline   a blocking Asio client writes the 12-byte header and the payload to an echo
//                  server that parses the header and sends the frame back (no protobuf, no
//                  I/O thread);
//   blocking       Client::send of an echo request (payload 64 B, 1 KiB, 9 999 B, 10 000 B:
//                  either side of the compression threshold) to the library's own server;
//   pipelined      asynchronous requests per second with 1, 16 and 256 outstanding;
//   batch          one batch of 1000 identifiers against 1000 single requests.
//
// Prints p50/p99 of each round trip and every figure as a ratio to the raw baseline.
// Run by hand: ./Transport_bench [--samples N] (see Usage below, or --help).

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <optional>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/write.hpp>

#include "BareBatch.h"
#include "BareClient.h"
#include "Client.h"
#include "CommandLine.h"
#include "ListeningServer.h"
#include "Server.h"

namespace Korvanta {
namespace Communication {
namespace Bench {

// Each figure here is a ratio to a round trip over a bare socket. Run first times RawRoundTrip for
// each payload size, then sends the same payloads through the library client to EchoServer, so the
// raw percentiles must exist before a library row is printed. Two mixed pairings, library client
// with raw server and the reverse, show which side the extra time belongs to. Measure does the
// timing of blocking trips and Summarise reduces them, while RequestsPerSecond clocks a whole run
// with many requests in flight. Servers run on their own threads and are declared before their
// clients, so each outlives its connection.
struct Echo : Request<std::tuple<std::string>(std::string)> {};
// Asked for singly and inside a Batch, so both sides of the 1000-object comparison fetch the same
// values.
struct GetValue : Request<long long(RPC::RemoteId)> {};

} // namespace Bench
} // namespace Communication
} // namespace Korvanta

namespace {

namespace asio = boost::asio;
using asio::ip::tcp;
using Clock = std::chrono::steady_clock;
using Korvanta::Communication::Batch;
using Korvanta::Communication::Bound;
namespace Bench = Korvanta::Communication::Bench;

struct Percentiles {
    double p50 = 0, p99 = 0;  // microseconds
};

// Sorts its own copy, which the caller moves in, and reads the percentiles by position. At least
// one sample is required, because size() - 1 wraps around on an empty vector.
Percentiles Summarise(std::vector<double> samples)
{
    std::sort(samples.begin(), samples.end());
    // The position is q times the count, cut to a whole number and held below the count: 20000
    // samples give positions 10000 and 19800, 10 samples give 5 and 9.
    auto at = [&](double q) { return samples[std::min(samples.size() - 1, std::size_t(q * samples.size()))]; };
    return {at(0.50), at(0.99)};
}

// Times every call on its own, so that slow outliers show up in p99. An exception from roundTrip
// passes straight through and no figure is returned.
template <class F>
Percentiles Measure(int iterations, F&& roundTrip)
{
    // A tenth of the iterations run untimed first; with fewer than 10 iterations the division
    // yields 0 and there is no warm-up.
    for (int i = 0; i < iterations / 10; ++i)  // warm-up
        roundTrip();
    std::vector<double> samples;
    samples.reserve(iterations);
    for (int i = 0; i < iterations; ++i) {
        auto const start = Clock::now();
        roundTrip();
        samples.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    return Summarise(std::move(samples));
}

// The baseline: an echo server that parses each header and sends the frame back. For a library
// client it first answers the command-list request with a hand-built list naming Bench.Echo.
class RawEchoServer {
public:
    // The acceptor listens as soon as it is constructed, so port() is valid and a client may
    // connect before the thread reaches accept. The thread starts in the body, after the members
    // it uses exist, and serves a single connection.
    explicit RawEchoServer(bool answerCommandList = false)
        : acceptor_(io_, tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0))
    {
        thread_ = std::thread([this, answerCommandList] {
            tcp::socket socket(io_);
            acceptor_.accept(socket);
            socket.set_option(tcp::no_delay(true));
            std::string frame;
            boost::system::error_code error;
            if (answerCommandList) {
                frame.resize(12);
                asio::read(socket, asio::buffer(&frame[0], 12), error);
                // Takes the length from the low two of its four big-endian bytes, enough for a
                // request below 64 KiB: bytes 1 and 2 mean 258.
                std::size_t const total = (std::size_t(static_cast<unsigned char>(frame[10])) << 8) |
                                          static_cast<unsigned char>(frame[11]);
                frame.resize(total);
                asio::read(socket, asio::buffer(&frame[12], total - 12), error);
                // LIST [INT32 [100], STRING ["Bench.Echo"]]
                static const char reply[] = "\x08\x01\x12\x05\x08\x02\x1a\x01\x64\x12\x0e\x08\x05\x32\x0a"
                                            "Bench.Echo";
                // Cutting back to 12 bytes keeps the client's own header, so the remaining header
                // bytes return as they were sent.
                frame.resize(12);
                // Only the lowest length byte is rewritten: 12 + 25 reply bytes give 37. This
                // relies on the request being shorter than 256 bytes, which leaves the upper
                // length bytes zero.
                frame[11] = static_cast<char>(12 + sizeof reply - 1);
                // The - 1 drops the literal's terminating zero. The literal has to stay in two
                // pieces, since B and e are hex digits and would otherwise extend the \x0a escape.
                frame.append(reply, sizeof reply - 1);
                asio::write(socket, asio::buffer(frame), error);
            }
            for (;;) {
                frame.resize(12);
                asio::read(socket, asio::buffer(&frame[0], 12), error);
                // A client closing its socket ends up here as a read error, which is the normal
                // way out of the thread.
                if (error)
                    return;
                auto const* h = reinterpret_cast<const unsigned char*>(frame.data());
                std::size_t const total = (std::size_t(h[8]) << 24) | (h[9] << 16) | (h[10] << 8) | h[11];
                // A total below 12 must be refused before the subtraction further down, which
                // would wrap to a huge size. Exactly 12 is an empty payload and is echoed.
                if (h[0] != 1 || total < 12)
                    return;
                frame.resize(total);
                asio::read(socket, asio::buffer(&frame[12], total - 12), error);
                // The comma operator discards the byte count of the write and tests the error it
                // has just set.
                if (error || (asio::write(socket, asio::buffer(frame), error), error))
                    return;
            }
        });
    }
    // Waits until the client has connected and closed again, so the client's socket must be closed
    // or destroyed before this object.
    ~RawEchoServer() { thread_.join(); }
    unsigned short port() const { return acceptor_.local_endpoint().port(); }

private:
    asio::io_context io_;
    tcp::acceptor acceptor_;
    std::thread thread_;
};

Percentiles RawRoundTrip(std::size_t payloadSize, int iterations)
{
    RawEchoServer server;
    asio::io_context io;
    tcp::socket socket(io);
    socket.connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), server.port()));
    socket.set_option(tcp::no_delay(true));
    std::uint32_t const total = static_cast<std::uint32_t>(12 + payloadSize);
    // Filled with the payload letter throughout; the header then overwrites the first 12 bytes. A
    // 10000-byte payload makes a total of 10012, stored as 0, 0, 39, 28.
    std::string frame(total, 'p');
    unsigned char const header[12] = {1, 0, 0, 0, 0, 0, 0, 1, static_cast<unsigned char>(total >> 24),
                                      static_cast<unsigned char>(total >> 16), static_cast<unsigned char>(total >> 8),
                                      static_cast<unsigned char>(total)};
    std::copy(header, header + 12, frame.begin());
    std::string reply(total, '\0');
    auto const result = Measure(iterations, [&] {
        asio::write(socket, asio::buffer(frame));
        // Header and payload are read separately, as a client must do when it learns the length
        // from the header.
        asio::read(socket, asio::buffer(&reply[0], 12));
        asio::read(socket, asio::buffer(&reply[12], total - 12));
    });
    socket.close();
    return result;
}

// The library's serving side on its own thread, with an echo command and a value getter
// (single and batched).
class EchoServer : public pvbench::ListeningServer {
public:
    EchoServer()
    {
        // Registered under its literal name with a handler that passes the argument on as it came,
        // without unpacking the string. The name must match the one sent for Bench::Echo.
        server().registerCommandImpl("Bench.Echo", [](Korvanta::RPC::ClientSession&, Korvanta::RPC::RecursiveAttribute argument,
                                                      Korvanta::RPC::Completion done) {
            Korvanta::RPC::Complete(done, std::move(argument));
        });
        server().registerCommand<Bench::GetValue>([](const Korvanta::RPC::RemoteId& id) { return id.asInt64() * 2; });
        server().registerCommand<Batch<Bound<Bench::GetValue>>>([](const std::vector<Korvanta::RPC::RemoteId>& ids) {
            std::vector<long long> values;
            values.reserve(ids.size());
            for (auto const& id : ids)
                values.push_back(id.asInt64() * 2);
            return values;
        });
        start();
    }
};

// Keeps a sliding window of futures, so outstanding must be at least 1: with 0 the first pass
// would take the front of an empty deque.
double RequestsPerSecond(const pvtest::BareClient& client, std::size_t outstanding, int total)
{
    std::deque<Korvanta::RPC::Future<Bench::Echo::result_type>> window;
    std::string const payload(64, 'p');
    auto const start = Clock::now();
    for (int sent = 0; sent < total; ++sent) {
        // A full window waits for its oldest request before the next is sent; with a window of 1
        // that is strict send and wait.
        if (window.size() == outstanding) {
            window.front().get();
            window.pop_front();
        }
        window.push_back(client.send_async<Bench::Echo>(payload));
    }
    // The remaining replies are awaited before the clock is read, so the rate counts answered
    // requests and not merely sent ones.
    while (!window.empty()) {
        window.front().get();
        window.pop_front();
    }
    return total / std::chrono::duration<double>(Clock::now() - start).count();
}

constexpr long long defaultSamples = 20000;
// Also keeps the counts within int: the pipelined cells use 5 times this value, 50 million.
constexpr long long maxSamples = 10000000;

void Usage(const std::string& program)
{
    std::printf("usage: %s [--samples N]\n"
                "Round trips of the RPC transport on loopback against a raw framed socket: blocking p50/p99\n"
                "per payload size, pipelined requests per second with 1, 16 and 256 outstanding, and one\n"
                "batch of 1000 identifiers against 1000 single requests.\n"
                "  --samples N  round trips measured per blocking cell, 1 to %lld (default %lld); the\n"
                "               pipelined cells send 5 N requests; a bare N means the same\n"
                "  --help       prints this text\n",
                program.c_str(), maxSamples, defaultSamples);
}

int Run(int iterations)
{
    std::size_t const sizes[] = {64, 1024, 9999, 10000};

    std::printf("%-34s %10s %10s %8s\n", "round trip", "p50 us", "p99 us", "x raw");
    std::vector<Percentiles> raw;
    for (std::size_t size : sizes) {
        raw.push_back(RawRoundTrip(size, iterations));
        std::printf("raw baseline %6zu B                %10.1f %10.1f %8.2f\n", size, raw.back().p50, raw.back().p99, 1.0);
    }

    // The client is declared second and so destroyed first, while the server is still running.
    EchoServer server;
    pvtest::BareClient client("127.0.0.1", server.port(), 5);
    // raw was filled in the order of sizes, so index i pairs each payload with its own baseline.
    for (std::size_t i = 0; i < std::size(sizes); ++i) {
        std::string const payload(sizes[i], 'p');
        auto const r = Measure(iterations, [&] { client.send<Bench::Echo>(payload); });
        std::printf("blocking request %6zu B            %10.1f %10.1f %8.2f\n", sizes[i], r.p50, r.p99, r.p50 / raw[i].p50);
    }

    // Where the time goes: the library's client against the raw echo server (reply bytes not
    // decoded), and a raw client against the library's server.
    {
        RawEchoServer rawServer(true);
        pvtest::BareClient toRaw("127.0.0.1", rawServer.port(), 5);
        // Packed once outside the timed call, so argument packing is left out of this row.
        auto const request = Korvanta::RPC::Pack(std::make_tuple(std::string(64, 'p')));
        auto const r = Measure(iterations, [&] { toRaw.sendImpl("Bench.Echo", request).get(); });
        std::printf("library client, raw server    64 B %10.1f %10.1f %8.2f\n", r.p50, r.p99, r.p50 / raw[0].p50);
    }
    {
        asio::io_context io;
        tcp::socket socket(io);
        socket.connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), server.port()));
        socket.set_option(tcp::no_delay(true));
        std::string const payload =
            Korvanta::RPC::Serialize(Korvanta::RPC::Pack(std::make_tuple(std::string("Bench.Echo"),
                                                                         Korvanta::RPC::Pack(std::make_tuple(std::string(64, 'p'))))));
        std::uint32_t const total = static_cast<std::uint32_t>(12 + payload.size());
        std::string frame(12, '\0');
        frame[0] = 1;
        // Writes just the lowest length byte, so the whole frame has to stay below 256 bytes; the
        // 64-byte payload leaves room for that.
        frame[11] = static_cast<char>(total);
        frame += payload;
        std::string reply(12, '\0');
        auto const r = Measure(iterations, [&] {
            asio::write(socket, asio::buffer(frame));
            asio::read(socket, asio::buffer(&reply[0], 12));
            std::size_t const length = (std::size_t(static_cast<unsigned char>(reply[10])) << 8) |
                                       static_cast<unsigned char>(reply[11]);
            std::string body(length - 12, '\0');
            asio::read(socket, asio::buffer(&body[0], body.size()));
        });
        std::printf("raw client, library server    64 B %10.1f %10.1f %8.2f\n", r.p50, r.p99, r.p50 / raw[0].p50);
    }

    // Turns a p50 in microseconds into trips per second: 25 us gives 40000. The pipelined rates
    // are therefore compared with a raw client that waits for each reply.
    double const rawPerSecond = 1e6 / raw[0].p50;
    std::printf("\n%-34s %12s %8s %10s\n", "pipelined (64 B)", "requests/s", "x raw", "x 1 out");
    double single = 0;
    for (std::size_t outstanding : {1, 16, 256}) {
        double const rate = RequestsPerSecond(client, outstanding, iterations * 5);
        // The list must begin with 1, because this rate is the divisor of the last column for all
        // three rows.
        if (outstanding == 1)
            single = rate;
        std::printf("%4zu outstanding                    %12.0f %8.2f %10.2f\n", outstanding, rate, rate / rawPerSecond,
                    rate / single);
    }

    pvtest::BareBatch<Bench::GetValue> batch;
    for (long long id = 1; id <= 1000; ++id)
        batch.Emplace(Korvanta::RPC::RemoteId(id));
    // One sample is a whole batch, so fewer are taken: 100 for the default 20000, and never below
    // 10.
    auto const batched =
        Measure(std::max(10, iterations / 200), [&] { client.send_bound_async(batch.sent()).get(); });
    // One sample is 1000 waited-for requests; the default gives 10 samples and small runs still
    // give 3.
    auto const singles = Measure(std::max(3, iterations / 2000), [&] {
        for (long long id = 1; id <= 1000; ++id)
            client.send<Bench::GetValue>(Korvanta::RPC::RemoteId(id));
    });
    std::printf("\n%-34s %10s %10s %8s\n", "1000 objects", "p50 us", "p99 us", "x raw");
    std::printf("one batch                          %10.1f %10.1f %8.2f\n", batched.p50, batched.p99, batched.p50 / raw[0].p50);
    std::printf("1000 single requests               %10.1f %10.1f %8.2f\n", singles.p50, singles.p99, singles.p50 / raw[0].p50);
    std::printf("batch speed-up                     %10.1fx\n", singles.p50 / batched.p50);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    pvbench::Arguments arguments(argc, argv);
    long long samples = defaultSamples;
    while (arguments.next()) {
        std::string const& name = arguments.name();
        if (name == "--help" || name == "-h") {
            Usage(arguments.program());
            return 0;
        }
        if (name == "--samples") {
            samples = arguments.number(1, maxSamples);
        } else if (!name.empty() && name[0] != '-') {
            // A bare number is accepted as the sample count. The empty() test comes first, so
            // name[0] is read only when there is a character.
            std::optional<long long> const count = pvbench::ParseNumber(name, 1, maxSamples);
            if (!count)
                pvbench::Refuse(arguments.program(), "the sample count must be a whole number from 1 to " +
                                                         std::to_string(maxSamples) + ", not \"" + name + "\"");
            samples = *count;
        } else {
            arguments.unknown();
        }
    }
    try {
        // The cast loses nothing, since both ways of giving a count are limited to maxSamples.
        return Run(static_cast<int>(samples));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", arguments.program().c_str(), e.what());
        return 1;
    }
}
