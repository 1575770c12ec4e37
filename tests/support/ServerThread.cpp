/*
 * Runs the server's listen() on its own thread and passes results back through two futures, one
 * for the bound port, one for how listen() ended. stop() joins the thread and keeps any exception
 * for later calls.
 */
#include "ServerThread.h"

#include <stdexcept>

namespace pvtest {

ServerThread::ServerThread(Korvanta::RPC::Server& server, const std::string& address) : server_(server)
{
    auto listening = std::make_shared<std::promise<unsigned short>>();
    std::future<unsigned short> port = listening->get_future();
    // Tasks posted before listen() run once the socket listens.
    server_.post_task([this, listening] { listening->set_value(server_.localPort()); });
    std::packaged_task<void()> run([this, address] { server_.listen(address, 0); });
    finished_ = run.get_future();
    thread_ = std::thread(std::move(run));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    bool listens = false;
    // Checking finished_ as well ends the wait early if listen() returns or throws before the port
    // is known.
    while (!listens && finished_.wait_for(std::chrono::seconds(0)) != std::future_status::ready &&
           std::chrono::steady_clock::now() < deadline)
        listens = port.wait_for(std::chrono::milliseconds(10)) == std::future_status::ready;
    if (!listens) {
        // A throwing constructor skips the destructor, and destroying a joinable std::thread calls
        // std::terminate, so join here.
        std::exception_ptr error = stop();
        if (error)
            std::rethrow_exception(error);
        throw std::runtime_error("the server did not start listening");
    }
    port_ = port.get();
}

ServerThread::~ServerThread()
{
    stop();
}

std::exception_ptr ServerThread::stop()
{
    // False on a repeated call, which protects finished_.get(): a std::future yields its result
    // once.
    if (thread_.joinable()) {
        if (server_.is_running())
            server_.post_task([this] { server_.stop(); });
        thread_.join();
        try {
            finished_.get();
        } catch (...) {
            error_ = std::current_exception();
        }
    }
    return error_;
}

} // namespace pvtest
