/*
 * Answers with one default-built RemoteId that every such sender shares.
 */
#include "ServerRequestSender.h"

#include "RemoteId.h"

namespace API {

const Korvanta::RPC::RemoteId& ServerRequestSender::getRemoteId() const
{
    static const Korvanta::RPC::RemoteId none;
    return none;
}

} // namespace API
