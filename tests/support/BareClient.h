#ifndef PV_TESTS_BARECLIENT_H
#define PV_TESTS_BARECLIENT_H

// A connection whose sends are open to its holder, for the harnesses and benchmarks that talk to
// a server with no object tree (the library's objects send through RequestSender only). Passes
// wherever a Korvanta::RPC::Client is expected. Header-only.

#include "Client.h"

namespace pvtest {

class BareClient : public Korvanta::RPC::Client {
public:
    using Client::Client;

    using Client::do_send;
    using Client::do_send_async;
    using Client::do_send_no_return;
    using Client::send;
    using Client::send_async;
    using Client::send_bound_async;
    using Client::send_no_return;
    using Client::sendAndWait;
    using Client::sendForgetting;
    using Client::sendImpl;
    using Client::sendImplWithPersistentCallback;
    using Client::sendPendingImpl;
};

} // namespace pvtest

#endif
