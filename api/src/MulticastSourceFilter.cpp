#include "MulticastSourceFilter.h"

#include <ostream>

#include "Exception.h"
#include "InvalidEnumException.h"
#include "StringUtils.h"

namespace API {

namespace {

const std::string MulticastFilterExclude = "exclude";
const std::string MulticastFilterInclude = "include";

} // namespace

MulticastSourceFilter ParseMulticastFilter(const std::string& text)
{
    const std::string lower = StringToLower(text);
    if (lower == MulticastFilterInclude)
        return MulticastSourceFilter::Include;
    if (lower == MulticastFilterExclude)
        return MulticastSourceFilter::Exclude;
    throw PrivateExceptions::ParseEnumException("Not a valid Multicast filter: " + text);
}

std::string MulticastFilterToString(MulticastSourceFilter filter)
{
    switch (filter) {
    case MulticastSourceFilter::Exclude:
        return MulticastFilterExclude;
    case MulticastSourceFilter::Include:
        return MulticastFilterInclude;
    }
    throw InvalidEnumerator(filter);
}

std::ostream& operator<<(std::ostream& out, MulticastSourceFilter filter)
{
    return out << MulticastFilterToString(filter);
}

} // namespace API
