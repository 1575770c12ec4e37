/*
 * Carries what the size rules of a frame share: the result snapshot, and the size check that the
 * derived rules run before they send anything.
 */
#include "FrameSizeModifier.h"

#include <string>

#include "Exception.h"
#include "Frame.h"
#include "FrameSizeModifierResultSnapshot.h"
#include "HeldChild.h"
#include "LazyChild.h"
#include "PacketvanePort.h"
#include "ReleaseInOrder.h"
#include "Stream.h"

namespace API {

FrameSizeModifier::FrameSizeModifier(Frame& frame, const std::string& name)
    : AbstractObject(frame, name), mFrame(frame)
{
}

FrameSizeModifier::~FrameSizeModifier() = default;

bool FrameSizeModifier::Initialize()
{
    return AbstractObject::Initialize();
}

bool FrameSizeModifier::Finalize()
{
    // The snapshot refers back to this modifier, so it is released first.
    Detail::ReleaseInOrder(mResult);
    return AbstractObject::Finalize();
}

Frame* FrameSizeModifier::FrameGet() noexcept
{
    return &mFrame;
}

FrameSizeModifierResultSnapshot* FrameSizeModifier::ResultGet()
{
    return Detail::LazyChild(mResult, *this);
}

void FrameSizeModifier::ResultClear()
{
    // Empties local values only, and makes no snapshot just to clear it; a later refresh brings in
    // the server's counts again.
    if (FrameSizeModifierResultSnapshot* snapshot = Detail::HeldChild(mResult))
        snapshot->Clear();
}

void FrameSizeModifier::checkSize(long long size) const
{
    if (size < DEFAULT_MIN_SIZE)
        throw PrivateExceptions::FrameTooSmall(std::to_string(size));
    // Asked of the port on each check. The limit is inclusive: with 1518, a size of 1518 passes
    // and 1519 throws.
    const long long largest = mFrame.StreamGet()->PortGet()->MDLMaximumGet();
    if (largest < size)
        throw PrivateExceptions::FrameSizeExceedsMDL(std::to_string(size));
}

} // namespace API
