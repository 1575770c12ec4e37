// The fake traffic server: a test program that serves the RPC protocol on a loopback port and
// is driven over its standard input and output, one control command per line, each answered
// by one line ("OK ..." or "ERR ..."; LOG adds one line per entry). It prints "PORT <n>" as its
// first line once it listens, and ends on QUIT or when its standard input closes.
//
// Options: --address A (default 127.0.0.1), --port N (default 0: a free port),
//          --log-level LEVEL (library log lines at or above LEVEL go to standard error),
//          --commands hub (serve a wireless-endpoint hub's commands instead of a traffic server's).
// Control commands: see tests/support/FakeServer.h.

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <future>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "FakeTrafficServer.h"
#include "Logger.h"
#include "Server.h"

namespace {

constexpr std::chrono::seconds loopAnswerTimeout(30);

struct Options {
    std::string address = "127.0.0.1";
    unsigned short port = 0;
    std::string logLevel;
    std::string commands;
};

Options ParseOptions(int argc, char** argv)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (i + 1 >= argc)
            throw std::invalid_argument("option without value: " + option);
        const std::string value = argv[++i];
        if (option == "--address")
            options.address = value;
        else if (option == "--port")
            options.port = static_cast<unsigned short>(std::stoul(value));
        else if (option == "--log-level")
            options.logLevel = value;
        else if (option == "--commands" && value == "hub")
            options.commands = value;
        else
            throw std::invalid_argument("unknown option: " + option);
    }
    return options;
}

void Say(const std::string& text)
{
    std::cout << text << '\n' << std::flush;
}

/// Runs `work` on the server's loop and waits (bounded) for its answer.
std::string OnLoop(Korvanta::RPC::Server& server, std::function<std::string()> work)
{
    auto answer = std::make_shared<std::promise<std::string>>();
    std::future<std::string> result = answer->get_future();
    server.post_task([answer, work] { answer->set_value(work()); });
    if (result.wait_for(loopAnswerTimeout) != std::future_status::ready)
        return "ERR the server loop does not answer";
    return result.get();
}

/// WAIT_LOG n [ms]: waits until the log holds at least n entries.
std::string WaitLog(Korvanta::RPC::Server& server, pvfake::FakeTrafficServer& fake, const std::string& line)
{
    std::istringstream in(line);
    std::string verb;
    std::size_t wanted = 0;
    long long milliseconds = 5000;
    in >> verb >> wanted;
    if (!in)
        return "ERR WAIT_LOG: expects a count";
    in >> milliseconds;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    for (;;) {
        const std::string counted = OnLoop(server, [&fake] { return std::to_string(fake.logSize()); });
        if (counted.compare(0, 3, "ERR") == 0)
            return counted;
        const std::size_t count = std::stoul(counted);
        if (count >= wanted)
            return "OK " + std::to_string(count);
        if (std::chrono::steady_clock::now() >= deadline)
            return "ERR timeout " + std::to_string(count);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

} // namespace

int main(int argc, char** argv)
{
    // A driver that went away must not kill us in the middle of a write; reads then end.
    std::signal(SIGPIPE, SIG_IGN);
    Options options;
    try {
        options = ParseOptions(argc, argv);
        if (!options.logLevel.empty()) {
            auto& logger = Korvanta::Logging::Logger::Instance();
            logger.setTreshold(Korvanta::Logging::ParseLogLevel(options.logLevel));
            logger.setFlushFunction([](const Korvanta::Logging::Logger::Line& line) {
                std::cerr << "fake_traffic_server " << Korvanta::Logging::ToString(line.first) << ": " << line.second
                          << std::endl;
            });
        }
    } catch (const std::exception& e) {
        Say(std::string("ERR ") + e.what());
        return 2;
    }

    Korvanta::RPC::Server server;
    pvfake::FakeTrafficServer fake(server,
                                   options.commands == "hub" ? pvfake::HubCommands() : pvfake::DefaultCommands());

    std::promise<std::string> started;
    std::future<std::string> startResult = started.get_future();
    bool listening = false; // loop thread only
    server.post_task([&] {
        listening = true;
        started.set_value("PORT " + std::to_string(server.localPort()));
    });
    std::thread loop([&] {
        try {
            server.listen(options.address, options.port);
        } catch (const std::exception& e) {
            if (!listening) {
                started.set_value(std::string("ERR listen: ") + e.what());
                return;
            }
            // Nothing serves any more: end at once, so the driver sees the end instead of
            // waiting for answers.
            std::cerr << "fake_traffic_server: the server loop failed: " << e.what() << std::endl;
            std::_Exit(3);
        }
    });
    const std::string first = startResult.get();
    Say(first);
    if (first.compare(0, 5, "PORT ") != 0) {
        loop.join();
        return 1;
    }

    for (std::string line; std::getline(std::cin, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line == "QUIT") {
            Say("OK");
            break;
        }
        std::string answer;
        if (line.compare(0, 8, "WAIT_LOG") == 0)
            answer = WaitLog(server, fake, line);
        else
            answer = OnLoop(server, [&fake, line] { return fake.control(line); });
        Say(answer);
        if (!std::cout)
            break;
    }

    server.post_task([&server] { server.stop(); });
    loop.join();
    return 0;
}
