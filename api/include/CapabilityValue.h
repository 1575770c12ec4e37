#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

#include "AbstractObject.h"
#include "Proxy.h"

namespace API {

/// The value of one capability: a boolean, an integer or a text, its kind fixed at construction.
/// Child of the Capability that owns it. Sends nothing.
class CapabilityValue : public AbstractObject, public proxy::Proxiable<CapabilityValue>
{
public:
    /// The kind of a value.
    enum Type : int32_t {
        BOOLEAN = 0,
        INTEGER = 1,
        STRING = 2,
    };

    /// A value of the kind of the argument under the parent. Do not block; may throw
    /// std::bad_alloc.
    CapabilityValue(AbstractObject* parent, bool value);
    CapabilityValue(AbstractObject* parent, int64_t value);
    CapabilityValue(AbstractObject* parent, const std::string& value);
    ~CapabilityValue() override;

    /// Registers "Value" and "Type". Does not block; may throw std::bad_alloc.
    bool Initialize() override;
    /// Nothing of its own. Does not block; does not throw.
    bool Finalize() override;

    /// The kind. Does not block; does not throw.
    Type TypeGet() const;
    /// The boolean of a BOOLEAN value. Does not block. Throws PrivateExceptions::BadCastException
    /// "Capability value is not a boolean!" for another kind.
    bool BooleanGet() const;
    /// The integer of an INTEGER value; 1 or 0 for a BOOLEAN one. Does not block. Throws
    /// PrivateExceptions::BadCastException "Capability value is not an integer!" for a STRING one.
    int64_t IntegerGet() const;
    /// The text of a STRING value. Does not block. Throws PrivateExceptions::BadCastException
    /// "Capability value is not a string!" for another kind.
    std::string StringGet() const;

    /// Boolean slot b, integer slot 0 or 1; the kind stays. Does not block; does not throw.
    void Update(bool value);
    /// Integer slot v, boolean slot v > 0; the kind stays. Does not block; does not throw.
    void Update(int64_t value);
    /// Text slot s; the kind stays. Does not block; may throw std::bad_alloc.
    void Update(const std::string& value);

private:
    Type mType;
    bool mBoolean = false;
    int64_t mInteger = 0;
    std::string mString;
};

/// "Boolean", "Integer" or "String"; "Unknown capability value type <n>" for any other number.
/// Throws only what the stream throws.
std::ostream& operator<<(std::ostream& out, CapabilityValue::Type type);

} // namespace API
