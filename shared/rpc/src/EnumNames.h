#ifndef KORVANTA_ENUMNAMES_H
#define KORVANTA_ENUMNAMES_H

#include <array>
#include <cctype>
#include <cstddef>
#include <string>
#include <utility>

namespace Korvanta {

/// One row of a name table: a value and its text.
template <class E>
struct EnumName {
    E value;
    const char* text;
};

/// The texts of an enumeration (or of any set of numbered values), written once as rows of value
/// and text; the conversion to text and the parse back both come from it. Lookups take the first
/// row that matches. What a caller does with a value or a text that no row has (throw its own
/// error, or fall back to a text) stays with the caller: the throwing lookups take a function
/// that makes the error to throw. Build one with MakeEnumNames. Read-only after construction,
/// so any thread may use it.
template <class E, std::size_t N>
class EnumNames
{
public:
    /// The table of these rows, in this order. Does not block; does not throw.
    constexpr explicit EnumNames(const std::array<EnumName<E>, N>& rows) : mRows(rows) {}

    /// The text of `value`, or null when no row has it. Does not block; does not throw.
    constexpr const char* Find(E value) const noexcept
    {
        for (const EnumName<E>& row : mRows) {
            if (row.value == value)
                return row.text;
        }
        return nullptr;
    }

    /// The value whose text equals `text` exactly (case-sensitive, no trimming), or null. Does not
    /// block; does not throw.
    const E* FindExact(const std::string& text) const noexcept
    {
        for (const EnumName<E>& row : mRows) {
            if (text == row.text)
                return &row.value;
        }
        return nullptr;
    }

    /// The value whose text equals `text` when both are lower-cased letter by letter
    /// (std::tolower of each byte; no trimming), or null. Does not block; does not throw.
    const E* FindIgnoringCase(const std::string& text) const noexcept
    {
        for (const EnumName<E>& row : mRows) {
            if (EqualIgnoringCase(text, row.text))
                return &row.value;
        }
        return nullptr;
    }

    /// The text of `value`. Does not block. Throws what `error(value)` returns when no row has
    /// the value, and std::bad_alloc.
    template <class MakeError>
    std::string Text(E value, MakeError error) const
    {
        if (const char* text = Find(value))
            return text;
        throw error(value);
    }

    /// The value named by `text`, compared exactly (see FindExact). Does not block. Throws what
    /// `error(text)` returns, given the caller's text, when no row matches.
    template <class MakeError>
    E ParseExact(const std::string& text, MakeError error) const
    {
        if (const E* value = FindExact(text))
            return *value;
        throw error(text);
    }

    /// The value named by `text`, compared ignoring letter case (see FindIgnoringCase). Does not
    /// block. Throws what `error(text)` returns, given the caller's text unchanged, when no row
    /// matches.
    template <class MakeError>
    E Parse(const std::string& text, MakeError error) const
    {
        if (const E* value = FindIgnoringCase(text))
            return *value;
        throw error(text);
    }

    /// The rows, in table order. Do not block; do not throw.
    constexpr const EnumName<E>* begin() const noexcept { return mRows.data(); }
    constexpr const EnumName<E>* end() const noexcept { return mRows.data() + N; }

private:
    static bool EqualIgnoringCase(const std::string& text, const char* name) noexcept
    {
        std::size_t i = 0;
        for (; i < text.size(); ++i) {
            if (name[i] == '\0' || Lower(text[i]) != Lower(name[i]))
                return false;
        }
        return name[i] == '\0';
    }

    static int Lower(char c) noexcept { return std::tolower(static_cast<unsigned char>(c)); }

    std::array<EnumName<E>, N> mRows;
};

namespace Detail {

template <class E, std::size_t N, std::size_t... I>
constexpr std::array<EnumName<E>, N> EnumRows(const EnumName<E> (&rows)[N], std::index_sequence<I...>)
{
    return {{rows[I]...}};
}

} // namespace Detail

/// The name table of these rows, each a value and its text:
///     constexpr auto kUnits = Korvanta::MakeEnumNames<TimeUnit>({{TimeUnit::Seconds, "s"}, ...});
/// Does not block; does not throw.
template <class E, std::size_t N>
constexpr EnumNames<E, N> MakeEnumNames(const EnumName<E> (&rows)[N])
{
    return EnumNames<E, N>(Detail::EnumRows(rows, std::make_index_sequence<N>()));
}

} // namespace Korvanta

#endif
