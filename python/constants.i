/* The module's build flags, its read-only limit variables (reached through `cvar`) and the
 * numbers of the library's enumerations and class constants, in the order in which the module
 * adds them. A constant is named by its scope and its value joined by "_"; a scope that is
 * not yet declared as a wrapped enumeration or class lists its values here. */

/* Build flags. */
#define KORVANTA_ARCHLIB_HAVE_COMPAT_WARNINGS 0
#define KORVANTA_COMPAT_HAS_CXX0X 0
#define KORVANTA_COMPAT_HAS_CPP0X 0
#define KORVANTA_COMPAT_HAS_CXX11 0

/* Limits; every assignment raises AttributeError "Variable <name> is read-only.". */
%{
#include <limits>

namespace {
const unsigned short MAX_U_INT16 = std::numeric_limits<std::uint16_t>::max();
const unsigned int MAX_U_INT32 = std::numeric_limits<std::uint32_t>::max();
const unsigned long long MAX_U_INT64 = std::numeric_limits<std::uint64_t>::max();
const short MAX_INT16 = std::numeric_limits<std::int16_t>::max();
const int MAX_INT32 = std::numeric_limits<std::int32_t>::max();
const long long MAX_INT64 = std::numeric_limits<std::int64_t>::max();
}
%}
%immutable;
const unsigned short MAX_U_INT16;
const unsigned int MAX_U_INT32;
const unsigned long long MAX_U_INT64;
const short MAX_INT16;
const int MAX_INT32;
const long long MAX_INT64;
%mutable;

%define PV_CONSTANT(Name, Value)
%constant int Name = Value;
%enddef

%{
#include "ResultDataType.h"
#include "ScheduleGroupStatus.h"
%}

namespace API {

enum class ResultDataType { Cumulative = 0, Interval = 1 };

}

PV_CONSTANT(FrameTagType_TimeStamp, 0)
PV_CONSTANT(FrameTagType_SequenceNumber, 1)

PV_CONSTANT(TimeStampFormat_Microseconds, 0)
PV_CONSTANT(TimeStampFormat_Microseconds_CRC, 1)
PV_CONSTANT(TimeStampFormat_TenNanoseconds, 2)

PV_CONSTANT(SequenceNumberFormat_SequenceNumber_0, 0)
PV_CONSTANT(SequenceNumberFormat_SequenceNumber_0_CRC, 1)

%{
#include "PhysicalInterfaceEnums.h"
%}

namespace API {

enum class LinkStatus { Offline = 0, Online = 1, Unplugged = 2, Unknown = 3 };
enum class LinkType { Ethernet = 0, USB = 1 };
enum class PhysicalInterfaceType { Trunk = 0, NonTrunk = 1, NonTrunkUSB = 2 };

}

%{
#include "IGMPVersion.h"
#include "MLDVersion.h"
#include "MulticastSourceFilter.h"
#include "TimeUnit.h"
#include "DescriptionFormat.h"
%}

namespace API {

enum class IGMPVersion : u_int8 { IGMPv1 = 1, IGMPv2 = 2, IGMPv3 = 3 };
enum class MLDVersion : u_int8 { MLDv1 = 1, MLDv2 = 2 };
enum class MulticastSourceFilter : u_int8 { Exclude = 0, Include = 1 };

}

%{
#include "RetransmissionConversions.h"
%}

namespace API {

enum class RetransmissionPolicy { Unknown = 0, RfcSuggested = 1, FixedTiming = 2 };

}

namespace API {

enum class TimeUnit { Seconds = 0, Milliseconds = 1, Microseconds = 2, Nanoseconds = 3 };
enum DescriptionFormat { DescriptionFormat_PlainText = 0 };

}

%constant long long Packetvane_DefaultTimeout = 10000000000LL;

PV_CONSTANT(StreamRuntimeStatus_transmit_error_status_UNKNOWN, -1)
PV_CONSTANT(StreamRuntimeStatus_transmit_error_status_NONE, 0)
PV_CONSTANT(StreamRuntimeStatus_transmit_error_status_OUT_OF_RESOURCES, 1)

