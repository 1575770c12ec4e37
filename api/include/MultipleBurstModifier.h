#pragma once

#include "AbstractModifier.h"
#include "Proxy.h"

namespace API {

class Stream;

/// Makes a stream send bursts of a number of frames, separated by a gap (from the end of one
/// burst to the start of the next). Every change sends the whole configuration to the stream
/// ("Stream.SetMultipleBurstModifier" with the gap, then the burst size); the values held are
/// those the server accepted last. Made by Stream::MultipleBurstModifierAdd() and held in the
/// stream's timing slot. Used from the interpreter's threads, one call at a time.
class MultipleBurstModifier : public AbstractModifier, public proxy::Proxiable<MultipleBurstModifier>
{
public:
    /// Takes the defaults, a gap of 1 s and bursts of 100 frames; Initialize() sends them. Does not
    /// block; does not throw.
    explicit MultipleBurstModifier(Stream& stream);

    /// Registers "BurstSize" and "InterBurstGap", then sends the defaults. Blocks on the server;
    /// throws its remote and connection errors and std::bad_alloc.
    bool Initialize() override;
    bool Finalize() override;

    /// The gap between bursts (ns) and the frames per burst, as last accepted. Do not block; do
    /// not throw.
    long long InterBurstGapGet() const noexcept;
    long long BurstSizeGet() const noexcept;

    /// Send the new value with the other one held (no value is checked here), then keep both.
    /// Block on the server; throw its remote and connection errors, the values staying as they
    /// were.
    void InterBurstGapSet(long long nanoseconds);
    void BurstSizeSet(long long frames);

private:
    void send(long long gap, long long size);

    long long mInterBurstGap = 0;
    long long mBurstSize = 0;
};

} // namespace API
