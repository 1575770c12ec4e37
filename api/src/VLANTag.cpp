#include "VLANTag.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Engagement.h"
#include "Future.h"
#include "PacketvanePort.h"
#include "ReentrantCall.h"
#include "VLANRequests.h"
#include "SendThenKeep.h"

namespace API {

namespace VLANRequests = Korvanta::Communication::VLAN;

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

/// The outcome of one tag's "VLAN.AddVLANTag". An add answered while its caller waited is taken
/// or refused there; one whose wait was cut short keeps its reply, which the next call that needs
/// it collects (Settle): until then the tag is in doubt. An error reply (the server's refusal, or
/// the connection's end) means the server stacked no tag. The reply is collected once: a call
/// made while Settle waits for it (a handler's, or another thread's) finds the add still in doubt.
struct VLANAdd
{
    /// Collects the reply kept when the add's wait was cut short, if any; nothing once collected.
    /// The reply is taken out before the wait, so that what runs during the wait leaves it alone
    /// (SettledNow answers "not yet" meanwhile), and is put back when the wait ends before it
    /// came. `port` is the port whose request the reply answers. Blocks until it came; throws only
    /// what ends that wait before it came (the installed check's Interrupted, the gate's
    /// ReentrantCall), the reply staying kept then, and ReentrantCall, without a wait, to a call
    /// made while another collects the reply, as the gate refuses a wait on the port meanwhile.
    void Settle(const MetaData& port)
    {
        if (collecting) {
            Engagement::Admit(port);
            throw ReentrantCall(port.GetMetaDataName(), ReentrantCall::Reason::Used);
        }
        if (!reply)
            return;
        Korvanta::RPC::Future<void> mine = std::move(*reply);
        reply.reset();
        collecting = true;
        try {
            mine.get();
        } catch (...) {
            collecting = false;
            if (mine.valid()) {
                reply.emplace(std::move(mine));
                throw; // the wait ended before the reply came
            }
            refusal = std::current_exception();
            return;
        }
        collecting = false;
    }

    /// Settle() once the reply is there, without a wait; false while it is not, or while Settle
    /// waits for it. The reply is taken as it is (Future::take_ready): neither the installed check
    /// nor the admission of waits runs, so no code of the program's (a script's handler) runs
    /// here, and callers may go on over what they walk. Does not block; does not throw.
    bool SettledNow() noexcept
    {
        if (collecting)
            return false;
        if (!reply)
            return true;
        if (!reply->ready())
            return false;
        try {
            reply->take_ready();
        } catch (...) {
            // The error that came instead of the reply: nothing else is thrown here.
            refusal = std::current_exception();
        }
        reply.reset();
        return true;
    }

    /// Whether the server stacked the tag, once settled.
    bool Taken() const noexcept { return !collecting && !reply && !refusal; }

    std::optional<Korvanta::RPC::Future<void>> reply;
    bool collecting = false; // Settle waits for the reply, taken out of `reply`
    std::exception_ptr refusal;
};

/// The adds of one port's tags sent through the library, in the order they went out, counted from
/// the add of the first tag that shares this list (the port's tags share one while any of them
/// lives). No request removes a tag, so the tags the server stacked from one add on are those of
/// that add and the later ones that it took.
struct VLANStack
{
    std::vector<std::shared_ptr<VLANAdd>> adds;
};

/// A tag in the port's stack on the server, addressed by its index: the count less one once the
/// count answered right after the tag's add, or, for a tag whose set-up was cut short before that,
/// found from the count at the tag's first request, less the tags that the server took from its
/// add on (the adds in doubt among them settled first, so that a refused one counts for none).
class RemoteVLANTag_WithStacking : public RemoteVLANTag
{
public:
    RemoteVLANTag_WithStacking(PacketvanePort& port, std::shared_ptr<VLANStack> stack, std::shared_ptr<VLANAdd> add)
        : RemoteVLANTag(port), mStack(std::move(stack)), mAdd(std::move(add))
    {
    }

