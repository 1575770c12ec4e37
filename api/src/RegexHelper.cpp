/*
 * Wraps one expression compiled by regcomp; the constructor fills the regex_t, the matching calls
 * read it and the destructor frees it.
 */
#include "RegexHelper.h"

#include <regex.h>

#include <stdexcept>

struct RegexHelper::Impl
{
    regex_t regex;
};

RegexHelper::RegexHelper(const std::string& pattern, int flags)
    : m_impl(new Impl)
{
    // A throw here skips the destructor, so regfree does not run on an expression that failed to
    // compile.
    if (regcomp(&m_impl->regex, pattern.c_str(), flags) != 0)
        throw std::runtime_error("Failed to compile the regular expression.");
}

RegexHelper::~RegexHelper()
{
    regfree(&m_impl->regex);
}

bool RegexHelper::matches(const std::string& text) const
{
    return regexec(&m_impl->regex, text.c_str(), 0, nullptr, 0) != REG_NOMATCH;
}

std::vector<std::string> RegexHelper::getMatches(const std::string& text, unsigned count) const
{
    std::vector<regmatch_t> slots(count);
    std::vector<std::string> result;
    if (regexec(&m_impl->regex, text.c_str(), count, count ? slots.data() : nullptr, 0) == REG_NOMATCH)
        return result;
    for (const regmatch_t& slot : slots) {
        // The pattern (a)|(b) on "b" with count 3 yields just "b": group 1 is unset, which ends
        // the list before group 2.
        if (slot.rm_eo == -1)
            break;
        result.emplace_back(text, static_cast<std::size_t>(slot.rm_so),
                            static_cast<std::size_t>(slot.rm_eo - slot.rm_so));
    }
    return result;
}
