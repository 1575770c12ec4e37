// A stream of a wireless endpoint against a fake hub: its creation and identity, the settings it
// holds and those it asks while unset, its port checks, its results (the snapshot replaced by
// every refresh), its frames and its teardown.

#include "StreamMobile.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ActionInWait.h"
#include "CommunicationException.h"
#include "Exception.h"
#include "FrameMobile.h"
#include "HubSetup.h"
#include "Packetvane.h"
#include "Proxy.h"
#include "StreamResultHistory.h"
#include "StreamResultSnapshot.h"
#include "Trystwell.h"
#include "WirelessEndpoint.h"

namespace {

using API::StreamMobile;
using pvtest::ConnectedHub;

// Renders an identifier the way the fake hub's log shows it, so an id of 7 becomes "I64[7]". The
// expected requests are built by joining this text, so it has to match the log character for
// character.
std::string IdText(const Korvanta::RPC::AbstractClientObject& object)
{
    return "I64[" + object.getRemoteId().toString() + "]";
}

/// A fake hub with one endpoint and one stream on it, the log read past the stream's creation.
class StreamMobileTest : public ::testing::Test {
protected:
    // The extra commands go to the fake hub as ones it lists besides its usual ones. The default
    // of none serves the plain tests, and StreamMobileBatchTest passes the batch command through
    // here.
    StreamMobileTest(const std::vector<std::string>& withCommands = {}) : connected({}, withCommands)
    {
        endpoint = connected.hub->DeviceGet("device-1");
        // Reading the shapes also uses them up: newShapes returns only what was logged since its
        // last call. This read drops what connecting and fetching the device logged, so that
        // creation holds nothing but the request of TxStreamAdd.
        connected.newShapes();
        stream = endpoint->TxStreamAdd();
        creation = connected.newShapes();
        streamId = IdText(*stream);
    }

