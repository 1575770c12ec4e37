/*
 * Declares a hierarchy of exception classes from one macro table of class and base pairs. The
 * table is expanded here to declare the classes and again in the source file to define their
 * destructors, so a new error type needs one new row and both places follow. It stays defined
 * after this header for that second use, while the declaring macro is removed. A message value
 * travels up through the base constructors to RPC::Exception, and on the way back down each class
 * of the table appends its name to the type chain.
 */
#ifndef KORVANTA_COMMUNICATION_COMMUNICATIONEXCEPTION_H
#define KORVANTA_COMMUNICATION_COMMUNICATIONEXCEPTION_H

#include "RPCException.h"

namespace Korvanta {
namespace Communication {

/// Root of the error types that servers raise. Adds no type name of its own.
class Exception : public RPC::Exception {
public:
    /// Empty chain, empty message. Non-blocking, never throws.
    Exception() = default;

    /// Empty chain; the message is RPC::Exception::ConvertToString(value). Non-blocking; throws only
    /// std::bad_alloc.
    template <typename T, typename = RPC::Detail::EnableIfMessageValue<T>>
    explicit Exception(const T& value) : RPC::Exception(value)
    {
    }

    // Defined in the source file, not inline. With GCC and Clang on Linux this makes the
    // destructor the class's key function, so the virtual table and type information are emitted
    // in that one object file instead of in every file that includes the header. The classes of
    // the tree do the same.
    ~Exception() override;
};

} // namespace Communication
} // namespace Korvanta

/// The remote error tree, X(class, base), in the order of the remote-error table.
#define KORVANTA_COMMUNICATION_EXCEPTION_TREE(X)        \
    X(TechnicalError, Exception)                        \
    X(DomainError, Exception)                           \
    X(ConfigError, DomainError)                         \
    X(InitializationError, DomainError)                 \
    X(InProgressError, DomainError)                     \
    X(AddressResolutionFailed, InitializationError)     \
    X(DHCPFailed, InitializationError)                  \
    X(RouterRequired, InitializationError)              \
    X(RouterSolicitationFailed, InitializationError)    \
    X(TCPAlreadyConnected, InitializationError)         \
    X(TCPConnectionRefused, InitializationError)        \
    X(TCPConnectionTimeout, InitializationError)        \
    X(TCPConnectionResetByPeer, DomainError)            \
    X(TCPConnectionAborted, DomainError)                \
    X(PortNumberAlreadyUsed, ConfigError)               \
    X(BadIPAddress, ConfigError)                        \
    X(BadIPv4Address, BadIPAddress)                     \
    X(BadIPv6Address, BadIPAddress)                     \
    X(BadMACAddress, ConfigError)                       \
    X(IncompleteConfig, ConfigError)                    \
    X(InvalidConfig, ConfigError)                       \
    X(UnsupportedConfig, ConfigError)                   \
    X(NotAllowed, ConfigError)                          \
    X(ProtocolInUse, ConfigError)                       \
    X(SessionAlreadyExists, ConfigError)                \
    X(ConfigAttemptedDuringRun, InProgressError)        \
    X(HTTPRestartNotAllowed, ConfigError)               \
    X(DuplicateAddressDetected, ConfigError)            \
    X(SessionUnavailable, ConfigError)                  \
    X(InvalidWindowScaleFactor, ConfigError)            \
    X(InvalidRequestSize, ConfigError)                  \
    X(InvalidRequestURI, ConfigError)                   \
    X(InvalidPortNumber, ConfigError)                   \
    X(InvalidCongestionAvoider, ConfigError)            \
    X(InvalidRangeBoundaries, ConfigError)              \
    X(BadFilter, ConfigError)                           \
    X(UnsupportedRxCounter, ConfigError)                \
    X(FrameSizeExceedsMDL, ConfigError)                 \
    X(FrameTooSmall, ConfigError)                       \
    X(BadFrameLength, ConfigError)                      \
    X(InvalidDestination, ConfigError)                  \
    X(MaxVLANCountExceeded, ConfigError)                \
    X(PPPoEDiscoveryTimeout, InitializationError)       \
    X(PPPoEServiceNameError, ConfigError)               \
    X(UnknownMobileDevice, ConfigError)                 \
    X(OnlyOneFrameAllowed, ConfigError)                 \
    X(DeviceAlreadyLocked, ConfigError)                 \
    X(DeviceNotLocked, ConfigError)                     \
    X(DeviceUnavailable, ConfigError)                   \
    X(MaxNumberOfDevicesLocked, ConfigError)            \
    X(UnsupportedOSError, ConfigError)                  \
    X(SystemError, ConfigError)

namespace Korvanta {
namespace Communication {

// Each class appends its own simple name after its base's constructor ran, so
// its chain lists its ancestors below the root and ends with its own name.
// Constructors do not block and throw only std::bad_alloc.
#define KORVANTA_DECLARE_COMMUNICATION_EXCEPTION(Name, Base)                   \
    class Name : public Base {                                                 \
    public:                                                                    \
        Name() { appendType(#Name); }                                          \
        template <typename T, typename = RPC::Detail::EnableIfMessageValue<T>> \
        explicit Name(const T& value) : Base(value)                            \
        {                                                                      \
            appendType(#Name);                                                 \
        }                                                                      \
        ~Name() override;                                                      \
    };

// A class can only derive from a complete type, so a row must come after the row of its base:
// ConfigError, then BadIPAddress, then BadIPv4Address. Constructing a BadIPv4Address appends
// DomainError, ConfigError, BadIPAddress and BadIPv4Address in that order; a TechnicalError
// appends just its own name. The appended text is the class name as spelled in the table, so
// renaming a class also changes its chain, and giving it another base changes the chains of the
// classes derived from it.
KORVANTA_COMMUNICATION_EXCEPTION_TREE(KORVANTA_DECLARE_COMMUNICATION_EXCEPTION)

#undef KORVANTA_DECLARE_COMMUNICATION_EXCEPTION

} // namespace Communication
} // namespace Korvanta

#endif
