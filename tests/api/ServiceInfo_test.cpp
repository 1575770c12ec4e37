/*
 * Checks that service information is fetched on first use and then kept, and that host names
 * resolve to IPv4 text. A subclass replaces the fetchers with local ones that count calls, so the
 * getters can be compared with the number of fetches behind them and no connection is needed.
 */
#include "ServiceInfo.h"

#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "ChildObject.h"
#include "Packetvane.h"

namespace {

/// Fetchers that count their calls; the type fetcher fails as often as asked first.
class CountingInfo : public API::ServiceInfo {
public:
    explicit CountingInfo(API::AbstractObject& parent) : ServiceInfo(parent, "CountingInfo") {}

    // Mutable because the overridden fetchers are const.
    mutable int typeCalls = 0;
    mutable int seriesCalls = 0;
    mutable int failuresLeft = 0;

protected:
    std::string TypeGetImpl() const override
    {
        // Counted before the possible failure, so a failed fetch uses up a number: with one
        // failure asked for, the next successful fetch returns "type 2".
        ++typeCalls;
        if (failuresLeft > 0) {
            --failuresLeft;
            throw std::runtime_error("not now");
        }
        return "type " + std::to_string(typeCalls);
    }
    std::string SeriesGetImpl() const override
    {
        ++seriesCalls;
        // An empty result shows that a fetched value is remembered as such, not recognised by
        // being non-empty.
        return std::string();
    }
    std::string VersionGetImpl() const override { return "version"; }
    std::string MachineIDGetImpl() const override { return "machine"; }
    std::string ServiceIDGetImpl() const override { return "service"; }
    // Every value comes from the fetchers above: nothing is sent.
    Korvanta::RPC::Client& getClient() const override { throw std::logic_error("no connection"); }
};

class ServiceInfoTest : public ::testing::Test {
protected:
    ServiceInfoTest() : info(new CountingInfo(root)) {}

    // Declared before info, which is constructed with it as parent.
    API::Packetvane root;
    API::ChildObject<CountingInfo> info;
};

TEST_F(ServiceInfoTest, EachValueIsFetchedOnceEvenWhenEmpty)
{
    // Construction alone fetches nothing, and below, reading the series leaves the type unfetched.
    EXPECT_EQ(0, info->typeCalls + info->seriesCalls);
    EXPECT_EQ("", info->SeriesGet());
    EXPECT_EQ("", info->SeriesGet());
    EXPECT_EQ(1, info->seriesCalls);
    EXPECT_EQ(0, info->typeCalls);
    EXPECT_EQ("type 1", info->TypeGet());
    EXPECT_EQ("type 1", info->GetAttributeGetters().at("Type")());
    EXPECT_EQ(1, info->typeCalls);
    for (const char* name : {"Type", "Series", "Version", "MachineID", "ServiceID"})
        EXPECT_EQ(1u, info->GetAttributeGetters().count(name)) << name;
    EXPECT_EQ("service", info->ServiceIDGet());
}

TEST_F(ServiceInfoTest, FailedFetchIsTriedAgain)
{
    info->failuresLeft = 1;
    EXPECT_THROW(info->TypeGet(), std::runtime_error);
    EXPECT_EQ("type 2", info->TypeGet());
    EXPECT_EQ("type 2", info->TypeGet());
    EXPECT_EQ(2, info->typeCalls);
}

TEST(ServiceInfoResolveTest, FirstIPv4AddressOrTheTextItself)
{
    // An IPv6 literal has no IPv4 form and comes back unchanged, as does a name that cannot be
    // resolved; the .invalid domain is reserved for such names.
    const struct {
        const char* host;
        const char* resolved;
    } cases[] = {
        {"127.0.0.1", "127.0.0.1"},
        {"127.77.1.200", "127.77.1.200"},
        {"localhost", "127.0.0.1"},
        {"::1", "::1"},
        {"no-such-host.invalid", "no-such-host.invalid"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.resolved, API::ServiceInfo::ResolveHostname(c.host)) << c.host;
}

} // namespace
