/*
 * Fixes the tag type of latency analysers to the time stamp; TaggedRx does the rest.
 */
#include "Latency.h"

namespace API {

Latency::Latency(AbstractObject& parent, const std::string& name) : TaggedRx(parent, name, FrameTagType::TimeStamp)
{
}

bool Latency::Initialize()
{
    return TaggedRx::Initialize();
}

bool Latency::Finalize()
{
    return TaggedRx::Finalize();
}

} // namespace API
