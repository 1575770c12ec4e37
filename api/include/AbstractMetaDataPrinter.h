#pragma once

#include <iosfwd>

namespace API {

/// Writes the description of an object-tree node to a stream.
class AbstractMetaDataPrinter
{
public:
    virtual ~AbstractMetaDataPrinter() = default;

    /// Writes the description. Runs the node's attribute getters (which may block on a server);
    /// throws what the implementation lets through.
    virtual void print(std::ostream& out) = 0;
};

}  // namespace API
