#pragma once

// The requests of a traffic server's Server service. Each travels under its type name without
// "Korvanta::Communication::" and with "::" written as "." (Server.GetInterfaces, ...); its
// arguments are packed in order as one list.

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "PhysicalInterfaceDescriptor.h"
#include "RemoteId.h"

namespace Korvanta {
namespace Communication {
namespace Server {

/// The server's physical interfaces, in the server's order.
struct GetInterfaces {
    using argument_type = std::tuple<>;
    using result_type = std::vector<PhysicalInterfaceDescriptor>;
};

/// Starts the given ports together.
struct StartPorts {
    using argument_type = std::tuple<std::vector<RPC::RemoteId>>;
    using result_type = void;
};

/// Stops the given ports together.
struct StopPorts {
    using argument_type = std::tuple<std::vector<RPC::RemoteId>>;
    using result_type = void;
};

/// The server's clock, in nanoseconds since the epoch.
struct GetCurrentTimestamp {
    using argument_type = std::tuple<>;
    using result_type = long long;
};

/// Per slot, the names of the client connections that have ports on it.
struct GetUsers {
    using argument_type = std::tuple<>;
    using result_type = std::map<RPC::RemoteId, std::vector<std::string>>;
};

/// The kind of service.
struct GetServiceType {
    using argument_type = std::tuple<>;
    using result_type = std::string;
};

/// The product series.
struct GetSeries {
    using argument_type = std::tuple<>;
    using result_type = std::string;
};

/// The older combined form: type and series in one text, separated by blanks.
struct GetType {
    using argument_type = std::tuple<>;
    using result_type = std::string;
};

/// The software version.
struct GetVersion {
    using argument_type = std::tuple<>;
    using result_type = std::string;
};

/// The identity of the machine the service runs on.
struct GetMachineId {
    using argument_type = std::tuple<>;
    using result_type = std::string;
};

/// The identity of the service instance, stable across its restarts.
struct GetServiceID {
    using argument_type = std::tuple<>;
    using result_type = std::string;
};

} // namespace Server
} // namespace Communication
} // namespace Korvanta
