#ifndef PV_TESTS_HUBSETUP_H
#define PV_TESTS_HUBSETUP_H

// A fake hub (the fake traffic server serving a hub's commands) connected as a Trystwell of the
// process's root, with the log read in steps. Header-only: only the API suites include it.

#include <string>
#include <vector>

#include "FakeServer.h"
#include "Packetvane.h"
#include "Trystwell.h"

namespace pvtest {

/// The options of a fake hub.
inline FakeServer::Options HubOptions()
{
    FakeServer::Options options;
    options.commands = "hub";
    return options;
}

/// A fake hub connected as a hub of the process's root; the hub is removed again when this goes.
class ConnectedHub {
public:
    /// The fake lists every command of its hub defaults except `withoutCommands`, and
    /// `withCommands` besides.
    explicit ConnectedHub(const std::vector<std::string>& withoutCommands = {},
                          const std::vector<std::string>& withCommands = {})
        : fake(HubOptions())
    {
        if (!withoutCommands.empty())
            fake.unadvertise(withoutCommands);
        if (!withCommands.empty())
            fake.advertise(withCommands);
        hub = API::Packetvane::InstanceGet()->TrystwellAdd(fake.address(), fake.port());
        seen_ = fake.log().size();
    }
    /// Removes the hub unless the test did (and set `hub` to null).
    ~ConnectedHub()
    {
        if (hub != nullptr)
            API::Packetvane::InstanceGet()->TrystwellRemove(*hub);
    }

    ConnectedHub(const ConnectedHub&) = delete;
    ConnectedHub& operator=(const ConnectedHub&) = delete;

    /// The requests logged since the last call, as "command arguments" texts.
    std::vector<std::string> newShapes()
    {
        std::vector<std::string> shapes;
        for (const FakeServer::LogEntry& entry : fake.log(seen_)) {
            shapes.push_back(entry.command + " " + entry.arguments);
            ++seen_;
        }
        return shapes;
    }
    /// Their commands only.
    std::vector<std::string> newCommands()
    {
        std::vector<std::string> commands;
        for (const FakeServer::LogEntry& entry : fake.log(seen_)) {
            commands.push_back(entry.command);
            ++seen_;
        }
        return commands;
    }

    FakeServer fake;
    API::Trystwell* hub = nullptr;

private:
    std::size_t seen_ = 0;
};

} // namespace pvtest

#endif