PV_CONSTANT(StreamRuntimeStatus_transmit_error_source_UNKNOWN, -1)
PV_CONSTANT(StreamRuntimeStatus_transmit_error_source_NONE, 0)
PV_CONSTANT(StreamRuntimeStatus_transmit_error_source_INTERFACE_HARDWARE, 1)
PV_CONSTANT(StreamRuntimeStatus_transmit_error_source_SCHEDULING_CONFLICT, 2)
PV_CONSTANT(StreamRuntimeStatus_transmit_error_source_TXUSER, 3)

PV_CONSTANT(StreamRuntimeStatus_transmit_status_UNKNOWN, -1)
PV_CONSTANT(StreamRuntimeStatus_transmit_status_INACTIVE, 0)
PV_CONSTANT(StreamRuntimeStatus_transmit_status_ACTIVE, 1)

PV_CONSTANT(TCPConnectionState_CLOSED, 1)
PV_CONSTANT(TCPConnectionState_LISTEN, 2)
PV_CONSTANT(TCPConnectionState_SYN_RECEIVED, 3)
PV_CONSTANT(TCPConnectionState_SYN_SENT, 4)
PV_CONSTANT(TCPConnectionState_ESTABLISHED, 5)
PV_CONSTANT(TCPConnectionState_FIN_WAIT_1, 6)
PV_CONSTANT(TCPConnectionState_FIN_WAIT_2, 7)
PV_CONSTANT(TCPConnectionState_CLOSING, 8)
PV_CONSTANT(TCPConnectionState_CLOSE_WAIT, 9)
PV_CONSTANT(TCPConnectionState_LAST_ACK, 10)
PV_CONSTANT(TCPConnectionState_TIME_WAIT, 11)

%{
#include "TCPEnums.h"
%}

namespace API {

enum class TCPCongestionAvoidanceAlgorithm { None = 0, NewReno = 1, NewRenoWithCubic = 2, Sack = 3, SackWithCubic = 4 };

/* The connection states, whose numbers the constants above already name. */
}
%ignore API::TCPConnectionState::CLOSED;
%ignore API::TCPConnectionState::LISTEN;
%ignore API::TCPConnectionState::SYN_RECEIVED;
%ignore API::TCPConnectionState::SYN_SENT;
%ignore API::TCPConnectionState::ESTABLISHED;
%ignore API::TCPConnectionState::FIN_WAIT_1;
%ignore API::TCPConnectionState::FIN_WAIT_2;
%ignore API::TCPConnectionState::CLOSING;
%ignore API::TCPConnectionState::CLOSE_WAIT;
%ignore API::TCPConnectionState::LAST_ACK;
%ignore API::TCPConnectionState::TIME_WAIT;
namespace API {
enum class TCPConnectionState { CLOSED = 1, LISTEN = 2, SYN_RECEIVED = 3, SYN_SENT = 4, ESTABLISHED = 5, FIN_WAIT_1 = 6, FIN_WAIT_2 = 7, CLOSING = 8, CLOSE_WAIT = 9, LAST_ACK = 10, TIME_WAIT = 11 };

}

%{
#include "HTTPRequestEnums.h"
#include "HTTPServer.h"
%}

namespace API {

enum class HTTPRequestMethod { Undefined = 0, Options = 1, Get = 2, Head = 3, Post = 4, Put = 5, Delete = 6, Trace = 7 };
enum class HTTPRequestStatus { Configuration = 0, Scheduled = 1, Connecting = 2, Running = 3, Finished = 4, Stopped = 5,
                               Error = 6 };

}

PV_CONSTANT(HTTPMultiClientStatus_Configuration, 0)
PV_CONSTANT(HTTPMultiClientStatus_Scheduled, 1)
PV_CONSTANT(HTTPMultiClientStatus_Running, 2)
PV_CONSTANT(HTTPMultiClientStatus_Finished, 3)
PV_CONSTANT(HTTPMultiClientStatus_Stopped, 4)

namespace API {

enum class HTTPRequestType { Size = 0, Duration = 1 };

}

PV_CONSTANT(HTTPSessionInfo_Role_Client, 0)
PV_CONSTANT(HTTPSessionInfo_Role_Server, 1)

