#ifndef KORVANTA_RPC_TIMERTICKLISTENER_H
#define KORVANTA_RPC_TIMERTICKLISTENER_H

namespace Korvanta {
namespace RPC {

/// Receives the serving side's periodic tick (every 100 ms while Server::listen() runs),
/// on the server's loop thread. The server only stores a pointer: the owner keeps the
/// listener alive while it is registered.
class TimerTickListener {
public:
    /// One tick. Runs on the loop thread; an exception leaves Server::listen().
    virtual void onTimerTick() = 0;

protected:
    TimerTickListener() = default;
    TimerTickListener(const TimerTickListener&) = default;
    TimerTickListener& operator=(const TimerTickListener&) = default;
    ~TimerTickListener() = default;
};

} // namespace RPC
} // namespace Korvanta

#endif
