/*
 * Hands the parent and class name to the object tree and does nothing more.
 */
#include "AbstractRefreshableResult.h"

namespace API {

AbstractRefreshableResult::AbstractRefreshableResult(AbstractObject& parent, const std::string& className)
    : AbstractObject(parent, className)
{
}

AbstractRefreshableResult::~AbstractRefreshableResult() = default;

} // namespace API
