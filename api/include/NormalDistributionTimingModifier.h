#pragma once

#include "AbstractModifier.h"
#include "Proxy.h"

namespace API {

class Stream;

/// Spreads the timing of a stream's frames by a normal distribution of a given variance, which the
/// server interprets ("Stream.SetNormalDistributionModifier"); the value held is the one the
/// server accepted last. Made by Stream::NormalDistributionTimingModifierAdd() and held in the
/// stream's timing slot. Used from the interpreter's threads, one call at a time.
class NormalDistributionTimingModifier : public AbstractModifier,
                                         public proxy::Proxiable<NormalDistributionTimingModifier>
{
public:
    /// Takes the default variance 10000000; Initialize() sends it. Does not block; does not throw.
    explicit NormalDistributionTimingModifier(Stream& stream);

    /// Registers "Variance", then sends the default. Blocks on the server; throws its remote and
    /// connection errors and std::bad_alloc.
    bool Initialize() override;
    bool Finalize() override;

    /// The variance as last accepted. Does not block; does not throw.
    long long VarianceGet() const noexcept;
    /// Sends the variance unchecked, then keeps it. Blocks on the server; throws its remote and
    /// connection errors, the value staying as it was.
    void VarianceSet(long long variance);

private:
    long long mVariance = 0;
};

} // namespace API
