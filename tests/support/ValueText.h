#ifndef PV_TESTS_VALUETEXT_H
#define PV_TESTS_VALUETEXT_H

// The canonical text form of a value tree, used by the fake traffic server for canned replies
// and its request log, and by the tests that drive it:
//
//   I32[1,-2]   INT32 node          I64[7]        INT64 node
//   D[1.5,-0]   DOUBLE node         S["x","\x00"] STRING node
//   L[I64[7],S["x"]]                LIST node; L[] is the empty list
//
// Doubles are written in their shortest form that reads back to the same value ("inf",
// "-inf" and "nan" included). Strings are quoted; a backslash and a double quote are escaped
// with a backslash, every byte outside 0x20-0x7E is written as \xHH (two lower-case digits).
// Writing uses no blanks; reading accepts blanks between tokens and also the escapes \n, \r,
// \t inside strings.

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "RecursiveAttribute.h"

namespace pvtest {

/// The string quoted and escaped as in the text form ("a\"b"). Never throws except std::bad_alloc.
inline std::string QuoteText(const std::string& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string text = "\"";
    for (unsigned char c : bytes) {
        if (c == '\\' || c == '"') {
            text += '\\';
            text += static_cast<char>(c);
        } else if (c >= 0x20 && c <= 0x7E) {
            text += static_cast<char>(c);
        } else {
            text += "\\x";
            text += digits[c >> 4];
            text += digits[c & 0x0F];
        }
    }
    return text + "\"";
}

/// The shortest decimal form of the double that reads back to the same value.
inline std::string DoubleText(double value)
{
    if (std::isnan(value))
        return "nan";
    if (std::isinf(value))
        return value < 0 ? "-inf" : "inf";
    char buffer[64];
    for (int precision = 1; precision <= 17; ++precision) {
        std::snprintf(buffer, sizeof buffer, "%.*g", precision, value);
        if (std::strtod(buffer, nullptr) == value)
            break;
    }
    return buffer;
}

namespace detail {

struct ValueTextWriter {
    std::string& out;

    template <class T, class F>
    void list(const char* kind, const std::vector<T>& values, F write)
    {
        out += kind;
        out += '[';
        for (std::size_t i = 0; i < values.size(); ++i) {
            if (i)
                out += ',';
            write(values[i]);
        }
        out += ']';
    }
    void operator()(const std::vector<int>& v)
    {
        list("I32", v, [this](int x) { out += std::to_string(x); });
    }
    void operator()(const std::vector<long long>& v)
    {
        list("I64", v, [this](long long x) { out += std::to_string(x); });
    }
    void operator()(const std::vector<double>& v)
    {
        list("D", v, [this](double x) { out += DoubleText(x); });
    }
    void operator()(const std::vector<std::string>& v)
    {
        list("S", v, [this](const std::string& x) { out += QuoteText(x); });
    }
    void operator()(const std::vector<Korvanta::RPC::RecursiveAttribute>& v)
    {
        list("L", v, [this](const Korvanta::RPC::RecursiveAttribute& x) { x.apply(*this); });
    }
};

/// Reads the text form; every error names the offset where reading stopped.
class ValueTextReader {
public:
    explicit ValueTextReader(const std::string& text) : text_(text) {}

    Korvanta::RPC::RecursiveAttribute readAll()
    {
        Korvanta::RPC::RecursiveAttribute value = readValue(0);
        skipBlanks();
        if (pos_ != text_.size())
            fail("unexpected text after the value");
        return value;
    }

private:
    static constexpr int maxDepth = 200;

    [[noreturn]] void fail(const std::string& what) const
    {
        throw std::invalid_argument("value text, offset " + std::to_string(pos_) + ": " + what);
    }

    void skipBlanks()
    {
        while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t'))
            ++pos_;
    }

