#pragma once

#include <string>

#include "Client.h"
#include "Exception.h"
#include "PacketvaneInterface.h"
#include "RemoteId.h"

namespace API {
namespace Detail {

/// The identifier of a server object made on the slot by the request Create, bound to the slot's
/// identifier. Blocks on the server. Throws UnsupportedFeature with the feature's name, sending
/// nothing, when the server does not list the request, and the remote and connection errors of
/// the request.
template <class Create>
Korvanta::RPC::RemoteId CreatedOnSlot(PacketvaneInterface& slot, const std::string& feature)
{
    if (!slot.getClient().hasCommand<Create>())
        throw UnsupportedFeature(feature);
    return slot.send<Create>();
}

} // namespace Detail
} // namespace API
