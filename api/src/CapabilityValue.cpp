/*
 * Holds one capability value whose kind, flag, number or text, is set by the constructor chosen.
 * The getters check that kind and throw BadCastException on a mismatch, while the Update()
 * overloads change the stored value and leave the kind alone.
 */
#include "CapabilityValue.h"

#include <ostream>

#include "Exception.h"

namespace API {

CapabilityValue::CapabilityValue(AbstractObject* parent, bool value)
    : AbstractObject(parent, "Capability.Value"), mType(BOOLEAN), mBoolean(value)
{
}

CapabilityValue::CapabilityValue(AbstractObject* parent, int64_t value)
    : AbstractObject(parent, "Capability.Value"), mType(INTEGER), mInteger(value)
{
}

CapabilityValue::CapabilityValue(AbstractObject* parent, const std::string& value)
    : AbstractObject(parent, "Capability.Value"), mType(STRING), mString(value)
{
}

CapabilityValue::~CapabilityValue() = default;

bool CapabilityValue::Initialize()
{
    // The return type is spelled out because the branches yield both strings and character
    // literals, from which a lambda cannot deduce one type.
    RegisterAttribute("Value", [this]() -> std::string {
        switch (mType) {
        case STRING:
            return mString;
        case INTEGER:
            return std::to_string(mInteger);
        case BOOLEAN:
        default:
            return mBoolean ? "yes" : "no";
        }
    });
    RegisterAttribute("Type", [this] { return mType; });
    return AbstractObject::Initialize();
}

bool CapabilityValue::Finalize()
{
    return AbstractObject::Finalize();
}

CapabilityValue::Type CapabilityValue::TypeGet() const
{
    return mType;
}

bool CapabilityValue::BooleanGet() const
{
    if (mType != BOOLEAN)
        throw PrivateExceptions::BadCastException("Capability value is not a boolean!");
    return mBoolean;
}

int64_t CapabilityValue::IntegerGet() const
{
    // A flag also reads as a number, true as 1 and false as 0, but BooleanGet() does not accept a
    // number in return.
    switch (mType) {
    case BOOLEAN:
        return mBoolean ? 1 : 0;
    case INTEGER:
        return mInteger;
    default:
        throw PrivateExceptions::BadCastException("Capability value is not an integer!");
    }
}

std::string CapabilityValue::StringGet() const
{
    if (mType != STRING)
        throw PrivateExceptions::BadCastException("Capability value is not a string!");
    return mString;
}

void CapabilityValue::Update(bool value)
{
    mBoolean = value;
    mInteger = value ? 1 : 0;
}

void CapabilityValue::Update(int64_t value)
{
    // Both fields are written so that the value reads correctly whichever of the two kinds this
    // object has. With 5, a flag becomes true and IntegerGet() on it gives 1, while a number gives
    // 5; 0 and -1 both make a flag false.
    mInteger = value;
    mBoolean = value > 0;
}

void CapabilityValue::Update(const std::string& value)
{
    mString = value;
}

std::ostream& operator<<(std::ostream& out, CapabilityValue::Type type)
{
    switch (type) {
    case CapabilityValue::BOOLEAN:
        return out << "Boolean";
    case CapabilityValue::INTEGER:
        return out << "Integer";
    case CapabilityValue::STRING:
        return out << "String";
    }
    // Reached only when no case matched. The cast prints the number; streaming the type itself
    // would call this operator again without end.
    return out << "Unknown capability value type " << static_cast<int32_t>(type);
}

} // namespace API
