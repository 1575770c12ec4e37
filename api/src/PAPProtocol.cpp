#include "PAPProtocol.h"

#include <optional>

#include "Engagement.h"
#include "PPPProtocol.h"
#include "PPPRequests.h"
#include "SecretText.h"

namespace API {

/// The protocol's private state: the session and the two values, each unset until given.
class PAPProtocol::Impl
{
public:
    explicit Impl(PPPProtocol& owner) : session(owner) {}

    /// Sends both values once both are set.
    void sendWhenComplete()
    {
        if (peerId && password)
            session.send<Korvanta::Communication::PPP::PAP::SetConfig>(*peerId, *password);
    }

    PPPProtocol& session;
    std::optional<std::string> peerId;
    std::optional<std::string> password;
};

PAPProtocol::PAPProtocol(PPPProtocol& session) : PPPAuthProtocol(session, "PAP"), mImpl(new Impl(session)) {}

PAPProtocol::~PAPProtocol() = default;

bool PAPProtocol::Initialize()
{
    RegisterAttribute("Password", [this] { return Detail::SecretText(mImpl->password.has_value()); });
    RegisterAttribute("PeerID", &PAPProtocol::PeerIDGet);
    return AbstractObject::Initialize();
}

bool PAPProtocol::Finalize()
{
    return AbstractObject::Finalize();
}

void PAPProtocol::PeerIDSet(const std::string& peerId)
{
    // Admitted before the value is kept: a refused call keeps nothing.
    Detail::Engagement::Admit(*this);
    mImpl->peerId = peerId;
    mImpl->sendWhenComplete();
}

void PAPProtocol::PasswordSet(const std::string& password)
{
    Detail::Engagement::Admit(*this);
    mImpl->password = password;
    mImpl->sendWhenComplete();
}

std::string PAPProtocol::PeerIDGet() const
{
    return mImpl->peerId.value_or(std::string());
}

std::string PAPProtocol::PasswordGet() const
{
    return mImpl->password.value_or(std::string());
}

PPPProtocol& PAPProtocol::GetPPPProtocol()
{
    return mImpl->session;
}

const PPPProtocol& PAPProtocol::GetPPPProtocol() const
{
    return mImpl->session;
}

} // namespace API
