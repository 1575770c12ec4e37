#pragma once

#include <memory>
#include <string>
#include <vector>

#include "AbstractObject.h"
#include "ClientObject.h"
#include "Proxy.h"

namespace API {

class FrameFieldModifier;
class FrameFieldModifierIncremental;
class FrameFieldModifierRandom;
class FrameResultHistory;
class FrameResultSnapshot;
class FrameSizeModifier;
class FrameSizeModifierGrowing;
class FrameSizeModifierRandom;
class FrameTagTx;
class Stream;

/// One frame of a stream: the bytes the server sends for it (an Ethernet frame without its CRC),
/// given and returned as hexadecimal text, and four switches by which the server recomputes the
/// layer 3 and layer 4 checksum and length fields of every copy it sends. The frame holds what it
/// last set (its content starts as 60 zero bytes, which are not sent; the switches start as the
/// server reports them), and owns its result snapshot and history, each made on first use. Made
/// and owned by its stream (Stream::FrameAdd()). Used from the interpreter's threads, one call at
/// a time.
class Frame : public AbstractObject, public Korvanta::RPC::ClientObject<Frame>, public proxy::Proxiable<Frame>
{
public:
    /// Creates the frame on the server ("Frame.Create" with the stream's identifier), then reads
    /// each switch whose read request the server lists ("Frame.GetL3AutoChecksumEnabled", ...;
    /// an unlisted one stays off). Blocks on the server. Throws the remote and connection errors;
    /// when a read fails after the creation, "Frame.Destroy" is sent without waiting first, so no
    /// frame is left behind on the server.
    explicit Frame(Stream& stream);
    /// Releases what Finalize() did not, without telling the server. Does not throw.
    ~Frame() override;

    /// Registers "Contents" and the four "Enable..." switches. Does not block; may throw
    /// std::bad_alloc.
    bool Initialize() override;
    /// Sends "Frame.Destroy" without waiting, then releases the history, the snapshot, the field
    /// modifier (which removes itself on the server, not waited for), the size modifier and the
    /// sequence and time tags. Does not throw.
    bool Finalize() override;

    /// The stream the frame belongs to. Do not block; do not throw.
    Stream* StreamGet() noexcept;
    const Stream* StreamGet() const noexcept;

    /// Replaces the content: blanks, tabs and every lower-case "0x" of the text are dropped, the
    /// rest read as two hexadecimal digits per byte (either case). The content held changes
    /// before "Frame.SetBytes" is sent, so a content the server refuses is still the one held.
    /// Blocks on the server. Throws PrivateExceptions::InvalidArgumentException "Byte string
    /// length is not an even number: <text>" and PrivateExceptions::OutOfRange "Byte string
    /// contains non-hexadecimal characters: <text>" and ReentrantCall when refused (nothing
    /// changes, nothing is sent), and the server's remote and connection errors.
    void BytesSet(const std::string& text);
    /// The content held, two lower-case hexadecimal digits per byte. Does not block; may throw
    /// std::bad_alloc.
    std::string BytesGet() const;

    /// Send the switch ("Frame.SetL3AutoChecksumEnabled", ...), then keep it; each switch has two
    /// names that do the same. Block on the server; throw its remote and connection errors, the
    /// switch held staying as it was.
    void L3AutoChecksumEnable(bool enable);
    void SetL3AutoChecksum(bool enable);
    void L3AutoLengthEnable(bool enable);
    void SetL3AutoLength(bool enable);
    void L4AutoChecksumEnable(bool enable);
    void SetL4AutoChecksum(bool enable);
    void L4AutoLengthEnable(bool enable);
    void SetL4AutoLength(bool enable);
    /// The switches held, under two names each. Do not block; do not throw.
    bool L3AutoChecksumGet() const noexcept;
    bool IsL3AutoChecksumEnabled() const noexcept;
    bool L3AutoLengthGet() const noexcept;
    bool IsL3AutoLengthEnabled() const noexcept;
    bool L4AutoChecksumGet() const noexcept;
    bool IsL4AutoChecksumEnabled() const noexcept;
    bool L4AutoLengthGet() const noexcept;
    bool IsL4AutoLengthEnabled() const noexcept;

