/*
 * Pins the texts of the error message table and the rules that compose them with extra
 * information. GetErrorMessage with one argument returns the stored template, and with two it
 * merges an info text into that template, while ErrorMessageHasArgument tells whether a text holds
 * the placeholder %s. The row table drives the first two tests, once for the raw templates and
 * once for the composed texts. The remaining tests use literal inputs for what the rows cannot
 * show, such as unknown codes and an info that itself contains a placeholder.
 */
#include "ErrorMessages.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The composed texts are written out in full instead of being derived from the template, so an
// error in the composing rules cannot slip into the expectation as well. Every member points to a
// string literal, so a row owns nothing.
struct MessageRow
{
    const char* code;
    // Compared while the %s is still in place. A row has at most one %s, either at the end, as in
    // "Bad filter: %s", or inside the sentence, as in "The counter %s is unavailable".
    const char* messageTemplate;
    // An empty info has three outcomes. A template ending in ": %s" loses that whole tail, so
    // "DHCP failed: %s" becomes "DHCP failed". A %s in any other position is filled with "(null)",
    // even at the very end when no colon precedes it, so "Invalid port number %s" becomes "Invalid
    // port number (null)". A template without %s is returned unchanged.
    const char* withoutInfo; // composed with an empty info
    // A non-empty info replaces the %s or, when the template has none, is appended after ". Info:
    // ", so "Session already exists" becomes "Session already exists. Info: 42 x". The separator
    // is added whole whatever the template ends with.
    const char* withInfo;    // composed with the info kInfo
};

// Contains a space, so the expected texts also show that the info is inserted with its blank kept
// and without quotes. Changing it means rewriting the last text of every row, because those spell
// the value out.
const char* const kInfo = "42 x";