    // Declared before the pointers because the constructor body fills them from this hub. The
    // endpoint and the stream belong to the library's object tree, so the fixture never deletes
    // them.
    ConnectedHub connected;
    API::WirelessEndpoint* endpoint = nullptr;
    StreamMobile* stream = nullptr;
    std::vector<std::string> creation;
    std::string streamId;
};

TEST_F(StreamMobileTest, CreatedUnderTheEndpointThenAddressedByItsOwnIdentifier)
{
    // The creation request carries the endpoint's identifier, as the stream has none until the hub
    // answers. Later requests of the stream carry its own.
    EXPECT_EQ(std::vector<std::string>{"Stream.Create L[" + IdText(*endpoint) + "]"}, creation);
    EXPECT_EQ(std::vector<StreamMobile*>{stream}, endpoint->TxStreamGet());
    EXPECT_EQ(endpoint, stream->ParentGet());
    EXPECT_NE(IdText(*endpoint), streamId);

    API::FrameMobile* frame = stream->FrameAdd();
    EXPECT_EQ(std::vector<std::string>{"Frame.Create L[" + streamId + "]"}, connected.newShapes());
    EXPECT_EQ(stream, frame->StreamGet());
    EXPECT_NE(streamId, IdText(*frame));

    stream->NumberOfFramesSet(5);
    frame->ResultClear();
    // A setting travels as the object's identifier followed by the value, while a plain action
    // such as clearing carries the identifier alone. Both requests come in one read, which also
    // fixes their order.
    EXPECT_EQ((std::vector<std::string>{"Stream.SetNumberOfFrames L[" + streamId + ",I64[5]]",
                                        "Frame.ClearCounters L[" + IdText(*frame) + "]"}),
              connected.newShapes());
}

TEST_F(StreamMobileTest, AFailedCreationListsNoStream)
{
    // The type chain runs from the general error to the specific one. The hub's DeviceNotLocked
    // reaches the caller as something that can be caught as API::ConfigError.
    connected.fake.fail("Stream.Create", {"DomainError", "ConfigError", "DeviceNotLocked"}, "not locked");
    EXPECT_THROW(endpoint->TxStreamAdd(), API::ConfigError);
    // Only the fixture's stream is left in the list, so the failed attempt has not added a
    // half-made entry.
    EXPECT_EQ(std::vector<StreamMobile*>{stream}, endpoint->TxStreamGet());
}

/// One cached setting: how it is set and read (as text), the request of its getter (empty: the
/// getter never asks), the value the setter sends as it travels, and the answers of the hub.
struct CachedSetting {
    const char* name;
    std::function<void(StreamMobile&)> set;
    std::function<std::string(StreamMobile&)> get;
    // Holds the command name alone, such as "Stream.SetLocalPort". The test appends " L[", the
    // identifier and a comma to get the expected start of the request, and also uses the name to
    // script a refusal.
    std::string setShape;  ///< the set request after the stream's identifier
    std::string setHeld;   ///< the getter's text after the set
    std::string initial;   ///< the getter's text on a new stream (without a known answer)
    // An empty command switches off both asking phases of the test, and the unset and known
    // answers of that row are then not used.
    std::string getCommand;
    std::string unsetAnswer;
    // Differs from the value the setter sends, for example 4000 against 8000 for the source port,
    // so that the set phase shows the held answer being replaced and not merely kept.
    std::string knownAnswer;
    std::string knownHeld;
};

// Some values are chosen for their range. The initial wait of 3000000000 does not fit a signed
// 32-bit integer, and the type of service of 300 does not fit a byte, yet both must read back as
// they were set.
std::vector<CachedSetting> CachedSettings()
{
    // The getters capture this helper by value, since they are kept in the returned table and run
    // after this function has ended.
    const auto text = [](auto value) { return std::to_string(value); };
    return {
        {"source port", [](StreamMobile& s) { s.SourcePortSet(8000); },
         [text](StreamMobile& s) { return text(s.SourcePortGet()); }, "Stream.SetLocalPort", "8000", "0",
         "Stream.GetLocalPort", "I32[0]", "I32[4000]", "4000"},
        {"destination port", [](StreamMobile& s) { s.DestinationPortSet(9000); },
         [text](StreamMobile& s) { return text(s.DestinationPortGet()); }, "Stream.SetRemotePort", "9000", "0",
         "Stream.GetRemotePort", "I32[0]", "I32[5000]", "5000"},
        {"destination address", [](StreamMobile& s) { s.DestinationAddressSet("192.0.2.7"); },
         [](StreamMobile& s) { return s.DestinationAddressGet(); }, "Stream.SetRemoteAddress", "192.0.2.7", "",
         "Stream.GetRemoteAddress", "S[\"\"]", "S[\"2001:db8::1\"]", "2001:db8::1"},
        {"number of frames", [](StreamMobile& s) { s.NumberOfFramesSet(-1); },
         [text](StreamMobile& s) { return text(s.NumberOfFramesGet()); }, "Stream.SetNumberOfFrames", "-1", "100",
         "", "", "", ""},
        {"inter-frame gap", [](StreamMobile& s) { s.InterFrameGapSet(2500); },
         [text](StreamMobile& s) { return text(s.InterFrameGapGet()); }, "Stream.SetInterFrameGap", "2500",
         "10000000", "", "", "", ""},
        {"initial wait", [](StreamMobile& s) { s.InitialTimeToWaitSet(3000000000); },
         [text](StreamMobile& s) { return text(s.InitialTimeToWaitGet()); }, "Stream.SetInitialTimeToWait",
         "3000000000", "0", "", "", "", ""},
        {"type of service", [](StreamMobile& s) { s.TypeOfServiceSet(300); },
         [text](StreamMobile& s) { return text(s.TypeOfServiceGet()); }, "Stream.SetTypeOfService", "300", "0", "",
         "", "", ""},
    };
}

TEST_F(StreamMobileTest, GettersAskAsLongAsTheValueIsUnsetAndKnownValuesCostNothing)
{
    for (const CachedSetting& setting : CachedSettings()) {
        SCOPED_TRACE(setting.name);
        // Each row gets a stream of its own, so a value held by an earlier row cannot answer for
        // this one. The creation request is dropped before the counting starts.
        StreamMobile* fresh = endpoint->TxStreamAdd();
        const std::string id = IdText(*fresh);
        connected.newShapes();

        // Unset: asked on every read while the hub answers "unset"; never-asked values cost nothing.
        std::vector<std::string> asked;
        if (!setting.getCommand.empty()) {
            connected.fake.reply(setting.getCommand, setting.unsetAnswer);
            // Two equal entries, because the getter is read twice below and an unset answer is not
            // kept. For a row without a get command the list stays empty, which demands that the
            // reads send nothing.
            asked = {setting.getCommand + " L[" + id + "]", setting.getCommand + " L[" + id + "]"};
        }
        EXPECT_EQ(setting.initial, setting.get(*fresh));
        EXPECT_EQ(setting.initial, setting.get(*fresh));
        EXPECT_EQ(asked, connected.newShapes());

        // A known answer is held: asked once, then read without a request.
        if (!setting.getCommand.empty()) {
            connected.fake.reply(setting.getCommand, setting.knownAnswer);
            EXPECT_EQ(setting.knownHeld, setting.get(*fresh));
            EXPECT_EQ(setting.knownHeld, setting.get(*fresh));
            // Two reads but a single request: the first known answer is kept and serves the second
            // read.
            EXPECT_EQ(std::vector<std::string>{setting.getCommand + " L[" + id + "]"}, connected.newShapes());
            // Takes the scripted answer back, so that the second stream of this row reads the fake
            // hub's usual one.
            connected.fake.reset(setting.getCommand);
        }

        // A set the hub accepted is held; one it refused leaves the value held before.
        setting.set(*fresh);
        const std::vector<std::string> sent = connected.newShapes();
        // Has to be a fatal check, as the next line reads the first element.
        ASSERT_EQ(1u, sent.size());
        // Searching backwards from position 0 can match only at the start, so this is a test for a
        // prefix. The value itself is left out here and checked through the getter.
        EXPECT_EQ(0u, sent[0].rfind(setting.setShape + " L[" + id + ",", 0)) << sent[0];
        EXPECT_EQ(setting.setHeld, setting.get(*fresh));
        EXPECT_TRUE(connected.newShapes().empty());

        StreamMobile* refusing = endpoint->TxStreamAdd();
        // Read before the refusal is scripted, to have something to compare with. If the value is
        // unset, this read and the one after the refusal both ask the hub and get the same answer.
        const std::string before = setting.get(*refusing);
        connected.fake.fail(setting.setShape, {"DomainError", "ConfigError", "DeviceNotLocked"}, "locked");
        EXPECT_THROW(setting.set(*refusing), API::ConfigError);
        connected.fake.reset(setting.setShape);
        EXPECT_EQ(before, setting.get(*refusing));
        // Drops the creation, the refused set and any reads of the second stream, so that the next
        // row starts with an empty log.
        connected.newShapes();
    }
}

TEST_F(StreamMobileTest, PortsBelowOneAreRefusedUnsentAndOthersTravelUnchanged)
{
    // These answers reveal whether a refused port was held: a getter that still has no value asks
    // and returns 1234 or 4321, whereas a held port would come back without asking.
    connected.fake.reply("Stream.GetLocalPort", "I32[1234]");
    connected.fake.reply("Stream.GetRemotePort", "I32[4321]");
    const auto source = [](StreamMobile& s, int port) { s.SourcePortSet(port); };
    const auto destination = [](StreamMobile& s, int port) { s.DestinationPortSet(port); };
    const struct {
        std::function<void(StreamMobile&, int)> set;
        // The last row is the lowest int. It is written as a subtraction because 2147483648 does
        // not fit an int, so negating it would not give an int constant.
        int port;
    } refused[] = {{source, 0}, {destination, -5}, {source, -2147483647 - 1}};
    for (const auto& row : refused) {
        SCOPED_TRACE(row.port);
        try {
            row.set(*stream, row.port);
            ADD_FAILURE() << "no error";
        } catch (const API::Exception&) {
            ADD_FAILURE() << "translated as an API exception";
        } catch (const Korvanta::Communication::InvalidConfig& error) {
            // The message is nothing but the offending port as text, "-5" for the second row.
            EXPECT_EQ(std::to_string(row.port), error.message());
            EXPECT_EQ((std::vector<std::string>{"DomainError", "ConfigError", "InvalidConfig"}), error.typeChain());
        }
        // An empty log shows that the check comes before the request and not after an answer of
        // the hub.
        EXPECT_TRUE(connected.newShapes().empty());
    }
    // Still unset: the refused ports were not held.
    EXPECT_EQ(1234, stream->SourcePortGet());
    EXPECT_EQ(4321, stream->DestinationPortGet());
    connected.newShapes();

    stream->SourcePortSet(1);
    // Only the lower bound is checked: 1 is the smallest port that passes, and 70000, beyond the
    // 16-bit range of real ports, is sent and held all the same.
    stream->SourcePortSet(70000);
    stream->DestinationPortSet(2147483647);
    stream->TypeOfServiceSet(-1);
    EXPECT_EQ((std::vector<std::string>{"Stream.SetLocalPort L[" + streamId + ",I32[1]]",
                                        "Stream.SetLocalPort L[" + streamId + ",I32[70000]]",
                                        "Stream.SetRemotePort L[" + streamId + ",I32[2147483647]]",
                                        "Stream.SetTypeOfService L[" + streamId + ",I32[-1]]"}),
              connected.newShapes());
    // The later of the two accepted sets wins, and it is read without a request. The type of
    // service of -1 is held too, so a negative value does not mean unset there.
    EXPECT_EQ(70000, stream->SourcePortGet());
    EXPECT_EQ(-1, stream->TypeOfServiceGet());
    EXPECT_TRUE(connected.newShapes().empty());
}

TEST_F(StreamMobileTest, AnEmptyDestinationAddressIsSentAndLeavesTheAddressUnset)
{
    // The empty text goes to the hub like any address, but once held it is the same as having
    // none. The getter therefore asks again and returns the hub's answer.
    stream->DestinationAddressSet("");
    connected.fake.reply("Stream.GetRemoteAddress", "S[\"198.51.100.1\"]");
    EXPECT_EQ("198.51.100.1", stream->DestinationAddressGet());
    EXPECT_EQ((std::vector<std::string>{"Stream.SetRemoteAddress L[" + streamId + ",S[\"\"]]",
                                        "Stream.GetRemoteAddress L[" + streamId + "]"}),
              connected.newShapes());
}

TEST_F(StreamMobileTest, ResultsAreMadeOnFirstUseAndEveryRefreshReplacesTheSnapshot)
{
    API::StreamResultSnapshot* snapshot = stream->ResultGet();
    EXPECT_EQ(snapshot, stream->ResultGet());
    API::StreamResultHistory* history = stream->ResultHistoryGet();
    EXPECT_EQ(history, stream->ResultHistoryGet());
    // Four calls but two requests: the first use of each result fetches its counters, and the
    // second returns the same object.
    EXPECT_EQ((std::vector<std::string>{"Stream.GetCounters L[" + streamId + "]",
                                        "Stream.GetHistoryCounters L[" + streamId + "]"}),
              connected.newShapes());
    EXPECT_EQ(1000, snapshot->PacketCountGet());
    EXPECT_EQ(snapshot, stream->GetChildrenByType<API::StreamResultSnapshot>().at(0));

    // The proxy notices when its target goes away, which a raw pointer cannot show. After the
    // refresh the old snapshot pointer is not used any more, and callers have to fetch the new one
    // with ResultGet.
    proxy::Proxy<API::StreamResultSnapshot> earlier(snapshot);
    stream->Refresh();
    EXPECT_FALSE(earlier.IsSet());
    API::StreamResultSnapshot* replacement = stream->ResultGet();
    EXPECT_EQ(1000, replacement->PacketCountGet());
    // Exactly one snapshot is listed, so the old one has left the children and the new one has not
    // simply been added beside it.
    EXPECT_EQ(std::vector<API::StreamResultSnapshot*>{replacement},
              stream->GetChildrenByType<API::StreamResultSnapshot>());
    // Unlike the snapshot, the history object survives the refresh, so pointers to it stay good.
    EXPECT_EQ(history, stream->ResultHistoryGet());
}

TEST_F(StreamMobileTest, ARefreshMakesASnapshotAlsoWhenNoneWasHeld)
{
    stream->Refresh();
    const std::vector<std::string> sent = connected.newShapes();
    ASSERT_FALSE(sent.empty());
    // Only the first request is pinned down. The refresh may send others after it, and this test
    // does not fix them.
    EXPECT_EQ("Stream.GetCounters L[" + streamId + "]", sent[0]);
    EXPECT_EQ(1u, stream->GetChildrenByType<API::StreamResultSnapshot>().size());
    stream->ResultGet();
    // ResultGet hands out the snapshot the refresh has made, without asking for the counters
    // again.
    EXPECT_TRUE(connected.newShapes().empty());
}

TEST_F(StreamMobileTest, ResultClearClearsOnTheHubThenTheSnapshotThenTheHistory)
{
    stream->ResultClear();
    // With no snapshot or history made yet, clearing sends its one request and does not fetch
    // results just to empty them.
    EXPECT_EQ(std::vector<std::string>{"Stream.ClearCounters L[" + streamId + "]"}, connected.newShapes());

    // The reply has no interval samples and one cumulative sample, which gives the history a
    // length of 1. It is scripted before the history is first used, because that first use already
    // asks for it.
    connected.fake.reply("Stream.GetHistoryCounters",
                         "L[I64[1700000000000000000],L[],L[L[I32[100,110],I64[1,1700000000000000000]]]]");
    API::StreamResultSnapshot* snapshot = stream->ResultGet();
    API::StreamResultHistory* history = stream->ResultHistoryGet();
    ASSERT_EQ(1u, history->CumulativeLengthGet());
    connected.newShapes();

    // Refused by the hub: nothing is cleared locally.
    connected.fake.fail("Stream.ClearCounters", {"DomainError", "ConfigError", "DeviceNotLocked"}, "locked");
    EXPECT_THROW(stream->ResultClear(), API::ConfigError);
    // The snapshot and the history still hold their values, so the hub's consent comes before any
    // local clearing.
    EXPECT_EQ(1000, snapshot->PacketCountGet());
    EXPECT_EQ(1u, history->CumulativeLengthGet());
    connected.fake.reset("Stream.ClearCounters");

    stream->ResultClear();
    // The refused attempt is logged as well, hence two equal requests for one clearing that took
    // effect.
    EXPECT_EQ((std::vector<std::string>{"Stream.ClearCounters L[" + streamId + "]",
                                        "Stream.ClearCounters L[" + streamId + "]"}),
              connected.newShapes());
    // Clearing keeps the snapshot object and only takes its counters, so the old pointer may still
    // be used but reading a count throws. A refresh, by contrast, replaces the object.
    EXPECT_THROW(snapshot->PacketCountGet(), API::DomainError);
    EXPECT_EQ(0u, history->CumulativeLengthGet());
}

TEST_F(StreamMobileTest, FramesKeepTheirOrderAndForeignFramesAreIgnored)
{
    std::vector<API::FrameMobile*> frames;
    for (int i = 0; i < 3; ++i)
        frames.push_back(stream->FrameAdd());
    StreamMobile* other = endpoint->TxStreamAdd();
    API::FrameMobile* foreign = other->FrameAdd();
    connected.newShapes();

    // The frame belongs to another stream. The call neither throws nor sends anything, and both
    // streams keep their lists.
    stream->FrameDestroy(*foreign);
    EXPECT_TRUE(connected.newShapes().empty());
    EXPECT_EQ(std::vector<API::FrameMobile*>{foreign}, other->FrameGet());
    EXPECT_EQ(frames, stream->FrameGet());

    // Taken beforehand, as the frame must not be touched once it is destroyed.
    const std::string middle = IdText(*frames[1]);
    const std::size_t logged = connected.fake.log().size();
    stream->FrameDestroy(*frames[1]);
    // The destroy request is not awaited by the caller, so it may reach the log after FrameDestroy
    // has returned. Reading the shapes without this wait could miss it.
    connected.fake.waitLog(logged + 1);
    EXPECT_EQ((std::vector<API::FrameMobile*>{frames[0], frames[2]}), stream->FrameGet());
    EXPECT_EQ(std::vector<std::string>{"Frame.Destroy L[" + middle + "]"}, connected.newShapes());
}

TEST_F(StreamMobileTest, RemovingAStreamDestroysItsFramesLastFirstThenItselfWithoutWaiting)
{
    const std::string first = IdText(*stream->FrameAdd());
    const std::string second = IdText(*stream->FrameAdd());
    // Both results exist when the stream is removed, and the expected log shows that they add no
    // request of their own to the teardown.
    stream->ResultGet();
    stream->ResultHistoryGet();
    connected.newShapes();
    // The hub holds back every reply: only a request that is not awaited lets the removal end.
    connected.fake.defer("Frame.Destroy");
    connected.fake.defer("Stream.Destroy");
    // The length is taken before the removal, so that the wait below covers three further entries:
    // two frames and the stream.
    const std::size_t logged = connected.fake.log().size();

    endpoint->TxStreamRemove(*stream);
    // The list is already empty while the hub still withholds its replies.
    EXPECT_TRUE(endpoint->TxStreamGet().empty());
    connected.fake.waitLog(logged + 3);
    EXPECT_EQ((std::vector<std::string>{"Frame.Destroy L[" + second + "]", "Frame.Destroy L[" + first + "]",
                                        "Stream.Destroy L[" + streamId + "]"}),
              connected.newShapes());
    // Lets the withheld replies go before the fixture is taken down.
    connected.fake.release("Frame.Destroy");
    connected.fake.release("Stream.Destroy");
}

TEST_F(StreamMobileTest, RemovalKeepsTheOrderOfTheOthersAndIgnoresStrangers)
{
    StreamMobile* second = endpoint->TxStreamAdd();
    StreamMobile* third = endpoint->TxStreamAdd();
    API::WirelessEndpoint* other = connected.hub->DeviceGet("device-2");
    StreamMobile* stranger = other->TxStreamAdd();
    connected.newShapes();

    // The stream belongs to device-2, so this endpoint ignores it: no request is sent and the
    // other endpoint still lists it.
    endpoint->TxStreamRemove(*stranger);
    EXPECT_TRUE(connected.newShapes().empty());
    EXPECT_EQ(std::vector<StreamMobile*>{stranger}, other->TxStreamGet());

    endpoint->TxStreamRemove(*second);
    EXPECT_EQ((std::vector<StreamMobile*>{stream, third}), endpoint->TxStreamGet());
}

TEST_F(StreamMobileTest, DestroyingTheEndpointTearsItsStreamsDownBeforeItself)
{
    StreamMobile* second = endpoint->TxStreamAdd();
    const std::string secondId = IdText(*second);
    const std::string frame = IdText(*second->FrameAdd());
    const std::string endpointId = IdText(*endpoint);
    connected.newShapes();
    const std::size_t logged = connected.fake.log().size();

    connected.hub->DeviceDestroy(*endpoint);
    // Four entries are due: the one frame, the two streams and the endpoint. The stream added last
    // goes first, with its frame ahead of it, since a child has to be gone before its parent.
    connected.fake.waitLog(logged + 4);
    EXPECT_EQ((std::vector<std::string>{"Frame.Destroy L[" + frame + "]", "Stream.Destroy L[" + secondId + "]",
                                        "Stream.Destroy L[" + streamId + "]",
                                        "MobileDevice.Destroy L[" + endpointId + "]"}),
              connected.newShapes());
}

TEST_F(StreamMobileTest, DescribingAsksTheUnsetAddressingAndRefreshesTheSnapshot)
{
    const std::string text = stream->DescriptionGet();
    const std::vector<std::string> sent = connected.newShapes();
    for (const char* command : {"Stream.GetCounters", "Stream.GetLocalPort", "Stream.GetRemoteAddress",
                                "Stream.GetRemotePort"}) {
        // The commands are looked up one by one, so their order and any further requests are left
        // open.
        EXPECT_NE(sent.end(), std::find(sent.begin(), sent.end(), std::string(command) + " L[" + streamId + "]"))
            << command;
    }
    // The attributes show how values are formatted: the default gap of 10000000 nanoseconds prints
    // as 10.00ms, and an unset address as "(empty)".
    for (const char* attribute : {"Source Port: 0", "Destination Address: (empty)", "Destination Port: 0",
                                  "NumberOfFrames: 100", "InterPacketGap: 10.00ms", "InitialTimeToWait: 0.00ns"})
        EXPECT_NE(std::string::npos, text.find(attribute)) << attribute << "\n" << text;
}

/// A hub that lists the batch form of the stream's counters request.
class StreamMobileBatchTest : public StreamMobileTest {
protected:
    StreamMobileBatchTest() : StreamMobileTest({"Stream.GetCounters/Batch"}) {}
};

TEST_F(StreamMobileBatchTest, SnapshotsJoinTheHubsBatchedRefresh)
{
    StreamMobile* second = endpoint->TxStreamAdd();
    // Both snapshots must exist before the batched refresh, which fills the ones already made.
    // Their own single requests are dropped from the log.
    API::StreamResultSnapshot* first = stream->ResultGet();
    API::StreamResultSnapshot* other = second->ResultGet();
    connected.newShapes();
    // One entry per stream, in the order of the identifiers in the request. Counter 100 is read
    // back as the packet count, so the first stream gets 7 and the second 9.
    connected.fake.reply("Stream.GetCounters/Batch",
                         "L[L[I64[1],L[I32[100],I64[7]]],L[I64[2],L[I32[100],I64[9]]]]");
    connected.hub->ResultsRefreshAll();
    // A single request carries both identifiers in one list, in place of a request for each
    // stream.
    EXPECT_EQ(std::vector<std::string>{"Stream.GetCounters/Batch L[I64[" + stream->getRemoteId().toString() + "," +
                                       second->getRemoteId().toString() + "]]"},
              connected.newShapes());
    EXPECT_EQ(7, first->PacketCountGet());
    EXPECT_EQ(9, other->PacketCountGet());
}

TEST_F(StreamMobileBatchTest, TheStreamOrItsEndpointRefreshedDuringABatchedRefreshOfItsSnapshotIsRefused)
{
    // The stream's refresh replaces its snapshot, which the waiting batch uses: the refresh (of
    // the stream or of what holds it) is refused before its first request, and the batch ends on
    // the snapshot it began with.
    const struct {
        const char* name;
        std::function<void()> walk;
    } walks[] = {
        {"the stream's refresh", [this] { stream->Refresh(); }},
        {"the stream's description", [this] { stream->DescriptionGet(); }},
        {"the endpoint's refresh", [this] { endpoint->Refresh(); }},
        {"the endpoint's description", [this] { endpoint->DescriptionGet(); }},
    };
    // Fetched once for all rounds. That the pointer stays valid through them is part of what is
    // tested, as a refresh that got through would replace the snapshot.
    API::StreamResultSnapshot* held = stream->ResultGet();
    for (const auto& w : walks) {
        SCOPED_TRACE(w.name);
        connected.fake.reply("Stream.GetCounters/Batch", "L[L[I64[3],L[I32[100],I64[7]]]]");
        connected.newShapes();
        bool refused = false;
        // RefusedInWait starts the batched refresh and runs the walk while its reply is pending,
        // then tells whether the walk was refused. The outer check makes sure that the batch
        // itself ends without an error.
        EXPECT_NO_THROW(refused = pvtest::RefusedInWait(
                            connected.fake, "Stream.GetCounters/Batch",
                            [held] { API::Packetvane::InstanceGet()->ResultsRefresh({held}); }, w.walk));
        EXPECT_TRUE(refused);
        const std::vector<std::string> sent = connected.newShapes();
        // The batch request is the only one in the log, so the walk was stopped before it sent
        // anything, even for objects the batch does not use.
        ASSERT_EQ(1u, sent.size());
        EXPECT_EQ(0u, sent[0].find("Stream.GetCounters/Batch "));
        EXPECT_EQ(held, stream->ResultGet());
        EXPECT_EQ(7, held->PacketCountGet());
    }
}

} // namespace
