#ifndef PV_TESTS_TRAFFICSERVERSETUP_H
#define PV_TESTS_TRAFFICSERVERSETUP_H

// Helpers for the suites of the API root and the traffic server: the value texts of interface
// descriptors as the fake traffic server sends them, and a fake server connected as a
// PacketvaneServer of the process's root. Header-only: only the API suites include it.

#include <string>
#include <vector>

#include "FakeServer.h"
#include "Packetvane.h"
#include "PacketvaneServer.h"
#include "ValueText.h"

namespace pvtest {

/// One physical interface as a "Server.GetInterfaces" reply lists it.
struct InterfaceRecord {
    std::string type;            ///< "trunk", "nontrunk", "usb" or anything else
    std::vector<long long> ids;  ///< the slots' identifiers
    std::string mac;
    std::string link = "Online";
    long long physicalId = 0;    ///< 0: derived from the first slot identifier
};

/// The descriptor value: L[server id, physical id, slot ids, type, link, MAC, vendor, product].
inline std::string DescriptorText(const InterfaceRecord& record)
{
    std::string ids;
    for (long long id : record.ids)
        ids += (ids.empty() ? "" : ",") + std::to_string(id);
    const long long physicalId = record.physicalId != 0 ? record.physicalId
                                 : record.ids.empty()   ? 999
                                                        : record.ids.front() * 1000;
    return "L[I64[1],I64[" + std::to_string(physicalId) + "],I64[" + ids + "]," + "S[" + QuoteText(record.type) +
           "],S[" + QuoteText(record.link) + "],S[" + QuoteText(record.mac) + "],S[\"Vendor\"],S[\"Product\"]]";
}

/// A whole "Server.GetInterfaces" value.
inline std::string InterfacesText(const std::vector<InterfaceRecord>& records)
{
    std::string text = "L[";
    for (std::size_t i = 0; i < records.size(); ++i)
        text += (i ? "," : "") + DescriptorText(records[i]);
    return text + "]";
}

/// A fake traffic server reporting the given interfaces, connected as a server of the process's
/// root; the server is removed again when this goes.
class ConnectedServer {
public:
    /// The fake lists every command of its defaults except `withoutCommands`, and `withCommands`
    /// besides, when the client connects.
    explicit ConnectedServer(const std::vector<InterfaceRecord>& interfaces,
                             const std::vector<std::string>& withoutCommands = {},
                             const FakeServer::Options& options = FakeServer::Options(),
                             const std::vector<std::string>& withCommands = {})
        : fake(options)
    {
        fake.reply("Server.GetInterfaces", InterfacesText(interfaces));
        if (!withoutCommands.empty())
            fake.unadvertise(withoutCommands);
        if (!withCommands.empty())
            fake.advertise(withCommands);
        server = API::Packetvane::InstanceGet()->ServerAdd(fake.address(), fake.port());
        seen_ = fake.log().size();
    }
    /// Removes the server unless the test did (and set `server` to null).
    ~ConnectedServer()
    {
        if (server != nullptr)
            API::Packetvane::InstanceGet()->ServerRemove(*server);
    }

    ConnectedServer(const ConnectedServer&) = delete;
    ConnectedServer& operator=(const ConnectedServer&) = delete;

    /// The requests logged since the last call (or since the server was added).
    std::vector<FakeServer::LogEntry> newRequests()
    {
        std::vector<FakeServer::LogEntry> entries = fake.log(seen_);
        seen_ += entries.size();
        return entries;
    }
    /// The same as "command arguments" texts.
    std::vector<std::string> newShapes()
    {
        std::vector<std::string> shapes;
        for (const FakeServer::LogEntry& entry : newRequests())
            shapes.push_back(entry.command + " " + entry.arguments);
        return shapes;
    }
    /// Their commands only.
    std::vector<std::string> newCommands()
    {
        std::vector<std::string> commands;
        for (const FakeServer::LogEntry& entry : newRequests())
            commands.push_back(entry.command);
        return commands;
    }

    FakeServer fake;
    API::PacketvaneServer* server = nullptr;

private:
    std::size_t seen_ = 0;
};

/// Two trunks of two slots each and one non-trunk, the shape most suites start from.
inline std::vector<InterfaceRecord> TwoTrunksAndNonTrunk()
{
    return {
        {"trunk", {11, 12}, "00:00:00:00:00:01"},
        {"trunk", {21, 22}, "00:00:00:00:00:02"},
        {"nontrunk", {31}, "00:00:00:00:00:03"},
    };
}

} // namespace pvtest

#endif