// Every row of the table, in insertion order, with the texts users see.
const MessageRow kRows[] = {
    {"TechnicalError", "Technical error: %s",
     "Technical error",
     "Technical error: 42 x"},
    {"DomainError", "Domain error: %s",
     "Domain error",
     "Domain error: 42 x"},
    {"ConfigError", "Config error: %s",
     "Config error",
     "Config error: 42 x"},
    {"InitializationError", "Initialization error: %s",
     "Initialization error",
     "Initialization error: 42 x"},
    {"InProgressError", "In Progress error: %s",
     "In Progress error",
     "In Progress error: 42 x"},
    {"AddressResolutionFailed", "Address resolution failed: %s",
     "Address resolution failed",
     "Address resolution failed: 42 x"},
    {"DHCPFailed", "DHCP failed: %s",
     "DHCP failed",
     "DHCP failed: 42 x"},
    {"RouterRequired", "A router is required to reach %s",
     "A router is required to reach (null)",
     "A router is required to reach 42 x"},
    {"RouterSolicitationFailed", "Router solicitation failed",
     "Router solicitation failed",
     "Router solicitation failed. Info: 42 x"},
    {"TCPAlreadyConnected", "TCP connection already exists",
     "TCP connection already exists",
     "TCP connection already exists. Info: 42 x"},
    {"TCPConnectionRefused", "TCP connection refused",
     "TCP connection refused",
     "TCP connection refused. Info: 42 x"},
    {"TCPConnectionTimeout", "TCP connection attempt timed out",
     "TCP connection attempt timed out",
     "TCP connection attempt timed out. Info: 42 x"},
    {"TCPConnectionResetByPeer", "TCP connection was reset by peer",
     "TCP connection was reset by peer",
     "TCP connection was reset by peer. Info: 42 x"},
    {"TCPConnectionAborted", "TCP connection was aborted",
     "TCP connection was aborted",
     "TCP connection was aborted. Info: 42 x"},
    {"PortNumberAlreadyUsed", "Port number already in use: %s",
     "Port number already in use",
     "Port number already in use: 42 x"},
    {"BadIPAddress", "Bad IP address: %s",
     "Bad IP address",
     "Bad IP address: 42 x"},
    {"BadIPv4Address", "Bad IPv4 address: %s",
     "Bad IPv4 address",
     "Bad IPv4 address: 42 x"},
    {"BadIPv6Address", "Bad IPv6 address: %s",
     "Bad IPv6 address",
     "Bad IPv6 address: 42 x"},
    {"BadMACAddress", "Bad MAC address: %s",
     "Bad MAC address",
     "Bad MAC address: 42 x"},
    {"IncompleteConfig", "Incomplete config: %s",
     "Incomplete config",
     "Incomplete config: 42 x"},
    {"InvalidConfig", "Invalid config: %s",
     "Invalid config",
     "Invalid config: 42 x"},
    {"UnsupportedConfig", "Unsupported config: %s",
     "Unsupported config",
     "Unsupported config: 42 x"},
    {"NotAllowed", "Not allowed: %s",
     "Not allowed",
     "Not allowed: 42 x"},
    {"ProtocolInUse", "Not allowed: Protocol %s is in use",
     "Not allowed: Protocol (null) is in use",
     "Not allowed: Protocol 42 x is in use"},
    {"SessionAlreadyExists", "Session already exists",
     "Session already exists",
     "Session already exists. Info: 42 x"},
    {"ConfigAttemptedDuringRun", "Config attempted during run",
     "Config attempted during run",
     "Config attempted during run. Info: 42 x"},
    {"HTTPRestartNotAllowed", "HTTP restart is not allowed",
     "HTTP restart is not allowed",
     "HTTP restart is not allowed. Info: 42 x"},
    {"DuplicateAddressDetected", "Duplicate address detected: %s",
     "Duplicate address detected",
     "Duplicate address detected: 42 x"},
    {"SessionUnavailable", "Session is not available: %s",
     "Session is not available",
     "Session is not available: 42 x"},
    {"InvalidWindowScaleFactor", "Invalid TCP receive window scale factor: %s",
     "Invalid TCP receive window scale factor",
     "Invalid TCP receive window scale factor: 42 x"},
    {"InvalidRequestSize", "Invalid request size. Minimum request size is %s.",
     "Invalid request size. Minimum request size is (null).",
     "Invalid request size. Minimum request size is 42 x."},
    {"InvalidRequestURI", "Invalid request URI: %s",
     "Invalid request URI",
     "Invalid request URI: 42 x"},
    {"InvalidPortNumber", "Invalid port number %s",
     "Invalid port number (null)",
     "Invalid port number 42 x"},
    {"InvalidCongestionAvoider", "Invalid TCP congestion avoidance algorithm: %s",
     "Invalid TCP congestion avoidance algorithm",
     "Invalid TCP congestion avoidance algorithm: 42 x"},
    {"InvalidRangeBoundaries", "Invalid range boundaries.",
     "Invalid range boundaries.",
     "Invalid range boundaries.. Info: 42 x"},
    {"BadFilter", "Bad filter: %s",
     "Bad filter",
     "Bad filter: 42 x"},
    {"UnsupportedRxCounter", "Unsupported RX Counter: %s",
     "Unsupported RX Counter",
     "Unsupported RX Counter: 42 x"},
    {"FrameSizeExceedsMDL", "Frame size exceeds MDL of %s",
     "Frame size exceeds MDL of (null)",
     "Frame size exceeds MDL of 42 x"},
    {"FrameTooSmall", "Frame too small: %s",
     "Frame too small",
     "Frame too small: 42 x"},
    {"BadFrameLength", "Bad frame length: %s",
     "Bad frame length",
     "Bad frame length: 42 x"},
    {"InvalidDestination", "Invalid destination: %s",
     "Invalid destination",
     "Invalid destination: 42 x"},
    {"MaxVLANCountExceeded", "Too many VLAN tags. Maximum allowed number of VLAN tags is %s.",
     "Too many VLAN tags. Maximum allowed number of VLAN tags is (null).",
     "Too many VLAN tags. Maximum allowed number of VLAN tags is 42 x."},
    {"PPPoEDiscoveryTimeout", "PPPoE discovery timed out",
     "PPPoE discovery timed out",
     "PPPoE discovery timed out. Info: 42 x"},
    {"PPPoEServiceNameError", "PPPoE service name error: %s",
     "PPPoE service name error",
     "PPPoE service name error: 42 x"},
    {"UnknownMobileDevice", "No mobile device known by the identifier %s",
     "No mobile device known by the identifier (null)",
     "No mobile device known by the identifier 42 x"},
    {"OnlyOneFrameAllowed", "Only one frame per stream is supported on a mobile device",
     "Only one frame per stream is supported on a mobile device",
     "Only one frame per stream is supported on a mobile device. Info: 42 x"},
    {"DeviceAlreadyLocked", "Mobile device already locked by %s",
     "Mobile device already locked by (null)",
     "Mobile device already locked by 42 x"},
    {"DeviceNotLocked", "Mobile device not locked",
     "Mobile device not locked",
     "Mobile device not locked. Info: 42 x"},
    {"DeviceUnavailable", "Mobile Device is unavailable, check if it is registered",
     "Mobile Device is unavailable, check if it is registered",
     "Mobile Device is unavailable, check if it is registered. Info: 42 x"},
    {"MaxNumberOfDevicesLocked", "Maximum number of devices locked already",
     "Maximum number of devices locked already",
     "Maximum number of devices locked already. Info: 42 x"},
    {"UnsupportedOSError", "Unsupported OS on device: %s",
     "Unsupported OS on device",
     "Unsupported OS on device: 42 x"},
    {"SystemError", "System error: %s",
     "System error",
     "System error: 42 x"},
    {"PacketvaneServerUnreachable", "Failed to connect with the Packetvane server: %s",
     "Failed to connect with the Packetvane server",
     "Failed to connect with the Packetvane server: 42 x"},
    {"TrystwellUnreachable", "Failed to connect with the Trystwell: %s",
     "Failed to connect with the Trystwell",
     "Failed to connect with the Trystwell: 42 x"},
    {"PacketvaneServerIncompatible", "Packetvane server 1.x is not compatible with 2.x client. Please update your server to 2.x.",
     "Packetvane server 1.x is not compatible with 2.x client. Please update your server to 2.x.",
     "Packetvane server 1.x is not compatible with 2.x client. Please update your server to 2.x.. Info: 42 x"},
    {"UnsupportedFeature", "Feature not supported by Packetvane server: %s",
     "Feature not supported by Packetvane server",
     "Feature not supported by Packetvane server: 42 x"},
    {"ResponseTimeout", "Timeout exceeded while waiting for client response: %s",
     "Timeout exceeded while waiting for client response",
     "Timeout exceeded while waiting for client response: 42 x"},
    {"NotImplemented", "Not implemented: %s",
     "Not implemented",
     "Not implemented: 42 x"},
    {"BadCastException", "BadCastException: %s",
     "BadCastException",
     "BadCastException: 42 x"},
    {"UnknownPacketvaneInterface", "Packetvane interface not found: %s",
     "Packetvane interface not found",
     "Packetvane interface not found: 42 x"},
    {"Layer2NotSet", "Layer 2 not set: %s",
     "Layer 2 not set",
     "Layer 2 not set: 42 x"},
    {"Layer2EthIINotSet", "Layer 2 set, but is not EthII",
     "Layer 2 set, but is not EthII",
     "Layer 2 set, but is not EthII. Info: 42 x"},
    {"Layer2AlreadySet", "Layer 2 already set: %s",
     "Layer 2 already set",
     "Layer 2 already set: 42 x"},
    {"Layer3NotSet", "Layer 3 not set: %s",
     "Layer 3 not set",
     "Layer 3 not set: 42 x"},
    {"Layer3AlreadySet", "Layer 3 already set: %s",
     "Layer 3 already set",
     "Layer 3 already set: 42 x"},
    {"InvalidArgumentException", "Invalid argument: %s",
     "Invalid argument",
     "Invalid argument: 42 x"},
    {"InvalidActionForState", "Invalid action for state: %s",
     "Invalid action for state",
     "Invalid action for state: 42 x"},
    {"NullPointerException", "NullPointerException: %s",
     "NullPointerException",
     "NullPointerException: 42 x"},
    {"OutOfRange", "Value outside of allowed range: %s",
     "Value outside of allowed range",
     "Value outside of allowed range: 42 x"},
    {"ParseEnumException", "Failed to parse enum string: %s",
     "Failed to parse enum string",
     "Failed to parse enum string: 42 x"},
    {"CounterUnavailable", "The counter %s is unavailable",
     "The counter (null) is unavailable",
     "The counter 42 x is unavailable"},
    {"Unrefreshable", "This object cannot be refreshed",
     "This object cannot be refreshed",
     "This object cannot be refreshed. Info: 42 x"},
    {"ScheduleNotPrepared", "You must prepare the ScheduleGroup before trying to start it",
     "You must prepare the ScheduleGroup before trying to start it",
     "You must prepare the ScheduleGroup before trying to start it. Info: 42 x"},
    {"ScheduleNotRunning", "ScheduleGroup is not scheduled at the moment and can't thus be stopped",
     "ScheduleGroup is not scheduled at the moment and can't thus be stopped",
     "ScheduleGroup is not scheduled at the moment and can't thus be stopped. Info: 42 x"},
    {"ScheduleAlreadyRunning", "ScheduleGroup is already running, can't add a scheduleObject",
     "ScheduleGroup is already running, can't add a scheduleObject",
     "ScheduleGroup is already running, can't add a scheduleObject. Info: 42 x"},
};

