#pragma once

// The requests of a traffic server's packet dumps: the dump made on a port-hosting slot, its
// filter and snapshot length, its start and stop, and the download of its bytes.

#include <string>

#include "Request.h"

namespace Korvanta {
namespace Communication {
namespace PacketDump {

struct Destroy;
/// A new dump on the slot (the slot's identifier goes first); the reply is its identifier.
struct Create : ObjectRequest<RPC::RemoteId()>, UndoneBy<Destroy> {};
/// Destroys the dump on the server.
struct Destroy : ObjectRequest<void()> {};
/// The BPF filter of the dump.
struct GetFilter : ObjectRequest<std::string()> {};
struct SetFilter : ObjectRequest<void(std::string)> {};
/// The most bytes kept of each packet.
struct GetSnapshotLength : ObjectRequest<int()> {};
struct SetSnapshotLength : ObjectRequest<void(int)> {};
/// Starts and stops dumping.
struct Start : ObjectRequest<void()> {};
struct Stop : ObjectRequest<void()> {};
/// The dump's bytes from the offset on, at most the given length; possibly none yet.
struct DownloadPart : ObjectRequest<std::string(long long, int)> {};

} // namespace PacketDump
} // namespace Communication
} // namespace Korvanta
