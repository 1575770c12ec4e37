/*
 * Keeps the CHAP secret of one PPP session and sends it through that session, which is held by
 * reference and must outlive this object. Setting goes to the server, while reading answers from
 * the local copy without a request.
 */
#include "CHAPProtocol.h"

#include "PPPProtocol.h"
#include "PPPRequests.h"
#include "SecretText.h"
#include "SendThenKeep.h"

namespace API {

/// The protocol's private state: the session and the secret it accepted.
class CHAPProtocol::Impl
{
public:
    explicit Impl(PPPProtocol& owner) : session(owner) {}

    PPPProtocol& session;
    std::string secret;
};

CHAPProtocol::CHAPProtocol(PPPProtocol& session) : PPPAuthProtocol(session, "CHAP"), mImpl(new Impl(session)) {}

CHAPProtocol::~CHAPProtocol() = default;

bool CHAPProtocol::Initialize()
{
    // Passes on only whether a secret is present, never its text. The lambda looks at the secret
    // each time the attribute is read.
    RegisterAttribute("Secret", [this] { return Detail::SecretText(!mImpl->secret.empty()); });
    return AbstractObject::Initialize();
}

bool CHAPProtocol::Finalize()
{
    return AbstractObject::Finalize();
}

void CHAPProtocol::SecretSet(const std::string& secret)
{
    // The copy is replaced only after the request, so a request that could not be sent leaves the
    // former secret readable.
    Detail::SendThenKeep(*this, mImpl->secret, secret,
                         [&] { mImpl->session.send<Korvanta::Communication::PPP::CHAP::SetSecret>(secret); });
}

std::string CHAPProtocol::SecretGet() const
{
    return mImpl->secret;
}

PPPProtocol& CHAPProtocol::GetPPPProtocol()
{
    return mImpl->session;
}

const PPPProtocol& CHAPProtocol::GetPPPProtocol() const
{
    return mImpl->session;
}

} // namespace API
