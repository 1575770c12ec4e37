#ifndef PV_TESTS_SERVERTHREAD_H
#define PV_TESTS_SERVERTHREAD_H

#include <chrono>
#include <exception>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <thread>

#include "Server.h"

namespace pvtest {

/// Runs a Korvanta::RPC::Server's listen() on its own thread, bound to a free loopback port,
/// and stops it again. Every wait is bounded.
class ServerThread {
public:
    /// Starts listen() on address:0 and waits (at most 10 s) until the socket listens.
    /// Throws std::runtime_error when it does not, or rethrows the error of listen().
    explicit ServerThread(Korvanta::RPC::Server& server, const std::string& address = "127.0.0.1");
    /// Stops the server (on its loop) and joins the thread.
    ~ServerThread();

    ServerThread(const ServerThread&) = delete;
    ServerThread& operator=(const ServerThread&) = delete;

    unsigned short port() const { return port_; }

    /// Runs `work` on the server's loop thread and returns its result; throws
    /// std::runtime_error when the loop does not run it within 10 s.
    template <class F>
    auto onLoop(F work) -> decltype(work())
    {
        using R = decltype(work());
        auto done = std::make_shared<std::promise<R>>();
        std::future<R> result = done->get_future();
        server_.post_task([done, work]() mutable {
            try {
                if constexpr (std::is_void<R>::value) {
                    work();
                    done->set_value();
                } else {
                    done->set_value(work());
                }
            } catch (...) {
                done->set_exception(std::current_exception());
            }
        });
        if (result.wait_for(std::chrono::seconds(10)) != std::future_status::ready)
            throw std::runtime_error("the server loop did not run the task");
        return result.get();
    }

    /// Stops the server and joins the thread; returns what listen() threw, if anything.
    std::exception_ptr stop();

private:
    Korvanta::RPC::Server& server_;
    std::thread thread_;
    std::future<void> finished_;
    unsigned short port_ = 0;
    std::exception_ptr error_;
};

} // namespace pvtest

#endif
