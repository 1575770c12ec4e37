#pragma once

#include <optional>
#include <string>

#include "AbstractObject.h"
#include "ServerRequestSender.h"

namespace API {

/// What the service at the far end of a connection says about itself: its type, series, version,
/// machine identifier and service identifier. Each value is fetched at most once, on first use,
/// by the derived class's fetcher (the server's requests, sent as this object's), and then answered
/// from a cache for the object's life.
/// Used from the interpreter's threads, one call at a time.
class ServiceInfo : public AbstractObject, public ServerRequestSender
{
public:
    /// Builds the node under the parent; nothing is fetched. Does not block; may throw
    /// std::bad_alloc.
    ServiceInfo(AbstractObject& parent, const std::string& className);
    ~ServiceInfo() override;

    /// Registers "Type", "Series", "Version", "MachineID" and "ServiceID". Does not block; may
    /// throw std::bad_alloc.
    bool Initialize() override;
    /// Keeps the cached values. Does not block; does not throw.
    bool Finalize() override;

    /// The cached value, fetched on the first call (an empty text is cached too). Block on the
    /// remote side while fetching; throw what the fetcher throws, and the value stays unfetched.
    std::string TypeGet() const;
    std::string SeriesGet() const;
    std::string VersionGet() const;
    std::string MachineIDGet() const;
    std::string ServiceIDGet() const;

    /// The first IPv4 address the host resolves to, in dotted-decimal form, or the host text itself
    /// when it resolves to no IPv4 address (only IPv6 ones, or none at all). Blocks on the system's
    /// lookup; throws only std::bad_alloc.
    static std::string ResolveHostname(const std::string& host);

protected:
    /// Fetch one value from the remote side. May block; may throw.
    virtual std::string TypeGetImpl() const = 0;
    virtual std::string SeriesGetImpl() const = 0;
    virtual std::string VersionGetImpl() const = 0;
    virtual std::string MachineIDGetImpl() const = 0;
    virtual std::string ServiceIDGetImpl() const = 0;

private:
    using Fetcher = std::string (ServiceInfo::*)() const;
    std::string Cached(std::optional<std::string>& cache, Fetcher fetcher) const;

    mutable std::optional<std::string> mType;
    mutable std::optional<std::string> mSeries;
    mutable std::optional<std::string> mVersion;
    mutable std::optional<std::string> mMachineID;
    mutable std::optional<std::string> mServiceID;
};

} // namespace API
