"""A connected traffic server from Python: its physical interfaces and slots, ports created on
them, users, service information and capabilities. The module's fake traffic server reports one
trunk of two slots (identifiers 100 and 101) and one non-trunk (slot 110)."""

import signal
import time

import pytest

import _packetvane
import packetvanell
import pvtesthooks as hooks
from conftest import (RequestLog, argument_text, destroy_ports, finish, raises, read_line,
                      start_fake, start_isolated, wait_for_request)

PORT_CREATE_PROTOTYPES = (
    "Wrong number or type of arguments for overloaded function 'PacketvaneServer_PortCreate'.\n"
    "  Possible C/C++ prototypes are:\n"
    "    API::PacketvaneServer::PortCreate(std::string const &)\n"
    "    API::PacketvaneServer::PortCreate(API::PacketvaneInterface &)\n"
    "    API::PacketvaneServer::PortCreate(API::PhysicalInterface &,int)\n")


@pytest.fixture
def ports(server):
    """Ports the test creates, destroyed after it."""
    created = []
    yield created
    destroy_ports(server, created)


def test_interfaces_and_slots(server):
    assert list(server.InterfaceNamesGet()) == ["trunk-1-1", "trunk-1-2", "nontrunk-1"]
    trunk, other = server.PhysicalInterfacesGet()
    assert isinstance(trunk, packetvanell.PhysicalInterface)
    assert [trunk.IdGet(), trunk.NameGet(), trunk.TypeGet(), trunk.MacAddressGet()] == [
        0, "trunk-1", _packetvane.PhysicalInterfaceType_Trunk, "00:ff:00:00:00:01"]
    assert [trunk.LinkStatusGet(), trunk.LinkTypeGet(), trunk.VendorNameGet(), trunk.ProductNameGet()] == [
        _packetvane.LinkStatus_Online, _packetvane.LinkType_Ethernet, "Fake Vendor", "Fake NIC"]
    assert trunk.PacketvaneInterfaceCountGet() == 2 and other.PacketvaneInterfaceCountGet() == 1
    first, second = trunk.PacketvaneInterfaceGet()
    assert [first.NameGet(), first.PortIdGet(), second.PortIdGet()] == ["trunk-1-1", 1, 2]
    assert first.GetPhysicalInterface().this == trunk.this
    assert first.SpeedGet() == 10000000000 and first.SwitchIdGet() == 1
    assert server.InterfaceGetByName("nontrunk-1").this == other.PacketvaneInterfaceGet()[0].this

    # By type: a number no interface has gives an empty list; the type is a number.
    assert [p.NameGet() for p in server.PhysicalInterfacesGetByType(_packetvane.PhysicalInterfaceType_NonTrunk)] == [
        "nontrunk-1"]
    assert len(server.PhysicalInterfacesGetByType(7)) == 0
    raises(TypeError, argument_text("PacketvaneServer_PhysicalInterfacesGetByType", 2, "API::PhysicalInterfaceType"),
           _packetvane.PacketvaneServer_PhysicalInterfacesGetByType, server, "trunk")

    with pytest.raises(packetvanell.ConfigError) as raised:
        server.InterfaceGetByName("trunk-9")
    assert raised.value.getInfo() == "trunk-9"


def test_ports_are_created_on_the_named_slot(server, fake, requests, ports):
    trunk, other = server.PhysicalInterfacesGet()
    slot = trunk.PacketvaneInterfaceGet()[0]
    ports.append(server.PortCreate("trunk-1-2"))       # by name
    ports.append(server.PortCreate(slot))              # by slot
    ports.append(server.PortCreate(trunk, 2))          # a trunk's slot by index
    ports.append(server.PortCreate(other, 7))          # the one slot of a non-trunk
    ports.append(slot.PortCreate())                    # through the slot itself
    assert all(isinstance(port, packetvanell.PacketvanePort) for port in ports)
    slots = [request.split(" ", 1)[1].split(",")[0] for request in requests.new()]
    assert slots == ["L[I64[101]", "L[I64[100]", "L[I64[101]", "L[I64[110]", "L[I64[100]"]
    assert all(entry.command == "Port.Create" for entry in fake.log(requests.seen - 5))

    assert slot.PortCountGet() == 2
    assert [port.this for port in slot.PortGet()] == [ports[1].this, ports[4].this]
    assert len(server.PortGet()) == 5
    # Destroyed through the slot; a port of another slot is ignored there.
    slot.PortDestroy(ports[0])
    slot.PortDestroy(ports.pop(4))
    assert slot.PortCountGet() == 1 and len(server.PortGet()) == 4
    fake.wait_log(requests.seen + 1)  # sent without waiting for the answer
    assert [request.split(" ")[0] for request in requests.new()] == ["Port.Destroy"]


