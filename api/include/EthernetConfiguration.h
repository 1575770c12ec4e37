#pragma once

#include <memory>
#include <string>

#include "EthernetEncoding.h"
#include "Layer2Configuration.h"
#include "Proxy.h"

namespace API {

class PacketvanePort;

/// The Ethernet layer 2 of a port: its MAC address, handed to the server and kept as the text the
/// server accepted, and its frame encoding, kept by the library alone. It has no server object of
/// its own: its one request goes on the port's connection, for the port. Made by the port's
/// Layer2EthIISet. Used from one thread at a time.
class EthernetConfiguration : public Layer2Configuration, public proxy::Proxiable<EthernetConfiguration>
{
public:
    class Impl;

    /// A layer without MAC address text and with the encoding DIX. Sends nothing; throws only
    /// std::bad_alloc.
    explicit EthernetConfiguration(PacketvanePort* port);
    /// Sends nothing; does not throw.
    ~EthernetConfiguration() override;

    /// Registers the attribute "MAC" (the text AddressGet() returns). Does not block; may throw
    /// std::bad_alloc.
    bool Initialize() override;
    /// Sends nothing; does not throw.
    bool Finalize() override;

    /// Sends the text unchanged (neither checked nor normalised) with "Port.SetMAC" and keeps it
    /// once the server has accepted it. Blocks on the server; throws its remote errors (a refused
    /// text: PrivateExceptions::BadMACAddress) and the connection's, the kept text unchanged then.
    void MacSet(const std::string& mac);
    /// The MAC address text last accepted, empty before. Sends nothing; throws only
    /// std::bad_alloc.
    std::string MacGet() const;
    /// The same as MacSet.
    void AddressSet(const std::string& address) override;
    /// The same as MacGet.
    std::string AddressGet() const override;

    /// Keeps the encoding (any value of the underlying integer). Sends nothing; does not block.
    /// Throws ReentrantCall when refused (see AbstractObject; nothing is kept then).
    void TypeSet(EthernetEncoding encoding);
    /// The encoding last kept, DIX before. Does not block or throw.
    EthernetEncoding TypeGet() const;

    /// Whether the whole text is a MAC address: six fields of one or two hexadecimal digits, three
    /// fields of four, each separated by ":", "." or "-", or twelve digits in a row (letters in
    /// either case). Nothing applies it on its own. Does not block or throw.
    static bool IsValidMacAddress(const std::string& text);

private:
    std::unique_ptr<Impl> mImpl;
};

} // namespace API
