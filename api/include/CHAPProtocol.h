#pragma once

#include <memory>
#include <string>

#include "PPPAuthProtocol.h"
#include "Proxy.h"

namespace API {

class PPPProtocol;

/// CHAP for a PPP session: its secret, sent to the session ("PPP.CHAP.SetSecret") and kept once
/// accepted. A description never shows the secret. Made by the session's AuthProtocolChapAdd;
/// used from one thread at a time.
class CHAPProtocol : public PPPAuthProtocol, public proxy::Proxiable<CHAPProtocol>
{
public:
    class Impl;

    /// An empty secret. Sends nothing; throws only std::bad_alloc.
    explicit CHAPProtocol(PPPProtocol& session);
    ~CHAPProtocol() override;

    /// Registers the attribute "Secret" (masked). Does not block; may throw std::bad_alloc.
    bool Initialize() override;
    /// Sends nothing; does not throw.
    bool Finalize() override;

    /// Sends the secret and keeps it once the server accepted it. Blocks on the server; throws its
    /// remote and connection errors (the secret kept before stays then).
    void SecretSet(const std::string& secret);
    /// The secret last accepted, empty before. Sends nothing; throws only std::bad_alloc.
    std::string SecretGet() const;

    /// The session. Do not block or throw.
    PPPProtocol& GetPPPProtocol();
    const PPPProtocol& GetPPPProtocol() const;

private:
    std::unique_ptr<Impl> mImpl;
};

} // namespace API
