#include "AbstractMessageSession.h"

#include <atomic>

#include "Logger.h"

namespace Korvanta {
namespace RPC {
namespace MessageProtocol {

namespace {
// Sessions are made on their server's loop thread; several servers of one process may run
// on different threads, hence the atomic.
std::atomic<long long> nextSessionId{0};
} // namespace

AbstractMessageSession::AbstractMessageSession(boost::asio::io_context& loop, MessageHandler& handler)
    : loop_(loop), socket_(loop), handler_(handler), id_(getId())
{
    KORVANTA_LOG(Logging::INFO) << "Session " << id_ << " created";
}

AbstractMessageSession::~AbstractMessageSession()
{
    KORVANTA_LOG(Logging::INFO) << "Session " << id_ << " destroyed";
}

long long AbstractMessageSession::getId()
{
    return nextSessionId.fetch_add(1);
}

void AbstractMessageSession::shutdown(boost::asio::socket_base::shutdown_type what) noexcept
{
    boost::system::error_code ignored;
    socket_.shutdown(what, ignored);
}

} // namespace MessageProtocol
} // namespace RPC
} // namespace Korvanta