    bool accept(char c)
    {
        skipBlanks();
        if (pos_ < text_.size() && text_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }

    void expect(char c)
    {
        if (!accept(c))
            fail(std::string("expected '") + c + "'");
    }

    std::string readKind()
    {
        skipBlanks();
        std::size_t start = pos_;
        while (pos_ < text_.size() && std::isalnum(static_cast<unsigned char>(text_[pos_])))
            ++pos_;
        return text_.substr(start, pos_ - start);
    }

    /// Reads elements with `one` until the closing bracket (the opening one is read).
    template <class F>
    void readElements(F one)
    {
        if (accept(']'))
            return;
        do
            one();
        while (accept(','));
        expect(']');
    }

    std::string readNumberText()
    {
        skipBlanks();
        std::size_t start = pos_;
        while (pos_ < text_.size() && (std::isalnum(static_cast<unsigned char>(text_[pos_])) ||
                                       text_[pos_] == '-' || text_[pos_] == '+' || text_[pos_] == '.'))
            ++pos_;
        if (start == pos_)
            fail("expected a number");
        return text_.substr(start, pos_ - start);
    }

    long long readInteger(long long low, long long high)
    {
        std::size_t start = pos_;
        std::string digits = readNumberText();
        char* end = nullptr;
        errno = 0;
        long long value = std::strtoll(digits.c_str(), &end, 10);
        if (*end != '\0' || errno == ERANGE || value < low || value > high) {
            pos_ = start;
            fail("bad integer '" + digits + "'");
        }
        return value;
    }

    double readDouble()
    {
        std::size_t start = pos_;
        std::string digits = readNumberText();
        char* end = nullptr;
        double value = std::strtod(digits.c_str(), &end);
        if (*end != '\0') {
            pos_ = start;
            fail("bad number '" + digits + "'");
        }
        return value;
    }

    static int hexDigit(char c)
    {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    }

    std::string readString()
    {
        expect('"');
        std::string bytes;
        while (pos_ < text_.size() && text_[pos_] != '"') {
            char c = text_[pos_++];
            if (c != '\\') {
                bytes += c;
                continue;
            }
            if (pos_ >= text_.size())
                break;
            char e = text_[pos_++];
            if (e == '\\' || e == '"')
                bytes += e;
            else if (e == 'n')
                bytes += '\n';
            else if (e == 'r')
                bytes += '\r';
            else if (e == 't')
                bytes += '\t';
            else if (e == 'x' && pos_ + 2 <= text_.size() && hexDigit(text_[pos_]) >= 0 &&
                     hexDigit(text_[pos_ + 1]) >= 0) {
                bytes += static_cast<char>(hexDigit(text_[pos_]) * 16 + hexDigit(text_[pos_ + 1]));
                pos_ += 2;
            } else {
                --pos_;
                fail("bad escape in string");
            }
        }
        if (pos_ >= text_.size())
            fail("unterminated string");
        ++pos_;
        return bytes;
    }

    Korvanta::RPC::RecursiveAttribute readValue(int depth)
    {
        using Korvanta::RPC::RecursiveAttribute;
        if (depth > maxDepth)
            fail("nested too deep");
        std::size_t start = pos_;
        std::string kind = readKind();
        expect('[');
        if (kind == "I32") {
            std::vector<int> values;
            readElements([&] { values.push_back(static_cast<int>(readInteger(-2147483648LL, 2147483647LL))); });
            return RecursiveAttribute(std::move(values));
        }
        if (kind == "I64") {
            std::vector<long long> values;
            readElements([&] { values.push_back(readInteger(-9223372036854775807LL - 1, 9223372036854775807LL)); });
            return RecursiveAttribute(std::move(values));
        }
        if (kind == "D") {
            std::vector<double> values;
            readElements([&] { values.push_back(readDouble()); });
            return RecursiveAttribute(std::move(values));
        }
        if (kind == "S") {
            std::vector<std::string> values;
            readElements([&] { values.push_back(readString()); });
            return RecursiveAttribute(std::move(values));
        }
        if (kind == "L") {
            std::vector<RecursiveAttribute> values;
            readElements([&] { values.push_back(readValue(depth + 1)); });
            return RecursiveAttribute(std::move(values));
        }
        pos_ = start;
        fail("unknown kind '" + kind + "' (I32, I64, D, S or L)");
    }

    const std::string& text_;
    std::size_t pos_ = 0;
};

} // namespace detail

/// The canonical text of the tree; "NONE" for a handle without node. Throws only std::bad_alloc.
inline std::string ValueText(const Korvanta::RPC::RecursiveAttribute& tree)
{
    if (!tree.hasNode())
        return "NONE";
    std::string out;
    tree.apply(detail::ValueTextWriter{out});
    return out;
}

/// The tree a text describes. Throws std::invalid_argument (naming the offset) for text that
/// is not one value of the form, or lists nested more than 200 deep.
inline Korvanta::RPC::RecursiveAttribute ParseValueText(const std::string& text)
{
    return detail::ValueTextReader(text).readAll();
}

} // namespace pvtest

#endif
