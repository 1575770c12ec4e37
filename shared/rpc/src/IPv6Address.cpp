#include "IPv6Address.h"

#include <regex.h>

#include <ios>
#include <iomanip>
#include <ostream>
#include <sstream>
#include <vector>

#include "IPAddress.h"
#include "Pack.h"
#include "PosixRegex.h"
#include "TextScanner.h"

namespace Korvanta {

namespace {

using Span = PosixRegex::Span;

constexpr char Group[] = "([0-9A-Fa-f]{1,4})";
constexpr char Octet[] = "([0-9]|[1-9][0-9]|1[0-9][0-9]|2[0-4][0-9]|25[0-5])";
constexpr char CompressedGroups[] = "^(([0-9A-Fa-f]{1,4}:)*)[:]?((:[0-9A-Fa-f]{1,4})*)";

/// `count` copies of `part` joined by `separator`.
std::string Join(const char* part, int count, const char* separator)
{
    std::string pattern = part;
    for (int i = 1; i < count; ++i)
        pattern.append(separator).append(part);
    return pattern;
}

/// The four dotted numbers 0 to 255 (without leading zeros) that end the text.
std::string DottedTail()
{
    return Join(Octet, 4, "[.]{1}") + "$";
}

/// The longest text any accepted form can have (six groups of four digits and a dotted tail of
/// fifteen characters); longer texts are refused before matching.
constexpr std::size_t LongestAddressText = 45;

/// The five patterns of the IPv6 text forms, compiled once per process on first use and shared
/// read-only by all threads.
class RegexFields {
public:
    /// The process-wide instance (construction is thread-safe). Throws std::runtime_error if a
    /// pattern does not compile (it always does).
    static const RegexFields& Get()
    {
        static const RegexFields fields;
        return fields;
    }

    const PosixRegex eightGroups;        // "1:2:3:4:5:6:7:8"
    const PosixRegex compressed;         // "1::2", ":1:2", "1:2:" (groups 1 and 3: before/after "::")
    const PosixRegex sixGroupsDotted;    // "1:2:3:4:5:6:10.0.0.1"
    const PosixRegex compressedDotted;   // "::ffff:10.0.0.1" (groups 1 and 3 as above, then 5 to 8)
    const PosixRegex fields;             // up to eight optional groups with optional colons

private:
    static constexpr int Flags = REG_EXTENDED | REG_ICASE;

    RegexFields()
        : eightGroups("^" + Join(Group, 8, "[:]") + "$", Flags),
          compressed(std::string(CompressedGroups) + "$", Flags),
          sixGroupsDotted("^" + Join(Group, 6, ":") + ":" + DottedTail(), Flags),
          compressedDotted(CompressedGroups + (":" + DottedTail()), Flags),
          fields("^" + Join(Group, 8, "?[:]?") + "?$", Flags)
    {
    }
};

/// Writes the parts of an address text into the bytes; refuses (with ParseError) any group that
/// is not what the patterns allow and any byte index outside the address.
class Filler {
public:
    Filler(const std::string& text, IPv6Address::Bytes& bytes) : text_(text), bytes_(bytes) {}

    /// A hexadecimal group as two bytes, high byte first, at `index` and `index + 1`.
    void group(const Span& span, std::size_t index) const
    {
        const unsigned value = convert(span, 16, 4);
        put(index, static_cast<std::uint8_t>(value >> 8));
        put(index + 1, static_cast<std::uint8_t>(value & 0xffu));
    }

    /// A dotted decimal number as one byte at `index`.
    void octet(const Span& span, std::size_t index) const
    {
        const unsigned value = convert(span, 10, 3);
        if (value > 255)
            throw IPv6Address::ParseError(text_);
        put(index, static_cast<std::uint8_t>(value));
    }

    /// The groups, two bytes each, the last ending just before byte `end`.
    void groupsEndingAt(const std::vector<Span>& groups, std::size_t end) const
    {
        if (groups.size() * 2 > end)
            throw IPv6Address::ParseError(text_);
        std::size_t index = end - groups.size() * 2;
        for (const Span& span : groups) {
            group(span, index);
            index += 2;
        }
    }

    /// The hexadecimal groups separated by ":" inside a span ("1:2:" or ":1:2").
    std::vector<Span> split(const Span& span) const
    {
        std::vector<Span> groups;
        if (!span.present())
            return groups;
        std::ptrdiff_t begin = span.begin;
        for (std::ptrdiff_t i = span.begin; i <= span.end; ++i) {
            if (i == span.end || text_[static_cast<std::size_t>(i)] == ':') {
                if (i > begin)
                    groups.push_back(Span{begin, i});
                begin = i + 1;
            }
        }
        return groups;
    }

private:
    /// The span's digits in `base` (at most `maxDigits` of them); the character after them must
    /// end the text or be "." or ":".
    unsigned convert(const Span& span, unsigned base, std::ptrdiff_t maxDigits) const
    {
        if (!span.present() || span.end <= span.begin || span.end - span.begin > maxDigits ||
            static_cast<std::size_t>(span.end) > text_.size())
            throw IPv6Address::ParseError(text_);
        unsigned value = 0;
        for (std::ptrdiff_t i = span.begin; i < span.end; ++i) {
            const int digit = TextScanner::HexDigit(text_[static_cast<std::size_t>(i)]);
            if (digit < 0 || static_cast<unsigned>(digit) >= base)
                throw IPv6Address::ParseError(text_);
            value = value * base + static_cast<unsigned>(digit);
        }
        const std::size_t after = static_cast<std::size_t>(span.end);
        if (after < text_.size() && text_[after] != '.' && text_[after] != ':')
            throw IPv6Address::ParseError(text_);
        return value;
    }

