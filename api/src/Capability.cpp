/*
 * Turns a capability record holding a flag, a number or a text into a node of the object tree with
 * one child for the value. The three constructors meet in Build(), which fills every field, and
 * the three Update() overloads meet in Refresh(), which changes the description, version and value
 * but leaves type and name as built.
 */
#include "Capability.h"

#include "CapabilityRecords.h"
#include "CapabilityValue.h"
#include "ChildObject.h"
#include "ReleaseChildrenOf.h"

namespace API {

namespace {

// The record's value as the CapabilityValue overload of its kind takes it.
bool Plain(bool value)
{
    return value;
}
// Where int64_t is long, a long long matches neither the bool nor the int64_t overload of
// CapabilityValue exactly and the call would be ambiguous; the cast settles it.
int64_t Plain(long long value)
{
    return static_cast<int64_t>(value);
}
// Refers into the record, so the result may be used only while the record lives.
const std::string& Plain(const std::string& value)
{
    return value;
}

} // namespace

class Capability::Impl
{
public:
    Korvanta::Communication::CapabilityType type = Korvanta::Communication::CapabilityType::Unknown;
    std::string name;
    std::string description;
    std::string versionAdded;
    ChildObject<CapabilityValue> value;
};

template <class Record>
void Capability::Build(const Record& record)
{
    mImpl->type = record.type;
    // The name is derived from the type, not read from the record.
    mImpl->name = Korvanta::Communication::CapabilityToName(record.type);
    mImpl->description = record.description;
    mImpl->versionAdded = record.versionAdded;
    mImpl->value = ChildObject<CapabilityValue>(new CapabilityValue(this, Plain(record.value)));
}

template <class Record>
void Capability::Refresh(const Record& record)
{
    mImpl->description = record.description;
    mImpl->versionAdded = record.versionAdded;
    // Updates the existing child instead of making a new one, so references handed out by
    // ValueGet() stay valid. The child must still exist, which rules out a call after Finalize().
    mImpl->value->Update(Plain(record.value));
}

Capability::Capability(AbstractObject* parent, const BooleanRecord& record)
    : AbstractObject(parent, "Capability"), mImpl(new Impl)
{
    Build(record);
}

Capability::Capability(AbstractObject* parent, const IntegerRecord& record)
    : AbstractObject(parent, "Capability"), mImpl(new Impl)
{
    Build(record);
}

Capability::Capability(AbstractObject* parent, const StringRecord& record)
    : AbstractObject(parent, "Capability"), mImpl(new Impl)
{
    Build(record);
}

Capability::~Capability() = default;

bool Capability::Initialize()
{
    RegisterAttribute("Name", &Capability::NameGet);
    RegisterAttribute("Description", &Capability::CapabilityDescriptionGet);
    RegisterAttribute("Version Added", &Capability::VersionAddedGet);
    return AbstractObject::Initialize();
}

bool Capability::Finalize()
{
    // The value goes before this node finishes its own teardown; ValueGet() must not be called
    // afterwards.
    Detail::ReleaseChildrenOf(mImpl, &Impl::value);
    return AbstractObject::Finalize();
}

std::string Capability::NameGet() const
{
    return mImpl->name;
}

std::string Capability::CapabilityDescriptionGet() const
{
    return mImpl->description;
}

std::string Capability::VersionAddedGet() const
{
    return mImpl->versionAdded;
}

Korvanta::Communication::CapabilityType Capability::TypeGet() const
{
    return mImpl->type;
}

CapabilityValue& Capability::ValueGet() const
{
    return *mImpl->value;
}

void Capability::Update(const BooleanRecord& record)
{
    Refresh(record);
}

void Capability::Update(const IntegerRecord& record)
{
    Refresh(record);
}

void Capability::Update(const StringRecord& record)
{
    Refresh(record);
}

} // namespace API
