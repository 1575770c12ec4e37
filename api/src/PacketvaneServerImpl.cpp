#include "PacketvaneServerImpl.h"

#include "Exception.h"
#include "PacketvanePort.h"
#include "ReleaseInOrder.h"

namespace API {

namespace {

/// The RPC client's port: the low 16 bits of the given number.
unsigned short LowPortBits(int port)
{
    return static_cast<unsigned short>(static_cast<unsigned>(port) & 0xFFFFu);
}

} // namespace

namespace Detail {

std::string PortPlaceText(const PacketvanePort& port)
{
    const PacketvaneServerServiceInfo& info = *port.ServerGet()->ServiceInfoGet();
    return "on " + port.InterfaceNameGet() + " of the Packetvane server at " + info.ConnectionHostGet() + ":" +
           std::to_string(info.ConnectionPortNumberGet());
}

} // namespace Detail

PacketvaneServer::Impl::Impl(PacketvaneServer& owner, const std::string& hostText, int port, int64_t timeout)
    : server(owner),
      host(hostText),
      exceptionTable(host, Detail::RemoteErrorTable::Nameless::EmptyName),
      // The server under construction waits for the command list: handlers that run meanwhile
      // may use the servers and hubs already there, not this one.
      client(hostText, LowPortBits(port), Detail::ConnectTimeoutSeconds(timeout), &owner)
{
    const Korvanta::RPC::Client::ScopedDeadline connecting(client, client.connectionDeadline());
    serviceInfo = ChildObject<PacketvaneServerServiceInfo>(new PacketvaneServerServiceInfo(owner, hostText, port));
}

PacketvaneServer::Impl::~Impl()
{
    // The mapper refers to this object; requests of the children being released must not reach it.
    client.setDefaultExceptionMapper();
}

void PacketvaneServer::Impl::Initialize()
{
    client.setExceptionMapper(exceptionTable.Mapper());
    exceptionTable.Fill<PacketvaneServerUnreachable>();
}

void PacketvaneServer::Impl::Finalize() noexcept
{
    client.setDefaultExceptionMapper();
    // The index of slots by name stays: each slot leaves it as it goes, so that it names the
    // slots still there while the others' teardowns wait.
    Detail::ReleaseInOrder(attached, users, physicalInterfaces, serviceInfo);
}

void PacketvaneServer::Impl::translate_and_rethrow_rpc_exception(const Korvanta::RPC::Exception& error) const
{
    exceptionTable.Translate(error);
}

} // namespace API
