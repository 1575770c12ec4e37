#pragma once

namespace Korvanta::RPC {

class RemoteId;

/// Gives the server's identifier of an object.
class RemoteIdGetter {
public:
    virtual ~RemoteIdGetter() = default;
    /// The object's identifier. Never blocks, never throws.
    virtual const RemoteId& getRemoteId() const = 0;

protected:
    RemoteIdGetter() = default;
    RemoteIdGetter(const RemoteIdGetter&) = default;
    RemoteIdGetter& operator=(const RemoteIdGetter&) = default;
};

} // namespace Korvanta::RPC
