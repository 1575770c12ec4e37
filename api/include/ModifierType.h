#pragma once

namespace API {

/// The kinds of stream modifier: two that set the frame sizes of a whole stream and two that
/// change its timing.
enum class ModifierType {
    GrowingSize = 0,
    RandomSize = 1,
    MultiBurst = 2,
    NormalDistributionTiming = 3,
};

} // namespace API
