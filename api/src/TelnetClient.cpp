/*
 * Drives a telnet client that lives on the server, with each operation sent as a request for that
 * remote object. Construction makes the remote client on a port that already has a layer 3, and
 * Finalize destroys it. Addresses and port numbers are checked locally, sent, and then kept so
 * that later reads can be answered from here. Byte counters come from the last refresh, while text
 * and connection state are asked for on each call.
 */
#include "TelnetClient.h"

#include <optional>
#include <vector>

#include "AskedOnce.h"
#include "Exception.h"
#include "IPv4Address.h"
#include "IPv6Address.h"
#include "PacketvanePort.h"
#include "SendThenKeep.h"
#include "TelnetRequests.h"
#include "TryInstantiate.h"

namespace API {

namespace TelnetClientRequests = Korvanta::Communication::Telnet::Client;
using Korvanta::Communication::Telnet::PortNumber;

namespace {

/// Makes the client on the server once the port has a layer 3 (read first, so a port without one
/// costs nothing on the server). Throws PrivateExceptions::Layer3NotSet and the server's errors.
Korvanta::RPC::RemoteId CreateTelnetClientOnServer(PacketvanePort& port)
{
    port.Layer3IPv4Get();
    return port.send<TelnetClientRequests::Create>();
}

} // namespace

class TelnetClient::Impl
{
public:
    Impl(PacketvanePort& owner, bool isIPv4) : port(owner), ipv4(isIPv4) {}

    PacketvanePort& port;
    // Settled once at construction; it decides which address family RemoteAddressSet accepts for
    // the object's whole life.
    const bool ipv4;
    std::string remoteAddress;
    // Empty means that the port is neither set nor known yet; a separate state is needed because
    // any int could otherwise pass for a real value.
    std::optional<int> remotePort;
    std::optional<int> localPort;
    // Both counters stay 0 until the first successful RefreshImpl.
    int64_t rxBytes = 0;
    int64_t txBytes = 0;

    /// The port for the wire once it is 1 or more. Throws PrivateExceptions::InvalidConfig.
    int checkedPort(int value) const { return try_instantiate<PortNumber>(*port.ServerGet(), value); }
};

// The base classes are initialised first, so the remote client exists before mImpl is built. If
// the port has no layer 3, the creating step throws and no request is sent.
TelnetClient::TelnetClient(PacketvanePort& port)
    : AbstractObject(port, "TelnetClient"),
      Korvanta::RPC::ClientObject<TelnetClient>(port.getClient(), CreateTelnetClientOnServer(port)),
      mImpl(new Impl(port, port.Layer3IPv4Get() != nullptr))
{
}

TelnetClient::~TelnetClient() = default;

bool TelnetClient::Initialize()
{
    RegisterAttribute("RemoteAddress", &TelnetClient::RemoteAddressGet);
    RegisterAttribute("RemotePort", &TelnetClient::RemotePortGet);
    RegisterAttribute("LocalPort", &TelnetClient::LocalPortGet);
    RegisterAttribute("RxBytes", &TelnetClient::RxBytesGet);
    RegisterAttribute("TxBytes", &TelnetClient::TxBytesGet);
    return AbstractObject::Initialize();
}

bool TelnetClient::Finalize()
{
    // The remote client is destroyed before the base class finalizes this object.
    send_cleanup<TelnetClientRequests::Destroy>();
    return AbstractObject::Finalize();
}

void TelnetClient::RefreshImpl()
{
    const std::vector<long long> counters = send<TelnetClientRequests::GetByteCounters>();
    // Both values are read with at() before either is stored, so a reply with fewer than two
    // entries throws and leaves the old pair intact. Received bytes come first.
    const int64_t rx = counters.at(0);
    const int64_t tx = counters.at(1);
    mImpl->rxBytes = rx;
    mImpl->txBytes = tx;
}

namespace {

/// True when the text is an IPv6 address; the parser's own errors count as "no".
bool IsIPv6Address(const std::string& text) noexcept
{
    try {
        return Korvanta::IPv6Address::IsValidAddress(text);
    } catch (...) {
        return false;
    }
}

} // namespace

void TelnetClient::RemoteAddressSet(const std::string& address)
{
    // On a port with IPv4 an IPv6 text is refused, and the other way round. The check comes before
    // the request, so a bad address reaches neither the server nor the kept value.
    if (mImpl->ipv4) {
        if (!Korvanta::IPv4Address::IsValidAddress(address))
            throw PrivateExceptions::BadIPv4Address(address);
    } else if (!IsIPv6Address(address)) {
        throw PrivateExceptions::BadIPv6Address(address);
    }
    Detail::SendThenKeep<TelnetClientRequests::SetRemoteAddress>(*this, mImpl->remoteAddress, address);
}

std::string TelnetClient::RemoteAddressGet() const
{
    // An empty text counts as not yet known, so it is asked for again.
    if (mImpl->remoteAddress.empty())
        mImpl->remoteAddress = send<TelnetClientRequests::GetRemoteAddress>();
    return mImpl->remoteAddress;
}

void TelnetClient::RemotePortSet(int port)
{
    // Checking comes first, so 0 or a negative port throws before anything is sent. The check has
    // no limit at 65535: 70000 passes and goes to the server.
    const int checked = mImpl->checkedPort(port);
    Detail::SendThenKeep(*this, mImpl->remotePort, port, [&] { send<TelnetClientRequests::SetRemotePort>(checked); });
}

void TelnetClient::LocalPortSet(int port)
{
    const int checked = mImpl->checkedPort(port);
    Detail::SendThenKeep(*this, mImpl->localPort, port, [&] { send<TelnetClientRequests::SetLocalPort>(checked); });
}

int TelnetClient::RemotePortGet() const
{
    // The query is handed over as a callable, so it need not be sent when a port is already held.
    return Detail::AskedOnce(mImpl->remotePort, [this] { return send<TelnetClientRequests::GetRemotePort>(); });
}

int TelnetClient::LocalPortGet() const
{
    return Detail::AskedOnce(mImpl->localPort, [this] { return send<TelnetClientRequests::GetLocalPort>(); });
}

void TelnetClient::Open()
{
    send<TelnetClientRequests::Open>();
}

void TelnetClient::Send(const std::string& text)
{
    send<TelnetClientRequests::Send>(text);
}

std::string TelnetClient::Receive() const
{
    // The text goes straight to the caller and no copy is kept here, so hold on to the result if
    // it is needed again.
    return send<TelnetClientRequests::Receive>();
}

void TelnetClient::Close()
{
    send_no_return<TelnetClientRequests::Close>();
}

TCPConnectionState TelnetClient::ConnectionStateGet() const
{
    // The server's number is cast without translation, so the enumerators must keep the server's
    // numbering.
    return static_cast<TCPConnectionState>(send<TelnetClientRequests::GetConnectionState>());
}

int64_t TelnetClient::RxBytesGet() const
{
    // Sends nothing: call a refresh first when a current count is needed.
    return mImpl->rxBytes;
}

int64_t TelnetClient::TxBytesGet() const
{
    return mImpl->txBytes;
}

PacketvanePort* TelnetClient::PortGet() const
{
    return &mImpl->port;
}

} // namespace API
