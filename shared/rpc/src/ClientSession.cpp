/*
 * Keeps one connection's cleanup callbacks and tick listeners and works through them on request.
 * Cleanup() uses its list up as it goes, whereas notifyTimerTick() leaves the listeners registered
 * for the next tick.
 */
#include "ClientSession.h"

#include <exception>
#include <utility>

#include "Logger.h"

namespace Korvanta {
namespace RPC {

ClientSession::ClientSession(long long id, Closer closer) : id_(id), closer_(std::move(closer)) {}

ClientSession::~ClientSession()
{
    KORVANTA_LOG(Logging::TRACE) << "Destroying RPC::ClientSession";
}

void ClientSession::addCleanupCallback(std::function<void()> callback)
{
    cleanupCallbacks_.push_back(std::move(callback));
}

void ClientSession::addTimerTickListener(TimerTickListener& listener)
{
    // Only the address is kept, so a listener must be removed before it is destroyed; the set
    // gives ticks no fixed order.
    tickListeners_.insert(&listener);
}

void ClientSession::removeTimerTickListener(TimerTickListener& listener)
{
    tickListeners_.erase(&listener);
}

void ClientSession::cleanup()
{
    KORVANTA_LOG(Logging::TRACE) << "RPC::ClientSession::cleanup";
    // With A added before B, B runs and is popped, then A.
    while (!cleanupCallbacks_.empty()) {
        try {
            cleanupCallbacks_.back()();
        } catch (const std::exception& e) {
            KORVANTA_LOG(Logging::WARNING) << "Exception caught during session cleanup: " << e.what();
        }
        cleanupCallbacks_.pop_back();
    }
    KORVANTA_LOG(Logging::TRACE) << "RPC::ClientSession::cleanup finished";
}

void ClientSession::notifyTimerTick()
{
    // A snapshot, so that a listener that removes itself does not disturb the walk.
    std::vector<TimerTickListener*> listeners(tickListeners_.begin(), tickListeners_.end());
    for (TimerTickListener* listener : listeners)
        listener->onTimerTick();
}

void ClientSession::close() noexcept
{
    // Calling an empty closer would throw std::bad_function_call, which noexcept turns into
    // std::terminate.
    if (closer_)
        closer_(*this);
}

} // namespace RPC
} // namespace Korvanta
