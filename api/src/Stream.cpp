/*
 * Mirrors a stream of a traffic server: the constructor creates it there, setters send a value and
 * then keep it, and getters answer from the kept value without a request. The stream also owns its
 * frames, one size modifier, one timing modifier and its result objects, all held in Impl.
 * Finalize releases these children first and only then asks the server to destroy the stream.
 */
#include "Stream.h"

#include "AbstractModifier.h"
#include "ChildObject.h"
#include "ChildObjects.h"
#include "Duration.h"
#include "Engagement.h"
#include "Frame.h"
#include "HeldChild.h"
#include "LazyChild.h"
#include "MultipleBurstModifier.h"
#include "NormalDistributionTimingModifier.h"
#include "PacketvanePort.h"
#include "PlaceChild.h"
#include "ReleaseChildrenOf.h"
#include "SendThenKeep.h"
#include "StreamGrowingSizeModifier.h"
#include "StreamRandomSizeModifier.h"
#include "StreamRequests.h"
#include "StreamResultHistory.h"
#include "StreamResultSnapshot.h"
#include "StreamRuntimeStatus.h"

namespace API {

namespace StreamRequests = Korvanta::Communication::Stream;

namespace {

// Sent through the port, because the stream has no identifier until this request returns it. The
// constructor needs the result to build its ClientObject base.
Korvanta::RPC::RemoteId CreateStreamOnServer(PacketvanePort& port)
{
    return port.send<StreamRequests::Create>();
}

/// Puts a new size modifier M of the stream into the slot (PlaceChild). The new modifier hands
/// its values to every frame's own size modifier as it is built: the stream and each frame with
/// what lies below it are admitted before anything is built, so that a refused call builds no
/// modifier and changes no frame.
template <class M>
M* PlaceSizeModifier(Stream& stream, ChildObject<AbstractModifier>& slot)
{
    Detail::Engagement::Admit(stream);
    for (const Frame* frame : stream.FrameGet())
        Detail::Engagement::AdmitSubtree(*frame);
    // The factory delays the construction of M: passing a finished object would build it before
    // PlaceChild could refuse.
    return Detail::PlaceChild(stream, slot, [&stream] { return new M(stream); });
}

} // namespace

/// The stream's settings and what it owns, released in the reverse of this order.
class Stream::Impl
{
public:
    explicit Impl(PacketvanePort& owner) : port(owner) {}

