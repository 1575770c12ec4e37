#pragma once

#include <string>

#include "AbstractObject.h"
#include "ModifierType.h"

namespace API {

class Stream;

/// What every stream modifier shares: its stream (its parent, which holds it in one of its two
/// modifier slots) and its kind, both fixed for its life. A modifier has no server object of its
/// own: it configures its stream on the server, so releasing it sends nothing. Used from the
/// interpreter's threads, one call at a time.
class AbstractModifier : public AbstractObject
{
public:
    /// Does nothing beyond the object's own initialisation. Does not block; does not throw.
    bool Initialize() override;
    /// Sends nothing. Does not block; does not throw.
    bool Finalize() override;

    /// The stream the modifier belongs to. Do not block; do not throw.
    Stream* GetPacketvaneStream() noexcept;
    const Stream* GetPacketvaneStream() const noexcept;

    /// The modifier's kind. Does not block; does not throw.
    ModifierType TypeGet() const noexcept;

protected:
    /// A modifier of the kind below the stream, named after its class. Does not block; may throw
    /// std::bad_alloc.
    AbstractModifier(Stream& stream, const std::string& name, ModifierType type);

private:
    Stream& mStream;
    ModifierType mType;
};

} // namespace API
