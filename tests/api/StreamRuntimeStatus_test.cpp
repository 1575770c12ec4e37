/*
 * Checks how a stream's runtime status is read from the server's key and value lists, how its
 * enumerators turn into text, and how several statuses are refreshed together. The fixture tests
 * script a reply on the fake server, refresh one status object and read its getters. The text test
 * calls the converters directly and needs no server. The bulk test sets up its own fake, because
 * the batch method is advertised before the server is added.
 */
#include "StreamRuntimeStatus.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Exception.h"
#include "InvalidEnumException.h"
#include "LinkLayerSetup.h"
#include "Packetvane.h"
#include "PacketvanePort.h"
#include "PacketvaneServer.h"
#include "Stream.h"

namespace {

using API::StreamRuntimeStatus;
using Status = StreamRuntimeStatus::transmit_status;
using ErrorStatus = StreamRuntimeStatus::transmit_error_status;
using ErrorSource = StreamRuntimeStatus::transmit_error_source;

// One table row: a status map as the server sends it and the three enumerators it should produce.
struct Reading {
    std::string values;  ///< the reply's status map, "L[I32[keys],I32[values]]"
    Status status;
    ErrorStatus errorStatus;
    ErrorSource errorSource;
};

// Leaves the creation requests in the log, since the tests built on it compare values and not
// traffic.
class StreamRuntimeStatusTest : public pvtest::EthernetPortTest {
protected:
    StreamRuntimeStatusTest() { stream = port->TxStreamAdd(); }

