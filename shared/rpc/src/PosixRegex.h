#pragma once

// One compiled POSIX regular expression (regcomp/regexec), read-only after construction, so
// one instance may be matched from several threads at once.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace Korvanta {

class PosixRegex {
public:
    /// Where one group matched, as positions in the whole text; both are -1 for a group that
    /// took no part in the match.
    struct Span {
        std::ptrdiff_t begin;
        std::ptrdiff_t end;
        bool present() const noexcept { return begin >= 0; }
    };

    /// Compiles `pattern` with regcomp and `flags` (such as REG_EXTENDED | REG_ICASE).
    /// Never blocks. Throws std::runtime_error "Failed to compile the regular expression: "
    /// followed by the pattern on a compile error.
    PosixRegex(const std::string& pattern, int flags);
    ~PosixRegex();

    PosixRegex(const PosixRegex&) = delete;
    PosixRegex& operator=(const PosixRegex&) = delete;

    /// Matches the text from position `offset` on ("^" anchors there) and, on a match, fills
    /// `groups` with one span per group of the pattern, group 0 (the whole match) first. The text
    /// is read as a C string: it ends at its first zero byte. Never blocks; throws only
    /// std::bad_alloc.
    bool match(const std::string& text, std::size_t offset, std::vector<Span>& groups) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace Korvanta
