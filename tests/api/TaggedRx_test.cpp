// A tagged analyser copies a transmit tag (FrameTagSet), and its receive tag takes a transmit tag's
// format (FrameTagRx::FormatSet): both read what they copy after the wait for the analyser's own
// tag format. The transmit tag's frame destroyed during that wait ends the call with objects gone
// before anything more goes to the analyser; another frame's destruction leaves the call alone.
// The three analysers: a port's latency and out-of-sequence analysers, an endpoint's latency one.

#include "TaggedRx.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ActionInWait.h"
#include "EthernetConfiguration.h"
#include "Frame.h"
#include "FrameMobile.h"
#include "FrameTagFormat.h"
#include "FrameTagRx.h"
#include "FrameTagTx.h"
#include "HubSetup.h"
#include "LatencyBasic.h"
#include "LatencyBasicMobile.h"
#include "OutOfSequence.h"
#include "PacketvaneInterface.h"
#include "PacketvanePort.h"
#include "Stream.h"
#include "StreamMobile.h"
#include "TrafficServerSetup.h"
#include "WirelessEndpoint.h"

namespace {

/// An analyser and a frame whose transmit tag it copies, beside another frame of the same stream,
/// on a fake traffic server or a fake hub of its own.
struct CopiedTag {
    std::unique_ptr<pvtest::ConnectedServer> server;
    std::unique_ptr<pvtest::ConnectedHub> hub;
    pvtest::FakeServer* fake = nullptr;
    API::TaggedRx* rx = nullptr;
    API::FrameTagTx* tag = nullptr;
    std::function<void(bool)> destroyFrame; ///< the tag's frame (true) or the other one
    std::function<void()> roundTrip;        ///< a request answered after everything sent before it
    std::string roundTripCommand;
};

/// Adds the frame of the tag and another frame to the stream (of a port or an endpoint), sets
/// `destroyFrame` to destroy either, and returns the tag's frame.
template <class OnStream>
auto TwoFrames(CopiedTag& copied, OnStream* stream)
{
    auto* frame = stream->FrameAdd();
    auto* other = stream->FrameAdd();
    copied.destroyFrame = [stream, frame, other](bool own) { stream->FrameDestroy(own ? *frame : *other); };
    return frame;
}

CopiedTag TagCopyOnPort(bool outOfSequence)
{
    CopiedTag copied;
    copied.server = std::make_unique<pvtest::ConnectedServer>(pvtest::TwoTrunksAndNonTrunk());
    copied.fake = &copied.server->fake;
    API::PacketvanePort* port = copied.server->server->InterfaceGetByName("nontrunk-1")->PortCreate();
    port->Layer2EthIISet();
    API::Frame* frame = TwoFrames(copied, port->TxStreamAdd());
    if (outOfSequence) {
        copied.rx = port->RxOutOfSequenceBasicAdd();
        copied.tag = frame->FrameTagSequenceGet();
    } else {
        copied.rx = port->RxLatencyBasicAdd();
        copied.tag = frame->FrameTagTimeGet();
    }
    copied.roundTrip = [port] { port->MDLGet(); };
    copied.roundTripCommand = "Port.GetMDL";
    return copied;
}

CopiedTag TagCopyOnEndpoint()
{
    CopiedTag copied;
    copied.hub = std::make_unique<pvtest::ConnectedHub>();
    copied.fake = &copied.hub->fake;
    API::Trystwell* hub = copied.hub->hub;
    API::WirelessEndpoint* endpoint = hub->DeviceGet("device-1");
    API::FrameMobile* frame = TwoFrames(copied, endpoint->TxStreamAdd());
    copied.rx = endpoint->RxLatencyBasicAdd();
    copied.tag = frame->FrameTagTimeGet();
    copied.roundTrip = [hub] { hub->DeviceListLengthGet(); };
    copied.roundTripCommand = "TWDaemon.GetDeviceListSize";
    return copied;
}

TEST(TaggedRxTest, ATransmitTagsFrameDestroyedWhileTheCopyWaitsForTheAnalysersFormatEndsItBeforeItSendsMore)
{
    const struct {
        const char* name;
        std::function<CopiedTag()> build;
        std::string service;     ///< of the analyser's requests
        std::string frameFormat; ///< the transmit tag's format: one of its kind that the analyser lacks
    } analysers[] = {
        {"a latency analyser", [] { return TagCopyOnPort(false); }, "Latency.Basic.", "L[I32[0],I32[1]]"},
        {"an out-of-sequence analyser", [] { return TagCopyOnPort(true); }, "OutOfSequence.", "L[I32[1],I32[0]]"},
        {"an endpoint's latency analyser", TagCopyOnEndpoint, "Latency.Basic.", "L[I32[0],I32[1]]"},
    };
    const struct {
        const char* name;
        /// Reads what the call is handed (before the wait); returns the call.
        std::function<std::function<void()>(CopiedTag&)> prepare;
        std::vector<std::string> sentAfterTheWait; ///< the analyser's, when the call goes on
    } calls[] = {
        {"FrameTagSet",
         [](CopiedTag& copied) -> std::function<void()> {
             return [&copied] { copied.rx->FrameTagSet(*copied.tag); };
         },
         {"SetTagFormat", "SetTagMetrics", "SetTagPosition"}},
        {"FormatSet",
         [](CopiedTag& copied) -> std::function<void()> {
             API::FrameTagRx* own = copied.rx->FrameTagGet();
             const API::FrameTagFormat* format = copied.tag->FormatGet();
             return [own, format] { own->FormatSet(*format); };
         },
         {"SetTagFormat"}},
    };
    for (const auto& analyser : analysers) {
        for (const auto& call : calls) {
            for (bool tagsFrame : {true, false}) {
                SCOPED_TRACE(std::string(call.name) + " of " + analyser.name + ", " +
                             (tagsFrame ? "the tag's frame destroyed" : "another frame destroyed"));
                CopiedTag copied = analyser.build();
                copied.fake->reply("Frame.GetTagFormat", analyser.frameFormat);
                const std::function<void()> run = call.prepare(copied);
                std::size_t destroyedAt = 0;
                {
                    pvtest::ActionInWait action(*copied.fake, analyser.service + "GetTagFormat", [&] {
                        destroyedAt = copied.fake->log().size();
                        copied.destroyFrame(tagsFrame);
                    });
                    EXPECT_EQ(tagsFrame ? pvtest::CallEnd::ObjectsGone : pvtest::CallEnd::Returned, pvtest::EndOf(run));
                    EXPECT_TRUE(action.succeeded());
                }
                copied.roundTrip();
                std::vector<std::string> expected{"Frame.Destroy"};
                if (!tagsFrame) {
                    for (const std::string& command : call.sentAfterTheWait)
                        expected.push_back(analyser.service + command);
                }
                expected.push_back(copied.roundTripCommand);
                EXPECT_EQ(expected, copied.fake->loggedCommands(destroyedAt));
            }
        }
    }
}

} // namespace