    API::Stream* stream = nullptr;
};

TEST_F(StreamRuntimeStatusTest, ServerNumbersReadAsTheirEnumeratorsAndEverythingElseAsUnknown)
{
    // Key 1 holds the transmit status, 100 the error status and 101 the error source. In the first
    // row key 1 has the value 2, which reads as ACTIVE; 0, 3 and -2 have no enumerator and read as
    // UNKNOWN. A missing key is different from an unknown number: it gives INACTIVE or NONE, as
    // the empty last row shows. Key 102 in the fifth row is ignored.
    const std::vector<Reading> readings = {
        {"L[I32[1,100,101],I32[2,0,0]]", Status::ACTIVE, ErrorStatus::NONE, ErrorSource::NONE},
        {"L[I32[1,100,101],I32[1,1,2]]", Status::INACTIVE, ErrorStatus::OUT_OF_RESOURCES,
         ErrorSource::SCHEDULING_CONFLICT},
        {"L[I32[1,100,101],I32[0,2,4]]", Status::UNKNOWN, ErrorStatus::UNKNOWN, ErrorSource::UNKNOWN},
        {"L[I32[1,100,101],I32[3,-1,-1]]", Status::UNKNOWN, ErrorStatus::UNKNOWN, ErrorSource::UNKNOWN},
        {"L[I32[1,101,102],I32[-2,3,7]]", Status::UNKNOWN, ErrorStatus::NONE, ErrorSource::TXUSER},
        {"L[I32[],I32[]]", Status::INACTIVE, ErrorStatus::NONE, ErrorSource::NONE},
    };
    StreamRuntimeStatus* status = stream->StatusGet();
    // Repeated calls return the same object, so a pointer taken once sees later refreshes.
    EXPECT_EQ(status, stream->StatusGet());
    // All rows go through one object, which also tests for leftovers: the fifth row ends with
    // UNKNOWN and TXUSER, and the empty row after it must not keep them.
    for (const Reading& reading : readings) {
        SCOPED_TRACE(reading.values);
        connected.fake.reply("Stream.GetRuntimeStatus", "L[I64[42]," + reading.values + "]");
        status->Refresh();
        EXPECT_EQ(reading.status, status->StatusGet());
        EXPECT_EQ(reading.errorStatus, status->ErrorStatusGet());
        EXPECT_EQ(reading.errorSource, status->ErrorSourceGet());
        EXPECT_EQ(42, status->RefreshTimestampGet());
        // The generic attribute getter has to give the same text as the converter for the
        // enumerator just read.
        EXPECT_EQ(API::ConvertRuntimeTransmitStatus(reading.status), status->GetAttributeGetters().at("Status")());
    }
}

TEST_F(StreamRuntimeStatusTest, AFailedRefreshKeepsTheLastReading)
{
    // This reply has to be in place before StatusGet, which already fetches: the only explicit
    // Refresh below fails, and still ACTIVE and 7 are read afterwards.
    connected.fake.reply("Stream.GetRuntimeStatus", "L[I64[7],L[I32[1],I32[2]]]");
    StreamRuntimeStatus* status = stream->StatusGet();
    connected.fake.fail("Stream.GetRuntimeStatus", {"TechnicalError"}, "down");
    EXPECT_THROW(status->Refresh(), API::TechnicalError);
    EXPECT_EQ(Status::ACTIVE, status->StatusGet());
    EXPECT_EQ(7, status->RefreshTimestampGet());
    // A working reply with the same content replaces the failure, so the expected text holds
    // whether or not describing the status asks the server again.
    connected.fake.reply("Stream.GetRuntimeStatus", "L[I64[7],L[I32[1],I32[2]]]");
    // The reply carried only key 1, so both error lines show None.
    EXPECT_EQ("StreamRuntimeStatus: {\n  ErrorSource: None\n  ErrorStatus: None\n  Refresh timestamp: 7\n"
              "  Status: Active\n}\n",
              status->DescriptionGet());
}

/// The text of a value, or the information of the InvalidEnumException it raises.
template <class E>
std::string Text(std::string (*convert)(E), int value)
{
    try {
        // The cast lets a test pass numbers that have no enumerator; E follows from the converter
        // given.
        return convert(static_cast<E>(value));
    } catch (const API::InvalidEnumException<E>& error) {
        // The prefix keeps a refusal from being mistaken for a converted text.
        return "refused " + error.GetAdditionalInfo();
    }
}

TEST(StreamRuntimeStatusTextTest, EveryEnumeratorHasItsTextAndOtherNumbersAreRefused)
{
    // These are the enumerators' own numbers and not those of the server: Active is 1 here, while
    // a reply says 2 for it. The values tried include the neighbours on both sides, -2 and 2,
    // which are refused.
    const std::string status = "refused API::StreamRuntimeStatus::transmit_status: ";
    EXPECT_EQ((std::vector<std::string>{status + "-2", "UnknownTransmitStatus", "Inactive", "Active", status + "2"}),
              (std::vector<std::string>{Text(API::ConvertRuntimeTransmitStatus, -2),
                                        Text(API::ConvertRuntimeTransmitStatus, -1),
                                        Text(API::ConvertRuntimeTransmitStatus, 0),
                                        Text(API::ConvertRuntimeTransmitStatus, 1),
                                        Text(API::ConvertRuntimeTransmitStatus, 2)}));
    const std::string errorStatus = "refused API::StreamRuntimeStatus::transmit_error_status: ";
    EXPECT_EQ((std::vector<std::string>{"UnknownErrorStatus", "None", "OutOfResources", errorStatus + "2"}),
              (std::vector<std::string>{Text(API::ConvertRuntimeTransmitErrorStatus, -1),
                                        Text(API::ConvertRuntimeTransmitErrorStatus, 0),
                                        Text(API::ConvertRuntimeTransmitErrorStatus, 1),
                                        Text(API::ConvertRuntimeTransmitErrorStatus, 2)}));
    const std::string source = "refused API::StreamRuntimeStatus::transmit_error_source: ";
    std::vector<std::string> sources;
    // Runs over both ends of the range: -3, -2 and 4 are refused, -1 to 3 have a text.
    for (int value = -3; value <= 4; ++value)
        sources.push_back(Text(API::ConvertRuntimeTransmitErrorSource, value));
    EXPECT_EQ((std::vector<std::string>{source + "-3", source + "-2", "UnknownErrorSource", "None", "Interface",
                                        "SchedulingConflict", "TxUser", source + "4"}),
              sources);
}

TEST(StreamRuntimeStatusBulkTest, StatusesOfOneServerAreRefreshedByOneBatch)
{
    pvtest::FakeServer fake;
    fake.reply("Server.GetInterfaces", pvtest::InterfacesText(pvtest::TwoTrunksAndNonTrunk()));
    fake.advertise({"Stream.GetRuntimeStatus/Batch"});
    API::PacketvaneServer* server = API::Packetvane::InstanceGet()->ServerAdd(fake.address(), fake.port());
    API::PacketvanePort* port = server->PortCreate("trunk-1-1");
    API::Stream* first = port->TxStreamAdd();
    API::Stream* second = port->TxStreamAdd();
    // Both status objects are obtained before the log position is taken, so their own first
    // requests are not counted.
    StreamRuntimeStatus* statuses[] = {first->StatusGet(), second->StatusGet()};
    // One record per status, in list order. The first has key 1 with value 2, so it is ACTIVE at
    // timestamp 3. The second has only key 101 with value 1, so its error source is
    // INTERFACE_HARDWARE and its status falls back to INACTIVE.
    fake.reply("Stream.GetRuntimeStatus/Batch", "L[L[I64[3],L[I32[1],I32[2]]],L[I64[4],L[I32[101],I32[1]]]]");
    const std::size_t logged = fake.log().size();
    API::Packetvane::InstanceGet()->ResultsRefresh({statuses[0], statuses[1]});
    std::vector<std::string> shapes;
    for (const pvtest::FakeServer::LogEntry& entry : fake.log(logged))
        shapes.push_back(entry.command + " " + entry.arguments);
    // The whole list must equal one entry, so a further request per stream would fail here as
    // well.
    EXPECT_EQ(std::vector<std::string>{"Stream.GetRuntimeStatus/Batch L[I64[" + first->getRemoteId().toString() + "," +
                                       second->getRemoteId().toString() + "]]"},
              shapes);
    EXPECT_EQ(Status::ACTIVE, statuses[0]->StatusGet());
    EXPECT_EQ(3, statuses[0]->RefreshTimestampGet());
    EXPECT_EQ(ErrorSource::INTERFACE_HARDWARE, statuses[1]->ErrorSourceGet());
    EXPECT_EQ(Status::INACTIVE, statuses[1]->StatusGet());
    // Takes the server out of the shared instance before the local fake is destroyed.
    API::Packetvane::InstanceGet()->ServerRemove(*server);
}

} // namespace
