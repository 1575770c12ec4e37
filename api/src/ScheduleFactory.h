#pragma once

#include <string>
#include <typeinfo>

#include "Exception.h"
#include "StringUtils.h"

namespace API {

class Schedule;

namespace Detail {

/// A new schedule of the first of the Kinds whose type is `type` (the same std::type_info
/// object), made for `owner`; the caller owns it. Blocks while the schedule's constructor talks
/// to the server; throws what it throws, and TechnicalError "<ownerName>::createSchedule did not
/// implement: <type>" when no kind matches (nothing made).
template <class... Kinds, class Owner>
Schedule* MakeSchedule(Owner& owner, const std::type_info& type, const char* ownerName)
{
    Schedule* made = nullptr;
    ((made == nullptr && type == typeid(Kinds) ? (made = new Kinds(owner), true) : false), ...);
    if (made == nullptr)
        throw TechnicalError(std::string(ownerName) + "::createSchedule did not implement: " + Demangle(type.name()));
    return made;
}

} // namespace Detail
} // namespace API
