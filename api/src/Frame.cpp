#include "Frame.h"

#include <stdexcept>
#include <utility>
#include <vector>

#include "ChildObject.h"
#include "CommunicationException.h"
#include "Engagement.h"
#include "Exception.h"
#include "FrameFieldModifierIncremental.h"
#include "FrameFieldModifierRandom.h"
#include "FrameRequests.h"
#include "FrameResultHistory.h"
#include "FrameResultSnapshot.h"
#include "FrameSizeModifierGrowing.h"
#include "FrameSizeModifierRandom.h"
#include "FrameTagTx.h"
#include "HeldChild.h"
#include "HexText.h"
#include "LazyChild.h"
#include "PlaceChild.h"
#include "ReleaseChildrenOf.h"
#include "SendThenKeep.h"
#include "Stream.h"
#include "StringUtils.h"
#include "WaitInterruption.h"

namespace API {

namespace FrameRequests = Korvanta::Communication::Frame;

namespace {

Korvanta::RPC::RemoteId CreateFrameOnServer(Stream& stream)
{
    return stream.send<FrameRequests::Create>();
}

/// The bytes of a hexadecimal text (see Frame::BytesSet()).
std::vector<unsigned char> ParseBytes(const std::string& text)
{
    try {
        return Detail::BytesFromHexText(text);
    } catch (const std::invalid_argument& error) {
        throw PrivateExceptions::InvalidArgumentException(std::string(error.what()));
    } catch (const std::out_of_range& error) {
        throw PrivateExceptions::OutOfRange(std::string(error.what()));
    }
}

/// Releases the modifier the slot holds when it is `modifier`; another frame's modifier is
/// ignored, as a list ignores another parent's child. Blocks while the modifier's Finalize() runs;
/// throws ReentrantCall when the release is refused, std::bad_alloc.
template <class Slot, class Modifier>
void ReleaseIfHeld(Slot& slot, const Modifier& modifier)
{
    if (Detail::HeldChild(slot) == &modifier)
        Detail::ReleaseHeldChild(slot);
}

} // namespace

/// The frame's settings and results, released in the reverse of this order.
class Frame::Impl
{
public:
    explicit Impl(Stream& owner) : stream(owner), bytes(60, 0) {}

    /// The server's switch when it lists the request to read it; off otherwise.
    template <class Req>
    static bool readSwitch(const Frame& frame)
    {
        return frame.getClient().hasCommand<Req>() && frame.send<Req>();
    }

    /// Builds the modifier and puts it in the field slot, which must be empty.
    template <class M>
    M* addField(Frame& frame)
    {
        if (Detail::HeldChild(fieldModifier) != nullptr)
            throw Korvanta::Communication::UnsupportedConfig("Multiple Frame Field Modifiers");
        return Detail::PlaceChild(frame, fieldModifier, [&frame] { return new M(frame); });
    }

    /// The field modifier held as a list of one when it is an M, else an empty list.
    template <class M>
    std::vector<M*> fieldOfKind() const
    {
        std::vector<M*> found;
        if (M* modifier = dynamic_cast<M*>(Detail::HeldChild(fieldModifier)))
            found.push_back(modifier);
        return found;
    }

