#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "AbstractObject.h"
#include "AbstractStream.h"
#include "ClientObject.h"
#include "GroupSchedulableObject.h"
#include "Proxy.h"

namespace API {

class FrameMobile;
class StreamResultHistory;
class StreamResultSnapshot;
class WirelessEndpoint;

/// A transmit stream of a wireless endpoint: during the endpoint's scenario the app sends the
/// given number of UDP frames, one every inter-frame gap after an initial wait, with the payloads
/// of the stream's frames, to the destination address and ports. Mirrors the hub's object of the
/// stream on the hub's connection. The settings are held once the hub accepted them: the count,
/// gap, wait and type of service start as 100 frames, 10 ms, no wait and 0 (not sent); the
/// ports and the address start unset (0, empty) and are asked from the hub while they are. The
/// endpoint's scenario runs the stream: it has no start, stop, status or modifiers of its own.
/// Made and owned by its endpoint (WirelessEndpoint::TxStreamAdd()); owns its frames, its
/// result snapshot (made on first use, replaced by every refresh of the stream) and its history.
/// Used from the interpreter's threads, one call at a time.
class StreamMobile : public AbstractStream,
                     public AbstractObject,
                     public GroupSchedulableObject,
                     public Korvanta::RPC::ClientObject<StreamMobile>,
                     public proxy::Proxiable<StreamMobile>
{
public:
    /// Creates the stream on the hub ("Stream.Create" with the endpoint's identifier). Blocks on
    /// the hub; throws its translated errors (no stream exists then).
    explicit StreamMobile(WirelessEndpoint& endpoint);
    /// Releases what Finalize() did not, without telling the hub. Does not throw.
    ~StreamMobile() override;

    /// Registers "Source Port", "Destination Address", "Destination Port" (each asking the hub
    /// while unset), "NumberOfFrames", "InterPacketGap" and "InitialTimeToWait". Does not block;
    /// may throw std::bad_alloc.
    bool Initialize() override;
    /// Releases the history, the snapshot and the frames from the last to the first (each
    /// sending its "Frame.Destroy"), then sends "Stream.Destroy"; nothing is awaited. Does not
    /// throw.
    bool Finalize() override;
    /// Replaces the result snapshot by a new one, fetched now ("Stream.GetCounters"), also when
    /// none was held; the one held before is released (a pointer to it is gone). Blocks on the
    /// hub; throws its translated errors, the snapshot held staying.
    void RefreshImpl() override;

    /// The settings held: the last values the hub accepted. Do not block; do not throw.
    int64_t NumberOfFramesGet() const override;
    int64_t InterFrameGapGet() const override;
    int64_t InitialTimeToWaitGet() const override;
    int TypeOfServiceGet() const noexcept;
    /// Send the value unchecked ("Stream.SetNumberOfFrames", "Stream.SetInterFrameGap",
    /// "Stream.SetInitialTimeToWait", "Stream.SetTypeOfService"), then hold it. Block on the
    /// hub; throw its translated errors, the value held staying as it was.
    void NumberOfFramesSet(int64_t frames) override;
    void InterFrameGapSet(int64_t nanoseconds) override;
    void InitialTimeToWaitSet(int64_t nanoseconds) override;
    void TypeOfServiceSet(int tos);

    /// The UDP ports and the destination address held; while a port is 0 or the address empty,
    /// asked from the hub ("Stream.GetLocalPort", "Stream.GetRemotePort",
    /// "Stream.GetRemoteAddress") and held (an answer of 0 or empty is asked again next time).
    /// Block on the hub then; throw its translated errors, the value staying unset.
    int SourcePortGet() const;
    int DestinationPortGet() const;
    std::string DestinationAddressGet() const;
    /// Send the port ("Stream.SetLocalPort", "Stream.SetRemotePort"), then hold it; only the
    /// lower bound is checked (a port above 65535 is the hub's to judge). Block on the hub.
    /// Throw Korvanta::Communication::InvalidConfig (message: the port) for a port below 1,
    /// sending nothing; and the hub's translated errors, the port held staying as it was.
    void SourcePortSet(int port);
    void DestinationPortSet(int port);
    /// Sends the address text as given ("Stream.SetRemoteAddress"), then holds it. Blocks on the
    /// hub; throws its translated errors, the address held staying as it was.
    void DestinationAddressSet(const std::string& address);

    /// Sets the counters back to zero on the hub ("Stream.ClearCounters"), then empties the
    /// snapshot and the history held (making neither): once the request went out, also when the
    /// call is cut short in its wait (Ctrl-C or a handler's exception). Blocks on the hub; throws
    /// its translated errors, the local results staying as they were.
    void ResultClear() override;
    /// The result snapshot and history, each made (and fetched once) on the first call and
    /// returned unchanged later (the stream keeps ownership; the snapshot until the next refresh
    /// of the stream). Block on the hub on the first call; throw its translated errors, and the
    /// next call tries again.
    StreamResultSnapshot* ResultGet() override;
    StreamResultHistory* ResultHistoryGet() override;

    /// Makes a new frame of the stream ("Frame.Create") and appends it (the stream keeps
    /// ownership). Blocks on the hub; throws its translated errors (no frame is listed then).
    FrameMobile* FrameAdd();
    /// The frames, oldest first. Does not block; may throw std::bad_alloc.
    std::vector<FrameMobile*> FrameGet();
    /// Releases the frame (which sends "Frame.Destroy" without waiting) if the stream holds it;
    /// the others keep their order. Does not throw.
    void FrameDestroy(FrameMobile& frame);

private:
    class Impl;
    std::unique_ptr<Impl> mImpl;
};

} // namespace API
