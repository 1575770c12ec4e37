#pragma once

#include <string>

#include "TaggedRx.h"

namespace API {

/// A tagged analyser that reads the time-stamp tag of the frames it counts: the base of the
/// latency analysers. Used from the interpreter's threads, one call at a time.
class Latency : public TaggedRx
{
public:
    /// As TaggedRx::Initialize(). Blocks and throws as that does.
    bool Initialize() override = 0;
    /// As TaggedRx::Finalize(). Sends nothing; does not throw.
    bool Finalize() override = 0;

protected:
    /// A time-stamp analyser under the parent, with the concrete class's object name. Does not
    /// block; may throw std::bad_alloc.
    Latency(AbstractObject& parent, const std::string& name);
};

} // namespace API
