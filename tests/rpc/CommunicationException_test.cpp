/*
 * Checks a tree of exception classes whose objects report their own ancestry at run time as a list
 * of names, alongside the message and what(). A hand-written table holds the expected chain of
 * each class, while two builders expand the tree macro to make one object per class, without and
 * with a message. The tests then compare table and objects by position, so both must list the
 * classes in the same order. The remaining tests cover the root class, numeric and text
 * constructor arguments, catching through base classes, and copying into a base-class object.
 */
#include "CommunicationException.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

namespace Comm = Korvanta::Communication;
// Names run from the outermost ancestor to the class itself, so BadIPv4Address gives DomainError,
// ConfigError, BadIPAddress, BadIPv4Address. The order counts when two chains are compared.
typedef std::vector<std::string> Chain;

namespace {

// One expected result, written out by hand rather than derived from the tree macro, so that a
// changed base class shows up as a mismatch.
struct Row {
    std::string name;
    // Ends with the same text as name, because a class adds itself after its ancestors.
    Chain chain;
};

// The remote error tree in table order: each class and the chain of a default-built instance.
const std::vector<Row> ExpectedTree = {
    {"TechnicalError", {"TechnicalError"}},
    {"DomainError", {"DomainError"}},
    {"ConfigError", {"DomainError", "ConfigError"}},
    {"InitializationError", {"DomainError", "InitializationError"}},
    {"InProgressError", {"DomainError", "InProgressError"}},
    {"AddressResolutionFailed", {"DomainError", "InitializationError", "AddressResolutionFailed"}},
    {"DHCPFailed", {"DomainError", "InitializationError", "DHCPFailed"}},
    {"RouterRequired", {"DomainError", "InitializationError", "RouterRequired"}},
    {"RouterSolicitationFailed", {"DomainError", "InitializationError", "RouterSolicitationFailed"}},
    {"TCPAlreadyConnected", {"DomainError", "InitializationError", "TCPAlreadyConnected"}},
    {"TCPConnectionRefused", {"DomainError", "InitializationError", "TCPConnectionRefused"}},
    {"TCPConnectionTimeout", {"DomainError", "InitializationError", "TCPConnectionTimeout"}},
    {"TCPConnectionResetByPeer", {"DomainError", "TCPConnectionResetByPeer"}},
    {"TCPConnectionAborted", {"DomainError", "TCPConnectionAborted"}},
    {"PortNumberAlreadyUsed", {"DomainError", "ConfigError", "PortNumberAlreadyUsed"}},
    {"BadIPAddress", {"DomainError", "ConfigError", "BadIPAddress"}},
    {"BadIPv4Address", {"DomainError", "ConfigError", "BadIPAddress", "BadIPv4Address"}},
    {"BadIPv6Address", {"DomainError", "ConfigError", "BadIPAddress", "BadIPv6Address"}},
    {"BadMACAddress", {"DomainError", "ConfigError", "BadMACAddress"}},
    {"IncompleteConfig", {"DomainError", "ConfigError", "IncompleteConfig"}},
    {"InvalidConfig", {"DomainError", "ConfigError", "InvalidConfig"}},
    {"UnsupportedConfig", {"DomainError", "ConfigError", "UnsupportedConfig"}},
    {"NotAllowed", {"DomainError", "ConfigError", "NotAllowed"}},
    {"ProtocolInUse", {"DomainError", "ConfigError", "ProtocolInUse"}},
    {"SessionAlreadyExists", {"DomainError", "ConfigError", "SessionAlreadyExists"}},
    {"ConfigAttemptedDuringRun", {"DomainError", "InProgressError", "ConfigAttemptedDuringRun"}},
    {"HTTPRestartNotAllowed", {"DomainError", "ConfigError", "HTTPRestartNotAllowed"}},
    {"DuplicateAddressDetected", {"DomainError", "ConfigError", "DuplicateAddressDetected"}},
    {"SessionUnavailable", {"DomainError", "ConfigError", "SessionUnavailable"}},
    {"InvalidWindowScaleFactor", {"DomainError", "ConfigError", "InvalidWindowScaleFactor"}},
    {"InvalidRequestSize", {"DomainError", "ConfigError", "InvalidRequestSize"}},
    {"InvalidRequestURI", {"DomainError", "ConfigError", "InvalidRequestURI"}},
    {"InvalidPortNumber", {"DomainError", "ConfigError", "InvalidPortNumber"}},
    {"InvalidCongestionAvoider", {"DomainError", "ConfigError", "InvalidCongestionAvoider"}},
    {"InvalidRangeBoundaries", {"DomainError", "ConfigError", "InvalidRangeBoundaries"}},
    {"BadFilter", {"DomainError", "ConfigError", "BadFilter"}},
    {"UnsupportedRxCounter", {"DomainError", "ConfigError", "UnsupportedRxCounter"}},
    {"FrameSizeExceedsMDL", {"DomainError", "ConfigError", "FrameSizeExceedsMDL"}},
    {"FrameTooSmall", {"DomainError", "ConfigError", "FrameTooSmall"}},
    {"BadFrameLength", {"DomainError", "ConfigError", "BadFrameLength"}},
    {"InvalidDestination", {"DomainError", "ConfigError", "InvalidDestination"}},
    {"MaxVLANCountExceeded", {"DomainError", "ConfigError", "MaxVLANCountExceeded"}},
    {"PPPoEDiscoveryTimeout", {"DomainError", "InitializationError", "PPPoEDiscoveryTimeout"}},
    {"PPPoEServiceNameError", {"DomainError", "ConfigError", "PPPoEServiceNameError"}},
    {"UnknownMobileDevice", {"DomainError", "ConfigError", "UnknownMobileDevice"}},
    {"OnlyOneFrameAllowed", {"DomainError", "ConfigError", "OnlyOneFrameAllowed"}},
    {"DeviceAlreadyLocked", {"DomainError", "ConfigError", "DeviceAlreadyLocked"}},
    {"DeviceNotLocked", {"DomainError", "ConfigError", "DeviceNotLocked"}},
    {"DeviceUnavailable", {"DomainError", "ConfigError", "DeviceUnavailable"}},
    {"MaxNumberOfDevicesLocked", {"DomainError", "ConfigError", "MaxNumberOfDevicesLocked"}},
    {"UnsupportedOSError", {"DomainError", "ConfigError", "UnsupportedOSError"}},
    {"SystemError", {"DomainError", "ConfigError", "SystemError"}},
};

// What one object reported, copied out as plain values so the results outlive the short-lived
// exception they came from.
struct Built {
    // Spelled by the macro from the class token, not asked of the object, which makes comparing it
    // with what() a real check.
    std::string name;
    Chain chain;
    std::string message;
    std::string what;
};

// One default-built instance of every class of the tree, in the tree's order.
std::vector<Built> buildDefaults()
{
    std::vector<Built> built;
// The tree macro passes a class and its base; the base goes unused here because the chain must
// come from the object. The inner braces give each expansion its own scope, so the variable error
// can be declared again for the next class.
#define BUILD_DEFAULT(Name, Base)                                                     \
    {                                                                                 \
        const Comm::Name error;                                                       \
        built.push_back(Built{#Name, error.typeChain(), error.message(), error.what()}); \
    }
    // Expands to one block per class, so a class without a default constructor stops this from
    // compiling.
    KORVANTA_COMMUNICATION_EXCEPTION_TREE(BUILD_DEFAULT)
#undef BUILD_DEFAULT
    return built;
}

// One instance of every class built from a message.
std::vector<Built> buildWithMessage(const std::string& message)
{
    std::vector<Built> built;
// Same shape as the default builder, but each class must also accept a std::string.
#define BUILD_WITH_MESSAGE(Name, Base)                                                \
    {                                                                                 \
        const Comm::Name error(message);                                              \
        built.push_back(Built{#Name, error.typeChain(), error.message(), error.what()}); \
    }
    KORVANTA_COMMUNICATION_EXCEPTION_TREE(BUILD_WITH_MESSAGE)
#undef BUILD_WITH_MESSAGE
    return built;
}

} // namespace

// Row i is matched with object i, so reordering the tree without reordering the table fails even
// if every chain is right.
TEST(CommunicationException, DefaultBuiltChainsFollowTheTree)
{
    const std::vector<Built> built = buildDefaults();
    // Pins the table's own length: dropping the same class from both table and tree would still
    // satisfy the next check, but not this one. A class added to the tree needs a new row and a
    // higher count here.
    ASSERT_EQ(52u, ExpectedTree.size());
    // Must stop the test on a mismatch, since the loop uses one index for both vectors and could
    // read past the end of the table.
    ASSERT_EQ(ExpectedTree.size(), built.size());
    for (size_t i = 0; i < built.size(); ++i) {
        // Adds the class name to any failure in this pass, which would otherwise show just the
        // values compared.
        SCOPED_TRACE(ExpectedTree[i].name);
        EXPECT_EQ(ExpectedTree[i].name, built[i].name);
        EXPECT_EQ(ExpectedTree[i].chain, built[i].chain);
        // Without a message, what() gives the name of the class itself, not of an ancestor.
        EXPECT_EQ(ExpectedTree[i].name, built[i].what);
        EXPECT_EQ("", built[i].message);
        for (const std::string& entry : built[i].chain)
            EXPECT_NE("Exception", entry);
    }
}

// Choosing the message constructor must not lose or add a chain entry; the same table serves for
// both ways of building.
TEST(CommunicationException, MessageConstructorKeepsTheChain)
{
    const std::vector<Built> built = buildWithMessage("server text");
    ASSERT_EQ(ExpectedTree.size(), built.size());
    for (size_t i = 0; i < built.size(); ++i) {
        SCOPED_TRACE(ExpectedTree[i].name);
        EXPECT_EQ(ExpectedTree[i].chain, built[i].chain);
        EXPECT_EQ("server text", built[i].message);
    }
}

// The root of the tree leaves its own name out, so chains begin one level below it, with or
// without a message.
TEST(CommunicationException, RootAddsNoName)
{
    EXPECT_TRUE(Comm::Exception().typeChain().empty());
    const Comm::Exception withMessage(std::string("m"));
    EXPECT_TRUE(withMessage.typeChain().empty());
    EXPECT_EQ("m", withMessage.message());
}

// Integers become decimal text and strings are kept exactly, including the leading blank, the
// double blank and the newline. The literal 0 could also convert to a null pointer, so its case
// checks that it is taken as a number. The 64-bit case is 1 shifted left by 40, which is
// 1099511627776 and would not fit in 32 bits; the cast comes before the shift because shifting a
// plain int that far is undefined.
TEST(CommunicationException, ValueConstructorForms)
{
    const Chain invalidConfig = {"DomainError", "ConfigError", "InvalidConfig"};
    const struct {
        // Held by value as the base type, so the derived part is sliced off; message and chain
        // must therefore be stored in the base to survive.
        Korvanta::RPC::Exception error;
        std::string message;
        Chain chain;
    } cases[] = {
        {Comm::InvalidConfig(0), "0", invalidConfig},
        {Comm::InvalidConfig(static_cast<std::int32_t>(-5)), "-5", invalidConfig},
        {Comm::InvalidConfig(static_cast<std::int64_t>(1) << 40), "1099511627776", invalidConfig},
        {Comm::UnsupportedConfig(std::string("Multiple Frame Field Modifiers")),
         "Multiple Frame Field Modifiers",
         {"DomainError", "ConfigError", "UnsupportedConfig"}},
        {Comm::UnsupportedConfig(std::string(" keep  blanks\n")),
         " keep  blanks\n",
         {"DomainError", "ConfigError", "UnsupportedConfig"}},
        {Comm::ConfigError(7), "7", {"DomainError", "ConfigError"}},
        {Comm::DomainError(std::int64_t(-1)), "-1", {"DomainError"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.message, c.error.message());
        EXPECT_EQ(c.chain, c.error.typeChain());
    }
}

TEST(CommunicationException, CaughtThroughItsAncestors)
{
    try {
        // Thrown as the derived class and caught as its parent; an error of an unrelated type
        // would escape the handler and fail the test.
        throw Comm::BadIPv4Address("10");
    } catch (const Comm::BadIPAddress& error) {
        // Even through a reference to the parent, what() names the class that was thrown.
        EXPECT_STREQ("BadIPv4Address", error.what());
    }
    EXPECT_THROW(throw Comm::BadIPv6Address(), Comm::ConfigError);
    EXPECT_THROW(throw Comm::BadIPv6Address(), Comm::DomainError);
    EXPECT_THROW(throw Comm::TechnicalError(), Comm::Exception);
    EXPECT_THROW(throw Comm::TechnicalError(), Korvanta::RPC::Exception);
    EXPECT_THROW(throw Comm::TechnicalError(), std::exception);
    EXPECT_THROW(throw Comm::ConfigAttemptedDuringRun(), Comm::InProgressError);
    EXPECT_THROW(throw Comm::PPPoEDiscoveryTimeout(), Comm::InitializationError);

    // The two connection-loss errors sit directly under DomainError.
    EXPECT_FALSE((std::is_base_of<Comm::InitializationError, Comm::TCPConnectionResetByPeer>::value));
    // The extra parentheses keep the comma between the template arguments from splitting the
    // macro's argument in two.
    EXPECT_FALSE((std::is_base_of<Comm::InitializationError, Comm::TCPConnectionAborted>::value));
    EXPECT_TRUE((std::is_base_of<Comm::DomainError, Comm::TCPConnectionAborted>::value));
    // The timeout, unlike the two losses above, does keep InitializationError as an ancestor.
    EXPECT_TRUE((std::is_base_of<Comm::InitializationError, Comm::TCPConnectionTimeout>::value));
}

// Covers two kinds of copying: through std::exception_ptr, which keeps the full type, and into a
// base-class object, which does not.
TEST(CommunicationException, CopyKeepsDynamicTypeWhenRethrown)
{
    // Declared outside the try block because it has to keep the exception alive after the first
    // handler ends.
    std::exception_ptr stored;
    try {
        throw Comm::SystemError(std::string("disk"));
    } catch (...) {
        stored = std::current_exception();
    }
    try {
        std::rethrow_exception(stored);
    } catch (const Comm::SystemError& error) {
        // Slices a SystemError down to its parent ConfigError. The chain still has to end in
        // SystemError, which shows that it is carried as data rather than worked out from the type
        // of the copy.
        const Comm::ConfigError copy(error);
        EXPECT_EQ(error.typeChain(), copy.typeChain());
        EXPECT_EQ("disk", copy.message());
    }
}