def test_port_creation_picks_its_prototype_by_the_arguments(server):
    trunk = server.PhysicalInterfacesGet()[0]
    for arguments in ((server, trunk), (server, trunk, 2**40), (server, 5), (server, trunk, 1, 1), (server,)):
        raises(NotImplementedError, PORT_CREATE_PROTOTYPES, _packetvane.PacketvaneServer_PortCreate, *arguments)
    # None passes the check of the slot prototype, whose conversion refuses it.
    raises(ValueError, "invalid null reference " + argument_text("PacketvaneServer_PortCreate", 2,
                                                                 "API::PacketvaneInterface &"),
           _packetvane.PacketvaneServer_PortCreate, server, None)
    with pytest.raises(packetvanell.ConfigError):
        server.PortCreate("no-such-slot")
    assert len(server.PortGet()) == 0


def test_ports_start_and_stop_with_one_request(server, requests, ports):
    ports.extend([server.PortCreate("trunk-1-1"), server.PortCreate("nontrunk-1")])
    requests.new()
    server.PortsStart(packetvanell.PacketvanePortList([ports[1], ports[0]]))
    server.PortsStop(packetvanell.PacketvanePortList(ports))
    server.PortsStartAll()
    server.PortsStopAll()
    sent = requests.new()
    first, second = sent[1][len("Server.StopPorts L[I64["):-2].split(",")
    assert sent == ["Server.StartPorts L[I64[%s,%s]]" % (second, first), "Server.StopPorts L[I64[%s,%s]]" % (first, second),
                    "Server.StartPorts L[I64[%s,%s]]" % (first, second), "Server.StopPorts L[I64[%s,%s]]" % (first, second)]
    declared = "std::vector< API::PacketvanePort *,std::allocator< API::PacketvanePort * > > const &"
    for plain in ([ports[0]], tuple(ports)):
        raises(TypeError, argument_text("PacketvaneServer_PortsStart", 2, declared),
               _packetvane.PacketvaneServer_PortsStart, server, plain)
    assert requests.new() == []


def test_a_destroyed_port_is_refused(server, fake, requests):
    port = server.PortCreate("trunk-1-1")
    kept = packetvanell.PacketvanePortList([port])
    server.PortDestroy(port)
    fake.wait_log(requests.seen + 2)
    requests.new()
    with pytest.raises(ReferenceError):
        server.PortDestroy(port)
    with pytest.raises(ReferenceError):
        server.PortsStart(kept)
    assert requests.new() == []


def test_a_stale_port_is_refused_whatever_takes_its_address(server, requests, ports):
    """The library puts new ports where destroyed ones were: the proxy of a destroyed port neither
    reaches nor destroys the new one, however often that happens."""
    for _ in range(3):
        stale = server.PortCreate("trunk-1-1")
        server.PortDestroy(stale)
        ports.append(server.PortCreate("trunk-1-1"))
        # The hook points the stale proxy where the library's reuse of the destroyed port's memory
        # for the new one would leave it.
        assert hooks.HandleOccupy(stale, ports[-1]) == hooks.AddressGet(ports[-1])
        server.TimestampGet()  # the destroy, sent without waiting, is logged before the mark
        requests.new()
        for call in (stale.InterfaceNameGet, stale.MDLGet, lambda: server.PortDestroy(stale),
                     lambda: server.PortsStart(packetvanell.PacketvanePortList([stale]))):
            with pytest.raises(ReferenceError):
                call()
        assert requests.new() == []
        assert ports[-1].InterfaceNameGet() == "trunk-1-1"


@pytest.fixture(scope="module")
def other_fake():
    """A second fake traffic server, reporting the same slots as the module's."""
    made = start_fake()
    yield made
    made.close()


@pytest.fixture(scope="module")
def other(other_fake):
    connected = packetvanell.PV().ServerAdd(other_fake.address, other_fake.port)
    yield connected
    packetvanell.PV().ServerRemove(connected)


FOREIGN_PORT = ("Not implemented: Unable to %s ports across multiple Packetvane servers: "
                "the port on trunk-1-1 of the Packetvane server at %s:%d")


