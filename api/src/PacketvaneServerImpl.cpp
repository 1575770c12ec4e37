#include "PacketvaneServerImpl.h"

#include <vector>

#include "CommunicationException.h"
#include "Exception.h"
#include "Logger.h"
#include "UnknownCommand.h"

namespace API {

namespace {

/// The RPC client's port: the low 16 bits of the given number.
unsigned short LowPortBits(int port)
{
    return static_cast<unsigned short>(static_cast<unsigned>(port) & 0xFFFFu);
}

std::string MessageOf(const Korvanta::RPC::Exception& error)
{
    return error.message();
}

std::string UnsupportedCommandText(const Korvanta::RPC::Exception& error)
{
    return error.message() + ". Please update your server.";
}

} // namespace

PacketvaneServer::Impl::Impl(PacketvaneServer& owner, const std::string& hostText, int port, int64_t timeout)
    : server(owner), host(hostText), client(hostText, LowPortBits(port), Detail::ConnectTimeoutSeconds(timeout))
{
    const Korvanta::RPC::Client::ScopedDeadline connecting(client, client.connectionDeadline());
    serviceInfo = ChildObject<PacketvaneServerServiceInfo>(new PacketvaneServerServiceInfo(owner, hostText, port));
}

PacketvaneServer::Impl::~Impl()
{
    // The mapper refers to this object; requests of the children being released must not reach it.
    client.setDefaultExceptionMapper();
}

template <class A>
void PacketvaneServer::Impl::enter(const std::string& name,
                                   std::string (*transform)(const Korvanta::RPC::Exception&))
{
    exceptionTable[name] = [this, transform](const Korvanta::RPC::Exception& error) {
        A translated(transform(error));
        translated.setServer(host);
        throw translated;
    };
}

template <class R, class A>
void PacketvaneServer::Impl::register_exception()
{
    enter<A>(R().typeChain().back(), &MessageOf);
}

void PacketvaneServer::Impl::Initialize()
{
    client.setExceptionMapper([this] {
        try {
            throw;
        } catch (const Korvanta::RPC::Exception& error) {
            translate_and_rethrow_rpc_exception(error);
        }
    });

    // Each remote type throws the API class of the same name: the public ones of namespace API for
    // the first fifteen, the refinements of PrivateExceptions for the rest. A name present in both
    // namespaces would not compile.
    using namespace PrivateExceptions;
#define PV_REGISTER_REMOTE_ERROR(Name, Base) register_exception<Korvanta::Communication::Name, Name>();
    KORVANTA_COMMUNICATION_EXCEPTION_TREE(PV_REGISTER_REMOTE_ERROR)
#undef PV_REGISTER_REMOTE_ERROR

    enter<PacketvaneServerUnreachable>(Korvanta::RPC::Client::ConnectionError("", 0).typeChain().back(), &MessageOf);
    enter<UnsupportedFeature>(Korvanta::RPC::UnknownCommand("").typeChain().back(), &UnsupportedCommandText);
}

void PacketvaneServer::Impl::Finalize() noexcept
{
    client.setDefaultExceptionMapper();
    users.Clear();
    physicalInterfaces.Clear();
    serviceInfo = ChildObject<PacketvaneServerServiceInfo>();
}

void PacketvaneServer::Impl::translate_and_rethrow_rpc_exception(const Korvanta::RPC::Exception& error) const
{
    const std::vector<std::string>& chain = error.typeChain();
    for (auto name = chain.rbegin(); name != chain.rend(); ++name) {
        auto entry = exceptionTable.find(*name);
        if (entry != exceptionTable.end()) {
            entry->second(error);
            return;
        }
    }
    // An error without any type name has no name to report; it is shown as an empty one.
    const std::string name = chain.empty() ? std::string() : chain.back();
    KORVANTA_LOG(Korvanta::Logging::WARNING) << "No exception dispatcher for name=" << name
                                             << " value=" << error.message();
    TechnicalError translated(name + " (" + error.message() + ")");
    translated.setServer(host);
    throw translated;
}

} // namespace API
