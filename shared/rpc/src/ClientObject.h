#pragma once

#include "AbstractClientObject.h"

namespace Korvanta::RPC {

/// The client-object base of the API class T that mirrors a server object. An API class that also
/// inherits ClientGetter or RemoteIdGetter through another base shares the one implemented here.
template <class T>
class ClientObject : public AbstractClientObject {
public:
    /// Never blocks, never throws.
    ClientObject(Client& client, const RemoteId& remoteId) noexcept : AbstractClientObject(client, remoteId) {}
};

} // namespace Korvanta::RPC
