// The cached filter and listening duration of the latency analysers on a wireless endpoint,
// against a fake hub: one table of the four settings, run for the basic analyser and the
// distribution, and the filter text composed from them.

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CommunicationException.h"
#include "Exception.h"
#include "HubSetup.h"
#include "LatencyBasicMobile.h"
#include "LatencyDistributionMobile.h"
#include "WirelessEndpoint.h"

namespace {

using Korvanta::Communication::InvalidConfig;

/// How a test reaches one kind of endpoint analyser.
template <class Rx>
struct Kind;

template <>
struct Kind<API::LatencyBasicMobile> {
    static constexpr const char* service = "Latency.Basic.";
    static API::LatencyBasicMobile* Add(API::WirelessEndpoint& endpoint) { return endpoint.RxLatencyBasicAdd(); }
};

template <>
struct Kind<API::LatencyDistributionMobile> {
    static constexpr const char* service = "Latency.Tracker.";
    static API::LatencyDistributionMobile* Add(API::WirelessEndpoint& endpoint)
    {
        return endpoint.RxLatencyDistributionAdd();
    }
};

/// A fake hub with one endpoint and a fresh analyser of the kind on it, the log read past its
/// creation. The hub reports address 10.8.1.2, ports 4096 and 4097 and a duration of 10 s.
template <class Rx>
class EndpointRxSettingsTest : public ::testing::Test {
protected:
    EndpointRxSettingsTest()
    {
        endpoint = connected.hub->DeviceGet("device-1");
        connected.newShapes();
        rx = Fresh();
    }

    /// A new analyser on the endpoint, the log read past its creation.
    Rx* Fresh()
    {
        Rx* made = Kind<Rx>::Add(*endpoint);
        connected.newShapes();
        return made;
    }

    /// "<service><command> L[<id of rx>...]".
    std::string shape(const Rx& of, const std::string& command, const std::string& rest = std::string()) const
    {
        return Kind<Rx>::service + command + " L[I64[" + of.getRemoteId().toString() + "]" +
               (rest.empty() ? "" : "," + rest) + "]";
    }
    std::string command(const std::string& name) const { return Kind<Rx>::service + name; }

