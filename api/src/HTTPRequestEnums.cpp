/*
 * Converts the method, status and type of an HTTP request to text and back. Each enumeration has
 * one constant table that serves both directions, so the two cannot drift apart, and the stream
 * operators reuse the conversion to text.
 */
#include "HTTPRequestEnums.h"

#include <ostream>

#include "EnumNames.h"
#include "Exception.h"
#include "InvalidEnumException.h"

namespace API {

namespace {

// A new enumerator needs a row here, or neither direction knows it. The texts are the upper-case
// method names.
constexpr auto kMethods = Korvanta::MakeEnumNames<HTTPRequestMethod>({
    {HTTPRequestMethod::Undefined, "UNDEFINED"},
    {HTTPRequestMethod::Options, "OPTIONS"},
    {HTTPRequestMethod::Get, "GET"},
    {HTTPRequestMethod::Head, "HEAD"},
    {HTTPRequestMethod::Post, "POST"},
    {HTTPRequestMethod::Put, "PUT"},
    {HTTPRequestMethod::Delete, "DELETE"},
    {HTTPRequestMethod::Trace, "TRACE"},
});

constexpr auto kStatuses = Korvanta::MakeEnumNames<HTTPRequestStatus>({
    {HTTPRequestStatus::Configuration, "Configuration"},
    {HTTPRequestStatus::Scheduled, "Scheduled"},
    {HTTPRequestStatus::Connecting, "Connecting"},
    {HTTPRequestStatus::Running, "Running"},
    {HTTPRequestStatus::Finished, "Finished"},
    {HTTPRequestStatus::Stopped, "Stopped"},
    {HTTPRequestStatus::Error, "Error"},
});

constexpr auto kTypes = Korvanta::MakeEnumNames<HTTPRequestType>({
    {HTTPRequestType::Duration, "Duration"},
    {HTTPRequestType::Size, "Size"},
});

// Builds the exception and returns it instead of throwing. Parse takes this function as its
// handler for text without a row.
PrivateExceptions::ParseEnumException Unparsed(const std::string& info)
{
    return PrivateExceptions::ParseEnumException(info);
}

} // namespace

std::string ConvertHTTPRequestMethodToString(HTTPRequestMethod method)
{
    return kMethods.Text(method, InvalidEnumerator<HTTPRequestMethod>);
}

HTTPRequestMethod ParseHTTPRequestMethodFromString(const std::string& text)
{
    return kMethods.Parse(text, Unparsed);
}

std::ostream& operator<<(std::ostream& out, HTTPRequestMethod method)
{
    return out << ConvertHTTPRequestMethodToString(method);
}

std::string ConvertHTTPRequestStatusToString(HTTPRequestStatus status)
{
    return kStatuses.Text(status, InvalidEnumerator<HTTPRequestStatus>);
}

HTTPRequestStatus ParseHTTPRequestStatusFromString(const std::string& text)
{
    // Puts the kind of value before the text: "Foo" is reported as "HTTPRequestStatus: Foo", while
    // the method and type parsers pass on just "Foo".
    return kStatuses.Parse(text, [](const std::string& given) { return Unparsed("HTTPRequestStatus: " + given); });
}

std::ostream& operator<<(std::ostream& out, HTTPRequestStatus status)
{
    return out << ConvertHTTPRequestStatusToString(status);
}

std::string ConvertHTTPRequestTypeToString(HTTPRequestType type)
{
    return kTypes.Text(type, InvalidEnumerator<HTTPRequestType>);
}

HTTPRequestType ParseHTTPRequestTypeFromString(std::string text)
{
    return kTypes.Parse(text, Unparsed);
}

// Goes through the conversion, so a value without a row meets the same InvalidEnumerator handler
// here.
std::ostream& operator<<(std::ostream& out, HTTPRequestType type)
{
    return out << ConvertHTTPRequestTypeToString(type);
}

} // namespace API
