#include "Engagement.h"

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <new>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "AbstractClientObject.h"
#include "ActionInWait.h"
#include "CaptureRawPacket.h"
#include "CaptureResultSnapshot.h"
#include "DelegateSender.h"
#include "EchoRequest.h"
#include "Frame.h"
#include "FrameSizeModifierGrowing.h"
#include "Future.h"
#include "HTTPClient.h"
#include "InterfaceMonitor.h"
#include "InterfaceMonitorResultHistory.h"
#include "LatencyBasic.h"
#include "LatencyBasicResultSnapshot.h"
#include "OffTreeSender.h"
#include "OutOfSequence.h"
#include "OutOfSequenceResultSnapshot.h"
#include "PacketDump.h"
#include "Packetvane.h"
#include "PacketvaneInterface.h"
#include "PacketvanePort.h"
#include "PacketvanePortResultSnapshot.h"
#include "PacketvaneServer.h"
#include "PortCounterText.h"
#include "PortRequests.h"
#include "ReentrantCall.h"
#include "Stream.h"
#include "StreamGrowingSizeModifier.h"
#include "StreamResultHistory.h"
#include "StreamResultSnapshot.h"
#include "TempDirectory.h"
#include "TrafficServerSetup.h"
#include "TriggerBasic.h"
#include "TriggerBasicResultSnapshot.h"
#include "User.h"

// A call on an object that a waiting call uses, made from what runs inside that wait (a script's
// signal handler, played here by ActionInWait), is refused before it changes anything; the
// waiting call then goes on as if the handler had run before or after it.

namespace {

using API::ReentrantCall;

using pvtest::RefusedInWait;

/// A connected server and a port on its non-trunk slot.
class EngagementTest : public ::testing::Test {
protected:
    /// The fake lists `withCommands` besides its defaults.
    explicit EngagementTest(const std::vector<std::string>& withCommands = {})
        : connected(pvtest::TwoTrunksAndNonTrunk(), {}, pvtest::FakeServer::Options(), withCommands)
    {
        port = connected.server->InterfaceGetByName("nontrunk-1")->PortCreate();
        connected.newRequests();
    }

    /// How many of the requests logged since the last newRequests() are `command`.
    std::size_t logged(const std::string& command)
    {
        std::size_t count = 0;
        for (const std::string& name : connected.newCommands())
            count += name == command ? 1 : 0;
        return count;
    }

