#include "ResultDataType.h"

#include <ostream>

namespace API {

std::ostream& operator<<(std::ostream& out, ResultDataType type)
{
    switch (type) {
    case ResultDataType::Cumulative:
        return out << "Cumulative";
    case ResultDataType::Interval:
        return out << "Interval";
    }
    return out << "ResultDataType(" << static_cast<int>(type) << ")";
}

} // namespace API
