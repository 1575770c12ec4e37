/*
 * Ties a modifier to the stream it is created under. That stream is both its parent in the object
 * tree and the reference behind both stream getters, so it must outlive the modifier.
 */
#include "AbstractModifier.h"

#include "Stream.h"

namespace API {

AbstractModifier::AbstractModifier(Stream& stream, const std::string& name, ModifierType type)
    : AbstractObject(stream, name), mStream(stream), mType(type)
{
}

bool AbstractModifier::Initialize()
{
    return AbstractObject::Initialize();
}

bool AbstractModifier::Finalize()
{
    return AbstractObject::Finalize();
}

Stream* AbstractModifier::GetPacketvaneStream() noexcept
{
    return &mStream;
}

const Stream* AbstractModifier::GetPacketvaneStream() const noexcept
{
    return &mStream;
}

ModifierType AbstractModifier::TypeGet() const noexcept
{
    return mType;
}

} // namespace API
