#pragma once

#include <cstdint>

#include "DelegateSender.h"
#include "Exception.h"
#include "Frame.h"
#include "FrameModifierRequests.h"
#include "SendThenKeep.h"
#include "WaitInterruption.h"

namespace API {
namespace Detail {

/// The server side of one field modifier of a frame: made on the frame's connection by AddReq,
/// its settings as the server reported or accepted them last, and its removal (sent without
/// waiting) when this goes. Used by the two field modifier kinds.
class FieldModifierLink : public DelegateSender
{
public:
    /// Removes the modifier on the server, without waiting. Does not throw.
    ~FieldModifierLink() override
    {
        send_cleanup<Korvanta::Communication::FrameModifier::DestroyFieldModifier>();
    }

    /// Sends the setting (Req) on behalf of `modifier`, then keeps it (SendThenKeep). Blocks on the
    /// server; throws its remote and connection errors, the value held staying as it was, and
    /// Interrupted.
    template <class Req, class Modifier, class T>
    void set(const Modifier& modifier, T& held, T value)
    {
        SendThenKeep(modifier, held, value, [this, value] { send<Req>(value); });
    }

    /// Sends the setting (Req) on behalf of `modifier` and keeps the value sent in `held` once it
    /// went out (SendThenKeep), then reads the range back (with the initial value when asked),
    /// keeping each value as it arrives: the server may adjust them. Blocks on the server; throws
    /// the first error: a refused setting keeps nothing, a read failing or cut short keeps the
    /// value sent and the values read before it.
    template <class Req, class Modifier>
    void setAndReread(const Modifier& modifier, int64_t& held, int64_t value, bool withInitial)
    {
        namespace FM = Korvanta::Communication::FrameModifier;
        SendThenKeep(modifier, held, value, [this, value] { send<Req>(static_cast<long long>(value)); });
        if (withInitial)
            initialValue = send<FM::GetFieldModifierInitialValue>();
        minimum = send<FM::GetFieldModifierMinimumValue>();
        maximum = send<FM::GetFieldModifierMaximumValue>();
    }

    int32_t offset = 0;
    int32_t length = 0;
    int64_t initialValue = 0;
    int64_t minimum = 0;
    int64_t maximum = 0;
    int64_t step = 0;

protected:
    /// Makes the modifier on the server (AddReq for the frame, once the server's command list has
    /// it), then reads its settings, with the initial value and the step when `incremental`.
    /// Blocks on the server. Throws UnsupportedFeature "Frame Field Modifiers" (nothing sent) and
    /// the remote and connection errors; when a read fails after the creation, the modifier is
    /// removed on the server (without waiting) before the error passes on.
    template <class AddReq>
    FieldModifierLink(const MetaData& modifier, Frame& frame, const AddReq*, bool incremental)
        : DelegateSender(modifier, frame.getClient(), create<AddReq>(frame))
    {
        namespace FM = Korvanta::Communication::FrameModifier;
        try {
            offset = send<FM::GetFieldModifierOffset>();
            length = send<FM::GetFieldModifierLength>();
            if (incremental)
                initialValue = send<FM::GetFieldModifierInitialValue>();
            minimum = send<FM::GetFieldModifierMinimumValue>();
            maximum = send<FM::GetFieldModifierMaximumValue>();
            if (incremental)
                step = send<FM::GetFieldModifierValueStep>();
        } catch (...) {
            if (Korvanta::RPC::WaitInterruption::ObjectsMayBeTouched())
                send_cleanup<FM::DestroyFieldModifier>();
            throw;
        }
    }

private:
    template <class AddReq>
    static Korvanta::RPC::RemoteId create(Frame& frame)
    {
        if (!frame.getClient().hasCommand<AddReq>())
            throw UnsupportedFeature("Frame Field Modifiers");
        return frame.send<AddReq>();
    }
};

} // namespace Detail
} // namespace API
