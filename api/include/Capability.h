#pragma once

#include <memory>
#include <string>

#include "AbstractObject.h"
#include "CapabilityType.h"
#include "Proxy.h"

namespace Korvanta {
namespace Communication {
template <typename T>
class Capability;
} // namespace Communication
} // namespace Korvanta

namespace API {

class CapabilityValue;

/// One named feature that a port or a wireless endpoint reports: its name, description, the
/// server version that introduced it, and its value (a CapabilityValue child). Built from the
/// capability records of the RPC library; sends nothing.
class Capability : public AbstractObject, public proxy::Proxiable<Capability>
{
public:
    using BooleanRecord = Korvanta::Communication::Capability<bool>;
    using IntegerRecord = Korvanta::Communication::Capability<long long>;
    using StringRecord = Korvanta::Communication::Capability<std::string>;

    /// The feature of the record under the parent, named after the capability table ("UNKNOWN"
    /// for a type the table does not list), with a value of the record's kind. Does not block;
    /// may throw std::bad_alloc.
    Capability(AbstractObject* parent, const BooleanRecord& record);
    Capability(AbstractObject* parent, const IntegerRecord& record);
    Capability(AbstractObject* parent, const StringRecord& record);
    /// Releases the private state if Finalize() did not. Does not throw.
    ~Capability() override;

    /// Registers "Name", "Description" and "Version Added". Does not block; may throw
    /// std::bad_alloc.
    bool Initialize() override;
    /// Releases the value; the rest of the private state goes with the destructor. Does not
    /// throw.
    bool Finalize() override;

    /// The name, description and version added. Do not block; may throw std::bad_alloc.
    std::string NameGet() const;
    std::string CapabilityDescriptionGet() const;
    std::string VersionAddedGet() const;
    /// The feature's identifier. Does not block; does not throw.
    Korvanta::Communication::CapabilityType TypeGet() const;
    /// The value (the capability keeps ownership). Does not block; does not throw.
    CapabilityValue& ValueGet() const;

    /// Takes the record's description and version added, and updates the value with the record's
    /// value; name, feature and the value's kind stay. Do not block; may throw std::bad_alloc.
    void Update(const BooleanRecord& record);
    void Update(const IntegerRecord& record);
    void Update(const StringRecord& record);

private:
    class Impl;
    template <class Record>
    void Build(const Record& record);
    template <class Record>
    void Refresh(const Record& record);

    std::unique_ptr<Impl> mImpl;
};

} // namespace API
