#ifndef PV_FAKE_OBJECTSTORE_H
#define PV_FAKE_OBJECTSTORE_H

#include <map>
#include <string>

#include "RecursiveAttribute.h"
#include "RemoteId.h"

namespace pvfake {

/// The fake server's generic object store, driven by the last part of a command name:
///   X.Create...  hands out a fresh integer identifier (1, 2, ...) for a new object of type X
///   X.Add        the same
///   X.Destroy    forgets the object of argument 1
///   X.SetY       stores, for the object of argument 1, argument 2 as its Y (several further
///                arguments are stored as one list of them); answers with an empty INT32 node
///   X.GetY       answers with the value stored as Y of the object of argument 1
/// Arguments travel as LIST [identifier, ...]; an identifier is an INT64 or STRING node.
class ObjectStore {
public:
    /// Whether the name's last part names one of the operations above.
    static bool Handles(const std::string& command);

    /// Runs the operation. Throws Korvanta::RPC::Exception with the chain ["TechnicalError"]
    /// for an argument of the wrong shape, an unknown object or a value never set.
    Korvanta::RPC::RecursiveAttribute apply(const std::string& command, const Korvanta::RPC::RecursiveAttribute& argument);

    /// Makes an object as `command` created it; its fresh identifier. Throws only std::bad_alloc.
    Korvanta::RPC::RemoteId make(const std::string& command);

    /// The objects it holds, in identifier order, as "identifier:command" words (the command that
    /// created each), separated by spaces.
    std::string list() const;

private:
    struct Object {
        std::string type;
        std::string creator; ///< the command that created it
        std::map<std::string, Korvanta::RPC::RecursiveAttribute> attributes;
    };

    Object& find(const Korvanta::RPC::RemoteId& id);

    std::map<Korvanta::RPC::RemoteId, Object> objects_;
    long long nextId_ = 1;
};

} // namespace pvfake

#endif
