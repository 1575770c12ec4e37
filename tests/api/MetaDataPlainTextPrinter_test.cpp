/*
 * Checks the text printed for a tree of MetaData nodes: each node's name and braces, its
 * attributes, then its children one level deeper. Attribute getters run during printing, so one
 * that throws does so in the middle of the output; the failure table gives the text that then
 * replaces the value. Print() collects the output in a string, and the tests compare it whole,
 * blanks and line ends included.
 */
#include "MetaDataPlainTextPrinter.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>

#include "CommunicationException.h"
#include "Exception.h"
#include "MetaData.h"
#include "RPCException.h"

namespace {

using API::MetaData;

std::string Print(const MetaData& node, unsigned long depth = 0)
{
    std::ostringstream out;
    API::MetaDataPlainTextPrinter(&node, depth).print(out);
    return out.str();
}

struct FailingGetter
{
    // Names the case in the message of a failed check; it plays no part in the comparison.
    const char* what;
    // Throws the exception under test.
    std::function<void()> fail;
    // The whole line expected for attribute A, with its indentation and line end.
    const char* line;
};

// Each failure is written in place of the value; the next attribute prints normally.
const FailingGetter kFailures[] = {
    {"unavailable counter", [] { throw API::PrivateExceptions::CounterUnavailable("Rx"); },
     "  A: (unavailable)\n"},
    {"library error", [] { throw API::PrivateExceptions::OutOfRange(70000); },
     "  A: (Error: Value outside of allowed range: 70000)\n"},
    {"public library error", [] { throw API::ConfigError(); }, "  A: (Error: Config error)\n"},
    {"server error", [] { throw Korvanta::Communication::BadIPv4Address("10.0.0.256"); },
     "  A: (Error: Bad IPv4 address: 10.0.0.256)\n"},
    {"transport error", [] { throw Korvanta::RPC::Exception::FromRemote({"DomainError"}, "gone"); },
     "  A: (Error: Domain error: gone)\n"},
    {"transport error without type", [] { throw Korvanta::RPC::Exception::FromRemote({}, "odd"); },
     "  A: (Error: odd)\n"},
    {"standard exception", [] { throw std::out_of_range("index 9"); },
     "  A: (Caught exception: index 9)\n"},
};

class PrinterFailure : public ::testing::TestWithParam<FailingGetter>
{
};

TEST_P(PrinterFailure, IsWrittenInPlaceOfTheValue)
{
    MetaData node(nullptr, "Stream");
    const std::function<void()> fail = GetParam().fail;
    // The lambda keeps its own copy of fail. Its return is not reached, as fail() throws first.
    node.RegisterAttributeImpl("A", [fail]() -> std::string {
        fail();
        return "never";
    });
    // B follows the failing attribute and shows that printing goes on after the error.
    node.RegisterAttributeImpl("B", [] { return std::string("after"); });
    EXPECT_EQ(Print(node), std::string("Stream: {\n") + GetParam().line + "  B: after\n}\n")
        << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(Failures, PrinterFailure, ::testing::ValuesIn(kFailures));

TEST(MetaDataPlainTextPrinter, OtherExceptionsPropagate)
{
    MetaData node(nullptr, "Stream");
    // An int is not a std::exception, so the printer has no text for it and lets it through to the
    // caller.
    node.RegisterAttributeImpl("A", []() -> std::string { throw 42; });
    EXPECT_THROW(Print(node), int);
}

TEST(MetaDataPlainTextPrinter, IndentsByTwoBlanksPerLevel)
{
    MetaData root(nullptr, "Port");
    root.RegisterAttributeImpl("Name", [] { return std::string("p1"); });
    // Passing the parent to the constructor is all it takes to link a node: no other call adds it,
    // yet it is printed below its parent.
    MetaData child(&root, "Stream");
    MetaData grandchild(&child, "Frame");
    grandchild.RegisterAttributeImpl("Size", [] { return std::string("60"); });
    // Registered after Size but printed before it, since attributes come out in name order. An
    // empty value is written as "(empty)".
    grandchild.RegisterAttributeImpl("Payload", [] { return std::string(); });
    MetaData sibling(&root, "Stream");

    EXPECT_EQ(Print(root),
              "Port: {\n"
              "  Name: p1\n"
              "  Stream: {\n"
              "    Frame: {\n"
              "      Payload: (empty)\n"
              "      Size: 60\n"
              "    }\n"
              "  }\n"
              "  Stream: {\n"
              "  }\n"
              "}\n");
    // The depth sets the starting indentation: 3 levels of two blanks put the name and closing
    // brace at 6 blanks and the attributes at 8.
    EXPECT_EQ(Print(grandchild, 3),
              "      Frame: {\n"
              "        Payload: (empty)\n"
              "        Size: 60\n"
              "      }\n");
}

}  // namespace