// Looks up each code with the one-argument call. An unknown code would come back as itself, which
// equals none of the templates here, so a code that is absent from the table fails on its own row.
TEST(ErrorMessages, TableHoldsEveryCodeWithItsTemplate)
{
    // An assertion rather than an expectation, so that a wrong row count stops the test before the
    // loop. A new row has to raise this number, and the placeholder total after the loop too when
    // its template holds %s.
    ASSERT_EQ(75u, sizeof(kRows) / sizeof(kRows[0]));
    int withPlaceholder = 0;
    for (const MessageRow& row : kRows) {
        SCOPED_TRACE(row.code);
        EXPECT_EQ(row.messageTemplate, API::GetErrorMessage(row.code));
        withPlaceholder += API::ErrorMessageHasArgument(API::GetErrorMessage(row.code)) ? 1 : 0;
    }
    // The other 21 of the 75 templates have no %s, and those are the ones that get the ". Info: "
    // suffix when an info is given.
    EXPECT_EQ(54, withPlaceholder);
}

TEST(ErrorMessages, ComposesEveryCodeWithAndWithoutInfo)
{
    for (const MessageRow& row : kRows) {
        SCOPED_TRACE(row.code);
        // Passing "" is not the same as leaving the argument out. The one-argument call keeps the
        // placeholder, giving "Config error: %s", while this one resolves it and gives "Config
        // error".
        EXPECT_EQ(row.withoutInfo, API::GetErrorMessage(row.code, ""));
        EXPECT_EQ(row.withInfo, API::GetErrorMessage(row.code, kInfo));
    }
}

