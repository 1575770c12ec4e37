// Basic triggers on a wireless endpoint against a fake hub: creation under the endpoint, the
// settings held once the hub accepted or reported them, the composed filter, the results and the
// endpoint's list of triggers.

#include "TriggerBasicMobile.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CommunicationException.h"
#include "Exception.h"
#include "HubSetup.h"
#include "PortCounterText.h"
#include "TriggerBasicResultData.h"
#include "TriggerBasicResultHistory.h"
#include "TriggerBasicResultSnapshot.h"
#include "WirelessEndpoint.h"

namespace {

using API::TriggerBasicMobile;
using pvtest::ConnectedHub;

/// The message of the InvalidConfig that call() throws; "no error" when it returns.
std::string InvalidConfigMessage(const std::function<void()>& call)
{
    try {
        call();
    } catch (const Korvanta::Communication::InvalidConfig& error) {
        return error.message();
    }
    return "no error";
}

/// A fake hub with one endpoint (handle 1) holding one trigger, the log read past its creation.
class TriggerBasicMobileTest : public ::testing::Test {
protected:
    TriggerBasicMobileTest()
    {
        endpoint = connected.hub->DeviceGet("device-1");
        connected.newShapes();
        trigger = endpoint->RxTriggerBasicAdd();
        added = connected.newShapes();
    }

    /// "I64[<identifier>]" of a trigger.
    static std::string IdOf(const TriggerBasicMobile& of) { return "I64[" + of.getRemoteId().toString() + "]"; }

