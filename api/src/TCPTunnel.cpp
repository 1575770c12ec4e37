#include "TCPTunnel.h"

#include <exception>
#include <optional>
#include <string>

#include <boost/system/system_error.hpp>

#include "Engagement.h"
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

    /// Stops the mapping if it runs, without admission (the destructor and the teardown): the
    /// connections' cleanups go off the tree, so that none is refused. Blocks as
    /// TCPTunnelServer's destructor; does not throw.
    void stop() noexcept { server.reset(); }

    PacketvanePort& port;
    std::optional<int> remotePort;
    std::optional<int> localPort;
    std::string remoteAddress;
    std::unique_ptr<TCPTunnelServer> server;
};

TCPTunnel::TCPTunnel(PacketvanePort& port) : AbstractObject(port, "TCPTunnel"), mImpl(new Impl(port)) {}

TCPTunnel::~TCPTunnel()
{
    if (mImpl)
        mImpl->stop();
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
    // The teardown that releases the mapping was admitted; its cleanups go off the tree.
    mImpl->stop();
    return AbstractObject::Finalize();
}

void TCPTunnel::RefreshImpl() {}

void TCPTunnel::LocalPortSet(int port)
{
    Detail::Engagement::Admit(*this);
    mImpl->requireStopped();
    mImpl->localPort = port;
}

void TCPTunnel::RemotePortSet(int port)
{
    Detail::Engagement::Admit(*this);
    mImpl->requireStopped();
    mImpl->remotePort = port;
}

void TCPTunnel::RemoteAddressSet(const std::string& address)
{
    Detail::Engagement::Admit(*this);
    mImpl->requireStopped();
    mImpl->remoteAddress = address;
}

void TCPTunnel::Start()
{
    Detail::Engagement::Admit(*this);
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

void TCPTunnel::Stop()
{
    Detail::Engagement::Admit(*this);
    mImpl->stop();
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
