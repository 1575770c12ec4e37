#pragma once

#include <memory>
#include <string>

#include "AbstractObject.h"
#include "ChildObject.h"

namespace API {

class Frame;
class FrameSizeModifierResultSnapshot;

/// What the two frame size modifiers share: the frame whose length they vary (their parent,
/// which holds one of them in its size slot), the check of a size against the port's largest
/// frame size, and the result snapshot made on first use. A size modifier has no server object of
/// its own: it configures its frame on the server, so releasing it sends nothing. Used from the
/// interpreter's threads, one call at a time.
class FrameSizeModifier : public AbstractObject
{
public:
    static const long long DEFAULT_MIN_SIZE = 60;
    static const long long DEFAULT_MAX_SIZE = 1514;

    ~FrameSizeModifier() override;

    /// Does nothing beyond the object's own. Does not block; does not throw.
    bool Initialize() override;
    /// Releases the result snapshot, which sends nothing. Does not block; does not throw.
    bool Finalize() override;

    /// The frame the modifier belongs to. Does not block; does not throw.
    Frame* FrameGet() noexcept;

    /// The packets sent per size, made (and fetched once, "Frame.GetFrameSizeModifierResult") on
    /// the first call and returned unchanged later (the modifier keeps ownership). Blocks on the
    /// server on the first call; throws the errors of the fetch, and the next call tries again.
    FrameSizeModifierResultSnapshot* ResultGet();
    /// Empties the snapshot's counters when there is one; sends nothing. Does not throw.
    void ResultClear();

    /// Accepts a size from 60 bytes up to the port's largest frame size, both included. Throws
    /// PrivateExceptions::FrameTooSmall below 60 (asking nothing), else asks the port
    /// ("Port.GetMaximumMDL", blocking, throwing its remote and connection errors) and throws
    /// PrivateExceptions::FrameSizeExceedsMDL above it; either carries the refused size.
    void checkSize(long long size) const;

protected:
    /// A modifier of the frame, named after its class. Does not block; may throw std::bad_alloc.
    FrameSizeModifier(Frame& frame, const std::string& name);

private:
    Frame& mFrame;
    ChildObject<FrameSizeModifierResultSnapshot> mResult;
};

} // namespace API
