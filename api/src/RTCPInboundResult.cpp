/*
 * Presents one inbound RTCP result of a session snapshot, with its receiver details as child
 * objects. The constructor copies the record and builds the children from that copy, Initialize()
 * registers the attributes, and Finalize() releases the children. The getters read the stored copy
 * and send no request, so they do not block.
 */
#include "RTCPInboundResult.h"

#include "ChildObjects.h"
#include "DataSize.h"
#include "RTCPInboundReceiverDetails.h"
#include "RTCPSessionInfo.h"
#include "ReleaseChildrenOf.h"

namespace API {

using Korvanta::Communication::RTCP::InboundResult;
using Korvanta::Communication::RTCP::ReceiverDetails;

/// The record, then the receiver details made from it, released first (the last first).
class RTCPInboundResult::Impl
{
public:
    Impl(RTCPInboundResult& self, RTCPSessionInfo& parent, const InboundResult& copy)
        : owner(self), snapshot(parent), record(copy)
    {
    }

    RTCPInboundResult& owner;
    // The parent and the owner are held by reference, so neither may go before this Impl.
    RTCPSessionInfo& snapshot;
    ChildObjects<RTCPInboundReceiverDetails> receiverDetails;
    // Const, so the values the getters return stay the same for the object's whole life; newer
    // figures need a new result object.
    const InboundResult record;
};

RTCPInboundResult::RTCPInboundResult(RTCPSessionInfo& snapshot, const InboundResult& record)
    : AbstractObject(snapshot, "InboundResult"), mImpl(new Impl(*this, snapshot, record))
{
    // Walks the stored copy, not the argument, so each block handed to a child belongs to this
    // object and does not depend on how long the caller keeps its record. A record without blocks
    // leaves the list empty.
    for (const ReceiverDetails& block : mImpl->record.receiverDetails)
        mImpl->receiverDetails.Add(new RTCPInboundReceiverDetails(*this, block));
}

RTCPInboundResult::~RTCPInboundResult() = default;

bool RTCPInboundResult::Initialize()
{
    RegisterAttribute("SSRC", &RTCPInboundResult::SSRCGet);
    RegisterAttribute("PacketsReceived", &RTCPInboundResult::PacketsReceivedGet);
    RegisterAttribute("RemotePacketsSent", &RTCPInboundResult::RemotePacketsSentGet);
    // The attribute wraps the octet count in a DataSize, while RemoteOctetsSentGet() itself
    // returns the plain number.
    RegisterAttribute("RemoteOctetsSent", [this] { return DataSize(RemoteOctetsSentGet()); });
    RegisterAttribute("LastSenderReport", &RTCPInboundResult::LastSenderReportGet);
    RegisterAttribute("LastSenderReportTimevalSec", &RTCPInboundResult::LastSenderReportTimevalSecGet);
    RegisterAttribute("LastSenderReportTimevalUsec", &RTCPInboundResult::LastSenderReportTimevalUsecGet);
    RegisterAttribute("RemoteCName", &RTCPInboundResult::RemoteCNameGet);
    RegisterAttribute("RemoteName", &RTCPInboundResult::RemoteNameGet);
    RegisterAttribute("RemoteEmail", &RTCPInboundResult::RemoteEmailGet);
    RegisterAttribute("RemotePhone", &RTCPInboundResult::RemotePhoneGet);
    RegisterAttribute("RemoteLocation", &RTCPInboundResult::RemoteLocationGet);
    RegisterAttribute("RemoteTool", &RTCPInboundResult::RemoteToolGet);
    RegisterAttribute("RemoteNote", &RTCPInboundResult::RemoteNoteGet);
    RegisterAttribute("RemotePriv", &RTCPInboundResult::RemotePrivGet);
    RegisterAttribute("RemoteRtpTimeStampIncrement", &RTCPInboundResult::RemoteRtpTimeStampIncrementGet);
    return AbstractObject::Initialize();
}

bool RTCPInboundResult::Finalize()
{
    // The children have this object as their parent, so they are released before the base class
    // finalises it. Pointers handed out by ReceiverDetailsGet() are not valid after this.
    Detail::ReleaseChildrenOf(mImpl, &Impl::receiverDetails);
    return AbstractObject::Finalize();
}

int64_t RTCPInboundResult::SSRCGet() const
{
    return mImpl->record.ssrc;
}

int64_t RTCPInboundResult::PacketsReceivedGet() const
{
    return mImpl->record.packetsReceived;
}

int64_t RTCPInboundResult::RemotePacketsSentGet() const
{
    return mImpl->record.remotePacketsSent;
}

int64_t RTCPInboundResult::RemoteOctetsSentGet() const
{
    return mImpl->record.remoteOctetsSent;
}

int64_t RTCPInboundResult::LastSenderReportGet() const
{
    return mImpl->record.lastSenderReport;
}

// This is one half of a time whose other half is LastSenderReportTimevalUsecGet(): 10 seconds here
// and 500000 microseconds there make 10.5 seconds. Both come from the same fixed record, so
// reading them one after the other cannot mix two reports.
int64_t RTCPInboundResult::LastSenderReportTimevalSecGet() const
{
    return mImpl->record.lastSenderReportTimevalSec;
}

int64_t RTCPInboundResult::LastSenderReportTimevalUsecGet() const
{
    return mImpl->record.lastSenderReportTimevalUsec;
}

double RTCPInboundResult::RemoteRtpTimeStampIncrementGet() const
{
    return mImpl->record.remoteRtpTimeStampIncrement;
}

// This getter and the text getters below return by value, so the caller's string stays valid after
// the result is gone.
std::string RTCPInboundResult::RemoteCNameGet() const
{
    return mImpl->record.cname;
}

std::string RTCPInboundResult::RemoteNameGet() const
{
    return mImpl->record.name;
}

std::string RTCPInboundResult::RemoteEmailGet() const
{
    return mImpl->record.email;
}

std::string RTCPInboundResult::RemotePhoneGet() const
{
    return mImpl->record.phone;
}

std::string RTCPInboundResult::RemoteLocationGet() const
{
    return mImpl->record.location;
}

std::string RTCPInboundResult::RemoteToolGet() const
{
    return mImpl->record.tool;
}

std::string RTCPInboundResult::RemoteNoteGet() const
{
    return mImpl->record.note;
}

std::string RTCPInboundResult::RemotePrivGet() const
{
    return mImpl->record.priv;
}

// The vector belongs to the caller, but the objects it points to stay owned by the list and must
// not be deleted. They come in the order of the record's blocks, since the constructor adds them
// in that order.
std::vector<RTCPInboundReceiverDetails*> RTCPInboundResult::ReceiverDetailsGet() const
{
    return mImpl->receiverDetails.Get();
}

} // namespace API
