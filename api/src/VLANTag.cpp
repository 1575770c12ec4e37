#include "VLANTag.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "Engagement.h"
#include "PacketvanePort.h"
#include "VLANRequests.h"
#include "SendThenKeep.h"
#include "WaitEndedAfterSending.h"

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

    /// Makes sure the tag can be addressed; the requests below do it themselves, a setter that
    /// keeps its value once its request went out does it first.
    virtual void resolve() {}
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

/// The tags added to one port's stack on the server through the library, counted from the add of
/// the first tag that shares this count (the port's tags share one while any of them lives): each
/// "VLAN.AddVLANTag" counts once it went out (the server took it, also when its wait was cut
/// short), and no request removes a tag.
struct VLANStack
{
    int added = 0;
};

/// A tag in the port's stack on the server, addressed by its index: the count less one once the
/// count answered right after the tag's add, or, for a tag whose set-up was cut short before that,
/// found from the count at the tag's first request (the tags added since it lie above it).
class RemoteVLANTag_WithStacking : public RemoteVLANTag
{
public:
    RemoteVLANTag_WithStacking(PacketvanePort& port, std::shared_ptr<VLANStack> stack, int ordinal)
        : RemoteVLANTag(port), mStack(std::move(stack)), mOrdinal(ordinal)
    {
    }

    /// Learns the index ("VLAN.GetCount") unless known; kept once the count answered.
    void resolve() override
    {
        if (!mIndex)
            mIndex = mPort.send<Request::GetCount>() - mStack->added + mOrdinal;
    }

    int getProtocolId() override { return mPort.send<Request::GetProtocolIdByIndex>(index()); }
    void setProtocolId(int value) override { mPort.send<Request::SetProtocolIdByIndex>(index(), value); }
    int getId() override { return mPort.send<Request::GetIdByIndex>(index()); }
    void setId(int value) override { mPort.send<Request::SetIdByIndex>(index(), value); }
    int getPriority() override { return mPort.send<Request::GetPriorityByIndex>(index()); }
    void setPriority(int value) override { mPort.send<Request::SetPriorityByIndex>(index(), value); }
    bool getDropEligible() override { return mPort.send<Request::GetDropEligibleByIndex>(index()); }
    void setDropEligible(bool value) override { mPort.send<Request::SetDropEligibleByIndex>(index(), value); }

private:
    int index()
    {
        resolve();
        return *mIndex;
    }

    std::shared_ptr<VLANStack> mStack;
    int mOrdinal;
    std::optional<int> mIndex;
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

/// The tag's private state: the port, the port's stack (on a stacking server), the way to the
/// server, and the cached settings.
class VLANTag::Impl
{
public:
    explicit Impl(PacketvanePort& owner) : port(owner) {}

    /// Adds the tag on the server and chooses how to reach it. The add counts once it went out: a
    /// wait cut short there, or in the count's, leaves the tag made, its index to be learnt.
    void addOnServer();

    /// Sends a setting of `tag` through the way to the server (`send`, a member of it) and keeps
    /// it in `field` (SendThenKeep). The index is learnt first, so that the value is kept only once
    /// its own request went out. Blocks on the server; throws ReentrantCall (nothing sent), its
    /// remote and connection errors (the field unchanged) and Interrupted.
    template <class T>
    void set(const VLANTag& tag, std::optional<T>& field, T value, void (Detail::RemoteVLANTag::*send)(T))
    {
        Detail::Engagement::Admit(tag);
        remote->resolve();
        Detail::SendThenKeep(tag, field, value, [&] { (remote.get()->*send)(value); });
    }

    PacketvanePort& port;
    std::shared_ptr<Detail::VLANStack> stack;
    std::unique_ptr<Detail::RemoteVLANTag> remote;
    std::optional<int> id;
    std::optional<int> priority;
    std::optional<bool> dropEligible;
};

void VLANTag::Impl::addOnServer()
{
    const bool stacking = port.getClient().hasCommand<Request::GetCount>();
    if (stacking) {
        // Shared with the port's other tags; a port without one starts a stack of its own.
        for (VLANTag* other : port.Layer25VlanGet())
            if (other->mImpl->stack)
                stack = other->mImpl->stack;
        if (!stack)
            stack = std::make_shared<Detail::VLANStack>();
    }
    const auto made = [&] {
        if (!stacking) {
            remote = std::make_unique<Detail::RemoteVLANTag_WithoutStacking>(port);
            return;
        }
        remote = std::make_unique<Detail::RemoteVLANTag_WithStacking>(port, stack, stack->added);
        ++stack->added;
    };
    try {
        port.send<Request::AddVLANTag>();
    } catch (...) {
        // A wait that ended early came after the add went out: the server stacked the tag.
        if (Detail::WaitEndedAfterSending())
            made();
        throw;
    }
    made();
    // The tag just added is the last of the port's stack: the count less one.
    remote->resolve();
}

VLANTag::VLANTag(PacketvanePort& port) : Layer25Configuration(port, "VLANTag"), mImpl(new Impl(port)) {}

VLANTag::~VLANTag() = default;

bool VLANTag::Initialize()
{
    RegisterAttribute("ID", &VLANTag::IDGet);
    RegisterAttribute("TPID", [this] { return TpidText(mImpl->remote->getProtocolId()); });
    RegisterAttribute("Priority", &VLANTag::PriorityGet);
    RegisterAttribute("DropEligible", &VLANTag::DropEligibleGet);
    if (!Layer25Configuration::Initialize())
        return false;
    mImpl->addOnServer();
    return true;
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
    mImpl->set(*this, mImpl->id, id, &Detail::RemoteVLANTag::setId);
}

int VLANTag::PriorityGet() const
{
    return Cached(mImpl->priority, [this] { return mImpl->remote->getPriority(); });
}

void VLANTag::PrioritySet(int priority)
{
    mImpl->set(*this, mImpl->priority, priority, &Detail::RemoteVLANTag::setPriority);
}

bool VLANTag::DropEligibleGet() const
{
    return Cached(mImpl->dropEligible, [this] { return mImpl->remote->getDropEligible(); });
}

void VLANTag::DropEligibleSet(bool flag)
{
    mImpl->set(*this, mImpl->dropEligible, flag, &Detail::RemoteVLANTag::setDropEligible);
}

} // namespace API
