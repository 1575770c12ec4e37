#include "VLANTag.h"

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "Engagement.h"
#include "PacketvanePort.h"
#include "VLANRequests.h"
#include "SendThenKeep.h"

namespace API {

namespace Request = Korvanta::Communication::VLAN;

namespace Detail {
namespace {

/// How a tag reaches the server, chosen once when the tag is made. Each call takes the port's
/// connection and identifier from the port.
class RemoteVLANTag
{
public:
    explicit RemoteVLANTag(PacketvanePort& port) : mPort(port) {}
    virtual ~RemoteVLANTag() = default;

    virtual int getProtocolId() = 0;
    virtual void setProtocolId(int value) = 0;
    virtual int getId() = 0;
    virtual void setId(int value) = 0;
    virtual int getPriority() = 0;
    virtual void setPriority(int value) = 0;
    virtual bool getDropEligible() = 0;
    virtual void setDropEligible(bool value) = 0;

protected:
    PacketvanePort& mPort;
};

/// A tag in the port's stack on the server, addressed by its index.
class RemoteVLANTag_WithStacking : public RemoteVLANTag
{
public:
    RemoteVLANTag_WithStacking(PacketvanePort& port, int index) : RemoteVLANTag(port), mIndex(index) {}

    int getProtocolId() override { return mPort.send<Request::GetProtocolIdByIndex>(mIndex); }
    void setProtocolId(int value) override { mPort.send<Request::SetProtocolIdByIndex>(mIndex, value); }
    int getId() override { return mPort.send<Request::GetIdByIndex>(mIndex); }
    void setId(int value) override { mPort.send<Request::SetIdByIndex>(mIndex, value); }
    int getPriority() override { return mPort.send<Request::GetPriorityByIndex>(mIndex); }
    void setPriority(int value) override { mPort.send<Request::SetPriorityByIndex>(mIndex, value); }
    bool getDropEligible() override { return mPort.send<Request::GetDropEligibleByIndex>(mIndex); }
    void setDropEligible(bool value) override { mPort.send<Request::SetDropEligibleByIndex>(mIndex, value); }

private:
    int mIndex;
};

/// The single tag of a port on a server without stacking; its TPID stays in the library.
class RemoteVLANTag_WithoutStacking : public RemoteVLANTag
{
public:
    explicit RemoteVLANTag_WithoutStacking(PacketvanePort& port) : RemoteVLANTag(port) {}

    int getProtocolId() override { return mProtocolId; }
    void setProtocolId(int value) override { mProtocolId = value; }
    int getId() override { return mPort.send<Request::GetId>(); }
    void setId(int value) override { mPort.send<Request::SetId>(value); }
    int getPriority() override { return mPort.send<Request::GetPriority>(); }
    void setPriority(int value) override { mPort.send<Request::SetPriority>(value); }
    bool getDropEligible() override { return mPort.send<Request::GetDropEligible>(); }
    void setDropEligible(bool value) override { mPort.send<Request::SetDropEligible>(value); }

private:
    int mProtocolId = 0x8100;
};

} // namespace
} // namespace Detail

namespace {

/// Adds the tag on the server and chooses how to reach it.
std::unique_ptr<Detail::RemoteVLANTag> AddOnServer(PacketvanePort& port)
{
    port.send<Request::AddVLANTag>();
    if (!port.getClient().hasCommand<Request::GetCount>())
        return std::make_unique<Detail::RemoteVLANTag_WithoutStacking>(port);
    // The tag just added is the last of the port's stack.
    const int index = port.send<Request::GetCount>() - 1;
    return std::make_unique<Detail::RemoteVLANTag_WithStacking>(port, index);
}

/// Reads the cache, filling it from the server first when it is empty.
template <class T, class Ask>
T Cached(std::optional<T>& cache, Ask ask)
{
    if (!cache)
        cache = ask();
    return *cache;
}

/// "0x" and the value's 32 bits in lower-case hexadecimal, at least four digits (a negative TPID
/// kept by the library shows as its unsigned form).
std::string TpidText(int value)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%04x", static_cast<unsigned>(static_cast<std::uint32_t>(value)));
    return text;
}

} // namespace

/// The tag's private state: the port, the way to the server, and the cached settings.
class VLANTag::Impl
{
public:
    explicit Impl(PacketvanePort& owner) : port(owner), remote(AddOnServer(owner)) {}

    PacketvanePort& port;
    std::unique_ptr<Detail::RemoteVLANTag> remote;
    std::optional<int> id;
    std::optional<int> priority;
    std::optional<bool> dropEligible;
};

VLANTag::VLANTag(PacketvanePort& port) : Layer25Configuration(port, "VLANTag"), mImpl(new Impl(port)) {}

VLANTag::~VLANTag() = default;

bool VLANTag::Initialize()
{
    RegisterAttribute("ID", &VLANTag::IDGet);
    RegisterAttribute("TPID", [this] { return TpidText(mImpl->remote->getProtocolId()); });
    RegisterAttribute("Priority", &VLANTag::PriorityGet);
    RegisterAttribute("DropEligible", &VLANTag::DropEligibleGet);
    return Layer25Configuration::Initialize();
}

bool VLANTag::Finalize()
{
    return Layer25Configuration::Finalize();
}

int VLANTag::ProtocolIDGet() const
{
    return mImpl->remote->getProtocolId();
}

void VLANTag::ProtocolIDSet(int tpid)
{
    // An older server's TPID is only kept: the call is admitted before that, so that a refused
    // call keeps nothing.
    Detail::Engagement::Admit(*this);
    mImpl->remote->setProtocolId(tpid);
}

int VLANTag::IDGet() const
{
    return Cached(mImpl->id, [this] { return mImpl->remote->getId(); });
}

void VLANTag::IDSet(int id)
{
    Detail::SendThenKeep(*this, mImpl->id, id, [&] { mImpl->remote->setId(id); });
}

int VLANTag::PriorityGet() const
{
    return Cached(mImpl->priority, [this] { return mImpl->remote->getPriority(); });
}

void VLANTag::PrioritySet(int priority)
{
    Detail::SendThenKeep(*this, mImpl->priority, priority, [&] { mImpl->remote->setPriority(priority); });
}

bool VLANTag::DropEligibleGet() const
{
    return Cached(mImpl->dropEligible, [this] { return mImpl->remote->getDropEligible(); });
}

void VLANTag::DropEligibleSet(bool flag)
{
    Detail::SendThenKeep(*this, mImpl->dropEligible, flag, [&] { mImpl->remote->setDropEligible(flag); });
}

} // namespace API
