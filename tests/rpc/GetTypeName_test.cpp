#include "GetTypeName.h"

#include <string>
#include <tuple>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include <gtest/gtest.h>

#include "BareBatch.h"
#include "Batch.h"
#include "Client.h"
#include "Demangle.h"
#include "GetCommands.h"
#include "RemoteId.h"

namespace Korvanta {
namespace Communication {
namespace Stream {
struct SetNumberOfFrames {
    using argument_type = std::tuple<RPC::RemoteId, long long>;
    using result_type = void;
};
} // namespace Stream
namespace IGMP {
namespace SessionInfo {
struct GetCumulativeSnapshot {
    using argument_type = std::tuple<RPC::RemoteId>;
    using result_type = long long;
};
} // namespace SessionInfo
} // namespace IGMP
namespace Port {
struct GetCounters {
    using argument_type = std::tuple<RPC::RemoteId, int>;
    using result_type = std::vector<long long>;
};
} // namespace Port
template <class T>
struct Wrapped {};
} // namespace Communication
} // namespace Korvanta

namespace Outside {
struct Request {};
} // namespace Outside

namespace {

namespace Comm = Korvanta::Communication;
using Comm::Batch;
using Comm::Bound;
using Korvanta::RPC::Identity;
using Korvanta::RPC::RemoteId;

template <class Req>
std::string Name()
{
    return Korvanta::RPC::Detail::CommandName<Req>();
}

TEST(GetTypeName, CommandNamesOfRequestTypes)
{
    EXPECT_EQ(Name<Comm::Stream::SetNumberOfFrames>(), "Stream.SetNumberOfFrames");
    EXPECT_EQ(Comm::GetTypeName(Identity<Comm::Stream::SetNumberOfFrames>()), "Stream.SetNumberOfFrames");
    EXPECT_EQ(Name<Comm::IGMP::SessionInfo::GetCumulativeSnapshot>(), "IGMP.SessionInfo.GetCumulativeSnapshot");
    EXPECT_EQ(Name<Bound<Comm::Port::GetCounters>>(), "Port.GetCounters");
    EXPECT_EQ(Name<Bound<Bound<Comm::Port::GetCounters>>>(), "Port.GetCounters");
    EXPECT_EQ(Name<Batch<Bound<Comm::Port::GetCounters>>>(), "Port.GetCounters/Batch");
    EXPECT_EQ(Name<Batch<Bound<Bound<Comm::Port::GetCounters>>>>(), "Port.GetCounters/Batch");
    // The namespace goes wherever it stands, template arguments included.
    EXPECT_EQ(Name<Comm::Wrapped<Comm::Port::GetCounters>>(), "Wrapped<Port.GetCounters>");
    EXPECT_EQ(Name<Outside::Request>(), "Outside.Request");
    // The built-in request brings its own name.
    EXPECT_EQ(Name<Korvanta::RPC::Detail::GetCommands>(), "RPC.Server.GetCommands");
}

TEST(GetTypeName, ReplaceAndDemangle)
{
    struct Case {
        std::string text, search, replacement, result;
    };
    Case const cases[] = {
        {"a::b::c", "::", ".", "a.b.c"},
        {"aaa", "aa", "b", "ba"},       // left to right, without overlaps
        {"aa", "a", "aa", "aaaa"},      // the replacement is not searched again
        {"abc", "", "x", "abc"},        // an empty search changes nothing
        {"", "a", "b", ""},
    };
    for (auto c : cases) {
        Korvanta::RPC::Replace(c.text, c.search, c.replacement);
        EXPECT_EQ(c.text, c.result);
    }
    EXPECT_EQ(Korvanta::RPC::Demangle(typeid(int).name()), "int");
    EXPECT_EQ(Korvanta::RPC::Demangle(typeid(Outside::Request).name()), "Outside::Request");
    EXPECT_EQ(Korvanta::RPC::Demangle("not a type name"), "not a type name");
}

TEST(GetTypeName, BatchKeepsItsArgumentsByColumn)
{
    using PortBatch = Batch<Bound<Comm::Port::GetCounters>>;
    static_assert(std::is_same<PortBatch::argument_type,
                               std::tuple<std::vector<RemoteId>, std::vector<int>>>::value);
    static_assert(std::is_same<PortBatch::result_type, std::vector<std::vector<long long>>>::value);
    static_assert(std::is_same<Batch<Bound<Comm::Stream::SetNumberOfFrames>>::result_type, void>::value);
    static_assert(std::is_same<Batch<Bound<Bound<Comm::Port::GetCounters>>>::argument_type,
                               PortBatch::argument_type>::value);

    pvtest::BareBatch<Comm::Port::GetCounters> batch;
    static_assert(std::is_same<decltype(batch)::Sent, PortBatch>::value);
    EXPECT_TRUE(batch.empty());
    batch.Emplace(RemoteId(5), 1);
    batch.Emplace(RemoteId(6), 2);
    EXPECT_EQ(batch.size(), 2u);
    EXPECT_EQ(std::get<0>(batch.columns()), (std::vector<RemoteId>{RemoteId(5), RemoteId(6)}));
    EXPECT_EQ(std::get<1>(batch.columns()), (std::vector<int>{1, 2}));
}

} // namespace
