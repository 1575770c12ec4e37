#pragma once

#include "RequestSender.h"
#include "WaitInterruption.h"

namespace API {
namespace Detail {

/// Which failures of the first reading of a new server object destroy that object.
enum class DestroyedOn {
    AnyFailure, ///< every failure: nothing would own the object
    CutShort    ///< only a wait that the installed check ended: the server answers the reading all
                ///< the same; other failures leave the object where it is
};

/// Runs the first reading of an object just created on the server (`created`, whose requests the
/// reading sends); when it fails as `on` says, the server object is destroyed with Destroy (not
/// waited for, and only while the objects above it live) before the error passes on. Blocks while
/// reading; throws what the reading throws.
template <class Destroy, class Read>
void FirstReadingOrDestroy(const Korvanta::RPC::RequestSender& created, Read read,
                           DestroyedOn on = DestroyedOn::AnyFailure)
{
    const auto destroy = [&created] {
        if (Korvanta::RPC::WaitInterruption::ObjectsMayBeTouched())
            created.send_cleanup<Destroy>();
    };
    try {
        read();
    } catch (const Korvanta::RPC::WaitInterruption::Interrupted&) {
        destroy();
        throw;
    } catch (...) {
        if (on == DestroyedOn::AnyFailure)
            destroy();
        throw;
    }
}

} // namespace Detail
} // namespace API
