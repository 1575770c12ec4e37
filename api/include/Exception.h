#pragma once

#include "RemoteException.h"

#include <sstream>
#include <string>
#include <type_traits>

namespace API {

namespace Detail {

/// Constructor templates of the exception tree accept any printable value except another
/// exception, so that copying from a derived exception stays a copy.
template <typename T>
using EnableIfInfoValue = std::enable_if_t<!std::is_base_of<RemoteException, std::decay_t<T>>::value>;

/// The text that writing `value` to a text stream produces.
template <typename T>
std::string ToInfoText(const T& value)
{
    std::ostringstream stream;
    stream << value;
    return stream.str();
}

} // namespace Detail

/// Base of the library's exception tree: a public name (the most-derived public class), a code
/// (the exact class name), an info text and the server name. The message is always composed from
/// the code and the info by the error-message table; the server is never part of it.
/// No operation blocks; all may throw std::bad_alloc only.
class Exception : public RemoteException
{
public:
    /// Server "localhost", empty code, info and public name.
    Exception();

    /// As the default constructor, with the streamed text of `value` as info.
    template <typename T, typename = Detail::EnableIfInfoValue<T>>
    explicit Exception(const T& value)
        : Exception()
    {
        setInfo(Detail::ToInfoText(value));
    }

    ~Exception() override = default;

    /// The composed message.
    const char* what() const noexcept override { return m_message.c_str(); }

    /// Replace the server or the info, then recompose the message.
    void setServer(const std::string& server);
    void setInfo(const std::string& info);

    /// Sets both the public name and the code, then recomposes the message.
    void setPublicName(const std::string& name);

    /// Sets the code only, then recomposes the message.
    void setPrivateName(const std::string& name);

    /// Recomposes the message from the current code and info.
    void updateMessage();

