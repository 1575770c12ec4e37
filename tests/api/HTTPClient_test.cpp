/*
 * Drives an HTTP client on a port against a fake hub and compares the exact requests it sends
 * while it waits, reports errors, switches its start type, takes in a URI and is removed. The
 * waits run without real time: `RecordedSleeps` swaps the shared sleep function, so a wait polls
 * the status, "sleeps", which moves the fake on to its next status, and polls again. The table of
 * `WaitCase` rows gives statuses, sleeps, polls and outcome for each wait. A `RecordedSleeps` must
 * be in place before the wait starts and must not outlive the fake it changes.
 */
#include "HTTPClient.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ExpectMessage.h"
#include "HTTPScheduleRequestPage.h"
#include "HTTPSessionInfo.h"
#include "HTTPSetup.h"
#include "HTTPWaitSleep.h"
#include "Schedule.h"

namespace {

using API::HTTPClient;
using StartType = API::HTTPClient::RequestStartType;
using HTTPClientTest = pvtest::HTTPPortTest;

// Nanoseconds in a millisecond; the waits take their timeouts in nanoseconds, so `250 * kMs` is a
// quarter of a second.
constexpr int64_t kMs = 1000000;

/// Replaces the waits' sleep for the life of the object: each sleep is recorded (ns) and then moves
/// the fake's status answer to the next of `statuses` (the last one stays).
class RecordedSleeps {
public:
    // `statuses` must not be empty, since its first entry is read at once.
    RecordedSleeps(pvtest::FakeServer& fake, std::vector<int> statuses) : fake_(fake), statuses_(std::move(statuses))
    {
        saved_ = API::Detail::HttpWaitSleep();
        // Sets the first status before any poll. Later ones follow a sleep and not a poll, so
        // polling twice in a row sees the same status.
        answer();
        // The lambda holds `this`, so the object must stay where it is until its destructor has
        // put the old function back.
        API::Detail::HttpWaitSleep() = [this](int64_t nanoseconds) {
            sleeps.push_back(nanoseconds);
            if (next_ + 1 < statuses_.size())
                ++next_;
            answer();
        };
    }
    ~RecordedSleeps() { API::Detail::HttpWaitSleep() = saved_; }

    std::vector<int64_t> sleeps;

private:
    void answer() { fake_.reply("HTTP.Client.GetRequestStatus", "I32[" + std::to_string(statuses_[next_]) + "]"); }