    PacketvanePort& port;
    // Starting values that the getters answer until a setter succeeds; the constructor does not
    // send them. The gap of 10000000 ns is 10 ms.
    int64_t numberOfFrames = 100;
    int64_t interFrameGap = 10000000;
    int64_t initialTimeToWait = 0;
    ChildObjects<Frame> frames;
    // One slot for each kind of modifier: the random and the growing size modifier share the
    // first, the burst and the normal distribution modifier the second. A stream therefore holds
    // at most one of each kind.
    ChildObject<AbstractModifier> sizeModifier;
    ChildObject<AbstractModifier> timingModifier;
    ChildObject<StreamResultSnapshot> resultSnapshot;
    ChildObject<StreamResultHistory> resultHistory;
    ChildObject<StreamRuntimeStatus> runtimeStatus;
};

Stream::Stream(PacketvanePort& port)
    : AbstractObject(port, "Stream"),
      Korvanta::RPC::ClientObject<Stream>(port.getClient(), CreateStreamOnServer(port)),
      mImpl(new Impl(port))
{
}

Stream::~Stream() = default;

bool Stream::Initialize()
{
    RegisterAttribute("NumberOfFrames", &Stream::NumberOfFramesGet);
    // The getter returns a bare count of nanoseconds; the lambda wraps it so that the attribute is
    // shown as a Duration. It reads the value anew at each call.
    RegisterAttribute("InterPacketGap", [this] { return Duration(InterFrameGapGet()); });
    RegisterAttribute("InitialTimeToWait", [this] { return Duration(InitialTimeToWaitGet()); });
    return AbstractObject::Initialize();
}

bool Stream::Finalize()
{
    // Lists the members of Impl from last to first, the order in which its destructor would
    // release them. A new child member needs its place here as well.
    Detail::ReleaseChildrenOf(mImpl, &Impl::runtimeStatus, &Impl::resultHistory, &Impl::resultSnapshot,
                              &Impl::timingModifier, &Impl::sizeModifier, &Impl::frames);
    // Comes after the children, since result objects and timing modifiers address their requests
    // to this stream's server object.
    send_cleanup<StreamRequests::Destroy>();
    return AbstractObject::Finalize();
}

PacketvanePort* Stream::PortGet() noexcept
{
    return &mImpl->port;
}

const PacketvanePort* Stream::PortGet() const noexcept
{
    return &mImpl->port;
}

int64_t Stream::NumberOfFramesGet() const
{
    return mImpl->numberOfFrames;
}

int64_t Stream::InterFrameGapGet() const
{
    return mImpl->interFrameGap;
}

int64_t Stream::InitialTimeToWaitGet() const
{
    return mImpl->initialTimeToWait;
}

void Stream::NumberOfFramesSet(int64_t frames)
{
    // The cast gives the request its long long argument, as int64_t is plain long on some
    // platforms. No range is checked here: -1, which means sending until stopped, goes out and is
    // kept like any count.
    Detail::SendThenKeep<StreamRequests::SetNumberOfFrames>(*this, mImpl->numberOfFrames, static_cast<long long>(frames));
}

void Stream::InterFrameGapSet(int64_t nanoseconds)
{
    Detail::SendThenKeep<StreamRequests::SetInterFrameGap>(*this, mImpl->interFrameGap, static_cast<long long>(nanoseconds));
}

void Stream::InitialTimeToWaitSet(int64_t nanoseconds)
{
    Detail::SendThenKeep<StreamRequests::SetInitialTimeToWait>(*this, mImpl->initialTimeToWait,
                                                        static_cast<long long>(nanoseconds));
}

void Stream::Start()
{
    // Leaves the held snapshot and history untouched; only ResultClear empties them from here.
    send<StreamRequests::Start>();
}

void Stream::Stop()
{
    send<StreamRequests::Stop>();
}

void Stream::ResultClear()
{
    // The results below are emptied once the request went out, also when its wait is cut short
    // (SendThenKeep): they are admitted with the call, so that a refusal comes before the request.
    Detail::Engagement::AdmitChanging(*this, {Detail::HeldChild(mImpl->resultSnapshot), Detail::HeldChild(mImpl->resultHistory)});
    // If the request fails for any reason other than a wait that ended early, the second lambda
    // does not run and both results keep their contents.
    Detail::SendThenKeep(*this, [this] { send<StreamRequests::ClearCounters>(); }, [this] {
        Detail::ClearHeld(mImpl->resultSnapshot);
        Detail::ClearHeld(mImpl->resultHistory);
    });
}

StreamResultSnapshot* Stream::ResultGet()
{
    // The constructor leaves the slot empty, so the snapshot comes into being through this call;
    // the history and the runtime status work alike.
    return Detail::LazyChild(mImpl->resultSnapshot, *this);
}

StreamResultHistory* Stream::ResultHistoryGet()
{
    return Detail::LazyChild(mImpl->resultHistory, *this);
}

StreamRuntimeStatus* Stream::StatusGet()
{
    return Detail::LazyChild(mImpl->runtimeStatus, *this);
}

Frame* Stream::FrameAdd()
{
    // The collection owns the frame; the caller gets a plain pointer that it must not delete and
    // must not use after FrameDestroy or the stream's Finalize.
    return mImpl->frames.Add(new Frame(*this));
}

std::vector<Frame*> Stream::FrameGet()
{
    return mImpl->frames.Get();
}

void Stream::FrameDestroy(Frame& frame)
{
    mImpl->frames.Remove(frame);
}

StreamRandomSizeModifier* Stream::RandomSizeModifierAdd()
{
    // Takes the same slot as GrowingSizeModifierAdd, so pointers to a size modifier obtained
    // earlier must not be used after this call.
    return PlaceSizeModifier<StreamRandomSizeModifier>(*this, mImpl->sizeModifier);
}

StreamGrowingSizeModifier* Stream::GrowingSizeModifierAdd()
{
    return PlaceSizeModifier<StreamGrowingSizeModifier>(*this, mImpl->sizeModifier);
}

AbstractModifier* Stream::ModifierFrameGet() noexcept
{
    return Detail::HeldChild(mImpl->sizeModifier);
}

void Stream::ModifierFrameDestroy()
{
    Detail::ReleaseHeldChild(mImpl->sizeModifier);
}

MultipleBurstModifier* Stream::MultipleBurstModifierAdd()
{
    // Needs no admission of the frames, unlike PlaceSizeModifier, because a timing modifier sends
    // its settings for the stream and not to each frame.
    return Detail::PlaceChild(*this, mImpl->timingModifier, [this] { return new MultipleBurstModifier(*this); });
}

NormalDistributionTimingModifier* Stream::NormalDistributionTimingModifierAdd()
{
    return Detail::PlaceChild(*this, mImpl->timingModifier,
                              [this] { return new NormalDistributionTimingModifier(*this); });
}

AbstractModifier* Stream::ModifierTimingGet()
{
    return mImpl->timingModifier.Get();
}

void Stream::ModifierTimingDestroy()
{
    Detail::ReleaseHeldChild(mImpl->timingModifier);
}

} // namespace API
