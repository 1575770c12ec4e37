#pragma once

// The interfaces that a benchmark's in-process server reports ("Server.GetInterfaces").

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "PhysicalInterfaceDescriptor.h"

namespace pvbench {

/// The n-th interface of server 1: of `type` ("nontrunk" or "trunk"), with these slots, online,
/// with a MAC address made of n.
inline Korvanta::Communication::Server::PhysicalInterfaceDescriptor InterfaceDescriptor(
    const std::string& type, std::vector<Korvanta::RPC::RemoteId> slots, long long n)
{
    char mac[32];
    std::snprintf(mac, sizeof mac, "02:00:%02llx:%02llx:%02llx:%02llx", (n >> 24) & 0xff, (n >> 16) & 0xff,
                  (n >> 8) & 0xff, n & 0xff);
    Korvanta::Communication::Server::PhysicalInterfaceDescriptor descriptor;
    descriptor.setServerId(Korvanta::RPC::RemoteId(1LL));
    descriptor.setPhysicalInterfaceId(Korvanta::RPC::RemoteId(1000000000LL + n));
    descriptor.setInterfaceIds(std::move(slots));
    descriptor.setInterfaceType(type);
    descriptor.setLinkStatus("Online");
    descriptor.setMACAddress(mac);
    descriptor.setVendorName("Bench Vendor");
    descriptor.setProductName("Bench NIC");
    return descriptor;
}

} // namespace pvbench
