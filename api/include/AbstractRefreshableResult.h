#pragma once

#include <string>

#include "AbstractObject.h"

namespace API {

/// Base of every result object that a bulk refresh can update (see Detail::RefreshResults):
/// snapshots and histories of the measured objects. Each concrete class registers its bulk
/// refresh function when an object of it is built (see RefreshableResultImpl).
class AbstractRefreshableResult : public AbstractObject
{
public:
    /// A result object under `parent` (the object it measures). Does not block; may throw
    /// std::bad_alloc.
    AbstractRefreshableResult(AbstractObject& parent, const std::string& className);
    /// Does not throw.
    ~AbstractRefreshableResult() override;
};

} // namespace API
