#ifndef KORVANTA_COMMUNICATION_CAPABILITYRECORDS_H
#define KORVANTA_COMMUNICATION_CAPABILITYRECORDS_H

#include <string>
#include <utility>
#include <vector>

#include "CapabilityType.h"
#include "RecursiveAttribute.h"

// The capability records a server or endpoint reports (BaseCapability, Capability<T>,
// CapabilityList) and their wire form.

namespace Korvanta {
namespace Communication {

/// One capability without its value: type, description and the software
/// version that introduced it. No operation declared here blocks.
class BaseCapability {
public:
    /// Type Unknown, empty description, version "0.0.0". Throws only std::bad_alloc.
    BaseCapability();

    /// Stores type and version; the description comes from the capability table
    /// (that of Unknown for an unlisted type). Throws only std::bad_alloc.
    BaseCapability(CapabilityType type, std::string versionAdded);

    BaseCapability(const BaseCapability&) = default;
    BaseCapability(BaseCapability&&) = default;
    BaseCapability& operator=(const BaseCapability&) = default;
    BaseCapability& operator=(BaseCapability&&) = default;
    virtual ~BaseCapability();

    CapabilityType type;
    std::string description;
    std::string versionAdded;
};

/// A capability with its value; T is bool, long long or std::string.
template <typename T>
class Capability : public BaseCapability {
public:
    /// Type Unknown, value false, 0 or empty, empty description, version "0.0.0".
    /// Throws only std::bad_alloc.
    Capability() : value() {}

    /// A capability assembled locally; the description comes from the table.
    /// Throws only std::bad_alloc.
    Capability(CapabilityType type_, T value_, std::string versionAdded_)
        : BaseCapability(type_, std::move(versionAdded_)), value(std::move(value_))
    {
    }

    T value;
};

/// The capabilities of a server or endpoint, by value type.
class CapabilityList {
public:
    /// Three empty lists. Never throws.
    CapabilityList() = default;

    /// Copies the three lists. Throws only std::bad_alloc.
    CapabilityList(std::vector<Capability<bool>>& flags_, std::vector<Capability<long long>>& numbers_,
                   std::vector<Capability<std::string>>& texts_)
        : flags(flags_), numbers(numbers_), texts(texts_)
    {
    }

    std::vector<Capability<bool>> flags;
    std::vector<Capability<long long>> numbers;
    std::vector<Capability<std::string>> texts;
};

// Wire form: a capability is LIST [type, value, description, version added],
// a list LIST [flags, numbers, texts]. Both are read tolerantly: a member the
// server does not send keeps its default. Pack never blocks and throws only
// std::bad_alloc; Unpack throws std::bad_cast for a member of the wrong kind.
RPC::RecursiveAttribute Pack(const Capability<bool>& capability);
RPC::RecursiveAttribute Pack(const Capability<long long>& capability);
RPC::RecursiveAttribute Pack(const Capability<std::string>& capability);
RPC::RecursiveAttribute Pack(const CapabilityList& list);
void Unpack(const RPC::RecursiveAttribute& tree, Capability<bool>& capability);
void Unpack(const RPC::RecursiveAttribute& tree, Capability<long long>& capability);
void Unpack(const RPC::RecursiveAttribute& tree, Capability<std::string>& capability);
void Unpack(const RPC::RecursiveAttribute& tree, CapabilityList& list);

} // namespace Communication
} // namespace Korvanta

#endif
