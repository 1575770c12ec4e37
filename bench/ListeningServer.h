#pragma once

// A serving side on its own thread, for benchmarks that measure against an in-process server:
// register the commands on server(), then start(); the destructor stops and joins it.

#include <chrono>
#include <thread>

#include "Server.h"

namespace pvbench {

class ListeningServer {
public:
    ListeningServer() = default;
    ListeningServer(const ListeningServer&) = delete;
    ListeningServer& operator=(const ListeningServer&) = delete;
    ~ListeningServer()
    {
        if (!thread_.joinable())
            return;
        server_.post_task([this] { server_.stop(); });
        thread_.join();
    }

    Korvanta::RPC::Server& server() { return server_; }

    /// Listens on an ephemeral loopback port; returns once the port is known.
    void start()
    {
        thread_ = std::thread([this] { server_.listen("127.0.0.1", 0); });
        while (server_.localPort() == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    unsigned short port() const { return server_.localPort(); }

private:
    Korvanta::RPC::Server server_;
    std::thread thread_;
};

} // namespace pvbench