    /// Learns the index ("VLAN.GetCount") unless known; kept once the count answered.
    void resolve() override
    {
        if (mIndex)
            return;
        // By position, each add held while it settles: what runs during a wait may add tags,
        // which go above this one.
        int taken = 0;
        bool fromMine = false;
        for (std::size_t i = 0; i < mStack->adds.size(); ++i) {
            const std::shared_ptr<VLANAdd> add = mStack->adds[i];
            fromMine = fromMine || add == mAdd;
            if (!fromMine)
                continue;
            add->Settle(mPort);
            if (add->Taken())
                ++taken;
        }
        mIndex = mPort.send<VLANRequests::GetCount>() - taken;
    }

    int getProtocolId() override { return mPort.send<VLANRequests::GetProtocolIdByIndex>(index()); }
    void setProtocolId(int value) override { mPort.send<VLANRequests::SetProtocolIdByIndex>(index(), value); }
    int getId() override { return mPort.send<VLANRequests::GetIdByIndex>(index()); }
    void setId(int value) override { mPort.send<VLANRequests::SetIdByIndex>(index(), value); }
    int getPriority() override { return mPort.send<VLANRequests::GetPriorityByIndex>(index()); }
    void setPriority(int value) override { mPort.send<VLANRequests::SetPriorityByIndex>(index(), value); }
    bool getDropEligible() override { return mPort.send<VLANRequests::GetDropEligibleByIndex>(index()); }
    void setDropEligible(bool value) override { mPort.send<VLANRequests::SetDropEligibleByIndex>(index(), value); }

private:
    int index()
    {
        resolve();
        return *mIndex;
    }

    std::shared_ptr<VLANStack> mStack;
    std::shared_ptr<VLANAdd> mAdd;
    std::optional<int> mIndex;
};

/// The single tag of a port on a server without stacking; its TPID stays in the library.
class RemoteVLANTag_WithoutStacking : public RemoteVLANTag
{
public:
    explicit RemoteVLANTag_WithoutStacking(PacketvanePort& port) : RemoteVLANTag(port) {}

    int getProtocolId() override { return mProtocolId; }
    void setProtocolId(int value) override { mProtocolId = value; }
    int getId() override { return mPort.send<VLANRequests::GetId>(); }
    void setId(int value) override { mPort.send<VLANRequests::SetId>(value); }
    int getPriority() override { return mPort.send<VLANRequests::GetPriority>(); }
    void setPriority(int value) override { mPort.send<VLANRequests::SetPriority>(value); }
    bool getDropEligible() override { return mPort.send<VLANRequests::GetDropEligible>(); }
    void setDropEligible(bool value) override { mPort.send<VLANRequests::SetDropEligible>(value); }

private:
    int mProtocolId = 0x8100;
};

} // namespace
} // namespace Detail

namespace {

/// "0x" and the value's 32 bits in lower-case hexadecimal, at least four digits (a negative TPID
/// kept by the library shows as its unsigned form).
std::string TpidText(int value)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%04x", static_cast<unsigned>(static_cast<std::uint32_t>(value)));
    return text;
}

} // namespace

/// The tag's private state: the port, its add, the port's stack (on a stacking server), the way to
/// the server, and the cached settings.
class VLANTag::Impl
{
public:
    explicit Impl(PacketvanePort& owner) : port(owner) {}

    /// Adds the tag on the server and chooses how to reach it. The add counts once it went out: a
    /// wait cut short there, or in the count's, leaves the tag made, its add in doubt until its
    /// reply is collected and its index to be learnt.
    void addOnServer();

    /// Collects the tag's add if it is in doubt (VLANAdd::Settle). Blocks until its reply came;
    /// throws the server's refusal, every time, for a tag that the server did not stack, what
    /// ends the wait before the reply came, and ReentrantCall while another call collects it.
    void settle()
    {
        const std::shared_ptr<Detail::VLANAdd> mine = add; // held while it settles
        mine->Settle(port);
        if (mine->refusal)
            std::rethrow_exception(mine->refusal);
    }

