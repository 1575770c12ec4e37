/*
 * Holds what the field modifiers of a frame share: the frame itself, kept by reference, which must
 * therefore outlive the modifier.
 */
#include "FrameFieldModifier.h"

#include "Frame.h"

namespace API {

FrameFieldModifier::FrameFieldModifier(Frame& frame, const std::string& name) : AbstractObject(frame, name), mFrame(frame)
{
}

bool FrameFieldModifier::Initialize()
{
    return AbstractObject::Initialize();
}

bool FrameFieldModifier::Finalize()
{
    return AbstractObject::Finalize();
}

Frame* FrameFieldModifier::FrameGet() noexcept
{
    return &mFrame;
}

} // namespace API
