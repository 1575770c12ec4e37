#pragma once

#include <memory>
#include <string>

#include "PPPAuthProtocol.h"
#include "Proxy.h"

namespace API {

class PPPProtocol;

/// PAP for a PPP session: the peer identifier and the password, kept by the library and sent to
/// the session together ("PPP.PAP.SetConfig") once both are known. A description shows the peer
/// identifier but never the password. Made by the session's AuthProtocolPapAdd; used from one
/// thread at a time.
class PAPProtocol : public PPPAuthProtocol, public proxy::Proxiable<PAPProtocol>
{
public:
    class Impl;

    /// Neither value set. Sends nothing; throws only std::bad_alloc.
    explicit PAPProtocol(PPPProtocol& session);
    ~PAPProtocol() override;

    /// Registers the attributes "Password" (masked) and "PeerID". Does not block; may throw
    /// std::bad_alloc.
    bool Initialize() override;
    /// Sends nothing; does not throw.
    bool Finalize() override;

    /// Keep the value (an empty text counts as set); then, when both are set, send the pair, peer
    /// identifier first ("PPP.PAP.SetConfig"). Block on the server when they send; throw
    /// ReentrantCall when refused (nothing is kept or sent then), and the server's remote and
    /// connection errors (the value stays kept, and the next set sends the pair again).
    void PeerIDSet(const std::string& peerId);
    void PasswordSet(const std::string& password);
    /// The value kept, empty while unset. Send nothing; throw only std::bad_alloc.
    std::string PeerIDGet() const;
    std::string PasswordGet() const;

    /// The session. Do not block or throw.
    PPPProtocol& GetPPPProtocol();
    const PPPProtocol& GetPPPProtocol() const;

private:
    std::unique_ptr<Impl> mImpl;
};

} // namespace API
