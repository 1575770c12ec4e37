/*
 * Fills a capability's common members, looking the description up by type when one is given, and
 * generates Pack and Unpack for the three value types and the list.
 */
#include "CapabilityRecords.h"

#include "Pack.h"

namespace Korvanta {
namespace Communication {

BaseCapability::BaseCapability() : type(CapabilityType::Unknown), versionAdded("0.0.0") {}

BaseCapability::BaseCapability(CapabilityType type_, std::string versionAdded_)
    : type(type_), description(CapabilityToDescription(type_)), versionAdded(std::move(versionAdded_))
{
}

BaseCapability::~BaseCapability() = default;

// The order of the names is the order on the wire.
KORVANTA_RECORD_TOLERANT_IMPL(Capability<bool>, type, value, description, versionAdded)
KORVANTA_RECORD_TOLERANT_IMPL(Capability<long long>, type, value, description, versionAdded)
KORVANTA_RECORD_TOLERANT_IMPL(Capability<std::string>, type, value, description, versionAdded)
KORVANTA_RECORD_TOLERANT_IMPL(CapabilityList, flags, numbers, texts)

} // namespace Communication
} // namespace Korvanta
