#pragma once

#include <iosfwd>
#include <string>

namespace API {

/// The method of an HTTP request. It travels as its upper-case text.
enum class HTTPRequestMethod {
    Undefined = 0,
    Options = 1,
    Get = 2,
    Head = 3,
    Post = 4,
    Put = 5,
    Delete = 6,
    Trace = 7,
};

/// The state of an HTTP request, as its server reports it.
enum class HTTPRequestStatus {
    Configuration = 0,
    Scheduled = 1,
    Connecting = 2,
    Running = 3,
    Finished = 4,
    Stopped = 5,
    Error = 6,
};

/// What bounds an HTTP request: a payload size or a duration.
enum class HTTPRequestType {
    Size = 0,
    Duration = 1,
};

/// "UNDEFINED", "OPTIONS", "GET", "HEAD", "POST", "PUT", "DELETE" or "TRACE". Does not block.
/// Throws InvalidEnumException<HTTPRequestMethod> for any other value.
std::string ConvertHTTPRequestMethodToString(HTTPRequestMethod method);
/// The method whose text equals `text` ignoring letter case (no trimming). Does not block. Throws
/// PrivateExceptions::ParseEnumException with the text as given for any other text.
HTTPRequestMethod ParseHTTPRequestMethodFromString(const std::string& text);
/// Writes ConvertHTTPRequestMethodToString(method); throws as it does, writing nothing then.
std::ostream& operator<<(std::ostream& out, HTTPRequestMethod method);

/// "Configuration", "Scheduled", "Connecting", "Running", "Finished", "Stopped" or "Error". Does
/// not block. Throws InvalidEnumException<HTTPRequestStatus> for any other value.
std::string ConvertHTTPRequestStatusToString(HTTPRequestStatus status);
/// The status whose text equals `text` ignoring letter case (no trimming). Does not block.
/// Throws PrivateExceptions::ParseEnumException "HTTPRequestStatus: <text>" for any other text.
HTTPRequestStatus ParseHTTPRequestStatusFromString(const std::string& text);
/// Writes ConvertHTTPRequestStatusToString(status); throws as it does, writing nothing then.
std::ostream& operator<<(std::ostream& out, HTTPRequestStatus status);

/// "Size" or "Duration". Does not block. Throws InvalidEnumException<HTTPRequestType> for any
/// other value.
std::string ConvertHTTPRequestTypeToString(HTTPRequestType type);
/// The type whose text equals `text` ignoring letter case (no trimming). Does not block. Throws
/// PrivateExceptions::ParseEnumException with the text as given for any other text.
HTTPRequestType ParseHTTPRequestTypeFromString(std::string text);
/// Writes ConvertHTTPRequestTypeToString(type); throws as it does, writing nothing then.
std::ostream& operator<<(std::ostream& out, HTTPRequestType type);

} // namespace API