# Each call is made on the module's server and handed an object of the other server, whose port
# may carry the same identifier as the server's own: the requests each fake then receives (the
# command and its first argument), and the text of what the call raises (None: it returns).
@pytest.mark.parametrize("call, raised, own_sent, other_sent", [
    (lambda server, own, foreign, other: server.PortsStart(packetvanell.PacketvanePortList([own, foreign])),
     "start", [], []),
    (lambda server, own, foreign, other: server.PortsStop(packetvanell.PacketvanePortList([own, foreign])),
     "stop", [], []),
    (lambda server, own, foreign, other: server.PortCreate(other.PhysicalInterfacesGet()[0], 1),
     None, [], ["Port.Create L[I64[100]"]),
], ids=["PortsStart", "PortsStop", "PortCreate(physical, index)"])
def test_a_call_handed_another_servers_object_acts_only_where_it_belongs(server, fake, other, other_fake,
                                                                        call, raised, own_sent, other_sent):
    own, foreign = server.PortCreate("trunk-1-1"), other.PortCreate("trunk-1-1")
    logs = [RequestLog(fake), RequestLog(other_fake)]
    made = []
    try:
        if raised is None:
            made.append(call(server, own, foreign, other))
            assert made[0].ServerGet().this == other.this
        else:
            with pytest.raises(packetvanell.TechnicalError) as error:
                call(server, own, foreign, other)
            assert str(error.value) == FOREIGN_PORT % (raised, other_fake.address, other_fake.port)
        # A round trip on each connection orders what the call sent before the logs are read.
        server.TimestampGet()
        other.TimestampGet()
        assert [[request.split(",")[0] for request in log.new()[:-1]] for log in logs] == [own_sent, other_sent]
        # Both ports live on, each on its own server.
        assert [own.InterfaceNameGet(), foreign.InterfaceNameGet()] == ["trunk-1-1", "trunk-1-1"]
        assert [p.this for p in server.PortGet()] == [own.this]
        assert [p.this for p in other.PortGet()] == [p.this for p in [foreign] + made]
    finally:
        destroy_ports(server, [own])
        destroy_ports(other, [foreign] + made)


def test_a_call_waiting_for_a_silent_server_ends_on_ctrl_c(fake):
    """Ctrl-C one second into a request the server does not answer raises KeyboardInterrupt from
    the call while the fake still holds the reply (the call waits for it without a time limit, so
    nothing else could end it); the late reply is dropped and the next call gets its own."""
    seen = len(fake.log())
    fake.defer("Server.GetCurrentTimestamp")
    script = start_isolated("""
        import signal
        # A suite started from a background job hands SIGINT down ignored.
        signal.signal(signal.SIGINT, signal.default_int_handler)
        import sys, time
        import packetvanell
        server = packetvanell.PV().ServerAdd("%s", %d)
        print("ready", flush=True)
        try:
            server.TimestampGet()
        except KeyboardInterrupt:
            print("interrupted", flush=True)
        sys.stdin.readline()
        print("next", server.TimestampGet(), flush=True)
    """ % (fake.address, fake.port), interactive=True)
    try:
        assert read_line(script) == "ready"
        assert wait_for_request(fake, "Server.GetCurrentTimestamp", seen)
        time.sleep(1)
        script.send_signal(signal.SIGINT)
        assert read_line(script, 30) == "interrupted"
        assert fake.release("Server.GetCurrentTimestamp") == 1  # the late reply
        fake.reset("Server.GetCurrentTimestamp")
        fake.reply("Server.GetCurrentTimestamp", "I64[12345]")
        script.stdin.write("\n")
        script.stdin.flush()
        finished = finish(script, 30)
    finally:
        script.kill()
        fake.reset("Server.GetCurrentTimestamp")
    assert finished.returncode == 0, finished.stdout + finished.stderr
    assert finished.stdout.split() == ["next", "12345"]
    assert finished.stderr == ""


def test_users_are_replaced_on_every_query(server, fake):
    fake.reply("Server.GetUsers", 'L[I64[110,100],L[S["carol"],S["alice","bob"]]]')
    try:
        users = server.UsersGet()
        assert [(user.NameGet(), user.InterfaceGet().NameGet()) for user in users] == [
            ("alice", "trunk-1-1"), ("bob", "trunk-1-1"), ("carol", "nontrunk-1")]
        assert isinstance(users, packetvanell.UserList) and users.size() == 3
        fake.reply("Server.GetUsers", "L[I64[],L[]]")
        assert server.UsersGet().empty()
        # The users of the first query are gone.
        with pytest.raises(ReferenceError):
            users[0].NameGet()
    finally:
        fake.reset("Server.GetUsers")


