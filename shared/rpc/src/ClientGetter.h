#pragma once

namespace Korvanta::RPC {

class Client;

/// Gives the RPC client through which an object's requests are sent.
class ClientGetter {
public:
    virtual ~ClientGetter() = default;
    /// The client of the object's server (not owned). Never blocks, never throws.
    virtual Client& getClient() const = 0;

protected:
    ClientGetter() = default;
    ClientGetter(const ClientGetter&) = default;
    ClientGetter& operator=(const ClientGetter&) = default;
};

} // namespace Korvanta::RPC
