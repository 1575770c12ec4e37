/*
 * Offers the identity texts of a service as attributes and resolves host names to IPv4 text. Each
 * public getter passes its own cache and its Impl fetcher to Cached, so a text is fetched on first
 * use and answered from memory afterwards. ResolveHostname stands apart and uses none of that
 * state.
 */
#include "ServiceInfo.h"

#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <cstdint>
#include <memory>

#include "IPv4Address.h"

namespace API {

ServiceInfo::ServiceInfo(AbstractObject& parent, const std::string& className) : AbstractObject(parent, className) {}

ServiceInfo::~ServiceInfo() = default;

bool ServiceInfo::Initialize()
{
    if (!AbstractObject::Initialize())
        return false;
    RegisterAttribute("Type", &ServiceInfo::TypeGet);
    RegisterAttribute("Series", &ServiceInfo::SeriesGet);
    RegisterAttribute("Version", &ServiceInfo::VersionGet);
    RegisterAttribute("MachineID", &ServiceInfo::MachineIDGet);
    RegisterAttribute("ServiceID", &ServiceInfo::ServiceIDGet);
    return true;
}

bool ServiceInfo::Finalize()
{
    return AbstractObject::Finalize();
}

std::string ServiceInfo::Cached(std::optional<std::string>& cache, Fetcher fetcher) const
{
    // The optional tells "not fetched yet" from an empty answer, so an empty text is kept too. If
    // the fetcher throws, the cache stays unset and the next call fetches again.
    if (!cache)
        cache = (this->*fetcher)();
    return *cache;
}

std::string ServiceInfo::TypeGet() const
{
    return Cached(mType, &ServiceInfo::TypeGetImpl);
}

std::string ServiceInfo::SeriesGet() const
{
    return Cached(mSeries, &ServiceInfo::SeriesGetImpl);
}

std::string ServiceInfo::VersionGet() const
{
    return Cached(mVersion, &ServiceInfo::VersionGetImpl);
}

std::string ServiceInfo::MachineIDGet() const
{
    return Cached(mMachineID, &ServiceInfo::MachineIDGetImpl);
}

std::string ServiceInfo::ServiceIDGet() const
{
    return Cached(mServiceID, &ServiceInfo::ServiceIDGetImpl);
}

std::string ServiceInfo::ResolveHostname(const std::string& host)
{
    // The reentrant lookup, asked for IPv4 addresses only: a host with only IPv6 addresses finds
    // none, like one that does not resolve.
    addrinfo hints{};
    hints.ai_family = AF_INET;
    // Naming one socket type avoids getting the same address once per type.
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || found == nullptr)
        return host;
    // Frees the whole result list on every way out below, exceptions included.
    std::unique_ptr<addrinfo, void (*)(addrinfo*)> release(found, &::freeaddrinfo);
    if (found->ai_family != AF_INET || found->ai_addr == nullptr)
        return host;
    const auto* address = reinterpret_cast<const sockaddr_in*>(found->ai_addr);
    const auto* inNetworkOrder = reinterpret_cast<const std::uint8_t*>(&address->sin_addr.s_addr);
    Korvanta::IPv4Address::Bytes bytes;
    // s_addr lies in memory with its most significant byte first, so copying in memory order gives
    // the dotted order on any processor, with no byte swap.
    std::copy(inNetworkOrder, inNetworkOrder + bytes.size(), bytes.begin());
    return Korvanta::IPv4Address(bytes).toString();
}

} // namespace API
