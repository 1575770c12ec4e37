/*
 * Keeps the variance of a stream's timing modifier in step with the server: the setter sends the
 * value through the stream and keeps a copy, which the getter returns without a request.
 */
#include "NormalDistributionTimingModifier.h"

#include "SendThenKeep.h"
#include "Stream.h"
#include "StreamRequests.h"

namespace API {

NormalDistributionTimingModifier::NormalDistributionTimingModifier(Stream& stream)
    : AbstractModifier(stream, "NormalDistributionTimingModifier", ModifierType::NormalDistributionTiming)
{
    // Goes through the setter, so that the default is sent as well; construction therefore already
    // issues a request.
    VarianceSet(10000000);
}

bool NormalDistributionTimingModifier::Initialize()
{
    RegisterAttribute("Variance", &NormalDistributionTimingModifier::VarianceGet);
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
