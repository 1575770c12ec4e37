/*
 * Turns error codes into readable messages. A constant table of code and template pairs is copied,
 * on the first lookup, into a map that later lookups share and only read. The one-argument
 * GetErrorMessage gives the raw template or, failing that, the code itself; the two-argument form
 * starts from that result and fills, extends or trims it, depending on whether info is empty and
 * whether the text holds "%s". Unknown codes pass through the same steps, so they still yield a
 * text.
 */
#include "ErrorMessages.h"

#include "StringUtils.h"

#include <map>
#include <new>

namespace API {

namespace {

/// An unfilled placeholder is removed together with its leading colon and blank.
const std::string OptionalArg = ": %s";

// Both members point at string literals, which live as long as the program, so the table needs no
// code run at start-up.
struct ErrorMessageRow
{
    const char* code;
    const char* message;
};

/// Error code to message template, in insertion order. A template holds at most one "%s".
const ErrorMessageRow kErrorMessageRows[] = {
    {"TechnicalError", "Technical error: %s"},
    {"DomainError", "Domain error: %s"},
    {"ConfigError", "Config error: %s"},
    {"InitializationError", "Initialization error: %s"},
    {"InProgressError", "In Progress error: %s"},
    {"AddressResolutionFailed", "Address resolution failed: %s"},
    {"DHCPFailed", "DHCP failed: %s"},
    {"RouterRequired", "A router is required to reach %s"},
    {"RouterSolicitationFailed", "Router solicitation failed"},
    {"TCPAlreadyConnected", "TCP connection already exists"},
    {"TCPConnectionRefused", "TCP connection refused"},
    {"TCPConnectionTimeout", "TCP connection attempt timed out"},
    {"TCPConnectionResetByPeer", "TCP connection was reset by peer"},
    {"TCPConnectionAborted", "TCP connection was aborted"},
    {"PortNumberAlreadyUsed", "Port number already in use: %s"},
    {"BadIPAddress", "Bad IP address: %s"},
    {"BadIPv4Address", "Bad IPv4 address: %s"},
    {"BadIPv6Address", "Bad IPv6 address: %s"},
    {"BadMACAddress", "Bad MAC address: %s"},
    {"IncompleteConfig", "Incomplete config: %s"},
    {"InvalidConfig", "Invalid config: %s"},
    {"UnsupportedConfig", "Unsupported config: %s"},
    {"NotAllowed", "Not allowed: %s"},
    {"ProtocolInUse", "Not allowed: Protocol %s is in use"},
    {"SessionAlreadyExists", "Session already exists"},
    {"ConfigAttemptedDuringRun", "Config attempted during run"},
    {"HTTPRestartNotAllowed", "HTTP restart is not allowed"},
    {"DuplicateAddressDetected", "Duplicate address detected: %s"},
    {"SessionUnavailable", "Session is not available: %s"},
    {"InvalidWindowScaleFactor", "Invalid TCP receive window scale factor: %s"},
    {"InvalidRequestSize", "Invalid request size. Minimum request size is %s."},
    {"InvalidRequestURI", "Invalid request URI: %s"},
    {"InvalidPortNumber", "Invalid port number %s"},
    {"InvalidCongestionAvoider", "Invalid TCP congestion avoidance algorithm: %s"},
    {"InvalidRangeBoundaries", "Invalid range boundaries."},
    {"BadFilter", "Bad filter: %s"},
    {"UnsupportedRxCounter", "Unsupported RX Counter: %s"},
    {"FrameSizeExceedsMDL", "Frame size exceeds MDL of %s"},
    {"FrameTooSmall", "Frame too small: %s"},
    {"BadFrameLength", "Bad frame length: %s"},
    {"InvalidDestination", "Invalid destination: %s"},
    {"MaxVLANCountExceeded", "Too many VLAN tags. Maximum allowed number of VLAN tags is %s."},
    {"PPPoEDiscoveryTimeout", "PPPoE discovery timed out"},
    {"PPPoEServiceNameError", "PPPoE service name error: %s"},
    {"UnknownMobileDevice", "No mobile device known by the identifier %s"},
    {"OnlyOneFrameAllowed", "Only one frame per stream is supported on a mobile device"},
    {"DeviceAlreadyLocked", "Mobile device already locked by %s"},
    {"DeviceNotLocked", "Mobile device not locked"},
    {"DeviceUnavailable", "Mobile Device is unavailable, check if it is registered"},
    {"MaxNumberOfDevicesLocked", "Maximum number of devices locked already"},
    {"UnsupportedOSError", "Unsupported OS on device: %s"},
    {"SystemError", "System error: %s"},
    {"PacketvaneServerUnreachable", "Failed to connect with the Packetvane server: %s"},
    {"TrystwellUnreachable", "Failed to connect with the Trystwell: %s"},
    {"PacketvaneServerIncompatible", "Packetvane server 1.x is not compatible with 2.x client. Please update your server to 2.x."},
    {"UnsupportedFeature", "Feature not supported by Packetvane server: %s"},
    {"ResponseTimeout", "Timeout exceeded while waiting for client response: %s"},
    {"NotImplemented", "Not implemented: %s"},
    {"BadCastException", "BadCastException: %s"},
    {"UnknownPacketvaneInterface", "Packetvane interface not found: %s"},
    {"Layer2NotSet", "Layer 2 not set: %s"},
    {"Layer2EthIINotSet", "Layer 2 set, but is not EthII"},
    {"Layer2AlreadySet", "Layer 2 already set: %s"},
    {"Layer3NotSet", "Layer 3 not set: %s"},
    {"Layer3AlreadySet", "Layer 3 already set: %s"},
    {"InvalidArgumentException", "Invalid argument: %s"},
    {"InvalidActionForState", "Invalid action for state: %s"},
    {"NullPointerException", "NullPointerException: %s"},
    {"OutOfRange", "Value outside of allowed range: %s"},
    {"ParseEnumException", "Failed to parse enum string: %s"},
    {"CounterUnavailable", "The counter %s is unavailable"},
    {"Unrefreshable", "This object cannot be refreshed"},
    {"ScheduleNotPrepared", "You must prepare the ScheduleGroup before trying to start it"},
    {"ScheduleNotRunning", "ScheduleGroup is not scheduled at the moment and can't thus be stopped"},
    {"ScheduleAlreadyRunning", "ScheduleGroup is already running, can't add a scheduleObject"},
};

} // namespace

namespace Detail {
namespace {

using ErrorMessageMap = std::map<std::string, std::string>;

// Keys are copied into std::string, so lookups compare the characters and not the pointers of the
// table.
ErrorMessageMap GenerateErrorMessages()
{
    ErrorMessageMap messages;
    for (const ErrorMessageRow& row : kErrorMessageRows)
        messages.emplace(row.code, row.message); // the first row for a code wins
    return messages;
}

/// Built once on first use (thread-safe static initialisation) and only read afterwards. Never
/// destroyed: errors are still made while the process's root releases its tree at exit, after
/// the statics made after it are gone.
const ErrorMessageMap& GetAllErrorMessages()
{
    // Neither this byte array nor the pointer below has a destructor to run, which is what keeps
    // the map alive during exit; a plain static map would be destroyed then. alignas is needed
    // because a byte array alone does not guarantee the alignment a map requires.
    alignas(ErrorMessageMap) static unsigned char storage[sizeof(ErrorMessageMap)];
    // If building the map throws, the pointer counts as uninitialised and the next call builds the
    // map again in the same storage.
    static const ErrorMessageMap* const fErrorMessages = new (storage) ErrorMessageMap(GenerateErrorMessages());
    return *fErrorMessages;
}

} // namespace
} // namespace Detail

std::string GetErrorMessage(const std::string& code)
{
    const auto& messages = Detail::GetAllErrorMessages();
    const auto it = messages.find(code);
    // Placeholders stay in the result: "BadFilter" gives "Bad filter: %s", while a code without a
    // row, say "Foo", gives "Foo".
    return it == messages.end() ? code : it->second;
}

std::string GetErrorMessage(const std::string& code, const std::string& info)
{
    // Works on its own copy, so the replacements below leave the shared map as it was.
    std::string message = GetErrorMessage(code);
    if (!info.empty()) {
        if (ErrorMessageHasArgument(message)) {
            SearchAndReplace(message, "%s", info);
            return message;
        }
        // Reached by templates without a placeholder and by unknown codes: "TCPConnectionRefused"
        // with info "port 80" gives "TCP connection refused. Info: port 80", and "Foo" with "bar"
        // gives "Foo. Info: bar".
        return message + ". Info: " + info;
    }
    // Must run before the bare "%s" is replaced: "Bad filter: %s" becomes "Bad filter" here,
    // whereas the other order would leave "Bad filter: (null)".
    SearchAndReplace(message, OptionalArg, "");
    // Handles placeholders inside a sentence, which cannot be cut out: "Invalid port number %s"
    // becomes "Invalid port number (null)".
    SearchAndReplace(message, "%s", "(null)");
    return message;
}

bool ErrorMessageHasArgument(const std::string& text)
{
    // A plain text search, not format parsing: other conversions such as "%d" do not count as an
    // argument.
    return text.find("%s") != std::string::npos;
}

} // namespace API