    Stream& stream;
    bool l3AutoChecksum = false;
    bool l3AutoLength = false;
    bool l4AutoChecksum = false;
    bool l4AutoLength = false;
    std::vector<unsigned char> bytes;
    ChildObject<FrameTagTx> timeTag;
    ChildObject<FrameTagTx> sequenceTag;
    ChildObject<FrameSizeModifier> sizeModifier;
    ChildObject<FrameFieldModifier> fieldModifier;
    ChildObject<FrameResultSnapshot> resultSnapshot;
    ChildObject<FrameResultHistory> resultHistory;
};

Frame::Frame(Stream& stream)
    : AbstractObject(stream, "Frame"),
      Korvanta::RPC::ClientObject<Frame>(stream.getClient(), CreateFrameOnServer(stream))
{
    try {
        mImpl.reset(new Impl(stream));
        mImpl->l3AutoChecksum = Impl::readSwitch<FrameRequests::GetL3AutoChecksumEnabled>(*this);
        mImpl->l3AutoLength = Impl::readSwitch<FrameRequests::GetL3AutoLengthEnabled>(*this);
        mImpl->l4AutoChecksum = Impl::readSwitch<FrameRequests::GetL4AutoChecksumEnabled>(*this);
        mImpl->l4AutoLength = Impl::readSwitch<FrameRequests::GetL4AutoLengthEnabled>(*this);
    } catch (...) {
        // No client object will own the server's frame: remove it there (unless a handler run by
        // the wait removed what this frame hangs from).
        if (Korvanta::RPC::WaitInterruption::ObjectsMayBeTouched())
            send_cleanup<FrameRequests::Destroy>();
        throw;
    }
}

Frame::~Frame() = default;

bool Frame::Initialize()
{
    RegisterAttribute("Contents", &Frame::BytesGet);
    RegisterAttribute("EnableL3AutoChecksum", &Frame::IsL3AutoChecksumEnabled);
    RegisterAttribute("EnableL3AutoLength", &Frame::IsL3AutoLengthEnabled);
    RegisterAttribute("EnableL4AutoChecksum", &Frame::IsL4AutoChecksumEnabled);
    RegisterAttribute("EnableL4AutoLength", &Frame::IsL4AutoLengthEnabled);
    return AbstractObject::Initialize();
}

bool Frame::Finalize()
{
    // The field modifier's removal on the server follows the frame's.
    send_cleanup<FrameRequests::Destroy>();
    Detail::ReleaseChildrenOf(mImpl, &Impl::resultHistory, &Impl::resultSnapshot, &Impl::fieldModifier,
                              &Impl::sizeModifier, &Impl::sequenceTag, &Impl::timeTag);
    return AbstractObject::Finalize();
}

Stream* Frame::StreamGet() noexcept
{
    return &mImpl->stream;
}

const Stream* Frame::StreamGet() const noexcept
{
    return &mImpl->stream;
}

void Frame::BytesSet(const std::string& text)
{
    // The content is held before its request goes: the call is admitted first, so that a refused
    // call keeps nothing.
    std::vector<unsigned char> bytes = ParseBytes(text);
    Detail::Engagement::Admit(*this);
    mImpl->bytes = std::move(bytes);
    send<FrameRequests::SetBytes>(mImpl->bytes);
}

std::string Frame::BytesGet() const
{
    return ToHexString(mImpl->bytes);
}

void Frame::L3AutoChecksumEnable(bool enable)
{
    Detail::SendThenKeep<FrameRequests::SetL3AutoChecksumEnabled>(*this, mImpl->l3AutoChecksum, enable);
}

void Frame::SetL3AutoChecksum(bool enable)
{
    L3AutoChecksumEnable(enable);
}

void Frame::L3AutoLengthEnable(bool enable)
{
    Detail::SendThenKeep<FrameRequests::SetL3AutoLengthEnabled>(*this, mImpl->l3AutoLength, enable);
}

void Frame::SetL3AutoLength(bool enable)
{
    L3AutoLengthEnable(enable);
}

void Frame::L4AutoChecksumEnable(bool enable)
{
    Detail::SendThenKeep<FrameRequests::SetL4AutoChecksumEnabled>(*this, mImpl->l4AutoChecksum, enable);
}

void Frame::SetL4AutoChecksum(bool enable)
{
    L4AutoChecksumEnable(enable);
}

void Frame::L4AutoLengthEnable(bool enable)
{
    Detail::SendThenKeep<FrameRequests::SetL4AutoLengthEnabled>(*this, mImpl->l4AutoLength, enable);
}

void Frame::SetL4AutoLength(bool enable)
{
    L4AutoLengthEnable(enable);
}

bool Frame::L3AutoChecksumGet() const noexcept
{
    return mImpl->l3AutoChecksum;
}

bool Frame::IsL3AutoChecksumEnabled() const noexcept
{
    return L3AutoChecksumGet();
}

bool Frame::L3AutoLengthGet() const noexcept
{
    return mImpl->l3AutoLength;
}

bool Frame::IsL3AutoLengthEnabled() const noexcept
{
    return L3AutoLengthGet();
}

bool Frame::L4AutoChecksumGet() const noexcept
{
    return mImpl->l4AutoChecksum;
}

bool Frame::IsL4AutoChecksumEnabled() const noexcept
{
    return L4AutoChecksumGet();
}

bool Frame::L4AutoLengthGet() const noexcept
{
    return mImpl->l4AutoLength;
}

bool Frame::IsL4AutoLengthEnabled() const noexcept
{
    return L4AutoLengthGet();
}

void Frame::ResultClear()
{
    // The results below are emptied once the request went out, also when its wait is cut short
    // (SendThenKeep): they are admitted with the call, so that a refusal comes before the request.
    Detail::Engagement::AdmitChanging(*this, {Detail::HeldChild(mImpl->resultHistory), Detail::HeldChild(mImpl->resultSnapshot)});
    Detail::SendThenKeep(*this, [this] { send<FrameRequests::ClearCounters>(); }, [this] {
        Detail::ClearHeld(mImpl->resultHistory);
        Detail::ClearHeld(mImpl->resultSnapshot);
        if (FrameSizeModifier* modifier = ModifierSizeGet())
            modifier->ResultClear();
    });
}

FrameResultSnapshot* Frame::ResultGet()
{
    return Detail::LazyChild(mImpl->resultSnapshot, *this);
}

FrameResultHistory* Frame::ResultHistoryGet()
{
    return Detail::LazyChild(mImpl->resultHistory, *this);
}

FrameTagTx* Frame::FrameTagTimeGet()
{
    return Detail::LazyChild(mImpl->timeTag, *this, FrameTagType::TimeStamp);
}

FrameTagTx* Frame::FrameTagSequenceGet()
{
    return Detail::LazyChild(mImpl->sequenceTag, *this, FrameTagType::SequenceNumber);
}

FrameSizeModifierGrowing* Frame::ModifierSizeGrowingSet()
{
    return Detail::PlaceChild(*this, mImpl->sizeModifier, [this] { return new FrameSizeModifierGrowing(*this); });
}

FrameSizeModifierRandom* Frame::ModifierSizeRandomSet()
{
    return Detail::PlaceChild(*this, mImpl->sizeModifier, [this] { return new FrameSizeModifierRandom(*this); });
}

FrameSizeModifier* Frame::ModifierSizeGet() noexcept
{
    return Detail::HeldChild(mImpl->sizeModifier);
}

FrameSizeModifierGrowing* Frame::ModifierSizeGrowingGet() noexcept
{
    return dynamic_cast<FrameSizeModifierGrowing*>(ModifierSizeGet());
}

FrameSizeModifierRandom* Frame::ModifierSizeRandomGet() noexcept
{
    return dynamic_cast<FrameSizeModifierRandom*>(ModifierSizeGet());
}

void Frame::ModifierSizeGrowingDestroy(FrameSizeModifierGrowing& modifier)
{
    ReleaseIfHeld(mImpl->sizeModifier, modifier);
}

void Frame::ModifierSizeRandomDestroy(FrameSizeModifierRandom& modifier)
{
    ReleaseIfHeld(mImpl->sizeModifier, modifier);
}

FrameFieldModifierIncremental* Frame::ModifierFieldIncrementalAdd()
{
    return mImpl->addField<FrameFieldModifierIncremental>(*this);
}

FrameFieldModifierRandom* Frame::ModifierFieldRandomAdd()
{
    return mImpl->addField<FrameFieldModifierRandom>(*this);
}

std::vector<FrameFieldModifierIncremental*> Frame::ModifierFieldIncrementalGet()
{
    return mImpl->fieldOfKind<FrameFieldModifierIncremental>();
}

std::vector<FrameFieldModifierRandom*> Frame::ModifierFieldRandomGet()
{
    return mImpl->fieldOfKind<FrameFieldModifierRandom>();
}

FrameFieldModifier* Frame::ModifierFieldGet() noexcept
{
    return Detail::HeldChild(mImpl->fieldModifier);
}

void Frame::ModifierFieldIncrementalDestroy(FrameFieldModifierIncremental& modifier)
{
    ReleaseIfHeld(mImpl->fieldModifier, modifier);
}

void Frame::ModifierFieldRandomDestroy(FrameFieldModifierRandom& modifier)
{
    ReleaseIfHeld(mImpl->fieldModifier, modifier);
}

} // namespace API
