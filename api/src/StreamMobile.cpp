/*
 * Mirrors a stream sent by a wireless endpoint, created on the hub by the constructor and
 * destroyed there by Finalize once its children are released. Frame count, gap, initial wait and
 * type of service are answered from local values that the setters update after sending. The ports
 * and the destination address differ: while unset, their getters ask the hub and keep the answer.
 * Frames and result objects are owned by Impl.
 */
#include "StreamMobile.h"

#include "ChildObject.h"
#include "ChildObjects.h"
#include "Duration.h"
#include "Engagement.h"
#include "FrameMobile.h"
#include "HeldChild.h"
#include "LazyChild.h"
#include "PlaceChild.h"
#include "ReleaseChildrenOf.h"
#include "SendThenKeep.h"
#include "StreamRequests.h"
#include "StreamResultHistory.h"
#include "StreamResultSnapshot.h"
#include "WirelessEndpoint.h"

namespace API {

namespace StreamRequests = Korvanta::Communication::Stream;

namespace {

// Sent through the endpoint, as the stream has no identifier of its own before the reply.
Korvanta::RPC::RemoteId CreateStreamMobileOnHub(WirelessEndpoint& endpoint)
{
    return endpoint.send<StreamRequests::Create>();
}

/// The value held; while it is unset (`unset`), asked with Req and held (an unset answer is
/// asked again next time).
template <class Req, class T>
T AskWhileUnset(const StreamMobile& stream, T& held, const T& unset)
{
    // A first answer of 5000 for a port is held and later calls send nothing; an answer of 0
    // equals the unset mark, so the next call asks again. If the request throws, the held value
    // stays unset.
    if (held == unset)
        held = stream.send<Req>();
    return held;
}

} // namespace

/// The stream's settings and what it owns, released in the reverse of this order.
class StreamMobile::Impl
{
public:
    // Starting values known only here until a setter sends one; the gap is 10 ms in nanoseconds.
    int64_t numberOfFrames = 100;
    int64_t interFrameGap = 10000000;
    int64_t initialTimeToWait = 0;
    // For the address and the two ports, the empty text and 0 mean "not known yet" and make the
    // getters ask the hub.
    std::string destinationAddress;
    int destinationPort = 0;
    int sourcePort = 0;
    // Here 0 is an ordinary value: TypeOfServiceGet returns it without asking the hub.
    int typeOfService = 0;
    ChildObjects<FrameMobile> frames;
    ChildObject<StreamResultSnapshot> resultSnapshot;
    ChildObject<StreamResultHistory> resultHistory;
};

StreamMobile::StreamMobile(WirelessEndpoint& endpoint)
    : AbstractObject(endpoint, "StreamMobile"),
      Korvanta::RPC::ClientObject<StreamMobile>(endpoint.getClient(), CreateStreamMobileOnHub(endpoint)),
      mImpl(new Impl)
{
}

StreamMobile::~StreamMobile() = default;

bool StreamMobile::Initialize()
{
    // These first three attributes use the asking getters, so reading one can send a request and
    // can throw; the other three read local values.
    RegisterAttribute("Source Port", &StreamMobile::SourcePortGet);
    RegisterAttribute("Destination Address", &StreamMobile::DestinationAddressGet);
    RegisterAttribute("Destination Port", &StreamMobile::DestinationPortGet);
    RegisterAttribute("NumberOfFrames", &StreamMobile::NumberOfFramesGet);
    RegisterAttribute("InterPacketGap", [this] { return Duration(InterFrameGapGet()); });
    RegisterAttribute("InitialTimeToWait", [this] { return Duration(InitialTimeToWaitGet()); });
    return AbstractObject::Initialize();
}

bool StreamMobile::Finalize()
{
    // Runs against the member order of Impl, history first and frames last, and before the request
    // that destroys the stream they belong to.
    Detail::ReleaseChildrenOf(mImpl, &Impl::resultHistory, &Impl::resultSnapshot, &Impl::frames);
    send_cleanup<StreamRequests::Destroy>();
    return AbstractObject::Finalize();
}

void StreamMobile::RefreshImpl()
{
    // Places a new snapshot at each refresh, even when one is held, so a pointer from an earlier
    // ResultGet must not be used afterwards. The history is not replaced.
    Detail::PlaceChild(*this, mImpl->resultSnapshot, [this] { return new StreamResultSnapshot(*this); });
}

int64_t StreamMobile::NumberOfFramesGet() const
{
    return mImpl->numberOfFrames;
}

int64_t StreamMobile::InterFrameGapGet() const
{
    return mImpl->interFrameGap;
}

int64_t StreamMobile::InitialTimeToWaitGet() const
{
    return mImpl->initialTimeToWait;
}

int StreamMobile::TypeOfServiceGet() const noexcept
{
    return mImpl->typeOfService;
}

void StreamMobile::NumberOfFramesSet(int64_t frames)
{
    Detail::SendThenKeep<StreamRequests::SetNumberOfFrames>(*this, mImpl->numberOfFrames, frames);
}

void StreamMobile::InterFrameGapSet(int64_t nanoseconds)
{
    Detail::SendThenKeep<StreamRequests::SetInterFrameGap>(*this, mImpl->interFrameGap, nanoseconds);
}

void StreamMobile::InitialTimeToWaitSet(int64_t nanoseconds)
{
    Detail::SendThenKeep<StreamRequests::SetInitialTimeToWait>(*this, mImpl->initialTimeToWait, nanoseconds);
}

void StreamMobile::TypeOfServiceSet(int tos)
{
    Detail::SendThenKeep<StreamRequests::SetTypeOfService>(*this, mImpl->typeOfService, tos);
}

int StreamMobile::SourcePortGet() const
{
    // A const getter can still fill the field, since it belongs to the object behind mImpl. After
    // SourcePortSet the field is no longer 0, and no request is needed.
    return AskWhileUnset<StreamRequests::GetLocalPort>(*this, mImpl->sourcePort, 0);
}

int StreamMobile::DestinationPortGet() const
{
    return AskWhileUnset<StreamRequests::GetRemotePort>(*this, mImpl->destinationPort, 0);
}

std::string StreamMobile::DestinationAddressGet() const
{
    return AskWhileUnset<StreamRequests::GetRemoteAddress>(*this, mImpl->destinationAddress, std::string());
}

void StreamMobile::SourcePortSet(int port)
{
    // PortNumber starts at 1, so a port of 0 is refused before sending and cannot put the field
    // back to its unset mark. The destination port follows the same rule.
    Detail::SendThenKeep<StreamRequests::SetLocalPort>(*this, mImpl->sourcePort, port);
}

void StreamMobile::DestinationPortSet(int port)
{
    Detail::SendThenKeep<StreamRequests::SetRemotePort>(*this, mImpl->destinationPort, port);
}

void StreamMobile::DestinationAddressSet(const std::string& address)
{
    // Setting an empty address keeps the unset mark, so the next DestinationAddressGet asks the
    // hub.
    Detail::SendThenKeep<StreamRequests::SetRemoteAddress>(*this, mImpl->destinationAddress, address);
}

void StreamMobile::ResultClear()
{
    // The results below are emptied once the request went out, also when its wait is cut short
    // (SendThenKeep): they are admitted with the call, so that a refusal comes before the request.
    Detail::Engagement::AdmitChanging(*this, {Detail::HeldChild(mImpl->resultSnapshot), Detail::HeldChild(mImpl->resultHistory)});
    // When the request itself fails, neither result is emptied; only success or a wait that ended
    // early after sending leads to the second lambda.
    Detail::SendThenKeep(*this, [this] { send<StreamRequests::ClearCounters>(); }, [this] {
        Detail::ClearHeld(mImpl->resultSnapshot);
        Detail::ClearHeld(mImpl->resultHistory);
    });
}

StreamResultSnapshot* StreamMobile::ResultGet()
{
    // Returns the snapshot that RefreshImpl placed, if there is one; otherwise this call fills the
    // slot.
    return Detail::LazyChild(mImpl->resultSnapshot, *this);
}

StreamResultHistory* StreamMobile::ResultHistoryGet()
{
    return Detail::LazyChild(mImpl->resultHistory, *this);
}

FrameMobile* StreamMobile::FrameAdd()
{
    // Ownership goes to the collection; the returned pointer must not be deleted, nor used after
    // FrameDestroy or Finalize.
    return mImpl->frames.Add(new FrameMobile(*this));
}

std::vector<FrameMobile*> StreamMobile::FrameGet()
{
    return mImpl->frames.Get();
}

void StreamMobile::FrameDestroy(FrameMobile& frame)
{
    mImpl->frames.Remove(frame);
}

} // namespace API
