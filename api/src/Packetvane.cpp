#include "Packetvane.h"

#include <stdexcept>

#include "ChildObject.h"
#include "ChildObjects.h"
#include "Client.h"
#include "CommunicationCompatibility.h"
#include "Exception.h"
#include "Logger.h"
#include "PacketvaneServer.h"

namespace API {

const char* const kAPIVersion = "2.24.0";

/// The root's children. The lists are released in reverse order of declaration when the private
/// state goes.
class Packetvane::Impl
{
public:
    ChildObjects<PacketvaneServer> servers;
};

namespace Detail {

std::shared_ptr<ChildObject<Packetvane>>& GetPVPtr()
{
    static std::shared_ptr<ChildObject<Packetvane>> owner = [] {
        // The logger is made first so that it outlives the root, whose release at exit still logs.
        Korvanta::Logging::Logger::Instance();
        return std::make_shared<ChildObject<Packetvane>>(new Packetvane());
    }();
    return owner;
}

} // namespace Detail

Packetvane::Packetvane() : AbstractObject(nullptr, "Packetvane"), mImpl(new Impl) {}

Packetvane::~Packetvane() = default;

Packetvane* Packetvane::InstanceGet()
{
    static const std::weak_ptr<ChildObject<Packetvane>> observer = Detail::GetPVPtr();
    const std::shared_ptr<ChildObject<Packetvane>> root = observer.lock();
    if (!root)
        throw std::runtime_error("PV Instance already destroyed.");
    return root->Get();
}

void Packetvane::DestroyInstance()
{
    Detail::GetPVPtr().reset();
}

bool Packetvane::Initialize()
{
    return AbstractObject::Initialize();
}

bool Packetvane::Finalize()
{
    if (mImpl) {
        mImpl->servers.Clear();
        mImpl.reset();
    }
    return AbstractObject::Finalize();
}

std::string Packetvane::APIVersionGet() const
{
    return kAPIVersion;
}

PacketvaneServer* Packetvane::ServerAdd(const std::string& host, int port, int64_t timeout)
{
    if (port < 0 || port > 65535)
        throw PrivateExceptions::InvalidPortNumber(port);
    try {
        return mImpl->servers.Add(new PacketvaneServer(*this, host, port, timeout));
    } catch (const Korvanta::RPC::Client::ConnectionTimeout& error) {
        throw PacketvaneServerUnreachable(error.message());
    } catch (const Korvanta::RPC::Client::ConnectionError& error) {
        if (CommunicationCompatibility::CheckServer1x(host))
            throw PacketvaneServerIncompatible(host);
        throw PacketvaneServerUnreachable(error.message());
    }
}

void Packetvane::ServerRemove(PacketvaneServer& server)
{
    mImpl->servers.Remove(server);
}

void Packetvane::ServerRemoveAll()
{
    mImpl->servers.Clear();
}

std::vector<PacketvaneServer*> Packetvane::ServerGet()
{
    return mImpl->servers.Get();
}

std::size_t Packetvane::ServerCount() const
{
    return mImpl->servers.Get().size();
}

} // namespace API
