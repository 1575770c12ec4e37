#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "AbstractObject.h"
#include "RTCPRecords.h"

namespace API {

class RTCPInboundReceiverDetails;
class RTCPSessionInfo;

/// What one remote source of an RTCP session reported, as one snapshot fetched it: its
/// sender-report figures, its source description items and its receiver report blocks (as child
/// objects). The numbers and texts are the server's, unchanged; they never change afterwards.
/// No getter blocks or throws (std::bad_alloc aside). Owned by the snapshot.
class RTCPInboundResult : public AbstractObject
{
public:
    class Impl;

    /// Keeps a copy of the record and makes one receiver-details object per report block, in
    /// the record's order; sends nothing. May throw std::bad_alloc.
    RTCPInboundResult(RTCPSessionInfo& snapshot, const Korvanta::Communication::RTCP::InboundResult& record);
    /// Releases what Finalize() did not. Does not throw.
    ~RTCPInboundResult() override;

    /// Registers the attributes of the figures and texts; "RemoteOctetsSent" shows the octets
    /// as a data size. May throw std::bad_alloc.
    bool Initialize() override;
    /// Releases the receiver details, the last first. Does not block; does not throw.
    bool Finalize() override;

    int64_t SSRCGet() const;
    int64_t PacketsReceivedGet() const;
    int64_t RemotePacketsSentGet() const;
    /// The raw octet count.
    int64_t RemoteOctetsSentGet() const;
    int64_t LastSenderReportGet() const;
    int64_t LastSenderReportTimevalSecGet() const;
    int64_t LastSenderReportTimevalUsecGet() const;
    double RemoteRtpTimeStampIncrementGet() const;
    std::string RemoteCNameGet() const;
    std::string RemoteNameGet() const;
    std::string RemoteEmailGet() const;
    std::string RemotePhoneGet() const;
    std::string RemoteLocationGet() const;
    std::string RemoteToolGet() const;
    std::string RemoteNoteGet() const;
    std::string RemotePrivGet() const;
    /// The receiver report blocks, in the record's order (this object keeps ownership).
    std::vector<RTCPInboundReceiverDetails*> ReceiverDetailsGet() const;

private:
    std::unique_ptr<Impl> mImpl;
};

} // namespace API
