#include "TCPTunnel.h"

#include <exception>
#include <optional>
#include <string>

#include <boost/system/system_error.hpp>

#include "Exception.h"
#include "PacketvanePort.h"
#include "TCPTunnelServer.h"

namespace API {

namespace {

/// The range of a local TCP port (0 lets the system choose one).
constexpr int kLowestLocalPort = 0;
constexpr int kHighestLocalPort = 65535;

/// The value's decimal text, or "(empty)" while unset.
std::string TextOf(const std::optional<int>& value)
{
    return value ? std::to_string(*value) : std::string("(empty)");
}

} // namespace

class TCPTunnel::Impl
{
public:
    explicit Impl(PacketvanePort& owner) : port(owner) {}

    /// Throws PrivateExceptions::ConfigAttemptedDuringRun while started.
    void requireStopped() const
    {
        if (server)
            throw PrivateExceptions::ConfigAttemptedDuringRun("AlreadyStarted");
    }

    PacketvanePort& port;
    std::optional<int> remotePort;
    std::optional<int> localPort;
    std::string remoteAddress;
    std::unique_ptr<TCPTunnelServer> server;
};

TCPTunnel::TCPTunnel(PacketvanePort& port) : AbstractObject(port, "TCPTunnel"), mImpl(new Impl(port)) {}

TCPTunnel::~TCPTunnel()
{
    Stop();
}

bool TCPTunnel::Initialize()
{
    RegisterAttribute("LocalPort", [this] { return TextOf(mImpl->localPort); });
    RegisterAttribute("RemotePort", [this] { return TextOf(mImpl->remotePort); });
    RegisterAttribute("RemoteAddress", [this] {
        return mImpl->remoteAddress.empty() ? std::string("(empty)") : mImpl->remoteAddress;
    });
    RegisterAttribute("Status", [this] { return std::string(IsStarted() ? "Started" : "Stopped"); });
    return AbstractObject::Initialize();
}

bool TCPTunnel::Finalize()
{
    Stop();
    return AbstractObject::Finalize();
}

void TCPTunnel::RefreshImpl() {}

void TCPTunnel::LocalPortSet(int port)
{
    mImpl->requireStopped();
    mImpl->localPort = port;
}

void TCPTunnel::RemotePortSet(int port)
{
    mImpl->requireStopped();
    mImpl->remotePort = port;
}

void TCPTunnel::RemoteAddressSet(const std::string& address)
{
    mImpl->requireStopped();
    mImpl->remoteAddress = address;
}

void TCPTunnel::Start()
{
    mImpl->requireStopped();
    if (!mImpl->localPort)
        throw PrivateExceptions::IncompleteConfig("LocalPort");
    if (!mImpl->remotePort)
        throw PrivateExceptions::IncompleteConfig("RemotePort");
    if (mImpl->remoteAddress.empty())
        throw PrivateExceptions::IncompleteConfig("RemoteAddress");
    const int localPort = *mImpl->localPort;
    if (localPort < kLowestLocalPort || localPort > kHighestLocalPort)
        throw PrivateExceptions::InvalidArgumentException("LocalPort " + std::to_string(localPort));
    try {
        mImpl->server.reset(new TCPTunnelServer(mImpl->port, localPort, mImpl->remoteAddress, *mImpl->remotePort));
    } catch (const boost::system::system_error& error) {
        throw PrivateExceptions::SystemError(std::string(error.what()));
    } catch (const std::exception& error) {
        throw TechnicalError(std::string(error.what()));
    } catch (...) {
        throw TechnicalError(std::string("Failed to activate port mapping for unknown reason."));
    }
}

void TCPTunnel::Stop() noexcept
{
    if (mImpl)
        mImpl->server.reset();
}

bool TCPTunnel::IsStarted() const noexcept
{
    return mImpl && mImpl->server != nullptr;
}

PacketvanePort* TCPTunnel::PortGet() const
{
    return &mImpl->port;
}

} // namespace API