    pvtest::FakeServer& fake_;
    std::vector<int> statuses_;
    std::size_t next_ = 0;
    std::function<void(int64_t)> saved_;
};

// Unscoped, so that the names can stand directly in the `std::vector<int>` of a row.
enum Wire {
    Configuration = 100,
    Scheduled = 110,
    Connecting = 120,
    Running = 130,
    Finished = 140,
    Stopped = 150,
    Error = 160
};

struct WaitCase {
    const char* name;
    bool untilFinished;
    int64_t timeout;
    std::vector<int> statuses;     ///< the answer at first and after each sleep
    std::vector<int64_t> sleepsMs; ///< expected sleeps
    std::size_t polls;             ///< expected status requests
    std::string outcome;           ///< "true", "false", or the error text
};

class HTTPClientWaitTest : public pvtest::HTTPPortTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(HTTPClientWaitTest, PollsSleepsAndEndsAsTheStatusesSay)
{
    const WaitCase& c = GetParam();
    RecordedSleeps recorded(connected.fake, c.statuses);
    // The result is thrown as a `std::runtime_error`, so that true, false and a real exception all
    // come back from `ErrorText` as one comparable string.
    const std::string outcome = pvtest::ErrorText([&] {
        const bool result =
            c.untilFinished ? client->WaitUntilFinished(c.timeout) : client->WaitUntilConnected(c.timeout);
        throw std::runtime_error(result ? "true" : "false");
    });
    // "std::runtime_error: " is 20 characters long; cutting it off leaves "true" or "false". Other
    // exceptions keep their type name.
    EXPECT_EQ(c.outcome, outcome.rfind("std::runtime_error: ", 0) == 0 ? outcome.substr(20) : outcome);
    std::vector<int64_t> expected;
    for (int64_t ms : c.sleepsMs)
        expected.push_back(ms * kMs);
    EXPECT_EQ(expected, recorded.sleeps);
    std::size_t polls = 0;
    // Only status requests count, because a wait may send others, such as the creation of the
    // session information.
    for (const std::string& command : newCommands())
        polls += command == "HTTP.Client.GetRequestStatus" ? 1 : 0;
    EXPECT_EQ(c.polls, polls);
}

const std::string kNotForState = "API::PrivateExceptions::InvalidActionForState: Invalid action for state: ";

// Steps grow by a tenth, rounded down to whole milliseconds, and are cut to the time left: with
// 250 ms a connect wait sleeps 100, 110 and then 40. A finish wait starts at 50 and sleeps the
// whole rest once a second or less remains: after 1038 of 2000 ms, the last sleep is 962. The
// status is polled once more after the last sleep, so polls are always one more than sleeps.
INSTANTIATE_TEST_SUITE_P(
    Statuses, HTTPClientWaitTest,
    ::testing::Values(
        WaitCase{"ConnectedAtOnce", false, 5000 * kMs, {Running}, {}, 1, "true"},
        WaitCase{"FinishedCountsAsConnected", false, 0, {Finished}, {}, 1, "true"},
        WaitCase{"NoTimeNoSleep", false, 0, {Connecting}, {}, 1, "false"},
        WaitCase{"ConnectTimesOutWithoutOversleeping", false, 250 * kMs, {Connecting}, {100, 110, 40}, 4, "false"},
        WaitCase{"ConnectsAfterTwoSleeps", false, 5000 * kMs, {Scheduled, Connecting, Running}, {100, 110}, 3, "true"},
        WaitCase{"ConnectInConfiguration", false, kMs, {Configuration}, {}, 1, kNotForState + "Configuration"},
        WaitCase{"ConnectWhenStopped", false, kMs, {Stopped}, {}, 1, "API::ConfigError: Config error: Stopped"},
        WaitCase{"ConnectInError", false, kMs, {Error}, {}, 1, "API::TechnicalError: Technical error: Error"},
        WaitCase{"FinishKeepsWaitingWhileRunning",
                 true,
                 2000 * kMs,
                 {Running},
                 {50, 55, 60, 66, 72, 79, 86, 94, 103, 113, 124, 136, 962},
                 14,
                 "false"},
        WaitCase{"FinishWithOneSecondLeft", true, 1000 * kMs, {Running}, {1000}, 2, "false"},
        WaitCase{"FinishesAfterOneSleep", true, 1000 * kMs, {Connecting, Finished}, {1000}, 2, "true"},
        WaitCase{"FinishWhenStopped", true, kMs, {Stopped}, {}, 1, kNotForState + "Stopped"},
        WaitCase{"FinishInConfiguration", true, kMs, {Configuration}, {}, 1, kNotForState + "Configuration"},
        WaitCase{"FinishInErrorWithoutStoredError",
                 true,
                 kMs,
                 {Error},
                 {},
                 1,
                 "API::TechnicalError: Technical error: Error"}),
    [](const ::testing::TestParamInfo<WaitCase>& info) { return std::string(info.param.name); });

TEST_F(HTTPClientTest, SleepStepsGrowToOneSecondAndStayThere)
{
    RecordedSleeps recorded(connected.fake, {Connecting});
    EXPECT_FALSE(client->WaitUntilConnected(20000 * kMs));
    const std::vector<int64_t> start = {100, 110, 121, 133, 146, 160, 176, 193, 212, 233, 256, 281, 309,
                                        339, 372, 409, 449, 493, 542, 596, 655, 720, 792, 871, 958, 1000};
    // Makes sure that at least one full step after the listed ones is really checked by the loop.
    ASSERT_GT(recorded.sleeps.size(), start.size() + 1);
    int64_t total = 0;
    for (std::size_t i = 0; i < recorded.sleeps.size(); ++i) {
        if (i < start.size()) {
            EXPECT_EQ(start[i] * kMs, recorded.sleeps[i]) << i;
        } else if (i + 1 < recorded.sleeps.size()) {
            // After 958 the next step would be 1053, so it is held at 1000. The listed steps add
            // up to 10626 ms, which leaves nine full seconds and a last sleep of 374 ms. That last
            // one is covered by the total.
            EXPECT_EQ(1000 * kMs, recorded.sleeps[i]) << i;
        }
        total += recorded.sleeps[i];
    }
    EXPECT_EQ(20000 * kMs, total);
}

TEST_F(HTTPClientTest, AnErrorWhileWaitingLeavesTheSessionInformationAndRaisesTheStoredError)
{
    {
        RecordedSleeps recorded(connected.fake, {Error});
        EXPECT_THROW(client->WaitUntilConnected(kMs), API::TechnicalError);
    }
    newRequests();
    API::HTTPSessionInfo* made = client->HttpSessionInfoGet();
    EXPECT_TRUE(newRequests().empty()); // made while waiting
    EXPECT_EQ(made, client->HttpSessionInfoGet());

    RecordedSleeps recorded(connected.fake, {Error});
    // When the status is Error, the client asks the hub to raise the stored error. That error then
    // replaces the general technical one seen above.
    connected.fake.fail("HTTP.Client.RethrowException", {"DomainError", "ConfigError", "InvalidRequestURI"}, "bad URI");
    EXPECT_THROW(client->WaitUntilFinished(kMs), API::ConfigError);
    EXPECT_EQ((std::vector<std::string>{"HTTP.Client.GetRequestStatus", "HTTP.Client.RethrowException"}),
              newCommands());
}

TEST_F(HTTPClientTest, TheErrorTextComesFromTheStoredError)
{
    EXPECT_EQ("", client->ErrorMessageGet());
    connected.fake.fail("HTTP.Client.RethrowException", {"TechnicalError"}, "socket gone");
    // A plain technical error yields a fixed text, and the hub's own "socket gone" is not passed
    // on. The specific errors below bring their own message even though the hub sends none.
    EXPECT_EQ("No error message available.", client->ErrorMessageGet());
    connected.fake.fail("HTTP.Client.RethrowException", {"DomainError", "TCPConnectionResetByPeer"}, "");
    EXPECT_EQ("TCP connection was reset by peer", client->ErrorMessageGet());
    connected.fake.fail("HTTP.Client.RethrowException", {"DomainError", "InitializationError", "TCPConnectionRefused"},
                        "");
    EXPECT_EQ(API::TCPConnectionRefused().getMessage(), client->ErrorMessageGet());
}

TEST_F(HTTPClientTest, StartTypeSwitchesMakeAndDropTheRequestPageSchedule)
{
    // Direct is already the start type of a new client, so nothing is sent.
    client->RequestStartTypeSet(StartType::Direct);
    EXPECT_TRUE(newRequests().empty());

    // Without a schedule the time is only held in the client. It is sent once the schedule exists,
    // which is why it comes last in the list below.
    client->RequestInitialTimeToWaitSet(60000 * kMs);
    EXPECT_TRUE(newRequests().empty());
    client->RequestStartTypeSet(StartType::Scheduled);
    ASSERT_EQ(1u, client->ScheduleGet().size());
    API::Schedule* page = client->ScheduleGet()[0];
    const std::string pageId = "I64[" + page->getRemoteId().toString() + "]";
    EXPECT_EQ("HTTPRequestPage", page->GetMetaDataName());
    EXPECT_EQ((std::vector<std::string>{"HTTP.Client.CreatePageRequestSchedule L[" + clientId + "]",
                                        "HTTP.Client.SetRequestStartType L[" + clientId + ",I32[2]]",
                                        "Schedule.SetInitialTimeToWait L[" + pageId + ",I64[60000000000]]"}),
              newRequests());
    client->RequestStartTypeSet(StartType::Scheduled);
    EXPECT_TRUE(newRequests().empty());

    client->RequestStartTypeSet(StartType::Direct);
    EXPECT_EQ((std::vector<std::string>{"Schedule.Destroy L[" + pageId + "]",
                                        "HTTP.Client.SetRequestStartType L[" + clientId + ",I32[1]]"}),
              newRequests());
    EXPECT_TRUE(client->ScheduleGet().empty());
    // The time outlives the schedule that was given it.
    EXPECT_EQ(60000 * kMs, client->RequestInitialTimeToWaitGet());

    // On the wire 2 stands for Scheduled, but as a `StartType` it is no valid value, so the two
    // numberings must not be mixed.
    const std::string refused = pvtest::ErrorText([&] { client->RequestStartTypeSet(static_cast<StartType>(2)); });
    EXPECT_EQ(0u, refused.find("API::InvalidEnumException<API::HTTPClient::RequestStartType>: ")) << refused;
    EXPECT_NE(std::string::npos, refused.find("API::HTTPClient::RequestStartType: 2")) << refused;
    EXPECT_EQ(StartType::Direct, client->RequestStartTypeGet());
    EXPECT_TRUE(newRequests().empty());
    pvtest::ExpectThrowMessage<std::runtime_error>([&] { client->createSchedule(typeid(API::Schedule)); },
                                                   "Invalid schedule type");
}

TEST_F(HTTPClientTest, TheUriReplyFillsWhatItHolds)
{
    client->RequestPageSet("old.html");
    // The reply holds two parallel lists, field numbers and their texts, matched by position.
    // Fields it does not name keep their value, so the page stays old.html.
    connected.fake.reply("HTTP.Client.SetRequestURI", "L[I32[10,20],S[\"fd00::1\",\"8080\"]]");
    client->RequestUriSet("http://[fd00::1]:8080/");
    newRequests();
    EXPECT_EQ("fd00::1", client->RemoteAddressGet());
    EXPECT_EQ(8080, client->RemotePortGet());
    EXPECT_EQ("old.html", client->RequestPageGet());
    EXPECT_TRUE(newRequests().empty());

    connected.fake.reply("HTTP.Client.SetRequestURI", "L[I32[30],S[\"new.html\"]]");
    client->RequestUriSet("http://[fd00::1]:8080/new.html");
    EXPECT_EQ("new.html", client->RequestPageGet());
    EXPECT_EQ(8080, client->RemotePortGet());

    connected.fake.reply("HTTP.Client.SetRequestURI", "L[I32[10,20,30],S[\"10.1.1.1\",\"80x\",\"other.html\"]]");
    // Fields are applied in turn: the address is stored, "80x" fails to convert, and the page
    // after it is never reached.
    EXPECT_THROW(client->RequestUriSet("http://10.1.1.1:80x/"), std::bad_cast);
    EXPECT_EQ("10.1.1.1", client->RemoteAddressGet());
    EXPECT_EQ("new.html", client->RequestPageGet());
}

TEST_F(HTTPClientTest, RemovingTheClientDropsCaptureSessionScheduleThenTheClient)
{
    client->RequestStartTypeSet(StartType::Scheduled);
    const std::string pageId = "I64[" + client->ScheduleGet()[0]->getRemoteId().toString() + "]";
    client->CaptureGet();
    const std::string infoId = "I64[" + client->HttpSessionInfoGet()->getRemoteId().toString() + "]";
    newRequests();
    const std::size_t logged = connected.fake.log().size();
    port->ProtocolHttpClientRemove(*client);
    // Three requests are awaited: the session and the schedule go before the client they belong
    // to. The capture adds no request of its own.
    connected.fake.waitLog(logged + 3);
    EXPECT_EQ(
        (std::vector<std::string>{"HTTP.SessionInfo.Destroy L[" + infoId + "]", "Schedule.Destroy L[" + pageId + "]",
                                  "HTTP.Client.Destroy L[" + clientId + "]"}),
        newRequests());
    EXPECT_TRUE(port->ProtocolHttpClientGet().empty());
}

} // namespace
