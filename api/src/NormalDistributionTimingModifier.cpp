#include "NormalDistributionTimingModifier.h"

#include "SendThenKeep.h"
#include "Stream.h"
#include "StreamRequests.h"

namespace API {

NormalDistributionTimingModifier::NormalDistributionTimingModifier(Stream& stream)
    : AbstractModifier(stream, "NormalDistributionTimingModifier", ModifierType::NormalDistributionTiming)
{
    mVariance = 10000000;
}

bool NormalDistributionTimingModifier::Initialize()
{
    RegisterAttribute("Variance", &NormalDistributionTimingModifier::VarianceGet);
    // Sent once the modifier is whole: the stream holds it when the wait is cut short.
    VarianceSet(mVariance);
    return AbstractModifier::Initialize();
}

bool NormalDistributionTimingModifier::Finalize()
{
    return AbstractModifier::Finalize();
}

long long NormalDistributionTimingModifier::VarianceGet() const noexcept
{
    return mVariance;
}

void NormalDistributionTimingModifier::VarianceSet(long long variance)
{
    Detail::SendThenKeep(*this, mVariance, variance, [&] {
        GetPacketvaneStream()->send<Korvanta::Communication::Stream::SetNormalDistributionModifier>(variance);
    });
}

} // namespace API