    std::string getMessage() const { return m_message; }
    std::string getInfo() const { return m_additionalInfo; }
    const std::string& getPublicName() const { return m_publicName; }

private:
    std::string m_publicName;
};

// Every class below adds no data: its constructors name it in the tree, a public class with
// setPublicName (public name and code), a private class with setPrivateName (code only).
// Construction does not block and throws only std::bad_alloc.
#define PV_API_EXCEPTION_CLASS(Name, Base, NameSetter)                                              \
    class Name : public Base                                                                        \
    {                                                                                               \
    public:                                                                                         \
        Name() { NameSetter(#Name); }                                                               \
        template <typename T, typename = Detail::EnableIfInfoValue<T>>                             \
        explicit Name(const T& value)                                                               \
            : Base(value)                                                                           \
        {                                                                                           \
            NameSetter(#Name);                                                                      \
        }                                                                                           \
    };
#define PV_API_PUBLIC_EXCEPTION(Name, Base) PV_API_EXCEPTION_CLASS(Name, Base, setPublicName)
#define PV_API_PRIVATE_EXCEPTION(Name, Base) PV_API_EXCEPTION_CLASS(Name, Base, setPrivateName)

PV_API_PUBLIC_EXCEPTION(DomainError, Exception)
PV_API_PUBLIC_EXCEPTION(TechnicalError, Exception)
PV_API_PUBLIC_EXCEPTION(ConfigError, DomainError)
PV_API_PUBLIC_EXCEPTION(InitializationError, DomainError)
PV_API_PUBLIC_EXCEPTION(InProgressError, DomainError)
PV_API_PUBLIC_EXCEPTION(UnsupportedFeature, DomainError)
PV_API_PUBLIC_EXCEPTION(ResponseTimeout, DomainError)
PV_API_PUBLIC_EXCEPTION(TCPConnectionAborted, DomainError)
PV_API_PUBLIC_EXCEPTION(TCPConnectionResetByPeer, DomainError)
PV_API_PUBLIC_EXCEPTION(PacketvaneServerUnreachable, DomainError)
PV_API_PUBLIC_EXCEPTION(PacketvaneServerIncompatible, DomainError)
PV_API_PUBLIC_EXCEPTION(TrystwellUnreachable, DomainError)
PV_API_PUBLIC_EXCEPTION(AddressResolutionFailed, InitializationError)
PV_API_PUBLIC_EXCEPTION(DHCPFailed, InitializationError)
PV_API_PUBLIC_EXCEPTION(RouterRequired, InitializationError)
PV_API_PUBLIC_EXCEPTION(RouterSolicitationFailed, InitializationError)
PV_API_PUBLIC_EXCEPTION(TCPAlreadyConnected, InitializationError)
PV_API_PUBLIC_EXCEPTION(TCPConnectionRefused, InitializationError)
PV_API_PUBLIC_EXCEPTION(TCPConnectionTimeout, InitializationError)
PV_API_PUBLIC_EXCEPTION(PortNumberAlreadyUsed, ConfigError)

/// Refinements for the library's own checks; each reaches scripts as its nearest public ancestor.
namespace PrivateExceptions {

PV_API_PRIVATE_EXCEPTION(NotImplemented, TechnicalError)
PV_API_PRIVATE_EXCEPTION(BadCastException, TechnicalError)

/// A result sample holds no value for the requested counter; the info is the counter's
/// identifier (by its stream operator) or its name.
PV_API_PRIVATE_EXCEPTION(CounterUnavailable, DomainError)

PV_API_PRIVATE_EXCEPTION(PPPoEDiscoveryTimeout, InitializationError)
PV_API_PRIVATE_EXCEPTION(ConfigAttemptedDuringRun, InProgressError)

PV_API_PRIVATE_EXCEPTION(OutOfRange, ConfigError)
PV_API_PRIVATE_EXCEPTION(UnsupportedConfig, ConfigError)
PV_API_PRIVATE_EXCEPTION(Layer2NotSet, ConfigError)
PV_API_PRIVATE_EXCEPTION(Layer2EthIINotSet, ConfigError)
PV_API_PRIVATE_EXCEPTION(Layer2AlreadySet, ConfigError)
PV_API_PRIVATE_EXCEPTION(Layer3NotSet, ConfigError)
PV_API_PRIVATE_EXCEPTION(Layer3AlreadySet, ConfigError)
PV_API_PRIVATE_EXCEPTION(BadIPAddress, ConfigError)
PV_API_PRIVATE_EXCEPTION(BadMACAddress, ConfigError)
PV_API_PRIVATE_EXCEPTION(IncompleteConfig, ConfigError)
PV_API_PRIVATE_EXCEPTION(InvalidConfig, ConfigError)
PV_API_PRIVATE_EXCEPTION(NotAllowed, ConfigError)
PV_API_PRIVATE_EXCEPTION(ProtocolInUse, ConfigError)
PV_API_PRIVATE_EXCEPTION(SessionAlreadyExists, ConfigError)
PV_API_PRIVATE_EXCEPTION(HTTPRestartNotAllowed, ConfigError)
PV_API_PRIVATE_EXCEPTION(DuplicateAddressDetected, ConfigError)
PV_API_PRIVATE_EXCEPTION(SessionUnavailable, ConfigError)
PV_API_PRIVATE_EXCEPTION(InvalidWindowScaleFactor, ConfigError)
PV_API_PRIVATE_EXCEPTION(InvalidRequestSize, ConfigError)
PV_API_PRIVATE_EXCEPTION(InvalidRequestURI, ConfigError)
PV_API_PRIVATE_EXCEPTION(InvalidPortNumber, ConfigError)
PV_API_PRIVATE_EXCEPTION(InvalidCongestionAvoider, ConfigError)
PV_API_PRIVATE_EXCEPTION(InvalidRangeBoundaries, ConfigError)
PV_API_PRIVATE_EXCEPTION(BadFilter, ConfigError)
PV_API_PRIVATE_EXCEPTION(UnsupportedRxCounter, ConfigError)
PV_API_PRIVATE_EXCEPTION(FrameSizeExceedsMDL, ConfigError)
PV_API_PRIVATE_EXCEPTION(FrameTooSmall, ConfigError)
PV_API_PRIVATE_EXCEPTION(BadFrameLength, ConfigError)
PV_API_PRIVATE_EXCEPTION(InvalidDestination, ConfigError)
PV_API_PRIVATE_EXCEPTION(MaxVLANCountExceeded, ConfigError)
PV_API_PRIVATE_EXCEPTION(PPPoEServiceNameError, ConfigError)
PV_API_PRIVATE_EXCEPTION(UnknownMobileDevice, ConfigError)
PV_API_PRIVATE_EXCEPTION(OnlyOneFrameAllowed, ConfigError)
PV_API_PRIVATE_EXCEPTION(DeviceAlreadyLocked, ConfigError)
PV_API_PRIVATE_EXCEPTION(DeviceNotLocked, ConfigError)
PV_API_PRIVATE_EXCEPTION(DeviceUnavailable, ConfigError)
PV_API_PRIVATE_EXCEPTION(MaxNumberOfDevicesLocked, ConfigError)
PV_API_PRIVATE_EXCEPTION(UnsupportedOSError, ConfigError)
PV_API_PRIVATE_EXCEPTION(SystemError, ConfigError)
PV_API_PRIVATE_EXCEPTION(UnknownPacketvaneInterface, ConfigError)
PV_API_PRIVATE_EXCEPTION(InvalidArgumentException, ConfigError)
PV_API_PRIVATE_EXCEPTION(ParseEnumException, ConfigError)
PV_API_PRIVATE_EXCEPTION(NullPointerException, ConfigError)
PV_API_PRIVATE_EXCEPTION(InvalidActionForState, ConfigError)
PV_API_PRIVATE_EXCEPTION(ScheduleNotPrepared, ConfigError)

PV_API_PRIVATE_EXCEPTION(BadIPv4Address, BadIPAddress)
PV_API_PRIVATE_EXCEPTION(BadIPv6Address, BadIPAddress)

} // namespace PrivateExceptions

#undef PV_API_PRIVATE_EXCEPTION
#undef PV_API_PUBLIC_EXCEPTION
#undef PV_API_EXCEPTION_CLASS

} // namespace API
