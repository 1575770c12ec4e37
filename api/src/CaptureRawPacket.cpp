#include "CaptureRawPacket.h"

#include "CaptureRequests.h"
#include "CaptureResultSnapshot.h"
#include "ChildObject.h"
#include "Engagement.h"
#include "HeldChild.h"
#include "LazyChild.h"
#include "PacketvanePort.h"
#include "ReleaseChildrenOf.h"
#include "SendThenKeep.h"

namespace API {

namespace CaptureRequests = Korvanta::Communication::Capture;

class CaptureRawPacket::Impl
{
public:
    ChildObject<CaptureResultSnapshot> result;
    std::string filter;
};

CaptureRawPacket::CaptureRawPacket(PacketvanePort& port)
    : Capture(port, "CaptureRawPacket"),
      Korvanta::RPC::ClientObject<CaptureRawPacket>(port.getClient(), port.send<CaptureRequests::Add>()),
      mImpl(new Impl)
{
}

CaptureRawPacket::~CaptureRawPacket() = default;

bool CaptureRawPacket::Initialize()
{
    RegisterAttribute("Filter", &CaptureRawPacket::FilterGet);
    return Rx::Initialize();
}

bool CaptureRawPacket::Finalize()
{
    // The snapshot's teardown clears the server's frames (waiting) before the capture goes.
    Detail::ReleaseChildrenOf(mImpl, &Impl::result);
    send_cleanup<CaptureRequests::Destroy>();
    return Rx::Finalize();
}

void CaptureRawPacket::FilterSet(const std::string& bpf)
{
    Detail::SendThenKeep<CaptureRequests::SetFilter>(*this, mImpl->filter, bpf);
}

std::string CaptureRawPacket::FilterGet() const
{
    return mImpl->filter;
}

std::string CaptureRawPacket::FileNameRemoteGet()
{
    return "Capture_" + getRemoteId().toString() + ".out";
}

void CaptureRawPacket::Start()
{
    // The results below are emptied once the request went out, also when its wait is cut short
    // (SendThenKeep), and cleared on the server after it: they are admitted with the call, so that
    // a refusal comes before the request.
    Detail::Engagement::AdmitChanging(*this, {Detail::HeldChild(mImpl->result)});
    Detail::SendThenKeep(*this, [this] { send<CaptureRequests::Start>(); }, [this] {
        if (CaptureResultSnapshot* result = Detail::HeldChild(mImpl->result))
            result->Empty();
    });
    if (CaptureResultSnapshot* result = Detail::HeldChild(mImpl->result))
        result->Clear();
}

void CaptureRawPacket::Stop()
{
    send<CaptureRequests::Stop>();
}

CaptureResultSnapshot& CaptureRawPacket::ResultGet()
{
    return *Detail::LazyChild(mImpl->result, *this);
}

} // namespace API
