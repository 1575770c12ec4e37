/*
 * Checks the exception classes through which errors are reported: the names each carries, the
 * message composed from them, and what survives setters, copying and slicing. A table pairs each
 * listed class with two factory functions and a base class check, so a single loop can create them
 * all and examine them through a base pointer. An exception holds a code, the name of its nearest
 * public class, an info text and a server. Code and info go through GetErrorMessage to form
 * what(), while the server stays out of the message.
 */
#include "Exception.h"

#include "CounterId.h"
#include "ErrorMessages.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>

namespace {

namespace PE = API::PrivateExceptions;

using ExceptionPtr = std::unique_ptr<API::Exception>;

// Creates an E by its default constructor and returns it as a pointer to the base, which gives all
// instances the same signature and lets their addresses fill one table column. The unique_ptr
// deletes through the base type, which relies on the virtual destructor inherited from
// std::exception.
template <typename E>
ExceptionPtr Make()
{
    return ExceptionPtr(new E);
}

// Counterpart of Make for the constructor that takes an info. The argument is a std::string and
// not a literal, so each class in the table has to accept that type or the table does not compile.
template <typename E>
ExceptionPtr MakeWithInfo()
{
    return ExceptionPtr(new E(std::string("some info")));
}

// Tells whether the object is a Base or derives from it at any depth, using a dynamic_cast whose
// null result means no. It therefore proves ancestry and not a direct parent: a BadIPv4Address
// passes for BadIPAddress as well as for ConfigError.
template <typename Base>
bool IsA(const API::Exception* e)
{
    return dynamic_cast<const Base*>(e) != nullptr;
}

// One class under test, described by function pointers because an array cannot store types. Adding
// an exception class means adding a row and raising the count asserted in the test that walks the
// table.
struct ClassRow
{
    // Doubles as the key into the message table, which is why the loop can compose the expected
    // text from it.
    const char* code;       // the class's own name
    // Equal to code for the public classes. For a class in PrivateExceptions the private parents
    // are passed over, so BadIPv4Address, whose parent is the private BadIPAddress, has
    // ConfigError here.
    const char* publicName; // its nearest public class
    ExceptionPtr (*make)();
    ExceptionPtr (*makeWithInfo)();
    bool (*derivesFromBase)(const API::Exception*);
};

// Every class of the tree with the public name scripts see and its base class.
const ClassRow kClasses[] = {
    {"DomainError", "DomainError", &Make<API::DomainError>, &MakeWithInfo<API::DomainError>, &IsA<API::Exception>},
    {"TechnicalError", "TechnicalError", &Make<API::TechnicalError>, &MakeWithInfo<API::TechnicalError>, &IsA<API::Exception>},
    {"ConfigError", "ConfigError", &Make<API::ConfigError>, &MakeWithInfo<API::ConfigError>, &IsA<API::DomainError>},
    {"InitializationError", "InitializationError", &Make<API::InitializationError>, &MakeWithInfo<API::InitializationError>, &IsA<API::DomainError>},
    {"InProgressError", "InProgressError", &Make<API::InProgressError>, &MakeWithInfo<API::InProgressError>, &IsA<API::DomainError>},
    {"UnsupportedFeature", "UnsupportedFeature", &Make<API::UnsupportedFeature>, &MakeWithInfo<API::UnsupportedFeature>, &IsA<API::DomainError>},
    {"ResponseTimeout", "ResponseTimeout", &Make<API::ResponseTimeout>, &MakeWithInfo<API::ResponseTimeout>, &IsA<API::DomainError>},
    {"TCPConnectionAborted", "TCPConnectionAborted", &Make<API::TCPConnectionAborted>, &MakeWithInfo<API::TCPConnectionAborted>, &IsA<API::DomainError>},
    {"TCPConnectionResetByPeer", "TCPConnectionResetByPeer", &Make<API::TCPConnectionResetByPeer>, &MakeWithInfo<API::TCPConnectionResetByPeer>, &IsA<API::DomainError>},
    {"PacketvaneServerUnreachable", "PacketvaneServerUnreachable", &Make<API::PacketvaneServerUnreachable>, &MakeWithInfo<API::PacketvaneServerUnreachable>, &IsA<API::DomainError>},
    {"PacketvaneServerIncompatible", "PacketvaneServerIncompatible", &Make<API::PacketvaneServerIncompatible>, &MakeWithInfo<API::PacketvaneServerIncompatible>, &IsA<API::DomainError>},
    {"TrystwellUnreachable", "TrystwellUnreachable", &Make<API::TrystwellUnreachable>, &MakeWithInfo<API::TrystwellUnreachable>, &IsA<API::DomainError>},
    {"AddressResolutionFailed", "AddressResolutionFailed", &Make<API::AddressResolutionFailed>, &MakeWithInfo<API::AddressResolutionFailed>, &IsA<API::InitializationError>},
    {"DHCPFailed", "DHCPFailed", &Make<API::DHCPFailed>, &MakeWithInfo<API::DHCPFailed>, &IsA<API::InitializationError>},
    {"RouterRequired", "RouterRequired", &Make<API::RouterRequired>, &MakeWithInfo<API::RouterRequired>, &IsA<API::InitializationError>},
    {"RouterSolicitationFailed", "RouterSolicitationFailed", &Make<API::RouterSolicitationFailed>, &MakeWithInfo<API::RouterSolicitationFailed>, &IsA<API::InitializationError>},
    {"TCPAlreadyConnected", "TCPAlreadyConnected", &Make<API::TCPAlreadyConnected>, &MakeWithInfo<API::TCPAlreadyConnected>, &IsA<API::InitializationError>},
    {"TCPConnectionRefused", "TCPConnectionRefused", &Make<API::TCPConnectionRefused>, &MakeWithInfo<API::TCPConnectionRefused>, &IsA<API::InitializationError>},
    {"TCPConnectionTimeout", "TCPConnectionTimeout", &Make<API::TCPConnectionTimeout>, &MakeWithInfo<API::TCPConnectionTimeout>, &IsA<API::InitializationError>},
    {"PortNumberAlreadyUsed", "PortNumberAlreadyUsed", &Make<API::PortNumberAlreadyUsed>, &MakeWithInfo<API::PortNumberAlreadyUsed>, &IsA<API::ConfigError>},
    {"NotImplemented", "TechnicalError", &Make<PE::NotImplemented>, &MakeWithInfo<PE::NotImplemented>, &IsA<API::TechnicalError>},
    {"BadCastException", "TechnicalError", &Make<PE::BadCastException>, &MakeWithInfo<PE::BadCastException>, &IsA<API::TechnicalError>},
    {"CounterUnavailable", "DomainError", &Make<PE::CounterUnavailable>, &MakeWithInfo<PE::CounterUnavailable>, &IsA<API::DomainError>},
    {"PPPoEDiscoveryTimeout", "InitializationError", &Make<PE::PPPoEDiscoveryTimeout>, &MakeWithInfo<PE::PPPoEDiscoveryTimeout>, &IsA<API::InitializationError>},
    {"ConfigAttemptedDuringRun", "InProgressError", &Make<PE::ConfigAttemptedDuringRun>, &MakeWithInfo<PE::ConfigAttemptedDuringRun>, &IsA<API::InProgressError>},
    {"OutOfRange", "ConfigError", &Make<PE::OutOfRange>, &MakeWithInfo<PE::OutOfRange>, &IsA<API::ConfigError>},
    {"UnsupportedConfig", "ConfigError", &Make<PE::UnsupportedConfig>, &MakeWithInfo<PE::UnsupportedConfig>, &IsA<API::ConfigError>},
    {"Layer2NotSet", "ConfigError", &Make<PE::Layer2NotSet>, &MakeWithInfo<PE::Layer2NotSet>, &IsA<API::ConfigError>},
    {"Layer2EthIINotSet", "ConfigError", &Make<PE::Layer2EthIINotSet>, &MakeWithInfo<PE::Layer2EthIINotSet>, &IsA<API::ConfigError>},
    {"Layer2AlreadySet", "ConfigError", &Make<PE::Layer2AlreadySet>, &MakeWithInfo<PE::Layer2AlreadySet>, &IsA<API::ConfigError>},
    {"Layer3NotSet", "ConfigError", &Make<PE::Layer3NotSet>, &MakeWithInfo<PE::Layer3NotSet>, &IsA<API::ConfigError>},
    {"Layer3AlreadySet", "ConfigError", &Make<PE::Layer3AlreadySet>, &MakeWithInfo<PE::Layer3AlreadySet>, &IsA<API::ConfigError>},
    {"BadIPAddress", "ConfigError", &Make<PE::BadIPAddress>, &MakeWithInfo<PE::BadIPAddress>, &IsA<API::ConfigError>},
    {"BadMACAddress", "ConfigError", &Make<PE::BadMACAddress>, &MakeWithInfo<PE::BadMACAddress>, &IsA<API::ConfigError>},
    {"IncompleteConfig", "ConfigError", &Make<PE::IncompleteConfig>, &MakeWithInfo<PE::IncompleteConfig>, &IsA<API::ConfigError>},
    {"InvalidConfig", "ConfigError", &Make<PE::InvalidConfig>, &MakeWithInfo<PE::InvalidConfig>, &IsA<API::ConfigError>},
    {"NotAllowed", "ConfigError", &Make<PE::NotAllowed>, &MakeWithInfo<PE::NotAllowed>, &IsA<API::ConfigError>},
    {"ProtocolInUse", "ConfigError", &Make<PE::ProtocolInUse>, &MakeWithInfo<PE::ProtocolInUse>, &IsA<API::ConfigError>},
    {"SessionAlreadyExists", "ConfigError", &Make<PE::SessionAlreadyExists>, &MakeWithInfo<PE::SessionAlreadyExists>, &IsA<API::ConfigError>},
    {"HTTPRestartNotAllowed", "ConfigError", &Make<PE::HTTPRestartNotAllowed>, &MakeWithInfo<PE::HTTPRestartNotAllowed>, &IsA<API::ConfigError>},
    {"DuplicateAddressDetected", "ConfigError", &Make<PE::DuplicateAddressDetected>, &MakeWithInfo<PE::DuplicateAddressDetected>, &IsA<API::ConfigError>},
    {"SessionUnavailable", "ConfigError", &Make<PE::SessionUnavailable>, &MakeWithInfo<PE::SessionUnavailable>, &IsA<API::ConfigError>},
    {"InvalidWindowScaleFactor", "ConfigError", &Make<PE::InvalidWindowScaleFactor>, &MakeWithInfo<PE::InvalidWindowScaleFactor>, &IsA<API::ConfigError>},
    {"InvalidRequestSize", "ConfigError", &Make<PE::InvalidRequestSize>, &MakeWithInfo<PE::InvalidRequestSize>, &IsA<API::ConfigError>},
    {"InvalidRequestURI", "ConfigError", &Make<PE::InvalidRequestURI>, &MakeWithInfo<PE::InvalidRequestURI>, &IsA<API::ConfigError>},
    {"InvalidPortNumber", "ConfigError", &Make<PE::InvalidPortNumber>, &MakeWithInfo<PE::InvalidPortNumber>, &IsA<API::ConfigError>},
    {"InvalidCongestionAvoider", "ConfigError", &Make<PE::InvalidCongestionAvoider>, &MakeWithInfo<PE::InvalidCongestionAvoider>, &IsA<API::ConfigError>},
    {"InvalidRangeBoundaries", "ConfigError", &Make<PE::InvalidRangeBoundaries>, &MakeWithInfo<PE::InvalidRangeBoundaries>, &IsA<API::ConfigError>},
    {"BadFilter", "ConfigError", &Make<PE::BadFilter>, &MakeWithInfo<PE::BadFilter>, &IsA<API::ConfigError>},
    {"UnsupportedRxCounter", "ConfigError", &Make<PE::UnsupportedRxCounter>, &MakeWithInfo<PE::UnsupportedRxCounter>, &IsA<API::ConfigError>},
    {"FrameSizeExceedsMDL", "ConfigError", &Make<PE::FrameSizeExceedsMDL>, &MakeWithInfo<PE::FrameSizeExceedsMDL>, &IsA<API::ConfigError>},
    {"FrameTooSmall", "ConfigError", &Make<PE::FrameTooSmall>, &MakeWithInfo<PE::FrameTooSmall>, &IsA<API::ConfigError>},
    {"BadFrameLength", "ConfigError", &Make<PE::BadFrameLength>, &MakeWithInfo<PE::BadFrameLength>, &IsA<API::ConfigError>},
    {"InvalidDestination", "ConfigError", &Make<PE::InvalidDestination>, &MakeWithInfo<PE::InvalidDestination>, &IsA<API::ConfigError>},
    {"MaxVLANCountExceeded", "ConfigError", &Make<PE::MaxVLANCountExceeded>, &MakeWithInfo<PE::MaxVLANCountExceeded>, &IsA<API::ConfigError>},
    {"PPPoEServiceNameError", "ConfigError", &Make<PE::PPPoEServiceNameError>, &MakeWithInfo<PE::PPPoEServiceNameError>, &IsA<API::ConfigError>},
    {"UnknownMobileDevice", "ConfigError", &Make<PE::UnknownMobileDevice>, &MakeWithInfo<PE::UnknownMobileDevice>, &IsA<API::ConfigError>},
    {"OnlyOneFrameAllowed", "ConfigError", &Make<PE::OnlyOneFrameAllowed>, &MakeWithInfo<PE::OnlyOneFrameAllowed>, &IsA<API::ConfigError>},
    {"DeviceAlreadyLocked", "ConfigError", &Make<PE::DeviceAlreadyLocked>, &MakeWithInfo<PE::DeviceAlreadyLocked>, &IsA<API::ConfigError>},
    {"DeviceNotLocked", "ConfigError", &Make<PE::DeviceNotLocked>, &MakeWithInfo<PE::DeviceNotLocked>, &IsA<API::ConfigError>},
    {"DeviceUnavailable", "ConfigError", &Make<PE::DeviceUnavailable>, &MakeWithInfo<PE::DeviceUnavailable>, &IsA<API::ConfigError>},
    {"MaxNumberOfDevicesLocked", "ConfigError", &Make<PE::MaxNumberOfDevicesLocked>, &MakeWithInfo<PE::MaxNumberOfDevicesLocked>, &IsA<API::ConfigError>},
    {"UnsupportedOSError", "ConfigError", &Make<PE::UnsupportedOSError>, &MakeWithInfo<PE::UnsupportedOSError>, &IsA<API::ConfigError>},
    {"SystemError", "ConfigError", &Make<PE::SystemError>, &MakeWithInfo<PE::SystemError>, &IsA<API::ConfigError>},
    {"UnknownPacketvaneInterface", "ConfigError", &Make<PE::UnknownPacketvaneInterface>, &MakeWithInfo<PE::UnknownPacketvaneInterface>, &IsA<API::ConfigError>},
    {"InvalidArgumentException", "ConfigError", &Make<PE::InvalidArgumentException>, &MakeWithInfo<PE::InvalidArgumentException>, &IsA<API::ConfigError>},
    {"ParseEnumException", "ConfigError", &Make<PE::ParseEnumException>, &MakeWithInfo<PE::ParseEnumException>, &IsA<API::ConfigError>},
    {"NullPointerException", "ConfigError", &Make<PE::NullPointerException>, &MakeWithInfo<PE::NullPointerException>, &IsA<API::ConfigError>},
    {"InvalidActionForState", "ConfigError", &Make<PE::InvalidActionForState>, &MakeWithInfo<PE::InvalidActionForState>, &IsA<API::ConfigError>},
    {"ScheduleNotPrepared", "ConfigError", &Make<PE::ScheduleNotPrepared>, &MakeWithInfo<PE::ScheduleNotPrepared>, &IsA<API::ConfigError>},
    {"BadIPv4Address", "ConfigError", &Make<PE::BadIPv4Address>, &MakeWithInfo<PE::BadIPv4Address>, &IsA<PE::BadIPAddress>},
    {"BadIPv6Address", "ConfigError", &Make<PE::BadIPv6Address>, &MakeWithInfo<PE::BadIPv6Address>, &IsA<PE::BadIPAddress>},
};

// Builds each class twice, without and with an info, and compares what it reports with its row.
// The calls go through pointers to API::Exception, so the names have to be right without the
// static type being known.
TEST(Exception, EveryClassCarriesItsNamesAndTableMessage)
{
    ASSERT_EQ(72u, sizeof(kClasses) / sizeof(kClasses[0]));
    for (const ClassRow& row : kClasses) {
        SCOPED_TRACE(row.code);
        const ExceptionPtr plain = row.make();
        EXPECT_EQ(row.code, plain->GetCode());
        EXPECT_EQ(row.publicName, plain->getPublicName());
        EXPECT_EQ("", plain->getInfo());
        EXPECT_EQ("localhost", plain->GetServer());
        EXPECT_EQ(API::GetErrorMessage(row.code, ""), plain->what());
        // Guards the message comparison above. An unknown code is its own message, so a code
        // absent from the message table would give the same text on both sides there and pass;
        // here it fails, because the lookup would return the code.
        EXPECT_NE(API::GetErrorMessage(row.code), row.code) << "code missing from the message table";
        EXPECT_TRUE(row.derivesFromBase(plain.get()));

        const ExceptionPtr withInfo = row.makeWithInfo();
        EXPECT_EQ(row.code, withInfo->GetCode());
        EXPECT_EQ(row.publicName, withInfo->getPublicName());
        EXPECT_EQ("some info", withInfo->getInfo());
        EXPECT_EQ("some info", withInfo->GetAdditionalInfo());
        EXPECT_EQ(API::GetErrorMessage(row.code, "some info"), withInfo->getMessage());
        // what() returns a char pointer, so EXPECT_STREQ compares the characters where comparing
        // two pointers would compare addresses.
        EXPECT_STREQ(withInfo->getMessage().c_str(), withInfo->what());
    }
}

// The base class on its own has no code, so there is no table entry to take a text from and the
// message is empty, just as GetErrorMessage gives "" for an empty code and an empty info.
TEST(Exception, DefaultBaseHasNoNames)
{
    const API::Exception e;
    EXPECT_EQ("localhost", e.GetServer());
    EXPECT_EQ("", e.GetCode());
    EXPECT_EQ("", e.getPublicName());
    EXPECT_EQ("", e.getInfo());
    EXPECT_STREQ("", e.what());
}

// Each constructor argument is turned into text and then merged into "Config error: %s". Without
// an argument the tail ": %s" goes away.
TEST(Exception, ConfigErrorMessages)
{
    EXPECT_STREQ("Config error", API::ConfigError().what());
    EXPECT_STREQ("Config error: -5", API::ConfigError(std::int64_t{-5}).what());
    // The largest 64-bit unsigned value, 2^64 - 1, would print as -1 if it passed through the
    // signed type.
    EXPECT_STREQ("Config error: 18446744073709551615",
                 API::ConfigError(std::numeric_limits<std::uint64_t>::max()).what());
    // A plain int has to work without a cast. Overloads for the two 64-bit types alone would make
    // this call ambiguous.
    EXPECT_STREQ("Config error: 7", API::ConfigError(7).what());
    EXPECT_STREQ("Config error: text", API::ConfigError("text").what());
}

TEST(Exception, PrivateClassKeepsItsPublicAncestorsName)
{
    // 4294967296 is 2^32, one more than the largest 32-bit value, so a number narrowed on its way
    // into the info would read 0.
    const PE::OutOfRange outOfRange(std::uint64_t{4294967296});
    EXPECT_EQ("ConfigError", outOfRange.getPublicName());
    EXPECT_EQ("OutOfRange", outOfRange.GetCode());
    EXPECT_STREQ("Value outside of allowed range: 4294967296", outOfRange.what());

    const PE::BadIPv4Address badAddress("1.2.3");
    EXPECT_EQ("ConfigError", badAddress.getPublicName());
    EXPECT_EQ("BadIPv4Address", badAddress.GetCode());
    EXPECT_STREQ("Bad IPv4 address: 1.2.3", badAddress.what());
    EXPECT_TRUE(IsA<PE::BadIPAddress>(&badAddress));
}

// The exception can be made from a counter name or from a CounterId, which it turns into a name
// itself. The expected texts for the id call the same ConvertCounterId, so they follow its
// spelling if that changes.
TEST(Exception, CounterUnavailableNamesTheCounter)
{
    EXPECT_STREQ("The counter Rx is unavailable", PE::CounterUnavailable("Rx").what());

    const auto id = Korvanta::Communication::Stream::CounterId::ByteCount;
    const PE::CounterUnavailable fromId(id);
    EXPECT_EQ("DomainError", fromId.getPublicName());
    EXPECT_EQ(Korvanta::Communication::Stream::ConvertCounterId(id), fromId.getInfo());
    EXPECT_EQ("The counter " + Korvanta::Communication::Stream::ConvertCounterId(id) + " is unavailable",
              fromId.getMessage());
}

// Follows one object through its setters in order, since each step builds on the fields left by
// the one before. A change of info or name shows in what() at once, with no separate call to
// refresh it.
TEST(Exception, SettersRecomposeTheMessage)
{
    API::ConfigError e("x");
    e.setServer("server-1");
    EXPECT_EQ("server-1", e.GetServer());
    EXPECT_EQ("ConfigError", e.GetCode());
    EXPECT_STREQ("Config error: x", e.what());

    e.setInfo("y");
    EXPECT_STREQ("Config error: y", e.what());

    // Replaces the code but not the public name. The new code has no table entry, so it serves as
    // its own text, and with the info "y" still set the message becomes "NotInTheTable. Info: y".
    e.setPrivateName("NotInTheTable");
    EXPECT_EQ("ConfigError", e.getPublicName());
    EXPECT_STREQ("NotInTheTable. Info: y", e.what());
    e.setInfo("");
    EXPECT_STREQ("NotInTheTable", e.what());

    // Setting the public name replaces the code as well: it goes from NotInTheTable to
    // DomainError, and the message comes from that entry. To end up with two different names, call
    // setPublicName first and setPrivateName after it.
    e.setPublicName("DomainError");
    EXPECT_EQ("DomainError", e.getPublicName());
    EXPECT_EQ("DomainError", e.GetCode());
    EXPECT_STREQ("Domain error", e.what());
}

TEST(Exception, ServerErrorKeepsServerOutOfTheMessage)
{
    // How a remote error of a known type is raised: its text becomes the info.
    API::TCPConnectionRefused e("remote text");
    e.setServer("tester.example");
    try {
        // Throws a copy, so server and names have to survive the copy constructor. Catching the
        // base by reference avoids slicing and shows that a handler for InitializationError
        // receives this type.
        throw API::TCPConnectionRefused(e);
    } catch (const API::InitializationError& caught) {
        EXPECT_EQ("tester.example", caught.GetServer());
        EXPECT_EQ("TCPConnectionRefused", caught.getPublicName());
        EXPECT_STREQ("TCP connection refused. Info: remote text", caught.what());
    }
}

// Names, info and server are data held in the object and do not depend on its dynamic type, which
// is why they outlive slicing down to a base class.
TEST(Exception, CopyKeepsEveryField)
{
    PE::InvalidConfig original(std::uint64_t{1500000});
    original.setServer("srv");
    const API::ConfigError sliced(original); // a copy, not a new info from the exception
    EXPECT_EQ("srv", sliced.GetServer());
    // The object is now a plain ConfigError, yet the code and the message are still those of
    // InvalidConfig, so a handler that catches by value keeps the specific error.
    EXPECT_EQ("InvalidConfig", sliced.GetCode());
    EXPECT_EQ("ConfigError", sliced.getPublicName());
    EXPECT_EQ("1500000", sliced.getInfo());
    EXPECT_STREQ("Invalid config: 1500000", sliced.what());

    // what() is virtual in std::exception, so code that knows only the standard type gets the
    // composed message.
    const std::exception& asStd = original;
    EXPECT_STREQ("Invalid config: 1500000", asStd.what());
}

} // namespace