    void put(std::size_t index, std::uint8_t value) const
    {
        if (index >= bytes_.size())
            throw IPv6Address::ParseError(text_);
        bytes_[index] = value;
    }

    const std::string& text_;
    IPv6Address::Bytes& bytes_;
};

/// The eight-or-fewer groups of the "fields" pattern matched at `offset`, in order, up to the
/// first absent one (`contiguous`) or all present ones.
std::vector<Span> FieldGroups(const std::string& text, std::size_t offset, bool contiguous)
{
    std::vector<Span> found;
    std::vector<Span> matched;
    if (!RegexFields::Get().fields.match(text, offset, matched))
        return found;
    for (std::size_t i = 1; i < matched.size(); ++i) {
        if (matched[i].present())
            found.push_back(matched[i]);
        else if (contiguous)
            break;
    }
    return found;
}

/// Reads the text into `bytes` (all zero on entry); false when it is no IPv6 address.
bool Parse(const std::string& text, IPv6Address::Bytes& bytes)
{
    // The patterns read a C string, so a zero byte would hide the rest of the text.
    if (text.size() > LongestAddressText || text.find('\0') != std::string::npos)
        return false;
    const RegexFields& rx = RegexFields::Get();
    const Filler fill(text, bytes);
    std::vector<Span> m;

    if (rx.compressedDotted.match(text, 0, m)) {
        const std::vector<Span> head = fill.split(m[1]);
        const std::vector<Span> tail = fill.split(m[3]);
        // "::" stands for at least one zero group, and the dotted tail takes two.
        if (head.size() + tail.size() + 2 >= 8)
            return false;
        for (std::size_t i = 0; i < head.size(); ++i)
            fill.group(head[i], 2 * i);
        fill.groupsEndingAt(tail, 12);
        for (std::size_t i = 0; i < 4; ++i)
            fill.octet(m[5 + i], 12 + i);
        return true;
    }
    if (rx.sixGroupsDotted.match(text, 0, m)) {
        for (std::size_t i = 0; i < 6; ++i)
            fill.group(m[1 + i], 2 * i);
        for (std::size_t i = 0; i < 4; ++i)
            fill.octet(m[7 + i], 12 + i);
        return true;
    }
    if (rx.compressed.match(text, 0, m)) {
        if (fill.split(m[1]).size() + fill.split(m[3]).size() >= 8)
            return false;
        // The fields pattern has room for seven colons only, so it misses the head of seven
        // groups before a trailing "::" (or before ":::"); the groups before the "::" are the head then.
        std::vector<Span> head = FieldGroups(text, 0, true);
        if (head.empty())
            head = fill.split(m[1]);
        for (std::size_t i = 0; i < head.size(); ++i)
            fill.group(head[i], 2 * i);
        if (m[3].present() && static_cast<std::size_t>(m[3].begin) + 1 < text.size()) {
            const std::vector<Span> tail = FieldGroups(text, static_cast<std::size_t>(m[3].begin) + 1, false);
            if (tail.size() < 8)
                fill.groupsEndingAt(tail, 16);
        }
        return true;
    }
    if (rx.eightGroups.match(text, 0, m)) {
        for (std::size_t i = 0; i < 8; ++i)
            fill.group(m[1 + i], 2 * i);
        return true;
    }
    return text == "::";
}

} // namespace

IPv6Address IPv6Address::FromString(const std::string& text)
{
    IPv6Address address;
    if (!address.assign(text))
        throw ParseError(text);
    return address;
}

bool IPv6Address::assign(const std::string& text)
{
    if (text.empty())
        throw ParseError(text);
    bytes_.fill(0);
    Bytes parsed{};
    if (!Parse(text, parsed))
        return false;
    bytes_ = parsed;
    return true;
}

bool IPv6Address::IsValidAddress(const std::string& text)
{
    IPv6Address scratch;
    return scratch.assign(text);
}

std::string IPv6Address::toString() const
{
    std::ostringstream stream;
    stream << *this;
    return stream.str();
}

IPAddress IPv6Address::toIPAddress() const noexcept
{
    return IPAddress(*this);
}

std::ostream& operator<<(std::ostream& os, const IPv6Address& address)
{
    const IPv6Address::Bytes& bytes = address.bytes();
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i > 0 && i % 2 == 0)
            os << ':';
        os << std::hex << std::setw(2) << std::setfill('0') << unsigned{bytes[i]};
    }
    return os << std::dec;
}

RPC::RecursiveAttribute Pack(const IPv6Address& address)
{
    return RPC::Pack(address.toString());
}

void Unpack(const RPC::RecursiveAttribute& tree, IPv6Address& address)
{
    std::string text;
    RPC::Unpack(tree, text);
    address = IPv6Address::FromString(text);
}

} // namespace Korvanta