// A failed lookup is visible here because the code comes back as its own text instead of the
// template. If case were ignored, the first call would give "Config error: %s".
TEST(ErrorMessages, LookUpIsExactAndCaseSensitive)
{
    EXPECT_EQ("configerror", API::GetErrorMessage("configerror"));
    // The trailing blank is part of the key, and it is still there in the returned text.
    EXPECT_EQ("ConfigError ", API::GetErrorMessage("ConfigError "));
    EXPECT_EQ("", API::GetErrorMessage(""));
}

// The fallback text is treated like a template without %s: an empty info leaves it alone and any
// other info is appended with the usual suffix. Callers thus get a message even for a code that
// has no table entry.
TEST(ErrorMessages, UnknownCodeIsItsOwnMessage)
{
    EXPECT_EQ("NoSuchCode", API::GetErrorMessage("NoSuchCode", ""));
    EXPECT_EQ("NoSuchCode. Info: detail", API::GetErrorMessage("NoSuchCode", "detail"));
    EXPECT_EQ("", API::GetErrorMessage("", ""));
    EXPECT_EQ(". Info: detail", API::GetErrorMessage("", "detail"));
}

// The info is data and not a format. After it takes the place of the template's %s, the result is
// not scanned again, so a %s that arrives with the info stays in the message.
TEST(ErrorMessages, InfoHoldingPlaceholderIsInsertedLiterally)
{
    EXPECT_EQ("Bad filter: a%sb", API::GetErrorMessage("BadFilter", "a%sb"));
    EXPECT_EQ("Invalid port number %s", API::GetErrorMessage("InvalidPortNumber", "%s"));
    // Whether to fill or to append is decided from the template alone, so the %s in the info does
    // not turn this into the placeholder case.
    EXPECT_EQ("Session already exists. Info: %s", API::GetErrorMessage("SessionAlreadyExists", "%s"));
}

// The argument is searched as plain text and not resolved as a code. "BadFilter" gives false
// although its template, "Bad filter: %s", gives true.
TEST(ErrorMessages, HasArgumentInspectsTheGivenText)
{
    EXPECT_TRUE(API::ErrorMessageHasArgument("Bad filter: %s"));
    EXPECT_TRUE(API::ErrorMessageHasArgument("%s"));
    EXPECT_FALSE(API::ErrorMessageHasArgument("BadFilter"));
    // Both characters have to be there in this exact form, so a lone percent sign does not count
    // and neither does the upper-case %S.
    EXPECT_FALSE(API::ErrorMessageHasArgument("100%"));
    EXPECT_FALSE(API::ErrorMessageHasArgument("%S"));
    EXPECT_FALSE(API::ErrorMessageHasArgument(""));
}

} // namespace