    pvtest::ConnectedHub connected;
    API::WirelessEndpoint* endpoint = nullptr;
    Rx* rx = nullptr;
};

using Kinds = ::testing::Types<API::LatencyBasicMobile, API::LatencyDistributionMobile>;
TYPED_TEST_SUITE(EndpointRxSettingsTest, Kinds);

TYPED_TEST(EndpointRxSettingsTest, EachSettingIsAskedWhileUnsetAndHeldOnceTheHubTookIt)
{
    using Rx = TypeParam;
    struct Setting {
        const char* wire;        ///< the part after Get/Set in the command
        const char* type;        ///< the wire type of a value: S, I32 or I64
        bool ranged;             ///< a value below 1 is refused
        std::string reported;    ///< the hub's answer to the get
        std::function<std::string(const Rx&)> get;
        std::function<void(Rx&, const std::string&)> set;
    };
    const Setting settings[] = {
        {"FilterSourceAddress", "S", false, "10.8.1.2", [](const Rx& r) { return r.FilterSourceAddressGet(); },
         [](Rx& r, const std::string& v) { r.FilterSourceAddressSet(v); }},
        {"FilterSourceUdpPort", "I32", true, "4096",
         [](const Rx& r) { return std::to_string(r.FilterUdpSourcePortGet()); },
         [](Rx& r, const std::string& v) { r.FilterUdpSourcePortSet(std::stoi(v)); }},
        {"FilterDestinationUdpPort", "I32", true, "4097",
         [](const Rx& r) { return std::to_string(r.FilterUdpDestinationPortGet()); },
         [](Rx& r, const std::string& v) { r.FilterUdpDestinationPortSet(std::stoi(v)); }},
        {"Duration", "I64", true, "10000000000", [](const Rx& r) { return std::to_string(r.DurationGet()); },
         [](Rx& r, const std::string& v) { r.DurationSet(std::stoll(v)); }},
    };
    for (const Setting& s : settings) {
        SCOPED_TRACE(std::string(this->command("")) + s.wire);
        Rx& rx = *this->Fresh();
        auto& fake = this->connected.fake;
        const std::string getName = this->command(std::string("Get") + s.wire);
        const std::string setName = this->command(std::string("Set") + s.wire);
        const auto wire = [&s](const std::string& v) {
            return std::string(s.type) + (s.type[0] == 'S' ? "[\"" + v + "\"]" : "[" + v + "]");
        };

        // A refused set while unset holds nothing: the getter asks, then holds the answer.
        fake.fail(setName, {"DomainError", "ConfigError"}, "refused");
        EXPECT_THROW(s.set(rx, "12"), API::ConfigError);
        fake.reset(setName);
        if (s.ranged) {
            // An answer below 1 is refused as a value below 1 is; nothing is held.
            fake.reply(getName, wire("0"));
            try {
                s.get(rx);
                ADD_FAILURE() << "an answer of 0 was taken";
            } catch (const InvalidConfig& error) {
                EXPECT_EQ("0", error.message());
            }
            fake.reset(getName);
        }
        EXPECT_EQ(s.reported, s.get(rx));
        EXPECT_EQ(s.reported, s.get(rx));
        std::vector<std::string> expected = {this->shape(rx, "Set" + std::string(s.wire), wire("12"))};
        if (s.ranged)
            expected.push_back(this->shape(rx, "Get" + std::string(s.wire)));
        expected.push_back(this->shape(rx, "Get" + std::string(s.wire)));
        EXPECT_EQ(expected, this->connected.newShapes());

        // An accepted set is held; a refused one keeps the value held before.
        s.set(rx, "70000");
        EXPECT_EQ("70000", s.get(rx));
        fake.fail(setName, {"DomainError", "ConfigError"}, "refused");
        EXPECT_THROW(s.set(rx, "13"), API::ConfigError);
        fake.reset(setName);
        EXPECT_EQ("70000", s.get(rx));
        EXPECT_EQ((std::vector<std::string>{this->shape(rx, "Set" + std::string(s.wire), wire("70000")),
                                            this->shape(rx, "Set" + std::string(s.wire), wire("13"))}),
                  this->connected.newShapes())
            << "a port above 65535 travels unchanged";

        // Below 1: refused before anything is sent, the value held staying.
        if (s.ranged) {
            for (const char* bad : {"0", "-5"}) {
                try {
                    s.set(rx, bad);
                    ADD_FAILURE() << bad << " was taken";
                } catch (const InvalidConfig& error) {
                    EXPECT_EQ(bad, error.message());
                }
            }
            s.set(rx, "1");
            EXPECT_EQ("1", s.get(rx));
            EXPECT_EQ(std::vector<std::string>{this->shape(rx, "Set" + std::string(s.wire), wire("1"))},
                      this->connected.newShapes());
        }
    }
}

TYPED_TEST(EndpointRxSettingsTest, FilterIsComposedFromTheThreeFilterSettingsAndTheTextIsIgnored)
{
    const std::string text = " ip src 10.8.1.2 && udp src 4096 && udp dst 4097";
    EXPECT_EQ(text, this->rx->FilterGet());
    EXPECT_EQ((std::vector<std::string>{this->shape(*this->rx, "GetFilterSourceAddress"),
                                        this->shape(*this->rx, "GetFilterSourceUdpPort"),
                                        this->shape(*this->rx, "GetFilterDestinationUdpPort")}),
              this->connected.newShapes());
    this->rx->FilterSet("udp");
    EXPECT_EQ(text, this->rx->FilterGet());
    EXPECT_TRUE(this->connected.newShapes().empty());

    // An empty address stays unset: it is asked on every read.
    TypeParam* other = this->Fresh();
    other->FilterUdpSourcePortSet(1);
    other->FilterUdpDestinationPortSet(65536);
    this->connected.fake.reply(this->command("GetFilterSourceAddress"), "S[\"\"]");
    EXPECT_EQ(" ip src  && udp src 1 && udp dst 65536", other->FilterGet());
    EXPECT_EQ(" ip src  && udp src 1 && udp dst 65536", other->FilterGet());
    EXPECT_EQ((std::vector<std::string>{this->shape(*other, "SetFilterSourceUdpPort", "I32[1]"),
                                        this->shape(*other, "SetFilterDestinationUdpPort", "I32[65536]"),
                                        this->shape(*other, "GetFilterSourceAddress"),
                                        this->shape(*other, "GetFilterSourceAddress")}),
              this->connected.newShapes());
}

TYPED_TEST(EndpointRxSettingsTest, TheDescriptionReadsTheSettingsThroughTheirGetters)
{
    const std::string description = this->rx->DescriptionGet();
    for (const char* shown : {"Duration", "Filter.SourceAddress: 10.8.1.2", "Filter.Udp.SourcePort: 4096",
                              "Filter.Udp.DestinationPort: 4097"})
        EXPECT_NE(std::string::npos, description.find(shown)) << shown << " in\n" << description;
    EXPECT_EQ(4u, this->connected.newShapes().size());
}

} // namespace
