/*
 * Checks the conversions of the HTTP request enums between values, texts and wire numbers. Known
 * values go to text and back, parsers get near misses in case, blanks and spelling, and wire
 * numbers go through their own mapping. Refusals are checked as closely as successes, mostly by
 * their full message.
 */
#include "HTTPRequestEnums.h"

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "EnumTextChecks.h"
#include "Exception.h"
#include "ExpectMessage.h"
#include "HTTPClient.h"
#include "HTTPWire.h"

namespace {

using API::HTTPRequestMethod;
using API::HTTPRequestStatus;
using API::HTTPRequestType;
using StartType = API::HTTPClient::RequestStartType;

TEST(HTTPRequestEnumsTest, EveryValueHasItsTextAndParsesBack)
{
    // Undefined takes part like the real methods: it has a text, and that text parses back to it.
    ExpectTextsRoundTrip<HTTPRequestMethod>({{HTTPRequestMethod::Undefined, "UNDEFINED"},
                                             {HTTPRequestMethod::Options, "OPTIONS"},
                                             {HTTPRequestMethod::Get, "GET"},
                                             {HTTPRequestMethod::Head, "HEAD"},
                                             {HTTPRequestMethod::Post, "POST"},
                                             {HTTPRequestMethod::Put, "PUT"},
                                             {HTTPRequestMethod::Delete, "DELETE"},
                                             {HTTPRequestMethod::Trace, "TRACE"}},
                                            API::ConvertHTTPRequestMethodToString,
                                            API::ParseHTTPRequestMethodFromString);
    ExpectTextsRoundTrip<HTTPRequestStatus>({{HTTPRequestStatus::Configuration, "Configuration"},
                                             {HTTPRequestStatus::Scheduled, "Scheduled"},
                                             {HTTPRequestStatus::Connecting, "Connecting"},
                                             {HTTPRequestStatus::Running, "Running"},
                                             {HTTPRequestStatus::Finished, "Finished"},
                                             {HTTPRequestStatus::Stopped, "Stopped"},
                                             {HTTPRequestStatus::Error, "Error"}},
                                            API::ConvertHTTPRequestStatusToString,
                                            API::ParseHTTPRequestStatusFromString);
    ExpectTextsRoundTrip<HTTPRequestType>({{HTTPRequestType::Size, "Size"}, {HTTPRequestType::Duration, "Duration"}},
                                          API::ConvertHTTPRequestTypeToString, API::ParseHTTPRequestTypeFromString);
    // Each number here lies just past the listed values: with eight methods counted from 0, the
    // last is 7 and 8 has no text. Converting such a value is refused with the type name and the
    // number, unlike the stream output of the server status enums, which prints it.
    ExpectValueRefused(static_cast<HTTPRequestMethod>(8), API::ConvertHTTPRequestMethodToString,
                       "API::HTTPRequestMethod: 8");
    ExpectValueRefused(static_cast<HTTPRequestStatus>(7), API::ConvertHTTPRequestStatusToString,
                       "API::HTTPRequestStatus: 7");
    ExpectValueRefused(static_cast<HTTPRequestType>(2), API::ConvertHTTPRequestTypeToString, "API::HTTPRequestType: 2");
    // The start type has a lower-case text, unlike the capitalised "Scheduled" of the request
    // status.
    EXPECT_EQ("scheduled", API::ConvertRequestStartTypeToString(StartType::Scheduled));
}

TEST(HTTPRequestEnumsTest, ParsersIgnoreCaseButNothingElse)
{
    // The prefix ends in a colon and a blank. For empty input the message stops before them, which
    // is why that case cuts off the last two characters.
    const std::string refused = "API::PrivateExceptions::ParseEnumException: Failed to parse enum string: ";
    // Every parser is wrapped to return an int, so that four enum types fit in one table. The
    // expected text is either that number, as in "gEt" giving 2, or the whole error message. The
    // messages are not uniform: status and start type put their type name before the refused text,
    // while method and request type give the text alone. Blanks are not trimmed, so " GET" and
    // "direct " fail.
    const struct {
        std::string text;
        std::function<int(const std::string&)> parse;
        std::string expected;
    } cases[] = {
        {"gEt", [](const std::string& t) { return static_cast<int>(API::ParseHTTPRequestMethodFromString(t)); }, "2"},
        {" GET", [](const std::string& t) { return static_cast<int>(API::ParseHTTPRequestMethodFromString(t)); },
         refused + " GET"},
        {"", [](const std::string& t) { return static_cast<int>(API::ParseHTTPRequestMethodFromString(t)); },
         refused.substr(0, refused.size() - 2)}, // no information, no colon
        {"PATCH", [](const std::string& t) { return static_cast<int>(API::ParseHTTPRequestMethodFromString(t)); },
         refused + "PATCH"},
        {"RUNNING", [](const std::string& t) { return static_cast<int>(API::ParseHTTPRequestStatusFromString(t)); },
         "3"},
        {"runs", [](const std::string& t) { return static_cast<int>(API::ParseHTTPRequestStatusFromString(t)); },
         refused + "HTTPRequestStatus: runs"},
        {"SIZE", [](const std::string& t) { return static_cast<int>(API::ParseHTTPRequestTypeFromString(t)); }, "0"},
        {"Sized", [](const std::string& t) { return static_cast<int>(API::ParseHTTPRequestTypeFromString(t)); },
         refused + "Sized"},
        {"SCHEDULED", [](const std::string& t) { return static_cast<int>(API::ParseRequestStartType(t)); }, "1"},
        {"direct ", [](const std::string& t) { return static_cast<int>(API::ParseRequestStartType(t)); },
         refused + "RequestStartType: direct "},
    };
    for (const auto& c : cases) {
        std::string result;
        // The result is assigned only if the parser returns, so after an exception it stays empty
        // and the error text is compared instead.
        const std::string error = pvtest::ErrorText([&] { result = std::to_string(c.parse(c.text)); });
        // ErrorText gives "no error" when nothing was thrown. The quotes in the failure output
        // make leading and trailing blanks visible.
        EXPECT_EQ(c.expected, error == "no error" ? result : error) << "'" << c.text << "'";
    }
}

TEST(HTTPRequestEnumsTest, WireNumbersMapByTheirRulesOnly)
{
    using WireStatus = Korvanta::Communication::HTTP::RequestStatus;
    using WireType = Korvanta::Communication::HTTP::RequestType;
    // Wire statuses have numbers of their own, such as 100 for Configuration, and must not be cast
    // straight to the API enum.
    EXPECT_EQ(HTTPRequestStatus::Configuration, API::Detail::StatusFromWire(static_cast<WireStatus>(100)));
    EXPECT_EQ(HTTPRequestStatus::Error, API::Detail::StatusFromWire(static_cast<WireStatus>(160)));
    // One number lies between known ones, one is zero, and two are outside the range 100 to 160.
    // None is rounded to a neighbour or turned into Error.
    for (int wire : {105, 0, 170, 90}) {
        // The exception is typed by the wire enum, since it is the incoming number that is
        // invalid.
        EXPECT_THROW(API::Detail::StatusFromWire(static_cast<WireStatus>(wire)), API::InvalidEnumException<WireStatus>)
            << wire;
    }
    // Duration is 2 on the wire, yet 2 is refused above as an API value, so the two numberings
    // differ.
    EXPECT_EQ(HTTPRequestType::Duration, API::Detail::TypeFromWire(static_cast<WireType>(2)));
    // 0 is the API number of Size, but on the wire it means nothing and is refused.
    for (int wire : {0, 3})
        EXPECT_THROW(API::Detail::TypeFromWire(static_cast<WireType>(wire)), API::InvalidEnumException<WireType>)
            << wire;
}

} // namespace