def test_service_information_and_clock(server, fake):
    info = server.ServiceInfoGet()
    again = server.ServiceInfoGet()
    assert info is not again and info.this == again.this
    assert isinstance(info, packetvanell.ServiceInfo)
    assert [info.TypeGet(), info.SeriesGet(), info.VersionGet(), info.MachineIDGet(), info.ServiceIDGet()] == [
        "Packetvane", "Fake", "2.24.0", "fake-machine", "fake-service"]
    assert _packetvane.ServiceInfo_VersionGet(info) == "2.24.0"
    assert [info.ConnectionHostGet(), info.ConnectionIPAddressGet(), info.ConnectionPortNumberGet()] == [
        "127.0.0.1", "127.0.0.1", fake.port]
    assert list(info.ManagementIPAddressGet()) == ["127.0.0.1"]
    raises(TypeError, argument_text("PacketvaneServerServiceInfo_ConnectionHostGet", 1,
                                    "API::PacketvaneServerServiceInfo const *"),
           _packetvane.PacketvaneServerServiceInfo_ConnectionHostGet, server)
    assert server.TimestampGet() == 1700000000000000000
    server.Update()
    assert len(server.PhysicalInterfacesGet()) == 2
    assert "Version: 2.24.0" in server.DescriptionGet()


def test_the_names_outlive_the_server(fake):
    server = packetvanell.PV().ServerAdd(fake.address, fake.port)
    names = server.InterfaceNamesGet()
    packetvanell.PV().ServerRemove(server)
    assert list(names) == ["trunk-1-1", "trunk-1-2", "nontrunk-1"]
    with pytest.raises(ReferenceError):
        server.InterfaceNamesGet()


def descriptor(kind, ids, mac):
    return 'L[I64[1],I64[%d],I64[%s],S["%s"],S["Online"],S["%s"],S["V"],S["P"]]' % (
        len(mac), ",".join(map(str, ids)), kind, mac)


@pytest.mark.parametrize("kind", ["nontrunk", "usb"])
def test_a_slot_interface_without_identifiers_fails_the_connection_out_of_range(kind):
    """The server is not added, and the interfaces made before the failing one go with it."""
    fake = start_fake()
    try:
        fake.reply("Server.GetInterfaces", "L[%s,%s]" % (descriptor("trunk", [5, 6], "00:00:00:00:00:01"),
                                                         descriptor(kind, [], "00:00:00:00:00:02")))
        root = packetvanell.PV()
        count = root.ServerCount()
        with pytest.raises(RuntimeError) as raised:
            root.ServerAdd(fake.address, fake.port)
        assert type(raised.value) is RuntimeError and str(raised.value).startswith("std::out_of_range: ")
        assert root.ServerCount() == count
        deadline = time.monotonic() + 10  # the connection is closed; the fake notices it soon after
        while fake.sessions() and time.monotonic() < deadline:
            time.sleep(0.02)
        assert fake.sessions() == 0
    finally:
        fake.close()


def test_capabilities_and_their_values(server, fake, ports):
    fake.reply("Port.CapabilitiesGet", 'L[L[],L[],L[L[I32[140],S["eth0"],S["monitor"],S["2.6.0"]]]]')
    try:
        ports.append(server.PortCreate("trunk-1-1"))
        boolean, integer, text = (hooks.PortCapabilityGet(ports[0], name)
                                  for name in ("IPv4", "Vlan.Stacking", "Monitor.NetworkInfo"))
    finally:
        fake.reset("Port.CapabilitiesGet")
    assert isinstance(boolean, packetvanell.Capability)
    assert [text.NameGet(), text.CapabilityDescriptionGet(), text.VersionAddedGet()] == [
        "Monitor.NetworkInfo", "monitor", "2.6.0"]
    values = [capability.ValueGet() for capability in (boolean, integer, text)]
    assert isinstance(values[0], packetvanell.CapabilityValue)
    assert [value.TypeGet() for value in values] == [
        _packetvane.CapabilityValue_Type_BOOLEAN, _packetvane.CapabilityValue_Type_INTEGER,
        _packetvane.CapabilityValue_Type_STRING]
    assert values[0].BooleanGet() is True and values[0].IntegerGet() == 1
    assert values[1].IntegerGet() == 4 and values[2].StringGet() == "eth0"
    # Reading a value as another kind is the library's bad cast.
    for read in (values[1].BooleanGet, values[0].StringGet, values[2].IntegerGet):
        with pytest.raises(packetvanell.TechnicalError):
            read()

    # A capability that its port holds is not destroyed by its delete function, not even through a
    # handle made to own it (which lets go of it).
    _packetvane.delete_Capability(text)
    boolean.this.acquire()
    _packetvane.delete_Capability(boolean)
    assert text.NameGet() == "Monitor.NetworkInfo"
    assert hooks.PortCapabilityGet(ports[0], "IPv4").ValueGet().BooleanGet() is True
    assert _packetvane.delete_Capability(None) is None

    # The output operator takes a stream, which no function hands out.
    raises(ValueError, "invalid null reference " + argument_text("__lshift__", 1, "std::ostream &"),
           _packetvane.__lshift__, None, 0)
    raises(TypeError, argument_text("__lshift__", 1, "std::ostream &"), _packetvane.__lshift__, values[0], 0)