    pvtest::ConnectedServer connected;
    API::PacketvanePort* port = nullptr;
};

TEST_F(EngagementTest, AServerRemovedWhileAPortsTeardownWaitsIsRefusedAndTheServerStaysUsable)
{
    // The capture's snapshot makes the teardown wait for Capture.Clear.
    for (const bool wholePort : {true, false}) {
        SCOPED_TRACE(wholePort ? "the port is destroyed" : "the capture is removed");
        if (port == nullptr)
            port = connected.server->InterfaceGetByName("nontrunk-1")->PortCreate();
        API::CaptureRawPacket* capture = port->RxCaptureBasicAdd();
        capture->ResultGet();
        connected.newRequests();
        EXPECT_TRUE(RefusedInWait(
            connected.fake, "Capture.Clear",
            [&] {
                if (wholePort)
                    connected.server->PortDestroy(*port);
                else
                    port->RxCaptureBasicRemove(*capture);
            },
            [this] { API::Packetvane::InstanceGet()->ServerRemove(*connected.server); }));
        EXPECT_EQ(1u, logged("Capture.Clear"));
        ASSERT_EQ(1u, API::Packetvane::InstanceGet()->ServerGet().size());
        if (wholePort) {
            EXPECT_TRUE(connected.server->PortGet().empty());
            port = nullptr;
        }
        // The connection still serves.
        API::PacketvanePort* another = connected.server->InterfaceGetByName("trunk-1-1")->PortCreate();
        EXPECT_NO_THROW(another->ResultGet()->Refresh());
        connected.server->PortDestroy(*another);
    }
}

TEST_F(EngagementTest, AChildBuiltOnFirstUseDuringATeardownIsRefusedSoTheTeardownEnds)
{
    API::CaptureRawPacket* capture = port->RxCaptureBasicAdd();
    capture->ResultGet();
    connected.newRequests();
    EXPECT_TRUE(RefusedInWait(
        connected.fake, "Capture.Clear", [this] { connected.server->PortDestroy(*port); },
        [capture] { capture->ResultGet().PacketCountGet(); }));
    EXPECT_EQ(1u, logged("Capture.Clear"));
    EXPECT_TRUE(connected.server->PortGet().empty());
}

TEST_F(EngagementTest, ASecondStartOfADumpDuringTheFirstStartsWaitIsRefused)
{
    pvtest::TempDirectory directory;
    const std::string first = directory.file("first.pcap");
    const std::string second = directory.file("second.pcap");
    API::PacketDump* dump = connected.server->PacketDumpCreate("trunk-1-2");
    connected.newRequests();
    EXPECT_TRUE(RefusedInWait(
        connected.fake, "PacketDump.Start", [&] { dump->Start(first); }, [&] { dump->Start(second); }));
    EXPECT_EQ(first, dump->FileNameGet());
    EXPECT_FALSE(std::filesystem::exists(second));
    dump->Stop();
    EXPECT_EQ(1u, logged("PacketDump.Start"));
}

TEST_F(EngagementTest, ASetterDuringTheSameSettersWaitIsRefusedAndTheOuterValueIsKept)
{
    API::Stream* stream = port->TxStreamAdd();
    API::PacketDump* dump = connected.server->PacketDumpCreate("trunk-1-2");
    connected.newRequests();

    EXPECT_TRUE(RefusedInWait(
        connected.fake, "Stream.SetNumberOfFrames", [stream] { stream->NumberOfFramesSet(10); },
        [stream] { stream->NumberOfFramesSet(20); }));
    EXPECT_EQ(10, stream->NumberOfFramesGet());
    EXPECT_EQ(1u, logged("Stream.SetNumberOfFrames"));

    EXPECT_TRUE(RefusedInWait(
        connected.fake, "PacketDump.SetFilter", [dump] { dump->FilterSet("tcp"); }, [dump] { dump->FilterSet("udp"); }));
    EXPECT_EQ("tcp", dump->FilterGet());
    EXPECT_EQ(1u, logged("PacketDump.SetFilter"));
}

TEST_F(EngagementTest, ASetterDuringTheWaitOfAGetterThatAsksOnceIsRefused)
{
    API::HTTPClient* client = port->ProtocolHttpClientAdd();
    connected.newRequests();
    int64_t asked = 0;
    EXPECT_TRUE(RefusedInWait(
        connected.fake, "HTTP.Client.GetHistoryIntervalDuration",
        [&] { asked = client->HistorySamplingIntervalDurationGet(); },
        [client] { client->HistorySamplingIntervalDurationSet(5000); }));
    EXPECT_EQ(1000000000, asked);
    EXPECT_EQ(1000000000, client->HistorySamplingIntervalDurationGet());
    EXPECT_EQ(0u, logged("HTTP.Client.SetHistoryIntervalDuration"));
}

TEST_F(EngagementTest, AResultRefreshedDuringItsOwnRefreshIsRefused)
{
    API::Stream* stream = port->TxStreamAdd();
    const struct {
        const char* command;
        API::AbstractObject* result;
    } cases[] = {
        {"Stream.GetHistoryCounters", stream->ResultHistoryGet()},
        {"Stream.GetCounters", stream->ResultGet()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        connected.newRequests();
        EXPECT_TRUE(RefusedInWait(
            connected.fake, c.command, [&c] { c.result->Refresh(); }, [&c] { c.result->Refresh(); }));
        EXPECT_EQ(1u, logged(c.command));
    }
}

TEST_F(EngagementTest, UsersAskedForDuringTheirOwnListsWaitAreRefusedAndListedOnce)
{
    connected.fake.reply("Server.GetUsers", "L[I64[31,11],L[S[\"carol\"],S[\"alice\",\"bob\"]]]");
    std::vector<API::User*> users;
    EXPECT_TRUE(RefusedInWait(
        connected.fake, "Server.GetUsers", [&] { users = connected.server->UsersGet(); },
        [this] { connected.server->UsersGet(); }));
    EXPECT_EQ(3u, users.size());
}

TEST_F(EngagementTest, ACallOutsideWhatTheWaitingCallUsesGoesThrough)
{
    // The waiting call uses the stream: its port and the port's other children stay open.
    API::Stream* stream = port->TxStreamAdd();
    API::Stream* other = port->TxStreamAdd();
    API::Stream* added = nullptr;
    EXPECT_FALSE(RefusedInWait(
        connected.fake, "Stream.SetNumberOfFrames", [stream] { stream->NumberOfFramesSet(10); },
        [&] {
            other->NumberOfFramesSet(30);
            added = port->TxStreamAdd();
        }));
    EXPECT_EQ(10, stream->NumberOfFramesGet());
    EXPECT_EQ(30, other->NumberOfFramesGet());
    EXPECT_NE(nullptr, added);
}

TEST_F(EngagementTest, DestroyingTheObjectOfTheWaitingCallStillEndsItWithObjectsGone)
{
    API::Stream* stream = port->TxStreamAdd();
    pvtest::ActionInWait action(connected.fake, "Stream.SetNumberOfFrames", [&] { port->TxStreamRemove(*stream); });
    try {
        stream->NumberOfFramesSet(10);
        ADD_FAILURE() << "the setter went on";
    } catch (const Korvanta::RPC::WaitInterruption::Interrupted& interrupted) {
        EXPECT_TRUE(interrupted.ObjectsGone());
    }
    EXPECT_TRUE(action.succeeded());
    EXPECT_TRUE(port->TxStreamGet().empty());
}

// A child cut off from the objects above it during its set-up is discarded: its requests, and
// those of the objects below it, are refused before they read a connection (which may be gone);
// the requests of other objects go on.
TEST_F(EngagementTest, ARequestOfAnObjectBeingDiscardedIsRefusedAndSendsNothing)
{
    API::Stream* stream = port->TxStreamAdd();
    connected.newRequests();
    {
        const API::Detail::Engagement::Discarding discarding(*port);
        EXPECT_EQ(pvtest::CallEnd::ObjectsGone, pvtest::EndOf([stream] { stream->InitialTimeToWaitSet(5); }));
        EXPECT_EQ(pvtest::CallEnd::ObjectsGone, pvtest::EndOf([this] { port->MDLSet(1500); }));
        EXPECT_NO_THROW(connected.server->TimestampGet());
    }
    EXPECT_EQ((std::vector<std::string>{"Server.GetCurrentTimestamp"}), connected.newCommands());
    stream->InitialTimeToWaitSet(5);
    EXPECT_EQ(1u, logged("Stream.SetInitialTimeToWait"));
}

// A waiting call ends with objects gone only when an object it uses was destroyed meanwhile: its
// own, one above it, or one below that its request works on. Other destructions leave it alone.

TEST_F(EngagementTest, DestroyingObjectsTheWaitingSetterDoesNotUseLeavesItAndKeepsItsValue)
{
    pvtest::ConnectedServer another(pvtest::TwoTrunksAndNonTrunk());
    API::PacketvanePort* far = another.server->InterfaceGetByName("trunk-1-1")->PortCreate();
    API::PacketvanePort* beside = connected.server->InterfaceGetByName("trunk-1-1")->PortCreate();
    API::Stream* stream = port->TxStreamAdd();
    API::Stream* sibling = port->TxStreamAdd();
    API::Frame* frame = sibling->FrameAdd();
    const struct {
        const char* what;
        std::function<void()> destroy;
    } cases[] = {
        {"a port of another server", [&] { another.server->PortDestroy(*far); }},
        {"a port beside the stream's", [&] { connected.server->PortDestroy(*beside); }},
        {"a frame of a stream beside it", [&] { sibling->FrameDestroy(*frame); }},
        {"a stream beside it", [&] { port->TxStreamRemove(*sibling); }},
    };
    long long value = 7000000000;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ++value;
        connected.newRequests();
        pvtest::ActionInWait action(connected.fake, "Stream.SetInitialTimeToWait", c.destroy);
        EXPECT_NO_THROW(stream->InitialTimeToWaitSet(value));
        EXPECT_TRUE(action.succeeded());
        EXPECT_EQ(value, stream->InitialTimeToWaitGet());
        EXPECT_EQ(1u, logged("Stream.SetInitialTimeToWait"));
    }
    EXPECT_TRUE(another.server->PortGet().empty());
    EXPECT_EQ(1u, port->TxStreamGet().size());
}

TEST_F(EngagementTest, AnObjectThatARefusedCallBuiltAndDroppedLeavesTheWaitingCallAlone)
{
    API::Stream* stream = port->TxStreamAdd();
    API::Frame* frame = stream->FrameAdd();
    connected.newRequests();
    EXPECT_TRUE(RefusedInWait(
        connected.fake, "Frame.SetBytes", [frame] { frame->BytesSet("00 11 22"); },
        [stream] { stream->GrowingSizeModifierAdd(); }));
    EXPECT_EQ("001122", frame->BytesGet());
    EXPECT_EQ(nullptr, stream->ModifierFrameGet());
}

TEST_F(EngagementTest, DestroyingWhatTheWaitingCallUsesEndsItWithObjectsGone)
{
    API::Stream* own = port->TxStreamAdd();
    API::Stream* counted = port->TxStreamAdd();
    API::StreamResultSnapshot* counters = counted->ResultGet();
    API::Stream* below = port->TxStreamAdd();
    const struct {
        const char* what;
        const char* held;
        std::function<void()> call;
        std::function<void()> destroy;
    } cases[] = {
        {"the setter's own stream", "Stream.SetInitialTimeToWait", [own] { own->InitialTimeToWaitSet(5); },
         [&] { port->TxStreamRemove(*own); }},
        {"the stream of a result that a batched refresh works on", "Stream.GetCounters",
         [counters] { API::Packetvane::InstanceGet()->ResultsRefresh({counters}); },
         [&] { port->TxStreamRemove(*counted); }},
        // Last: the port goes.
        {"the port above the setter's stream", "Stream.SetInitialTimeToWait",
         [below] { below->InitialTimeToWaitSet(5); }, [&] { connected.server->PortDestroy(*port); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        pvtest::ActionInWait action(connected.fake, c.held, c.destroy);
        bool gone = false;
        try {
            c.call();
            ADD_FAILURE() << "the call went on";
        } catch (const Korvanta::RPC::WaitInterruption::Interrupted& interrupted) {
            gone = interrupted.ObjectsGone();
        }
        EXPECT_TRUE(gone);
        EXPECT_TRUE(action.succeeded());
    }
    EXPECT_TRUE(connected.server->PortGet().empty());
    port = nullptr;
}

// The request road: every form of request of an object, and every wait, is admitted on the object
// it works for.

TEST_F(EngagementTest, AFireAndForgetSetterOfAHistoryDuringItsGettersWaitIsRefusedAndTheGettersValueKept)
{
    API::InterfaceMonitor* monitor = connected.server->InterfaceMonitorCreate("trunk-1-2");
    API::InterfaceMonitorResultHistory* history = monitor->ResultHistoryGet();
    connected.newRequests();
    int64_t asked = 0;
    EXPECT_TRUE(RefusedInWait(
        connected.fake, "InterfaceMonitor.GetIntervalDuration", [&] { asked = history->SamplingIntervalDurationGet(); },
        [history] { history->SamplingIntervalDurationSet(5); }));
    EXPECT_EQ(1000000000, asked);
    EXPECT_EQ(1000000000, history->SamplingIntervalDurationGet());
    EXPECT_EQ(0u, logged("InterfaceMonitor.SetIntervalDuration"));
}

TEST_F(EngagementTest, AFireAndForgetCommandOfAMonitorDuringItsWaitIsRefusedAndNothingSent)
{
    const struct {
        const char* command;
        std::function<void(API::InterfaceMonitor&)> call;
    } cases[] = {
        {"InterfaceMonitor.SetFilter", [](API::InterfaceMonitor& monitor) { monitor.FilterSet("tcp"); }},
        {"InterfaceMonitor.SetRxEnabled", [](API::InterfaceMonitor& monitor) { monitor.RxEnabledSet(false); }},
        {"InterfaceMonitor.Stop", [](API::InterfaceMonitor& monitor) { monitor.Stop(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        // A monitor of its own: the buffer length is asked for once.
        API::InterfaceMonitor* monitor = connected.server->InterfaceMonitorCreate("trunk-1-2");
        connected.newRequests();
        EXPECT_TRUE(RefusedInWait(
            connected.fake, "InterfaceMonitor.GetIntervalBufferLength", [monitor] { monitor->SamplingBufferLengthGet(); },
            [&] { c.call(*monitor); }));
        EXPECT_EQ(0u, logged(c.command));
        EXPECT_EQ("", monitor->RxFilterGet());
        EXPECT_TRUE(monitor->RxEnabledGet());
        connected.server->InterfaceMonitorDestroy(*monitor);
    }
}

TEST_F(EngagementTest, TheWaitForAnAsynchronousReplyIsAWaitOfItsSender)
{
    // Nothing but the road says that the port waits: a handler's setter of the port is refused.
    int mdl = 0;
    EXPECT_TRUE(RefusedInWait(
        connected.fake, "Port.GetMDL",
        [&] {
            Korvanta::RPC::Future<int> reply = port->send_async<Korvanta::Communication::Port::GetMDL>();
            mdl = reply.get();
        },
        [this] { port->MDLSet(1500); }));
    EXPECT_NE(0, mdl);
    EXPECT_EQ(0u, logged("Port.SetMDL"));
}

TEST_F(EngagementTest, AnUpdateDuringTheServersUpdateIsRefusedAndOneListAsked)
{
    EXPECT_TRUE(RefusedInWait(
        connected.fake, "Server.GetInterfaces", [this] { connected.server->Update(); },
        [this] { connected.server->Update(); }));
    EXPECT_EQ(1u, logged("Server.GetInterfaces"));
}

TEST_F(EngagementTest, PortsStartedDuringAWaitOfOneOfThemAreRefusedAndNoneStarted)
{
    API::PacketvanePort* other = connected.server->InterfaceGetByName("trunk-1-1")->PortCreate();
    connected.newRequests();
    EXPECT_TRUE(RefusedInWait(
        connected.fake, "Port.SetMDL", [this] { port->MDLSet(1514); },
        [&] { connected.server->PortsStart({other, port}); }));
    EXPECT_EQ(0u, logged("Server.StartPorts"));
    EXPECT_TRUE(RefusedInWait(
        connected.fake, "Port.SetMDL", [this] { port->MDLSet(1500); },
        [&] { API::Packetvane::InstanceGet()->PortsStart({other, port}); }));
    EXPECT_EQ(0u, logged("Server.StartPorts"));
}

TEST_F(EngagementTest, ACallThatClearsResultsDuringABatchedRefreshOfThemIsRefusedBeforeItsRequest)
{
    // The capture's start and the stream's clear empty the results below them once their
    // request is answered: the refusal comes before the request.
    API::CaptureRawPacket* capture = port->RxCaptureBasicAdd();
    API::CaptureResultSnapshot& frames = capture->ResultGet();
    API::Stream* stream = port->TxStreamAdd();
    API::StreamResultSnapshot* counters = stream->ResultGet();
    const struct {
        const char* held;
        API::AbstractRefreshableResult* result;
        const char* command;
        std::function<void()> call;
    } cases[] = {
        {"Capture.GetFrames/Batch", &frames, "Capture.Start", [capture] { capture->Start(); }},
        {"Stream.GetCounters", counters, "Stream.ClearCounters", [stream] { stream->ResultClear(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        connected.newRequests();
        EXPECT_TRUE(RefusedInWait(
            connected.fake, c.held, [&c] { API::Packetvane::InstanceGet()->ResultsRefresh({c.result}); }, c.call));
        EXPECT_EQ(0u, logged(c.command));
    }
    // The batch's reading stays.
    EXPECT_NE(0, counters->RefreshTimestampGet());
}

/// The same with the batch commands of the receive analysers' snapshots: a batched refresh of them
/// is one request of the server, whose wait only the results refreshed take part in.
class BatchedEngagementTest : public EngagementTest {
protected:
    BatchedEngagementTest()
        : EngagementTest({"Latency.Basic.GetCounters/Batch", "Trigger.GetCounters/Batch", "OutOfSequence.GetCounters/Batch"})
    {
    }
};

TEST_F(BatchedEngagementTest, AFilterSetDuringABatchedRefreshOfTheResultsItClearsIsRefusedBeforeItsRequest)
{
    // A receive analyser's new filter empties its results once the server accepted it.
    API::LatencyBasic* latency = port->RxLatencyBasicAdd();
    API::TriggerBasic* trigger = port->RxTriggerBasicAdd();
    API::OutOfSequence* sequence = port->RxOutOfSequenceBasicAdd();
    const struct {
        const char* held;
        API::Rx* analyser;
        API::AbstractRefreshableResult* result;
        const char* command;
    } cases[] = {
        {"Latency.Basic.GetCounters/Batch", latency, latency->ResultGet(), "Latency.Basic.SetFilter"},
        {"Trigger.GetCounters/Batch", trigger, trigger->ResultGet(), "Trigger.SetFilter"},
        {"OutOfSequence.GetCounters/Batch", sequence, sequence->ResultGet(), "OutOfSequence.SetFilter"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        connected.fake.reply(c.held, "L[" + pvtest::ResultText(5, pvtest::CountersText({{100, 1}})) + "]");
        connected.newRequests();
        EXPECT_TRUE(RefusedInWait(
            connected.fake, c.held, [&c] { API::Packetvane::InstanceGet()->ResultsRefresh({c.result}); },
            [&c] { c.analyser->FilterSet("udp"); }));
        EXPECT_EQ(0u, logged(c.command));
        EXPECT_EQ("", c.analyser->FilterGet());
    }
}

TEST_F(EngagementTest, AStreamsSizeModifierSetWhileAFramesSizeModifierWaitsIsRefusedAndChangesNothing)
{
    API::Stream* stream = port->TxStreamAdd();
    API::Frame* first = stream->FrameAdd();
    API::Frame* second = stream->FrameAdd();
    API::StreamGrowingSizeModifier* growing = stream->GrowingSizeModifierAdd();
    API::FrameSizeModifierGrowing* waiting = second->ModifierSizeGrowingGet();
    ASSERT_NE(nullptr, waiting);
    const long long before = growing->MinimumGet();
    const int firstBefore = first->ModifierSizeGrowingGet()->MinimumGet();
    connected.newRequests();
    EXPECT_TRUE(RefusedInWait(
        connected.fake, "Frame.SetGrowingSizeModifier", [waiting] { waiting->MinimumSet(100); },
        [growing] { growing->MinimumSet(70); }));
    EXPECT_EQ(before, growing->MinimumGet());
    EXPECT_EQ(firstBefore, first->ModifierSizeGrowingGet()->MinimumGet());
    EXPECT_EQ(100, waiting->MinimumGet());
    EXPECT_EQ(1u, logged("Frame.SetGrowingSizeModifier"));
}

TEST_F(EngagementTest, AFrameRemovedWhileAStreamsSizeModifierHandsItsValuesToTheFramesIsRefused)
{
    // The stream's modifier uses every frame until the last has its values: no frame goes while
    // the first one's request waits, and both frames end with the new minimum.
    API::Stream* stream = port->TxStreamAdd();
    API::Frame* first = stream->FrameAdd();
    API::Frame* second = stream->FrameAdd();
    API::StreamGrowingSizeModifier* growing = stream->GrowingSizeModifierAdd();
    connected.newRequests();
    EXPECT_TRUE(RefusedInWait(
        connected.fake, "Frame.SetGrowingSizeModifier", [growing] { growing->MinimumSet(70); },
        [stream, second] { stream->FrameDestroy(*second); }));
    ASSERT_EQ(2u, stream->FrameGet().size());
    EXPECT_EQ(70, growing->MinimumGet());
    EXPECT_EQ(70, first->ModifierSizeGrowingGet()->MinimumGet());
    EXPECT_EQ(70, second->ModifierSizeGrowingGet()->MinimumGet());
}

TEST_F(EngagementTest, TheRefusalNamesWhyTheWaitingCallRulesTheCallOut)
{
    API::Stream* stream = port->TxStreamAdd();
    std::string used;
    pvtest::ActionInWait setting(connected.fake, "Stream.SetNumberOfFrames", [&] {
        try {
            stream->NumberOfFramesSet(20);
        } catch (const ReentrantCall& refusal) {
            used = refusal.what();
        }
    });
    stream->NumberOfFramesSet(10);
    EXPECT_NE(std::string::npos, used.find("a call that waits for its server uses this object or one above it"))
        << used;
}

TEST_F(EngagementTest, ARequestOfASenderOutsideTheTreeIsAFaultWhileAWaitCheckIsInstalled)
{
    // A request that no object of the tree sends, nor sends for, would pass the road unseen.
    struct Stray : Korvanta::RPC::AbstractClientObject {
        using AbstractClientObject::AbstractClientObject;
    };
    const Stray stray(connected.server->getClient(), Korvanta::RPC::RemoteId());
    Korvanta::RPC::WaitInterruption::Install([]() noexcept { return false; });
    EXPECT_THROW(stray.send<Korvanta::Communication::Echo>(std::string("stray")), std::logic_error);
    // The library's own threads, and what a helper sends for an object, are seen as theirs.
    EXPECT_NO_THROW(API::Detail::OffTreeSender(connected.server->getClient(), Korvanta::RPC::RemoteId())
                        .send<Korvanta::Communication::Echo>(std::string("thread")));
    EXPECT_NO_THROW(API::Detail::DelegateSender(*port, connected.server->getClient(), Korvanta::RPC::RemoteId())
                        .send<Korvanta::Communication::Echo>(std::string("helper")));
    Korvanta::RPC::WaitInterruption::Install(nullptr);
}

/// A node with nothing to send, built where the test says.
class Bare : public API::AbstractObject {
public:
    Bare() : AbstractObject(nullptr, "Bare") {}
    bool Initialize() override { return AbstractObject::Initialize(); }
    bool Finalize() override { return AbstractObject::Finalize(); }
};

TEST(Engagement, NoEntryOutlivesItsNodeWhenTheWaitCheckGoesMeanwhile)
{
    alignas(Bare) unsigned char place[sizeof(Bare)];
    const auto check = []() noexcept { return false; };
    Korvanta::RPC::WaitInterruption::Install(check);
    Bare* engaged = new (place) Bare;
    {
        const API::Detail::Engagement waiting(*engaged);
        // The check goes during the wait, and the node dies.
        Korvanta::RPC::WaitInterruption::Install(nullptr);
        engaged->~Bare();
        Korvanta::RPC::WaitInterruption::Install(check);
        // A node built at the freed address is used by no call: another thread's call on it is
        // admitted.
        Bare* fresh = new (place) Bare;
        bool refused = false;
        std::thread other([&] {
            try {
                API::Detail::Engagement::Admit(*fresh);
            } catch (const ReentrantCall&) {
                refused = true;
            }
        });
        other.join();
        EXPECT_FALSE(refused);
        fresh->~Bare();
    }
    Korvanta::RPC::WaitInterruption::Install(nullptr);
}

/// A node of a test tree, under the node given (none: a root of its own).
class WatchedNode : public API::AbstractObject {
public:
    explicit WatchedNode(WatchedNode* parent) : AbstractObject(parent, "WatchedNode") {}
    bool Initialize() override { return AbstractObject::Initialize(); }
    bool Finalize() override { return AbstractObject::Finalize(); }
};

/// A wait check that runs the action inside the wait, as a handler would, and notes what the
/// watch of the waiting call saw; it never ends the wait.
struct WatchedWait {
    static std::function<void()>& action()
    {
        static std::function<void()> current;
        return current;
    }
    static bool& gone()
    {
        static bool seen = false;
        return seen;
    }
    static bool Check() noexcept
    {
        const API::Detail::Engagement::Watch watch;
        try {
            action()();
        } catch (...) {
            ADD_FAILURE() << "the action failed";
        }
        gone() = watch.ObjectsGone();
        return false;
    }
};

TEST(Engagement, TheWaitCheckSeesObjectsGoneOnlyWhenAnObjectTheWaitingCallUsesDies)
{
    // root > above > own > below, and root > other: the waiting call engages `own` (and `below`
    // where it works on it too). `above` dies alone, leaving `own` as a node still being built.
    enum class Victim { Other, Dropped, Own, Above, UsedBelow, OtherWithNothingEngaged };
    const struct {
        const char* what;
        Victim victim;
        bool gone;
    } cases[] = {
        {"another node", Victim::Other, false},
        {"a node built and dropped meanwhile", Victim::Dropped, false},
        {"the engaged node", Victim::Own, true},
        {"a node above it", Victim::Above, true},
        {"a node below that it engages too", Victim::UsedBelow, true},
        {"another node, in a wait that engages nothing", Victim::OtherWithNothingEngaged, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WatchedNode* root = new WatchedNode(nullptr);
        WatchedNode* above = new WatchedNode(root);
        WatchedNode* own = new WatchedNode(above);
        WatchedNode* below = new WatchedNode(own);
        WatchedNode* other = new WatchedNode(root);
        WatchedWait::action() = [&] {
            WatchedNode** victim = nullptr;
            switch (c.victim) {
            case Victim::Own: victim = &own; break;
            case Victim::Above: victim = &above; break;
            case Victim::UsedBelow: victim = &below; break;
            case Victim::Dropped: delete new WatchedNode(root); return;
            default: victim = &other; break;
            }
            delete *victim;
            *victim = nullptr;
        };
        Korvanta::RPC::WaitInterruption::Install(&WatchedWait::Check);
        {
            std::optional<API::Detail::Engagement> waiting;
            std::optional<API::Detail::Engagement> usingBelow;
            if (c.victim != Victim::OtherWithNothingEngaged)
                waiting.emplace(*own);
            if (c.victim == Victim::UsedBelow)
                usingBelow.emplace(*below);
            WatchedWait::gone() = !c.gone;
            Korvanta::RPC::WaitInterruption::Poll(&WatchedWait::Check);
            EXPECT_EQ(c.gone, WatchedWait::gone());
            if (waiting) {
                EXPECT_EQ(c.victim != Victim::Own && c.victim != Victim::Above, waiting->Lives());
            }
        }
        Korvanta::RPC::WaitInterruption::Install(nullptr);
        for (WatchedNode* node : {below, own, above, other, root})
            delete node;
    }
}

TEST(Engagement, ANodeOnlyReadRefusesNoCallButItsDeathEndsTheWait)
{
    // A call (root > own, root > other) engages `own` as `kind` at its level, as the module's wait
    // check does for what a script's call uses; the handler's code in its wait destroys the victim
    // (none: it calls on `own`).
    using Kind = API::Detail::Engagement::Kind;
    enum class Victim { None, Own, Other };
    const struct {
        const char* what;
        Kind kind;
        Victim victim;
        bool refused; // the handler's call on `own`
        bool gone;
    } cases[] = {
        {"a call on the used node is refused", Kind::Use, Victim::None, true, false},
        {"a call on a node only read is admitted", Kind::Read, Victim::None, false, false},
        {"the used node dies", Kind::Use, Victim::Own, false, true},
        {"the read node dies", Kind::Read, Victim::Own, false, true},
        {"another node dies", Kind::Use, Victim::Other, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WatchedNode* root = new WatchedNode(nullptr);
        WatchedNode* own = new WatchedNode(root);
        WatchedNode* other = new WatchedNode(root);
        bool refused = false;
        WatchedWait::action() = [&] {
            if (c.victim == Victim::Own || c.victim == Victim::Other) {
                WatchedNode*& victim = c.victim == Victim::Own ? own : other;
                delete victim;
                victim = nullptr;
                return;
            }
            if (own != nullptr) {
                try {
                    API::Detail::Engagement::Admit(*own);
                } catch (const ReentrantCall&) {
                    refused = true;
                }
            }
        };
        Korvanta::RPC::WaitInterruption::Install(&WatchedWait::Check);
        const unsigned long long token = API::Detail::Engagement::EnterAt(*own, c.kind, 0);
        WatchedWait::gone() = !c.gone;
        Korvanta::RPC::WaitInterruption::Poll(&WatchedWait::Check);
        EXPECT_EQ(c.gone, WatchedWait::gone());
        EXPECT_EQ(c.refused, refused);
        API::Detail::Engagement::Leave(token);
        // The call has ended: nothing of it is engaged any more.
        if (own != nullptr) {
            WatchedWait::action() = [&] { API::Detail::Engagement::Admit(*own); };
            Korvanta::RPC::WaitInterruption::Poll(&WatchedWait::Check);
        }
        Korvanta::RPC::WaitInterruption::Install(nullptr);
        for (WatchedNode* node : {own, other, root})
            delete node;
    }
}

} // namespace

namespace {

TEST(Engagement, EngagementsEndInAnyOrderAndAWaitCheckReadsThemWithoutAWalk)
{
    // A call engages `kept` and `doomed` kCount times each, as the module's wait check does for
    // the elements of a list the call was handed; they end in start order, in reverse and
    // shuffled. Ending one examines one record whatever else is engaged, a wait check's watch reads
    // the waiting call's counts without examining any, and what the watch tells stays right
    // while entries lost to a death end out of order.
    using API::Detail::Engagement;
    constexpr std::size_t kCount = 3000;
    enum class Order { Start, Reverse, Shuffled };
    for (const Order order : {Order::Start, Order::Reverse, Order::Shuffled}) {
        SCOPED_TRACE(static_cast<int>(order));
        WatchedNode* root = new WatchedNode(nullptr);
        WatchedNode* kept = new WatchedNode(root);
        WatchedNode* doomed = new WatchedNode(root);
        Korvanta::RPC::WaitInterruption::Install(&WatchedWait::Check);
        std::vector<unsigned long long> keptTokens, doomedTokens;
        for (std::size_t i = 0; i < kCount; ++i) {
            keptTokens.push_back(Engagement::EnterAt(*kept, Engagement::Kind::Use, 0));
            doomedTokens.push_back(Engagement::EnterAt(*doomed, Engagement::Kind::Use, 0));
        }
        const auto arrange = [order](std::vector<unsigned long long>& tokens) {
            if (order == Order::Reverse)
                std::reverse(tokens.begin(), tokens.end());
            if (order == Order::Shuffled)
                std::shuffle(tokens.begin(), tokens.end(), std::mt19937(7));
        };
        arrange(keptTokens);
        arrange(doomedTokens);

        // The death of `doomed` makes its entries lost; they end, out of order, before the check.
        delete doomed;
        std::uint64_t walked = Engagement::RecordsWalked();
        for (const unsigned long long token : doomedTokens)
            Engagement::Leave(token);
        EXPECT_EQ(kCount, Engagement::RecordsWalked() - walked);

        // What is left is the call's `kept` entries, none lost: a check whose code destroys nothing
        // sees nothing gone, and reads that without a walk.
        WatchedWait::action() = [] {};
        WatchedWait::gone() = true;
        walked = Engagement::RecordsWalked();
        Korvanta::RPC::WaitInterruption::Poll(&WatchedWait::Check);
        EXPECT_FALSE(WatchedWait::gone());
        EXPECT_EQ(0u, Engagement::RecordsWalked() - walked);
        // Half of them end; the death of `kept` in the next check ends the wait with objects gone.
        for (std::size_t i = 0; i < kCount / 2; ++i)
            Engagement::Leave(keptTokens[i]);
        WatchedWait::action() = [&kept] {
            delete kept;
            kept = nullptr;
        };
        Korvanta::RPC::WaitInterruption::Poll(&WatchedWait::Check);
        EXPECT_TRUE(WatchedWait::gone());
        walked = Engagement::RecordsWalked();
        for (std::size_t i = kCount / 2; i < kCount; ++i)
            Engagement::Leave(keptTokens[i]);
        EXPECT_EQ(kCount - kCount / 2, Engagement::RecordsWalked() - walked);
        // A token that has ended names nothing any more.
        Engagement::Leave(keptTokens.front());
        Korvanta::RPC::WaitInterruption::Install(nullptr);
        delete root;
    }
}

} // namespace

namespace {

using API::Detail::Engagement;

/// What a handler's calls examine during the wait of a call that holds `others` engagements of
/// other objects: half of them on as many nodes beside the handler's, half of them repeated on a
/// node above the handler's (only read, so that they refuse nothing), with a teardown of another
/// node waiting too, so that no admission stops at the first record it finds.
struct HandlersWork {
    std::uint64_t admission = 0; // Admit of a node
    std::uint64_t subtree = 0;   // AdmitSubtree of it
    std::uint64_t release = 0;   // AdmitRelease of it
    std::uint64_t check = 0;     // the wait check's watch
    std::uint64_t unengaged = 0; // the death of a node that nothing engages
    std::uint64_t engaged = 0;   // the death of a node that the handler engages three times
    std::uint64_t list = 0;      // a list of kList nodes, admitted and engaged as a call's (Several)
    std::uint64_t longList = 0;  // the same with 4 * kList nodes
};

constexpr std::size_t kList = 500;

HandlersWork WorkBeside(std::size_t others)
{
    WatchedNode* root = new WatchedNode(nullptr);
    WatchedNode* above = new WatchedNode(root);
    WatchedNode* own = new WatchedNode(above);
    WatchedNode* doomed = new WatchedNode(own);
    WatchedNode* unengaged = new WatchedNode(own);
    WatchedNode* besideRoot = new WatchedNode(nullptr);
    std::vector<WatchedNode*> beside, listed;
    for (std::size_t i = 0; i < others / 2; ++i)
        beside.push_back(new WatchedNode(besideRoot));
    for (std::size_t i = 0; i < 5 * kList; ++i)
        listed.push_back(new WatchedNode(above));

    HandlersWork work;
    Korvanta::RPC::WaitInterruption::Install(&WatchedWait::Check);
    std::vector<unsigned long long> tokens;
    {
        Engagement::Many many;
        for (WatchedNode* node : beside)
            tokens.push_back(many.EnterAt(*node, Engagement::Kind::Use, 0));
        for (std::size_t i = 0; i < others - others / 2; ++i)
            tokens.push_back(many.EnterAt(*above, Engagement::Kind::Read, 0));
        tokens.push_back(many.EnterAt(*besideRoot, Engagement::Kind::Teardown, 0));
    }
    const auto walked = [](const std::function<void()>& step) {
        const std::uint64_t before = Engagement::RecordsWalked();
        step();
        return Engagement::RecordsWalked() - before;
    };
    WatchedWait::action() = [&] {
        work.admission = walked([&] { Engagement::Admit(*own); });
        work.subtree = walked([&] { Engagement::AdmitSubtree(*own); });
        work.release = walked([&] { Engagement::AdmitRelease(*own); });
        work.unengaged = walked([&] { delete unengaged; });
        const Engagement first(*doomed), second(*doomed), third(*doomed, Engagement::Kind::Teardown);
        work.engaged = walked([&] { delete doomed; });
        work.list = walked(
            [&] { const Engagement::Several call(std::vector<WatchedNode*>(listed.begin(), listed.begin() + kList)); });
        work.longList = walked(
            [&] { const Engagement::Several call(std::vector<WatchedNode*>(listed.begin() + kList, listed.end())); });
    };
    Korvanta::RPC::WaitInterruption::Poll(&WatchedWait::Check);
    WatchedWait::action() = [] {};
    work.check = walked([] { Korvanta::RPC::WaitInterruption::Poll(&WatchedWait::Check); });
    {
        Engagement::Many many;
        for (const unsigned long long token : tokens)
            many.Leave(token);
    }
    Korvanta::RPC::WaitInterruption::Install(nullptr);
    for (WatchedNode* node : listed)
        delete node;
    for (WatchedNode* node : beside)
        delete node;
    for (WatchedNode* node : {own, above, root, besideRoot})
        delete node;
    return work;
}

TEST(Engagement, WhatAHandlersCallsExamineDoesNotGrowWithWhatTheWaitingCallHolds)
{
    // The records examined, not the time taken: an admission, a wait check and a death examine
    // the records of their node, of the nodes above it and of the engaged nodes below it only,
    // and a handler's list call examines as many per element whatever its length.
    const HandlersWork few = WorkBeside(1000);
    const HandlersWork many = WorkBeside(100000);
    const struct {
        const char* what;
        std::uint64_t few, many;
    } rows[] = {
        {"an admission", few.admission, many.admission},
        {"an admission of a subtree", few.subtree, many.subtree},
        {"a release", few.release, many.release},
        {"a wait check", few.check, many.check},
        {"the death of a node nothing engages", few.unengaged, many.unengaged},
        {"the death of an engaged node", few.engaged, many.engaged},
        {"a handler's list", few.list, many.list},
        {"a handler's longer list", few.longList, many.longList},
    };
    for (const auto& row : rows)
        EXPECT_EQ(row.few, row.many) << row.what;
    for (const HandlersWork* work : {&few, &many})
        EXPECT_LE(work->longList, 4 * work->list) << "a list of " << 4 * kList << " against " << kList;
    EXPECT_EQ(1u, many.unengaged);
}

TEST(Engagement, TheRegistryHoldsNoMoreSlotsAfterManyWaitsThanAfterOne)
{
    // Calls one after the other, each engaging the same kNodes objects for a wait, as a batched
    // refresh engages its results: once each has ended, the registry's pools hold as many slots
    // after the last as after the first. Slots counted, not time: a pool that keeps its slots
    // without the list of the free ones grows by a call's worth at each call.
    constexpr std::size_t kNodes = 5000; // beyond one chunk of each pool
    constexpr int kCalls = 20;
    ASSERT_TRUE(Engagement::Audit().records.empty()) << "engagements that outlived their test";
    WatchedNode* root = new WatchedNode(nullptr);
    std::vector<WatchedNode*> nodes;
    for (std::size_t i = 0; i < kNodes; ++i)
        nodes.push_back(new WatchedNode(root));
    WatchedWait::action() = [] {};
    Korvanta::RPC::WaitInterruption::Install(&WatchedWait::Check);
    struct Slots {
        std::size_t entries, buckets, nodes;
    };
    const auto call = [&nodes] {
        {
            const Engagement::Several engaged(nodes);
            Korvanta::RPC::WaitInterruption::Poll(&WatchedWait::Check);
        }
        const Engagement::Index index = Engagement::Audit();
        return Slots{index.entrySlots, index.bucketSlots, index.nodes.size()};
    };
    const Slots first = call();
    Slots last = first;
    for (int i = 1; i < kCalls; ++i)
        last = call();
    Korvanta::RPC::WaitInterruption::Install(nullptr);
    for (WatchedNode* node : nodes)
        delete node;
    delete root;
    EXPECT_EQ(first.entries, last.entries) << "engagement slots";
    EXPECT_EQ(first.buckets, last.buckets) << "bucket slots";
    EXPECT_EQ(first.nodes, last.nodes) << "index node slots";
}

} // namespace

namespace {

using API::Detail::Engagement;
using Korvanta::RPC::WaitInterruption;

/// A node of the model test's trees, named after its number.
class ModelNode : public API::AbstractObject {
public:
    ModelNode(ModelNode* parent, int number) : AbstractObject(parent, "n" + std::to_string(number)) {}
    bool Initialize() override { return AbstractObject::Initialize(); }
    bool Finalize() override { return AbstractObject::Finalize(); }
};

/// A thread that runs what it is handed, one step at a time, the caller waiting for each: a step
/// may take it one handler level deeper (Descend: a wait check, with its watch, runs the next
/// steps) or back out (Ascend).
class Actor {
public:
    Actor() : mThread([this] { Serve(); }) {}
    ~Actor()
    {
        Post(Command::Stop, {});
        mThread.join();
    }
    Actor(const Actor&) = delete;
    Actor& operator=(const Actor&) = delete;

    void Run(std::function<void()> step) { Post(Command::Run, std::move(step)); }
    void Descend() { Post(Command::Descend, {}); }
    void Ascend() { Post(Command::Ascend, {}); }
    /// The watches of the wait checks the thread is in, the outermost first. On the thread.
    const std::vector<const Engagement::Watch*>& Watches() const { return mWatches; }
    std::thread::id Id() const { return mThread.get_id(); }

private:
    enum class Command { Run, Descend, Ascend, Stop };

    void Post(Command command, std::function<void()> step)
    {
        std::unique_lock<std::mutex> lock(mLock);
        mCommand = command;
        mStep = std::move(step);
        mPending = true;
        mDone = false;
        mChanged.notify_all();
        mChanged.wait(lock, [this] { return mDone; });
    }
    void Finish()
    {
        const std::lock_guard<std::mutex> lock(mLock);
        mDone = true;
        mChanged.notify_all();
    }
    void Serve()
    {
        tActor = this;
        for (;;) {
            Command command;
            std::function<void()> step;
            {
                std::unique_lock<std::mutex> lock(mLock);
                mChanged.wait(lock, [this] { return mPending; });
                mPending = false;
                command = mCommand;
                step = std::move(mStep);
            }
            switch (command) {
            case Command::Run:
                step();
                Finish();
                break;
            case Command::Descend:
                WaitInterruption::Poll(&Check);
                break;
            case Command::Ascend:
            case Command::Stop:
                Finish();
                return;
            }
        }
    }
    static bool Check() noexcept
    {
        Actor* const actor = tActor;
        const Engagement::Watch watch;
        actor->mWatches.push_back(&watch);
        actor->Finish();
        actor->Serve();
        actor->mWatches.pop_back();
        return false;
    }

    static thread_local Actor* tActor;
    std::mutex mLock;
    std::condition_variable mChanged;
    Command mCommand = Command::Run;
    std::function<void()> mStep;
    bool mPending = false;
    bool mDone = false;
    std::vector<const Engagement::Watch*> mWatches;
    std::thread mThread;
};
thread_local Actor* Actor::tActor = nullptr;

/// The registry's rule as it reads, over a plain list of every engagement made, and the trees.
struct Model {
    struct Record {
        int node;
        Engagement::Kind kind;
        int thread;
        unsigned depth;
        bool lost = false;
        bool ended = false;
    };
    /// What a wait check's watch read when it was made.
    struct Watched {
        bool engagedOnly;
        std::size_t lost;
        std::size_t deaths;
    };
    enum class Query { Admit, AdmitSubtree, AdmitRelease };

    std::vector<int> parent;     // by node; -1: none
    std::vector<bool> alive;     // by node
    std::vector<Record> records; // in order of start
    std::size_t deaths = 0;

    bool Covers(int above, int node) const
    {
        for (; node >= 0; node = parent[node])
            if (node == above)
                return true;
        return false;
    }
    static bool Outer(const Record& record, int thread, unsigned depth)
    {
        return record.thread != thread || record.depth < depth;
    }
    bool Refuses(const Record& record) const
    {
        return !record.ended && !record.lost && record.kind != Engagement::Kind::Read;
    }

    void Dies(int node)
    {
        for (Record& record : records)
            if (!record.ended && !record.lost && Covers(node, record.node))
                record.lost = true;
        for (int& up : parent)
            if (up == node)
                up = -1;
        alive[node] = false;
        ++deaths;
    }

    /// The text of the refusal (ReentrantCall) of the query on `node` by a call of `thread` at
    /// `depth`, or "" when it is admitted.
    std::string Answer(Query query, int node, int thread, unsigned depth) const
    {
        bool anyOuter = false;
        for (const Record& record : records)
            anyOuter = anyOuter || (!record.ended && Outer(record, thread, depth));
        if (!anyOuter)
            return "";
        const auto text = [](int named, ReentrantCall::Reason reason) {
            return std::string(ReentrantCall("n" + std::to_string(named), reason).what());
        };
        const auto oldest = [&](auto matches) -> const Record* {
            for (const Record& record : records)
                if (Refuses(record) && Outer(record, thread, depth) && matches(record))
                    return &record;
            return nullptr;
        };
        const auto ownTeardownCovers = [&](int at) {
            for (const Record& record : records)
                if (Refuses(record) && record.kind == Engagement::Kind::Teardown && !Outer(record, thread, depth) &&
                    Covers(record.node, at))
                    return true;
            return false;
        };
        const auto above = [&](int at) -> std::string {
            if (ownTeardownCovers(at))
                return "";
            const Record* found = oldest([&](const Record& record) { return Covers(record.node, at); });
            if (found == nullptr)
                return "";
            return text(at, found->kind == Engagement::Kind::Teardown ? ReentrantCall::Reason::TornDown
                                                                      : ReentrantCall::Reason::Used);
        };
        switch (query) {
        case Query::Admit:
            return above(node);
        case Query::AdmitSubtree: {
            if (ownTeardownCovers(node))
                return "";
            const std::string refused = above(node);
            if (!refused.empty())
                return refused;
            const Record* found =
                oldest([&](const Record& record) { return record.node != node && Covers(node, record.node); });
            if (found == nullptr)
                return "";
            return text(node, found->kind == Engagement::Kind::Teardown ? ReentrantCall::Reason::TornDownBelow
                                                                        : ReentrantCall::Reason::UsedBelow);
        }
        case Query::AdmitRelease: {
            const Record* torn = oldest([&](const Record& record) {
                return record.kind == Engagement::Kind::Teardown && Covers(node, record.node);
            });
            if (torn != nullptr)
                return text(parent[node] >= 0 ? parent[node] : node, ReentrantCall::Reason::TornDownBelow);
            return parent[node] >= 0 ? above(parent[node]) : "";
        }
        }
        return "";
    }

    std::pair<std::size_t, std::size_t> EntriesAt(int thread, unsigned depth) const
    {
        std::size_t entries = 0, lost = 0;
        for (const Record& record : records)
            if (!record.ended && record.thread == thread && record.depth == depth) {
                ++entries;
                lost += record.lost ? 1 : 0;
            }
        return {entries, lost};
    }
    Watched Watch(int thread, unsigned depth) const
    {
        const auto entries = EntriesAt(thread, depth - 1);
        return Watched{entries.first != 0, entries.second, deaths};
    }
    bool ObjectsGone(const Watched& watched, int thread, unsigned depth) const
    {
        if (!watched.engagedOnly)
            return deaths != watched.deaths;
        return EntriesAt(thread, depth - 1).second != watched.lost;
    }
};

/// Takes a difference: what differs, what the registry holds, what the model says.
using Differs = std::function<void(const std::string&, const std::string&, const std::string&)>;

/// Holds the registry's index (Engagement::Audit) to the model's records, each difference told
/// from `at` on: the records not ended, in order of start; an index node for every node engaged
/// and every node above one, found by the table, and for no other; each one's parent link that of
/// its node's parent, its children linked both ways, its buckets holding exactly the live records
/// of its node by level, oldest first both ways, and its counts those of the records (teardowns
/// at or below the node); every index node and bucket in use or free.
void AuditIndex(const Model& model, const std::vector<ModelNode*>& nodes, const std::vector<std::thread::id>& threads,
                const std::string& at, const Differs& differs)
{
    using Kind = Engagement::Kind;
    constexpr std::uint32_t kNone = Engagement::Index::kNone;
    const Engagement::Index index = Engagement::Audit();

    // Names: a dead node's address may be a node's built since.
    std::map<const API::MetaData*, int> numbers;
    for (std::size_t node = 0; node < nodes.size(); ++node)
        if (model.alive[node])
            numbers[nodes[node]] = static_cast<int>(node);
    const auto nodeName = [&](const API::MetaData* node) -> std::string {
        if (node == nullptr)
            return "none";
        const auto number = numbers.find(node);
        return number == numbers.end() ? "a dead node" : "n" + std::to_string(number->second);
    };
    const auto threadName = [&](std::thread::id id) {
        const auto actor = std::find(threads.begin(), threads.end(), id);
        return actor == threads.end() ? std::string("another thread")
                                      : "thread " + std::to_string(actor - threads.begin());
    };
    const auto slotName = [&](std::uint32_t slot) -> std::string {
        if (slot == kNone)
            return "none";
        if (slot >= index.nodes.size())
            return "a slot out of the pool";
        return index.nodes[slot].node == nullptr ? "a free slot" : nodeName(index.nodes[slot].node);
    };
    const auto describe = [](const std::string& node, Kind kind, const std::string& thread, unsigned depth) {
        return node +
               (kind == Kind::Use        ? " use "
                : kind == Kind::Teardown ? " teardown "
                                         : " read ") +
               thread + " depth " + std::to_string(depth);
    };
    const auto join = [](const std::vector<std::string>& names) {
        std::string text;
        for (const std::string& name : names)
            text += (text.empty() ? "" : " ") + name;
        return text;
    };

    // The records not ended, which tell which of the model's records each sequence is.
    std::vector<std::size_t> open;
    for (std::size_t record = 0; record < model.records.size(); ++record)
        if (!model.records[record].ended)
            open.push_back(record);
    differs(at + " records", std::to_string(index.records.size()), std::to_string(open.size()));
    if (index.records.size() != open.size())
        return;
    std::map<unsigned long long, std::size_t> recordOf;
    for (std::size_t k = 0; k < open.size(); ++k) {
        const Engagement::Index::Record& copy = index.records[k];
        const Model::Record& record = model.records[open[k]];
        differs(at + " record #" + std::to_string(open[k]),
                describe(nodeName(copy.node), copy.kind, threadName(copy.thread), copy.depth),
                describe(record.lost ? "none" : "n" + std::to_string(record.node), record.kind,
                         "thread " + std::to_string(record.thread), record.depth));
        recordOf[copy.sequence] = open[k];
    }
    const auto recordNames = [&](const std::vector<unsigned long long>& sequences) {
        std::vector<std::string> names;
        for (const unsigned long long sequence : sequences) {
            const auto record = recordOf.find(sequence);
            names.push_back(record == recordOf.end() ? "?" : "#" + std::to_string(record->second));
        }
        return join(names);
    };

    // What the records give: the nodes engaged and those above them, each one's buckets by level
    // and whether they refuse, and the teardowns at or below it.
    struct Expected {
        bool indexed = false;
        std::uint32_t teardownsBelow = 0;
        std::map<std::string, std::vector<std::size_t>> buckets;
    };
    std::vector<Expected> expected(nodes.size());
    std::size_t teardowns = 0;
    for (std::size_t record = 0; record < model.records.size(); ++record) {
        const Model::Record& live = model.records[record];
        if (live.ended || live.lost)
            continue;
        const bool teardown = live.kind == Kind::Teardown;
        teardowns += teardown ? 1 : 0;
        expected[live.node]
            .buckets["thread " + std::to_string(live.thread) + " depth " + std::to_string(live.depth) +
                     (live.kind == Kind::Read ? " reading" : " refusing")]
            .push_back(record);
        for (int up = live.node; up >= 0; up = model.parent[up]) {
            expected[up].indexed = true;
            expected[up].teardownsBelow += teardown ? 1 : 0;
        }
    }
    differs(at + " teardowns", std::to_string(index.teardowns), std::to_string(teardowns));

    // The index nodes in use: one for each node indexed, and none else.
    std::vector<std::uint32_t> slotOf(nodes.size(), kNone);
    std::size_t live = 0, bucketsInUse = 0;
    for (std::uint32_t slot = 0; slot < index.nodes.size(); ++slot) {
        const Engagement::Index::Node& copy = index.nodes[slot];
        if (copy.node == nullptr)
            continue;
        ++live;
        bucketsInUse += copy.buckets.size();
        const auto number = numbers.find(copy.node);
        if (number == numbers.end() || !expected[number->second].indexed)
            differs(at + " index node of " + nodeName(copy.node), "live", "none");
        else if (slotOf[number->second] != kNone)
            differs(at + " index nodes of " + nodeName(copy.node), "2", "1");
        else
            slotOf[number->second] = slot;
    }
    differs(at + " index nodes in the table", std::to_string(index.inTable), std::to_string(live));
    differs(at + " index nodes live or free", std::to_string(live + index.freeNodes),
            std::to_string(index.nodes.size()));

    for (std::size_t node = 0; node < nodes.size(); ++node) {
        const std::string of = at + " n" + std::to_string(node);
        if (!expected[node].indexed)
            continue;
        const std::uint32_t slot = slotOf[node];
        if (slot == kNone) {
            differs(of + " index node", "none", "live");
            continue;
        }
        const Engagement::Index::Node& copy = index.nodes[slot];
        differs(of + " table finds", copy.found == slot ? "its index node" : slotName(copy.found), "its index node");
        const int parent = model.parent[node];
        differs(of + " parent", slotName(copy.parent), parent >= 0 ? "n" + std::to_string(parent) : "none");
        if (parent < 0)
            differs(of + " siblings", slotName(copy.previousSibling) + ", " + slotName(copy.nextSibling), "none, none");

        std::vector<std::string> children, expectedChildren;
        for (std::uint32_t child = copy.firstChild, before = kNone;
             child != kNone && children.size() <= index.nodes.size();
             before = child, child = index.nodes[child].nextSibling) {
            children.push_back(slotName(child));
            if (child >= index.nodes.size())
                break;
            differs(of + " child " + slotName(child) + " after", slotName(index.nodes[child].previousSibling),
                    slotName(before));
        }
        for (std::size_t other = 0; other < nodes.size(); ++other)
            if (expected[other].indexed && model.parent[other] == static_cast<int>(node))
                expectedChildren.push_back("n" + std::to_string(other));
        std::sort(children.begin(), children.end());
        std::sort(expectedChildren.begin(), expectedChildren.end());
        differs(of + " children", join(children), join(expectedChildren));
        differs(of + " teardowns at or below", std::to_string(copy.teardownsBelow),
                std::to_string(expected[node].teardownsBelow));

        std::set<std::string> seen;
        for (const Engagement::Index::Bucket& bucket : copy.buckets) {
            const std::string level = threadName(bucket.thread) + " depth " + std::to_string(bucket.depth) +
                                      (bucket.refusing ? " refusing" : " reading");
            const std::string in = of + " bucket " + level;
            if (!seen.insert(level).second) {
                differs(in, "twice", "once");
                continue;
            }
            const auto wanted = expected[node].buckets.find(level);
            std::vector<std::string> records;
            std::size_t torn = 0;
            if (wanted != expected[node].buckets.end())
                for (const std::size_t record : wanted->second) {
                    records.push_back("#" + std::to_string(record));
                    torn += model.records[record].kind == Kind::Teardown ? 1 : 0;
                }
            differs(in + " oldest first", recordNames(bucket.oldestFirst), join(records));
            differs(in + " oldest first by the links to the older",
                    recordNames({bucket.newestFirst.rbegin(), bucket.newestFirst.rend()}), join(records));
            differs(in + " entries", std::to_string(bucket.entries), std::to_string(records.size()));
            differs(in + " teardowns", std::to_string(bucket.teardowns), std::to_string(torn));
        }
        for (const auto& wanted : expected[node].buckets)
            if (seen.count(wanted.first) == 0)
                differs(of + " bucket " + wanted.first, "none", std::to_string(wanted.second.size()) + " records");
    }
    differs(at + " buckets in use or free", std::to_string(bucketsInUse + index.freeBuckets),
            std::to_string(index.bucketSlots));
}

/// What a refused call tells, or "" when it is admitted.
std::string Refusal(const std::function<void()>& call)
{
    try {
        call();
    } catch (const ReentrantCall& refusal) {
        return refusal.what();
    }
    return "";
}

/// One run of random steps: the first difference between the registry and the model, or "".
std::string RunModel(unsigned seed, int steps)
{
    constexpr int kActors = 3;
    constexpr unsigned kDeepest = 3;
    constexpr std::size_t kMostNodes = 14;
    std::mt19937 random(seed);
    const auto pick = [&random](std::size_t count) { return static_cast<std::size_t>(random() % count); };
    const auto installed = []() noexcept { return false; };

    Model model;
    std::vector<ModelNode*> nodes;
    /// An engagement an actor holds: as an Engagement, or as a token of EnterAt.
    struct Held {
        std::size_t record;
        std::unique_ptr<Engagement> engagement;
        unsigned long long token;
    };
    struct Level {
        std::vector<Held> held;
        Model::Watched watched{};
    };
    std::vector<std::unique_ptr<Actor>> actors;
    std::vector<std::vector<Level>> levels(kActors); // by actor, the outermost first
    for (int i = 0; i < kActors; ++i) {
        actors.push_back(std::make_unique<Actor>());
        levels[i].emplace_back();
    }
    WaitInterruption::Install(installed);
    std::vector<std::thread::id> threads;
    for (const auto& actor : actors)
        threads.push_back(actor->Id());

    const auto live = [&] {
        std::vector<int> found;
        for (std::size_t node = 0; node < nodes.size(); ++node)
            if (model.alive[node])
                found.push_back(static_cast<int>(node));
        return found;
    };
    const auto build = [&] {
        const std::vector<int> candidates = live();
        const int up = candidates.empty() || pick(5) == 0 ? -1 : candidates[pick(candidates.size())];
        const int number = static_cast<int>(nodes.size());
        // Built outside every wait check: the test's own steps are not the calls it weighs.
        WaitInterruption::Install(nullptr);
        nodes.push_back(new ModelNode(up >= 0 ? nodes[up] : nullptr, number));
        WaitInterruption::Install(installed);
        model.parent.push_back(up);
        model.alive.push_back(true);
    };
    std::string difference;
    const auto differs = [&](const std::string& what, const std::string& actual, const std::string& expected) {
        if (difference.empty() && actual != expected)
            difference = what + ": \"" + actual + "\", the model says \"" + expected + "\"";
    };
    std::string when; // the step under way
    const auto audit = [&](const std::string& after) {
        if (difference.empty())
            AuditIndex(model, nodes, threads, when + after + " index", differs);
    };
    // Each end is audited on its own: a handler's calls end one after the other, and what runs
    // between two ends sees the index as the first one left it.
    const auto end = [&](int actor, std::size_t which) {
        std::vector<Held>& held = levels[actor].back().held;
        Held ending = std::move(held[which]);
        held.erase(held.begin() + static_cast<std::ptrdiff_t>(which));
        actors[actor]->Run([&ending] {
            ending.engagement.reset();
            Engagement::Leave(ending.token);
        });
        model.records[ending.record].ended = true;
        audit(" after ending #" + std::to_string(ending.record));
    };
    const auto verify = [&](int step) {
        const std::vector<int> candidates = live();
        for (int actor = 0; actor < kActors; ++actor) {
            const unsigned depth = static_cast<unsigned>(levels[actor].size() - 1);
            actors[actor]->Run([&] {
                const std::string at = "seed " + std::to_string(seed) + " step " + std::to_string(step) + " thread " +
                                       std::to_string(actor);
                for (const int node : candidates) {
                    const std::string of = at + " node " + std::to_string(node);
                    differs(of + " Admit", Refusal([&] { Engagement::Admit(*nodes[node]); }),
                            model.Answer(Model::Query::Admit, node, actor, depth));
                    differs(of + " AdmitSubtree", Refusal([&] { Engagement::AdmitSubtree(*nodes[node]); }),
                            model.Answer(Model::Query::AdmitSubtree, node, actor, depth));
                    differs(of + " AdmitRelease", Refusal([&] { Engagement::AdmitRelease(*nodes[node]); }),
                            model.Answer(Model::Query::AdmitRelease, node, actor, depth));
                }
                for (unsigned check = 1; check <= depth; ++check)
                    differs(at + " watch " + std::to_string(check),
                            std::to_string(actors[actor]->Watches()[check - 1]->ObjectsGone()),
                            std::to_string(model.ObjectsGone(levels[actor][check].watched, actor, check)));
            });
            for (const Level& level : levels[actor])
                for (const Held& held : level.held)
                    if (held.engagement)
                        differs("seed " + std::to_string(seed) + " step " + std::to_string(step) + " Lives",
                                std::to_string(held.engagement->Lives()),
                                std::to_string(!model.records[held.record].lost));
        }
    };

    for (int i = 0; i < 4; ++i)
        build();
    for (int step = 0; step < steps && difference.empty(); ++step) {
        when = "seed " + std::to_string(seed) + " step " + std::to_string(step);
        const int actor = static_cast<int>(pick(kActors));
        std::vector<Level>& own = levels[actor];
        const unsigned depth = static_cast<unsigned>(own.size() - 1);
        const std::vector<int> candidates = live();
        switch (pick(12)) {
        case 0:
            if (candidates.size() < kMostNodes)
                build();
            break;
        case 1:
            if (candidates.size() > 3) {
                const int node = candidates[pick(candidates.size())];
                delete nodes[node];
                model.Dies(node);
            }
            break;
        case 2:
        case 3:
        case 4:
        case 5: {
            if (candidates.empty())
                break;
            const int node = candidates[pick(candidates.size())];
            const std::size_t roll = pick(10);
            const Engagement::Kind kind = roll < 5   ? Engagement::Kind::Use
                                          : roll < 7 ? Engagement::Kind::Teardown
                                                     : Engagement::Kind::Read;
            // Some for a shallower level of the thread, as the module's wait check engages what a
            // waiting call uses.
            const bool earlier = depth != 0 && pick(4) == 0;
            const unsigned at = earlier ? static_cast<unsigned>(pick(depth + 1)) : depth;
            const std::string expected =
                kind == Engagement::Kind::Use && !earlier ? model.Answer(Model::Query::Admit, node, actor, depth) : "";
            Held held{model.records.size(), nullptr, 0};
            std::string refused;
            actors[actor]->Run([&] {
                if (earlier) {
                    held.token = Engagement::EnterAt(*nodes[node], kind, at);
                    return;
                }
                refused = Refusal([&] { held.engagement = std::make_unique<Engagement>(*nodes[node], kind); });
            });
            differs("seed " + std::to_string(seed) + " step " + std::to_string(step) + " engaging", refused, expected);
            if (held.engagement || held.token != 0) {
                model.records.push_back(Model::Record{node, kind, actor, at});
                own.back().held.push_back(std::move(held));
            }
            break;
        }
        case 6:
        case 7:
        case 8:
            if (!own.back().held.empty())
                end(actor, pick(own.back().held.size()));
            break;
        case 9:
        case 10:
            if (depth < kDeepest) {
                Level level;
                level.watched = model.Watch(actor, depth + 1);
                own.push_back(std::move(level));
                actors[actor]->Descend();
            }
            break;
        case 11:
            if (depth != 0) {
                // A handler's calls end before it returns, in any order.
                while (!own.back().held.empty())
                    end(actor, pick(own.back().held.size()));
                actors[actor]->Ascend();
                own.pop_back();
            }
            break;
        }
        audit("");
        verify(step);
    }

    when = "seed " + std::to_string(seed) + " at the end";
    for (int actor = 0; actor < kActors; ++actor) {
        for (;;) {
            while (!levels[actor].back().held.empty())
                end(actor, levels[actor].back().held.size() - 1);
            if (levels[actor].size() == 1)
                break;
            actors[actor]->Ascend();
            levels[actor].pop_back();
        }
    }
    audit(""); // nothing is left once every engagement ended
    actors.clear();
    WaitInterruption::Install(nullptr);
    for (std::size_t node = 0; node < nodes.size(); ++node)
        if (model.alive[node])
            delete nodes[node];
    return difference;
}

TEST(Engagement, EveryAnswerIsThatOfAPlainWalkOverEveryRecord)
{
    // Random trees (inner nodes die too, leaving nodes below them without a parent, as nodes still
    // being built are left), three threads at handler depths up to three, calls that use, tear
    // down and read, ended in any order: after every step every admission of every live node from
    // every thread, every watch of a wait check and every engagement's Lives() is what the rule
    // says over the whole list of records, the oldest refusing record deciding; and after every step
    // and every end the index is what the records give (AuditIndex), so that a drift of the index
    // fails where it appears, not only where it first changes an answer.
    for (const unsigned seed : {1u, 2u, 3u, 4u, 5u})
        EXPECT_EQ("", RunModel(seed, 300));
}

} // namespace
