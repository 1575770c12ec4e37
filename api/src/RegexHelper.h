#pragma once

#include <memory>
#include <string>
#include <vector>

/// One compiled POSIX regular expression, read-only after construction.
class RegexHelper
{
public:
    /// Compiles `pattern` with regcomp and the given flags (such as REG_EXTENDED | REG_ICASE).
    /// Does not block. Throws std::runtime_error "Failed to compile the regular expression." on a compile error.
    RegexHelper(const std::string& pattern, int flags);
    /// Frees the compiled expression. Does not block or throw.
    ~RegexHelper();

    RegexHelper(const RegexHelper&) = delete;
    RegexHelper& operator=(const RegexHelper&) = delete;

    /// True unless regexec reports no match. Does not block or throw.
    bool matches(const std::string& text) const;

    /// The texts of the first `count` sub-matches (0 is the whole match), stopping before the
    /// first one that took no part in the match; empty when nothing matches.
    /// Does not block; throws only std::bad_alloc.
    std::vector<std::string> getMatches(const std::string& text, unsigned count) const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};