PV_CONSTANT(HTTPMultiServerStatus_Stopped, 0)
PV_CONSTANT(HTTPMultiServerStatus_Started, 1)

PV_CONSTANT(HTTPClient_RequestStartType_Direct, 0)
PV_CONSTANT(HTTPClient_RequestStartType_Scheduled, 1)

namespace API {

enum class HTTPServerStatus { Running = 0, Stopped = 1, Error = 2, Unknown = 3 };

}

%{
#include "EthernetEncoding.h"
%}

namespace API {

enum class EthernetEncoding { SNAP = 0, DIX = 1 };

}

%{
#include "PPPoEStatus.h"
%}

namespace API {

enum class PPPoEStatus { Initial = 0, Discovering = 1, Requesting = 2, SessionActive = 3, Terminated = 4 };

}

PV_CONSTANT(ModifierType_GrowingSize, 0)
PV_CONSTANT(ModifierType_RandomSize, 1)
PV_CONSTANT(ModifierType_MultiBurst, 2)
PV_CONSTANT(ModifierType_NormalDistributionTiming, 3)

PV_CONSTANT(FrameSizeModifier_DEFAULT_MIN_SIZE, 60)
PV_CONSTANT(FrameSizeModifier_DEFAULT_MAX_SIZE, 1514)

PV_CONSTANT(FrameSizeModifierGrowing_DEFAULT_ITERATION, 1)
PV_CONSTANT(FrameSizeModifierGrowing_DEFAULT_STEP_SIZE, 1)

PV_CONSTANT(PacketvanePortResultRxData_CounterType_RxBroadcast, 0)
PV_CONSTANT(PacketvanePortResultRxData_CounterType_RxUnicast, 1)
PV_CONSTANT(PacketvanePortResultRxData_CounterType_RxAll, 2)

namespace API {

enum class ScheduleGroupStatus { Configuration = 0, Prepared = 1, Started = 2, Stopped = 3, Error = 4 };

}

PV_CONSTANT(LogLevel_Debug, 0)
PV_CONSTANT(LogLevel_Info, 1)
PV_CONSTANT(LogLevel_Warning, 2)
PV_CONSTANT(LogLevel_Error, 3)
PV_CONSTANT(LogLevel_Critical, 4)

PV_CONSTANT(DeviceStatus_Unavailable, 0)
PV_CONSTANT(DeviceStatus_Available, 1)
PV_CONSTANT(DeviceStatus_Reserved, 2)
PV_CONSTANT(DeviceStatus_Starting, 3)
PV_CONSTANT(DeviceStatus_Running, 4)

PV_CONSTANT(CapabilityValue_Type_BOOLEAN, 0)
PV_CONSTANT(CapabilityValue_Type_INTEGER, 1)
PV_CONSTANT(CapabilityValue_Type_STRING, 2)

PV_CONSTANT(DeviceOsType_Android, 0)
PV_CONSTANT(DeviceOsType_iOS, 1)
PV_CONSTANT(DeviceOsType_OSx, 2)
PV_CONSTANT(DeviceOsType_Linux, 3)
PV_CONSTANT(DeviceOsType_Windows, 4)
PV_CONSTANT(DeviceOsType_Unknown, 5)

PV_CONSTANT(NetworkInterfaceType_Unknown, 0)
PV_CONSTANT(NetworkInterfaceType_Loopback, 1)
PV_CONSTANT(NetworkInterfaceType_Ethernet, 2)
PV_CONSTANT(NetworkInterfaceType_WiFi, 3)

PV_CONSTANT(WiFiLinkState_Unknown, 0)
PV_CONSTANT(WiFiLinkState_Invalid, 1)
PV_CONSTANT(WiFiLinkState_Unassociated, 2)
PV_CONSTANT(WiFiLinkState_Idle, 3)
PV_CONSTANT(WiFiLinkState_Active, 4)

PV_CONSTANT(WiFiBand_Unknown, 0)
PV_CONSTANT(WiFiBand_Band_2_4_GHz, 1)
PV_CONSTANT(WiFiBand_Band_5_GHz, 2)
PV_CONSTANT(WiFiBand_Band_6_GHz, 3)
PV_CONSTANT(WiFiBand_Band_60_GHz, 4)
