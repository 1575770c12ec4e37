#ifndef PV_FAKE_DEFAULTCOMMANDS_H
#define PV_FAKE_DEFAULTCOMMANDS_H

#include <string>
#include <vector>

namespace pvfake {

/// What the fake traffic server does for a command without a canned reply.
enum class Behaviour {
    ByName,   ///< the object-store rule of the name's last part (Create..., Destroy, SetX, GetX)
    Echo,     ///< answers with the request's argument value unchanged
    Constant, ///< answers with a fixed value (the row's value text)
    Frames,   ///< answers a capture's frames request with made-up frames (see CapturedFrames.h)
};

/// One row of the default command table.
struct CommandRow {
    const char* name;
    Behaviour behaviour;
    const char* value; ///< value text for Behaviour::Constant, else empty
};

/// The commands the fake server advertises from the start, with their behaviour. Commands
/// are added here, by row, as the suites grow.
const std::vector<CommandRow>& DefaultCommands();

/// The commands of a wireless-endpoint hub, which the program serves instead of the traffic
/// server's when started with "--commands hub".
const std::vector<CommandRow>& HubCommands();

} // namespace pvfake

#endif