    ConnectedHub connected;
    API::WirelessEndpoint* endpoint = nullptr;
    TriggerBasicMobile* trigger = nullptr;
    std::vector<std::string> added; ///< the requests of adding the trigger
};

TEST_F(TriggerBasicMobileTest, CreatedUnderTheEndpointThenEveryRequestCarriesItsOwnIdentifier)
{
    EXPECT_EQ((std::vector<std::string>{"Trigger.CreateBasic L[I64[1]]"}), added);
    const std::string id = IdOf(*trigger);
    EXPECT_NE("I64[1]", id);
    trigger->FilterSourceAddressSet("10.0.0.2");
    trigger->ResultClear();
    EXPECT_EQ((std::vector<std::string>{"Trigger.SetFilterSourceAddress L[" + id + ",S[\"10.0.0.2\"]]",
                                        "Trigger.ClearCounters L[" + id + "]"}),
              connected.newShapes());

    // A creation the hub refuses adds nothing.
    connected.fake.fail("Trigger.CreateBasic", {"DomainError", "ConfigError", "DeviceNotLocked"}, "locked");
    EXPECT_THROW(endpoint->RxTriggerBasicAdd(), API::ConfigError);
    connected.fake.reset("Trigger.CreateBasic");
    TriggerBasicMobile* second = endpoint->RxTriggerBasicAdd();
    EXPECT_EQ((std::vector<TriggerBasicMobile*>{trigger, second}), endpoint->RxTriggerBasicGet());
}

TEST_F(TriggerBasicMobileTest, SettingsAreHeldOnceTheHubAcceptedOrReportedThem)
{
    const auto i32 = [](const std::string& value) { return "I32[" + value + "]"; };
    const auto i64 = [](const std::string& value) { return "I64[" + value + "]"; };
    const auto text = [](const std::string& value) { return "S[\"" + value + "\"]"; };
    const struct {
        const char* getCommand;
        const char* setCommand;
        std::function<std::string(const TriggerBasicMobile&)> get;
        std::function<void(TriggerBasicMobile&, const std::string&)> set;
        std::function<std::string(const std::string&)> wire;
        std::string reported; ///< the hub's answer to the first read
        std::string given;    ///< a value set afterwards
        bool ranged;          ///< refused below 1 on this side
    } rows[] = {
        {"Trigger.GetFilterSourceAddress", "Trigger.SetFilterSourceAddress",
         [](const TriggerBasicMobile& t) { return t.FilterSourceAddressGet(); },
         [](TriggerBasicMobile& t, const std::string& v) { t.FilterSourceAddressSet(v); }, text, "10.0.0.2",
         "not checked here", false},
        {"Trigger.GetFilterSourceUdpPort", "Trigger.SetFilterSourceUdpPort",
         [](const TriggerBasicMobile& t) { return std::to_string(t.FilterUdpSourcePortGet()); },
         [](TriggerBasicMobile& t, const std::string& v) { t.FilterUdpSourcePortSet(std::stoi(v)); }, i32, "4096",
         "70000", true},
        {"Trigger.GetFilterDestinationUdpPort", "Trigger.SetFilterDestinationUdpPort",
         [](const TriggerBasicMobile& t) { return std::to_string(t.FilterUdpDestinationPortGet()); },
         [](TriggerBasicMobile& t, const std::string& v) { t.FilterUdpDestinationPortSet(std::stoi(v)); }, i32, "4097",
         "65536", true},
        {"Trigger.GetDuration", "Trigger.SetDuration",
         [](const TriggerBasicMobile& t) { return std::to_string(t.DurationGet()); },
         [](TriggerBasicMobile& t, const std::string& v) { t.DurationSet(std::stoll(v)); }, i64, "1000000000",
         "9223372036854775807", true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.getCommand);
        TriggerBasicMobile& fresh = *endpoint->RxTriggerBasicAdd();
        const std::string id = IdOf(fresh);
        connected.newShapes();

        // Unset: asked, and an answer the trigger cannot hold is asked again next time.
        connected.fake.queue(row.getCommand, row.wire(row.ranged ? "0" : ""));
        if (row.ranged)
            EXPECT_EQ("0", InvalidConfigMessage([&] { row.get(fresh); }));
        else
            EXPECT_EQ("", row.get(fresh));
        connected.fake.queue(row.getCommand, row.wire(row.reported));
        EXPECT_EQ(row.reported, row.get(fresh));
        EXPECT_EQ(row.reported, row.get(fresh));
        const std::string asked = std::string(row.getCommand) + " L[" + id + "]";
        EXPECT_EQ((std::vector<std::string>{asked, asked}), connected.newShapes());

        // A set is sent unchanged (ports have no upper bound here) and held without a read.
        row.set(fresh, row.given);
        EXPECT_EQ(row.given, row.get(fresh));
        EXPECT_EQ((std::vector<std::string>{std::string(row.setCommand) + " L[" + id + "," + row.wire(row.given) + "]"}),
                  connected.newShapes());

        // A refused set keeps the value held.
        connected.fake.fail(row.setCommand, {"DomainError", "ConfigError", "DeviceNotLocked"}, "locked");
        EXPECT_THROW(row.set(fresh, row.reported), API::ConfigError);
        connected.fake.reset(row.setCommand);
        EXPECT_EQ(row.given, row.get(fresh));
        EXPECT_EQ((std::vector<std::string>{row.setCommand}), connected.newCommands());

        // Below 1: refused on this side with the value as the message, nothing sent or held.
        if (row.ranged) {
            for (const char* low : {"0", "-5"})
                EXPECT_EQ(low, InvalidConfigMessage([&] { row.set(fresh, low); }));
            EXPECT_EQ(row.given, row.get(fresh));
            EXPECT_TRUE(connected.newShapes().empty());
        }
    }
}

TEST_F(TriggerBasicMobileTest, TheFilterIsComposedFromTheThreeFieldsAskedInOrder)
{
    connected.fake.queue("Trigger.GetFilterSourceAddress", "S[\"10.0.0.2\"]");
    connected.fake.queue("Trigger.GetFilterSourceUdpPort", "I32[4096]");
    connected.fake.queue("Trigger.GetFilterDestinationUdpPort", "I32[4097]");
    EXPECT_EQ(" ip src 10.0.0.2 && udp src 4096 && udp dst 4097", trigger->FilterGet());
    EXPECT_EQ((std::vector<std::string>{"Trigger.GetFilterSourceAddress", "Trigger.GetFilterSourceUdpPort",
                                        "Trigger.GetFilterDestinationUdpPort"}),
              connected.newCommands());

    // A filter text changes nothing; the held fields answer without a request, in the
    // description too.
    trigger->FilterSet("udp port 53");
    EXPECT_EQ(" ip src 10.0.0.2 && udp src 4096 && udp dst 4097", trigger->FilterGet());
    trigger->DurationSet(5);
    connected.newShapes();
    const std::string description = trigger->DescriptionGet();
    for (const char* shown : {"Duration: 5", "Filter.SourceAddress: 10.0.0.2", "Filter.Udp.SourcePort: 4096",
                              "Filter.Udp.DestinationPort: 4097"})
        EXPECT_NE(std::string::npos, description.find(shown)) << shown << " in\n" << description;
    EXPECT_TRUE(connected.newShapes().empty());

    // An empty address from the hub leaves two blanks and is asked again on every read.
    TriggerBasicMobile* other = endpoint->RxTriggerBasicAdd();
    other->FilterUdpSourcePortSet(1);
    other->FilterUdpDestinationPortSet(2);
    connected.newShapes();
    connected.fake.reply("Trigger.GetFilterSourceAddress", "S[\"\"]");
    EXPECT_EQ(" ip src  && udp src 1 && udp dst 2", other->FilterGet());
    EXPECT_EQ(" ip src  && udp src 1 && udp dst 2", other->FilterGet());
    EXPECT_EQ((std::vector<std::string>{"Trigger.GetFilterSourceAddress", "Trigger.GetFilterSourceAddress"}),
              connected.newCommands());
}

TEST_F(TriggerBasicMobileTest, ResultsAreMadeOnFirstUseAndClearedLocallyBeforeTheHub)
{
    // Nothing to empty yet: only the hub's counters are cleared.
    trigger->ResultClear();
    EXPECT_EQ((std::vector<std::string>{"Trigger.ClearCounters"}), connected.newCommands());

    API::TriggerBasicResultSnapshot* snapshot = trigger->ResultGet();
    EXPECT_EQ(snapshot, trigger->ResultGet());
    EXPECT_EQ(trigger, snapshot->ParentGet());
    EXPECT_EQ(1000, snapshot->PacketCountGet());
    connected.fake.reply("Trigger.GetHistoryCounters",
                         pvtest::HistoryText(5, {}, {pvtest::CountersText({{120, 1}, {100, 7}, {170, 9}})}));
    API::TriggerBasicResultHistory* history = trigger->ResultHistoryGet();
    EXPECT_EQ(history, trigger->ResultHistoryGet());
    ASSERT_EQ(1u, history->CumulativeLengthGet());
    const std::string id = IdOf(*trigger);
    EXPECT_EQ((std::vector<std::string>{"Trigger.GetCounters L[" + id + "]",
                                        "Trigger.GetHistoryCounters L[" + id + "]"}),
              connected.newShapes());

    // The hub's refresh of all results reaches the trigger's results.
    connected.hub->ResultsRefreshAll();
    std::vector<std::string> refreshed = connected.newCommands();
    std::sort(refreshed.begin(), refreshed.end());
    EXPECT_EQ((std::vector<std::string>{"Trigger.GetCounters", "Trigger.GetHistoryCounters"}), refreshed);

    // History, then snapshot, then the hub: a refused clear leaves both emptied.
    connected.fake.fail("Trigger.ClearCounters", {"DomainError", "ConfigError", "DeviceNotLocked"}, "locked");
    EXPECT_THROW(trigger->ResultClear(), API::ConfigError);
    EXPECT_EQ(0u, history->CumulativeLengthGet());
    EXPECT_EQ(0, snapshot->RefreshTimestampGet());
    EXPECT_THROW(snapshot->PacketCountGet(), API::PrivateExceptions::CounterUnavailable);
    EXPECT_EQ((std::vector<std::string>{"Trigger.GetIntervalDuration", "Trigger.ClearCounters"}),
              connected.newCommands());
}

TEST_F(TriggerBasicMobileTest, RemovalAndTheEndpointsEndDestroyTriggersWithoutWaiting)
{
    TriggerBasicMobile* second = endpoint->RxTriggerBasicAdd();
    TriggerBasicMobile* third = endpoint->RxTriggerBasicAdd();
    second->ResultGet();
    const std::string secondId = IdOf(*second);
    const std::string firstId = IdOf(*trigger);
    const std::string thirdId = IdOf(*third);

    // A trigger of another endpoint is ignored.
    API::WirelessEndpoint* elsewhere = connected.hub->DeviceGet("device-2");
    TriggerBasicMobile* foreign = elsewhere->RxTriggerBasicAdd();
    connected.newShapes();
    endpoint->RxTriggerBasicRemove(*foreign);
    EXPECT_TRUE(connected.newShapes().empty());
    EXPECT_EQ((std::vector<TriggerBasicMobile*>{foreign}), elsewhere->RxTriggerBasicGet());

    connected.fake.withhold("Trigger.Destroy");
    const std::size_t before = connected.fake.log().size();
    endpoint->RxTriggerBasicRemove(*second);
    EXPECT_EQ((std::vector<TriggerBasicMobile*>{trigger, third}), endpoint->RxTriggerBasicGet());
    const std::size_t logged = connected.fake.waitLog(before + 1);
    EXPECT_EQ((std::vector<std::string>{"Trigger.Destroy L[" + secondId + "]"}), connected.newShapes());

    // The endpoint's end destroys the rest, the last made first, before the endpoint.
    connected.hub->DeviceDestroy(*endpoint);
    connected.fake.waitLog(logged + 3);
    EXPECT_EQ((std::vector<std::string>{"Trigger.Destroy L[" + thirdId + "]", "Trigger.Destroy L[" + firstId + "]",
                                        "MobileDevice.Destroy L[I64[1]]"}),
              connected.newShapes());
}

} // namespace
