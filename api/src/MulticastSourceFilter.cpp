/*
 * Translates a multicast source filter between its enumerator and the lower-case words "exclude"
 * and "include", for parsing, printing and streaming.
 */
#include "MulticastSourceFilter.h"

#include <ostream>

#include "EnumNames.h"
#include "Exception.h"
#include "InvalidEnumException.h"

namespace API {

namespace {

// Parsing and printing both read this table, so a further enumerator needs a row here as well as a
// place in RequireFilterMode.
constexpr auto kMulticastFilters = Korvanta::MakeEnumNames<MulticastSourceFilter>({
    {MulticastSourceFilter::Exclude, "exclude"},
    {MulticastSourceFilter::Include, "include"},
});

} // namespace

MulticastSourceFilter ParseMulticastFilter(const std::string& text)
{
    return kMulticastFilters.Parse(text, [](const std::string& given) {
        return PrivateExceptions::ParseEnumException("Not a valid Multicast filter: " + given);
    });
}

std::string MulticastFilterToString(MulticastSourceFilter filter)
{
    return kMulticastFilters.Text(filter, InvalidEnumerator<MulticastSourceFilter>);
}

std::ostream& operator<<(std::ostream& out, MulticastSourceFilter filter)
{
    return out << MulticastFilterToString(filter);
}

} // namespace API
