// A script that ends without removing its objects, as a program of its own: it reaches the root
// through Packetvane::InstanceGet(), as the Python module does, so that the process's exit
// releases the root after the statics made during the run. Used by ExitTeardown_test.cpp.
//
// exit_teardown_script <host> <port> triggers|ports|latency

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "LatencyBasic.h"
#include "Packetvane.h"
#include "PacketvanePort.h"
#include "PacketvaneServer.h"
#include "Stream.h"
#include "TriggerBasic.h"

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s <host> <port> triggers|ports|latency\n", argv[0]);
        return 2;
    }
    const std::string scenario = argv[3];
    API::PacketvaneServer* server = API::Packetvane::InstanceGet()->ServerAdd(argv[1], std::atoi(argv[2]));
    if (scenario == "triggers") {
        // Three triggers and two streams; the middle trigger is removed.
        API::PacketvanePort* port = server->PortCreate("trunk-1-1");
        std::vector<API::TriggerBasic*> triggers;
        for (int i = 0; i < 3; ++i)
            triggers.push_back(port->RxTriggerBasicAdd());
        port->TxStreamAdd();
        port->TxStreamAdd();
        port->RxTriggerBasicRemove(*triggers[1]);
    } else if (scenario == "ports") {
        // Two ports; the first is destroyed.
        API::PacketvanePort* first = server->PortCreate("trunk-1-1");
        server->PortCreate("trunk-1-2");
        server->PortDestroy(*first);
    } else if (scenario == "latency") {
        // A command name longer than a short string's inline room: two analysers, the first removed.
        API::PacketvanePort* port = server->PortCreate("trunk-1-1");
        API::LatencyBasic* first = port->RxLatencyBasicAdd();
        port->RxLatencyBasicAdd();
        port->RxLatencyBasicRemove(*first);
    } else {
        std::fprintf(stderr, "unknown scenario %s\n", scenario.c_str());
        return 2;
    }
    std::printf("left\n");
    // Leaves everything in place: the exit releases the root and its tree.
    return 0;
}
