/*
 * Keeps a stream's burst size and inter-burst gap in step with the server. Construction and both
 * setters go through send(), which makes one request of the two values and caches them afterwards;
 * the getters read that cache.
 */
#include "MultipleBurstModifier.h"

#include "Duration.h"
#include "SendThenKeep.h"
#include "Stream.h"
#include "StreamRequests.h"

namespace API {

namespace {

// In nanoseconds, as InterBurstGapSet takes it: one second.
const long long kDefaultInterBurstGap = 1000000000;
const long long kDefaultBurstSize = 100;

} // namespace

MultipleBurstModifier::MultipleBurstModifier(Stream& stream)
    : AbstractModifier(stream, "MultipleBurstModifier", ModifierType::MultiBurst)
{
    send(kDefaultInterBurstGap, kDefaultBurstSize);
}

bool MultipleBurstModifier::Initialize()
{
    RegisterAttribute("BurstSize", &MultipleBurstModifier::BurstSizeGet);
    RegisterAttribute("InterBurstGap", [this] { return Duration(InterBurstGapGet()); });
    return AbstractModifier::Initialize();
}

bool MultipleBurstModifier::Finalize()
{
    return AbstractModifier::Finalize();
}

long long MultipleBurstModifier::InterBurstGapGet() const noexcept
{
    return mInterBurstGap;
}

long long MultipleBurstModifier::BurstSizeGet() const noexcept
{
    return mBurstSize;
}

void MultipleBurstModifier::InterBurstGapSet(long long nanoseconds)
{
    send(nanoseconds, mBurstSize);
}

void MultipleBurstModifier::BurstSizeSet(long long frames)
{
    send(mInterBurstGap, frames);
}

// The request carries both values, so a setter passes the cached other one along: BurstSizeSet(50)
// on a new modifier sends a gap of 1000000000 with size 50.
void MultipleBurstModifier::send(long long gap, long long size)
{
    Detail::SendThenKeep(
        *this,
        [&] { GetPacketvaneStream()->send<Korvanta::Communication::Stream::SetMultipleBurstModifier>(gap, size); },
        [&] {
            mInterBurstGap = gap;
            mBurstSize = size;
        });
}

} // namespace API
