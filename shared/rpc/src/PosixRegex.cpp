/*
 * Keeps one compiled regcomp pattern for the object's lifetime and turns regexec's offsets, which
 * count from the search start, into positions in the full text.
 */
#include "PosixRegex.h"

#include <regex.h>

#include <stdexcept>

namespace Korvanta {

struct PosixRegex::Impl {
    regex_t regex;
};

PosixRegex::PosixRegex(const std::string& pattern, int flags) : impl_(new Impl)
{
    // After this throw the destructor does not run, so regfree is not called on a pattern that
    // failed to compile.
    if (regcomp(&impl_->regex, pattern.c_str(), flags) != 0)
        throw std::runtime_error("Failed to compile the regular expression: " + pattern);
}

PosixRegex::~PosixRegex()
{
    regfree(&impl_->regex);
}

bool PosixRegex::match(const std::string& text, std::size_t offset, std::vector<Span>& groups) const
{
    if (offset > text.size())
        return false;
    std::vector<regmatch_t> slots(impl_->regex.re_nsub + 1);
    if (regexec(&impl_->regex, text.c_str() + offset, slots.size(), slots.data(), 0) != 0)
        return false;
    groups.clear();
    groups.reserve(slots.size());
    // With offset 5, a slot of 2 to 4 becomes the span 7 to 9.
    const auto base = static_cast<std::ptrdiff_t>(offset);
    for (const regmatch_t& slot : slots) {
        if (slot.rm_so < 0)
            groups.push_back(Span{-1, -1});
        else
            groups.push_back(Span{base + slot.rm_so, base + slot.rm_eo});
    }
    return true;
}

} // namespace Korvanta
