#pragma once

#include <string>

#include "AbstractObject.h"

namespace API {

/// Anything that looks at the frames a port or an endpoint receives through a filter: triggers,
/// tagged analysers and captures. It holds no state of its own; the concrete class decides what a
/// filter does on its server. Used from the interpreter's threads, one call at a time.
class Rx : public AbstractObject
{
public:
    /// Starts the object with an empty filter: calls the concrete class's FilterSet(""), so a
    /// new analyser begins with no filter (and, where its FilterSet clears, with zero counters).
    /// Blocks on the server as that FilterSet does; throws its errors (the owner then drops the
    /// half-made object).
    bool Initialize() override = 0;
    /// Sends nothing. Does not throw.
    bool Finalize() override = 0;

    /// Applies a filter text (compiled by the server). Blocks and throws as the concrete class
    /// says.
    virtual void FilterSet(const std::string& filter) = 0;
    /// The filter text in force. Throws as the concrete class says.
    virtual std::string FilterGet() const = 0;

protected:
    /// A receive object under the parent, with the concrete class's object name. Does not block;
    /// may throw std::bad_alloc.
    Rx(AbstractObject& parent, const std::string& name);
};

} // namespace API
