#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "AbstractObject.h"
#include "AbstractStream.h"
#include "ClientObject.h"
#include "GroupSchedulableObject.h"
#include "Proxy.h"

namespace API {

class AbstractModifier;
class Frame;
class MultipleBurstModifier;
class NormalDistributionTimingModifier;
class PacketvanePort;
class StreamResultHistory;
class StreamResultSnapshot;
class StreamRuntimeStatus;
class StreamGrowingSizeModifier;
class StreamRandomSizeModifier;

/// One transmit stream of a port: the server sends its frames, the given number of them (-1:
/// until stopped) with a gap between two frames and a wait before the first one (ns). The stream
/// holds the settings the server accepted last (starting from 100 frames, a 10 ms gap and no
/// wait, which it does not send), and owns its frames, one timing modifier and its result objects
/// (snapshot, history and runtime status, each made on first use) and one size modifier for all
/// its frames. Made and owned by its port
/// (PacketvanePort::TxStreamAdd()); a schedule group may start it together with others, and a
/// stream that goes leaves every group. Used from the interpreter's threads, one call at a time.
class Stream : public AbstractStream,
               public AbstractObject,
               public GroupSchedulableObject,
               public Korvanta::RPC::ClientObject<Stream>,
               public proxy::Proxiable<Stream>
{
public:
    /// Creates the stream on the server ("Stream.Create" with the port's identifier). Blocks on
    /// the server; throws its remote and connection errors (nothing is left behind then).
    explicit Stream(PacketvanePort& port);
    /// Releases what Finalize() did not, without telling the server. Does not throw.
    ~Stream() override;

    /// Registers "NumberOfFrames", "InterPacketGap" and "InitialTimeToWait" (read from the
    /// settings held). Does not block; may throw std::bad_alloc.
    bool Initialize() override;
    /// Releases the runtime status, history, snapshot and timing modifier, then the frames from
    /// the last to the first (each sending its own "Frame.Destroy"), then sends "Stream.Destroy"
    /// without waiting. Does not throw.
    bool Finalize() override;

    /// The port the stream is on. Do not block; do not throw.
    PacketvanePort* PortGet() noexcept;
    const PacketvanePort* PortGet() const noexcept;

    /// The settings held: the last values the server accepted. Do not block; do not throw.
    int64_t NumberOfFramesGet() const override;
    int64_t InterFrameGapGet() const override;
    int64_t InitialTimeToWaitGet() const override;
    /// Send the value unchecked ("Stream.SetNumberOfFrames", "Stream.SetInterFrameGap",
    /// "Stream.SetInitialTimeToWait"), then keep it, also when the installed check ends the wait
    /// (Interrupted) once the request went out. Block on the server; throw its remote and
    /// connection errors, the value held staying as it was.
    void NumberOfFramesSet(int64_t frames) override;
    void InterFrameGapSet(int64_t nanoseconds) override;
    void InitialTimeToWaitSet(int64_t nanoseconds) override;

    /// Start or stop the stream on the server ("Stream.Start", "Stream.Stop"; starting also sets
    /// the server's results of the stream and its frames back to zero). Nothing changes locally.
    /// Block on the server; throw its remote and connection errors.
    void Start();
    void Stop();

    /// Sets the counters back to zero on the server ("Stream.ClearCounters"), then empties the
    /// snapshot and the history held (making neither): once the request went out, also when the
    /// call is cut short in its wait (Ctrl-C or a handler's exception). Blocks on the server;
    /// throws its remote and connection errors, the local results staying as they were.
    void ResultClear() override;
    /// The result snapshot, history and runtime status, each made (and fetched once) on the first
    /// call and returned unchanged later (the stream keeps ownership). Block on the server on the
    /// first call; throw the errors of the fetch, and the next call tries again.
    StreamResultSnapshot* ResultGet() override;
    StreamResultHistory* ResultHistoryGet() override;
    StreamRuntimeStatus* StatusGet();

    /// Makes a new frame of the stream ("Frame.Create") and appends it (the stream keeps
    /// ownership). Blocks on the server; throws the errors of the frame's creation (no frame is
    /// listed then).
    Frame* FrameAdd();
    /// The frames, oldest first. Does not block; may throw std::bad_alloc.
    std::vector<Frame*> FrameGet();
    /// Releases the frame (which sends "Frame.Destroy") if the stream holds it; the others keep
    /// their order. Does not throw.
    void FrameDestroy(Frame& frame);

    /// Make a new size modifier (which checks its defaults and hands them to the stream's frames)
    /// and put it in the frame-size slot; the modifier held before, of either kind, is released
    /// only then (sending nothing). Block on the server; throw ReentrantCall when refused, while
    /// a frame's call waits, say (nothing is built or sent then), and the errors of the new
    /// modifier's construction, the slot keeping its modifier (frames handled before keep theirs).
    /// A wait for a frame's request that the installed check ends
    /// (Korvanta::RPC::WaitInterruption::Interrupted) leaves the new modifier in the slot, the
    /// frames handled before, and the one waited for, with their new modifiers, and the others as
    /// they were.
    StreamRandomSizeModifier* RandomSizeModifierAdd();
    StreamGrowingSizeModifier* GrowingSizeModifierAdd();
    /// The frame-size modifier, or null when the slot is empty. Does not block; does not throw.
    AbstractModifier* ModifierFrameGet() noexcept;
    /// Releases the frame-size modifier, if any; sends nothing and leaves the frames' modifiers
    /// as they are. Throws ReentrantCall when refused (the modifier stays then).
    void ModifierFrameDestroy();

    /// Make a new timing modifier (which sends its defaults) and put it in the timing slot; the
    /// modifier held before is released only then (sending nothing). Block on the server; throw
    /// ReentrantCall when refused (nothing is built or sent then) and the errors of the new
    /// modifier's request, the slot keeping its modifier. A wait for the request that the installed
    /// check ends (Korvanta::RPC::WaitInterruption::Interrupted) leaves the new modifier in the
    /// slot: the request went out.
    MultipleBurstModifier* MultipleBurstModifierAdd();
    NormalDistributionTimingModifier* NormalDistributionTimingModifierAdd();
    /// The timing modifier. Does not block. Throws std::runtime_error
    /// "API::ChildObject<API::AbstractModifier>: value not set." when the slot is empty.
    AbstractModifier* ModifierTimingGet();
    /// Releases the timing modifier, if any; sends nothing. Throws ReentrantCall when refused
    /// (the modifier stays then).
    void ModifierTimingDestroy();

private:
    class Impl;
    std::unique_ptr<Impl> mImpl;
};

} // namespace API