    /// Sends a setting of `tag` through the way to the server (`send`, a member of it) and keeps
    /// it in `field` (SendThenKeep). The add is settled and the index learnt first, so that the
    /// value is kept only once its own request went out. Blocks on the server; throws
    /// ReentrantCall (nothing sent), the refusal of the tag's add (nothing sent), its remote and
    /// connection errors (the field unchanged) and Interrupted.
    template <class T>
    void set(const VLANTag& tag, std::optional<T>& field, T value, void (Detail::RemoteVLANTag::*send)(T))
    {
        Detail::Engagement::Admit(tag);
        settle();
        remote->resolve();
        Detail::SendThenKeep(tag, field, value, [&] { (remote.get()->*send)(value); });
    }

    /// Reads a cached setting: from the cache once it holds one (only a tag the server stacked has
    /// one), else from the server once the add is settled.
    template <class T, class Ask>
    T cached(std::optional<T>& cache, Ask ask)
    {
        if (!cache) {
            settle();
            cache = ask();
        }
        return *cache;
    }

    PacketvanePort& port;
    std::shared_ptr<Detail::VLANAdd> add;
    std::shared_ptr<Detail::VLANStack> stack;
    std::unique_ptr<Detail::RemoteVLANTag> remote;
    std::optional<int> id;
    std::optional<int> priority;
    std::optional<bool> dropEligible;
};

void VLANTag::Impl::addOnServer()
{
    const bool stacking = port.getClient().hasCommand<VLANRequests::GetCount>();
    if (stacking) {
        // Shared with the port's other tags; a port without one starts a stack of its own.
        for (VLANTag* other : port.Layer25VlanGet())
            if (other->mImpl->stack)
                stack = other->mImpl->stack;
        if (!stack)
            stack = std::make_shared<Detail::VLANStack>();
        stack->adds.reserve(stack->adds.size() + 1);
    }
    add = std::make_shared<Detail::VLANAdd>();
    std::unique_ptr<Detail::RemoteVLANTag> way;
    if (stacking)
        way = std::make_unique<Detail::RemoteVLANTag_WithStacking>(port, stack, add);
    else
        way = std::make_unique<Detail::RemoteVLANTag_WithoutStacking>(port);
    add->reply.emplace(port.send_async<VLANRequests::AddVLANTag>());
    // It went out: the tag is made. A wait cut short below leaves its add in doubt.
    remote = std::move(way);
    if (stacking)
        stack->adds.push_back(add);
    settle();
    // The tag just added is the last of the port's stack: the count less one.
    remote->resolve();
}

bool VLANTag::AddRefusedNow() const noexcept
{
    return mImpl && mImpl->add && mImpl->add->SettledNow() && mImpl->add->refusal;
}

VLANTag::VLANTag(PacketvanePort& port) : Layer25Configuration(port, "VLANTag"), mImpl(new Impl(port)) {}

VLANTag::~VLANTag() = default;

bool VLANTag::Initialize()
{
    RegisterAttribute("ID", &VLANTag::IDGet);
    RegisterAttribute("TPID", [this] { return TpidText(ProtocolIDGet()); });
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
    mImpl->settle();
    return mImpl->remote->getProtocolId();
}

void VLANTag::ProtocolIDSet(int tpid)
{
    // An older server's TPID is only kept: the call is admitted before that, so that a refused
    // call keeps nothing.
    Detail::Engagement::Admit(*this);
    mImpl->settle();
    mImpl->remote->setProtocolId(tpid);
}

int VLANTag::IDGet() const
{
    return mImpl->cached(mImpl->id, [this] { return mImpl->remote->getId(); });
}

void VLANTag::IDSet(int id)
{
    mImpl->set(*this, mImpl->id, id, &Detail::RemoteVLANTag::setId);
}

int VLANTag::PriorityGet() const
{
    return mImpl->cached(mImpl->priority, [this] { return mImpl->remote->getPriority(); });
}

void VLANTag::PrioritySet(int priority)
{
    mImpl->set(*this, mImpl->priority, priority, &Detail::RemoteVLANTag::setPriority);
}

bool VLANTag::DropEligibleGet() const
{
    return mImpl->cached(mImpl->dropEligible, [this] { return mImpl->remote->getDropEligible(); });
}

void VLANTag::DropEligibleSet(bool flag)
{
    mImpl->set(*this, mImpl->dropEligible, flag, &Detail::RemoteVLANTag::setDropEligible);
}

} // namespace API