    /// Sets the counters back to zero on the server ("Frame.ClearCounters"), then empties the
    /// history and the snapshot held and the size modifier's snapshot (making none): once the
    /// request went out, also when the call is cut short in its wait (Ctrl-C or a handler's
    /// exception). Blocks on the server; throws its remote and connection errors, the local
    /// results staying as they were.
    void ResultClear();
    /// The result snapshot and history, each made (and fetched once) on the first call and
    /// returned unchanged later (the frame keeps ownership). Block on the server on the first
    /// call; throw the errors of the fetch, and the next call tries again.
    FrameResultSnapshot* ResultGet();
    FrameResultHistory* ResultHistoryGet();

    /// The time-stamp tag and the sequence-number tag, each made on the first call (which switches
    /// it off on the server, "Frame.EnableTag") and returned unchanged later (the frame keeps
    /// ownership). Block on the server on the first call; throw its errors, and the next call
    /// tries again.
    FrameTagTx* FrameTagTimeGet();
    FrameTagTx* FrameTagSequenceGet();

    /// Make a new size modifier (which checks and sends its defaults) and put it in the size
    /// slot; the modifier held before, of either kind, is released only then (sending nothing).
    /// Block on the server; throw ReentrantCall when refused (nothing is built or sent then) and
    /// the errors of the new modifier's checks and request, the slot keeping its modifier. A wait
    /// for the request that the installed check ends (Korvanta::RPC::WaitInterruption::Interrupted)
    /// leaves the new modifier in the slot: the request went out.
    FrameSizeModifierGrowing* ModifierSizeGrowingSet();
    FrameSizeModifierRandom* ModifierSizeRandomSet();
    /// The size modifier held, or null; the two kinds' getters give null for the other kind too.
    /// Do not block; do not throw.
    FrameSizeModifier* ModifierSizeGet() noexcept;
    FrameSizeModifierGrowing* ModifierSizeGrowingGet() noexcept;
    FrameSizeModifierRandom* ModifierSizeRandomGet() noexcept;
    /// Release the size modifier held when it is the one named; send nothing. Another frame's
    /// modifier is ignored. Throw ReentrantCall when refused (the modifier stays then).
    void ModifierSizeGrowingDestroy(FrameSizeModifierGrowing& modifier);
    void ModifierSizeRandomDestroy(FrameSizeModifierRandom& modifier);

    /// Make a field modifier on the server (see its constructor) and put it in the empty field
    /// slot. Block on the server. Throw Korvanta::Communication::UnsupportedConfig "Multiple Frame
    /// Field Modifiers" when the slot holds one of either kind (nothing sent, the slot kept), and
    /// the errors of the modifier's construction (the slot stays empty).
    FrameFieldModifierIncremental* ModifierFieldIncrementalAdd();
    FrameFieldModifierRandom* ModifierFieldRandomAdd();
    /// The field modifier held when it is of the kind asked for (a list of one), else an empty
    /// list. Do not block; may throw std::bad_alloc.
    std::vector<FrameFieldModifierIncremental*> ModifierFieldIncrementalGet();
    std::vector<FrameFieldModifierRandom*> ModifierFieldRandomGet();
    /// The field modifier held, or null. Does not block; does not throw.
    FrameFieldModifier* ModifierFieldGet() noexcept;
    /// Release the field modifier held when it is the one named; its release removes it on the
    /// server ("FrameModifier.DestroyFieldModifier", not awaited). Another frame's modifier is
    /// ignored (nothing sent). Throw ReentrantCall when refused (the modifier stays then).
    void ModifierFieldIncrementalDestroy(FrameFieldModifierIncremental& modifier);
    void ModifierFieldRandomDestroy(FrameFieldModifierRandom& modifier);

private:
    class Impl;
    std::unique_ptr<Impl> mImpl;
};

} // namespace API
