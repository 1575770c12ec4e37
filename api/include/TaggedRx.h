#pragma once

#include <memory>
#include <string>

#include "FrameTagConversions.h"
#include "Rx.h"
#include "TagFormat.h"
#include "TagMetrics.h"

namespace API {

class FrameTagRx;
class FrameTagTx;

/// A receive analyser that reads a tag inside each frame it counts: a time stamp (latency) or a
/// sequence number (out of sequence). The kind is fixed at construction. The expected tag is
/// configured through the analyser's receive tag (FrameTagGet()), which calls the nine tag
/// operations below; the concrete analyser sends each of them to its server. Used from the
/// interpreter's threads, one call at a time.
class TaggedRx : public Rx
{
public:
    ~TaggedRx() override;

    /// As Rx::Initialize(). Blocks and throws as that does.
    bool Initialize() override = 0;
    /// Drops the receive tag, then as Rx::Finalize(). Sends nothing; does not throw.
    bool Finalize() override = 0;

    /// The receive tag, made on the first call (sending nothing) and the same object afterwards;
    /// the analyser keeps ownership. Does not block; may throw std::bad_alloc.
    FrameTagRx* FrameTagGet();
    /// Copies a transmit tag of this analyser's kind onto the receive tag: reads its format,
    /// metrics and position (which may ask its server), then sets them on the receive tag in that
    /// order (the format only when it differs). Blocks on both servers. Throws PrivateExceptions::
    /// InvalidArgumentException "FrameTag is of incorrect Type" for a tag of the other kind
    /// before anything is read, sent or made; the errors of the reads and settings pass on, the
    /// settings made before staying.
    void FrameTagSet(FrameTagTx& tag);
    /// Puts the receive tag's format, metrics and position back to the server's defaults, in that
    /// order. Blocks on the server; throws its errors, the resets made before staying.
    void FrameTagDefaultSet();

    /// The tag operations, one request each to the analyser's server; nothing is held. Block on
    /// the server; throw its errors.
    virtual void SetTagFormat(const packet::TagFormat& format) = 0;
    virtual void SetTagMetrics(const packet::TagMetrics& metrics) = 0;
    virtual void SetTagPosition(unsigned int position) = 0;
    virtual void SetDefaultTagFormat() = 0;
    virtual void SetDefaultTagMetrics() = 0;
    virtual void SetDefaultTagPosition() = 0;
    virtual packet::TagFormat GetTagFormat() const = 0;
    virtual packet::TagMetrics GetTagMetrics() const = 0;
    virtual unsigned int GetTagPosition() const = 0;

protected:
    /// An analyser of tags of the kind under the parent, with the concrete class's object name.
    /// Does not block; may throw std::bad_alloc.
    TaggedRx(AbstractObject& parent, const std::string& name, FrameTagType type);

private:
    class Impl;
    std::unique_ptr<Impl> mImpl;
};

} // namespace API
