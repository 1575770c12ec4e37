"""The root object from Python: obtaining and ending it, connecting traffic servers with the
defaults of the connection function, the errors of a failed connection, and the operations on
the objects of several servers. Scripts that end the root or block while the test drives the
fake server run in their own interpreter."""

import re
import socket
import struct
import time

import pytest

import _packetvane
import packetvanell
import pvtesthooks as hooks
from conftest import argument_text, destroy_ports, finish, loopback_address, raises, start_fake, start_isolated

SERVER_ADD_PROTOTYPES = (
    "Wrong number or type of arguments for overloaded function 'Packetvane_ServerAdd'.\n"
    "  Possible C/C++ prototypes are:\n"
    "    API::Packetvane::ServerAdd(std::string const &,int,int64_t)\n"
    "    API::Packetvane::ServerAdd(std::string const &,int)\n"
    "    API::Packetvane::ServerAdd(std::string const &)\n")

PORTS_DECLARED = "std::vector< API::PacketvanePort *,std::allocator< API::PacketvanePort * > > const &"


def test_the_root_has_two_getters_and_no_constructor():
    first, second = _packetvane.PV(), _packetvane.Packetvane_InstanceGet()
    assert isinstance(first, packetvanell.Packetvane)
    assert first is not second and first.this == second.this
    assert packetvanell.Packetvane.InstanceGet().this == first.this
    assert first.APIVersionGet() == "2.24.0"
    with pytest.raises(TypeError):
        _packetvane.PV(first)
    assert not hasattr(_packetvane, "new_Packetvane") and not hasattr(_packetvane, "delete_Packetvane")
    assert _packetvane.Packetvane_DefaultTimeout == 10000000000
    # The root is an API object.
    assert "Packetvane" in first.DescriptionGet()


def test_server_add_refuses_arguments_of_no_prototype_before_connecting():
    root = _packetvane.PV()
    count = root.ServerCount()
    for arguments in ((root, "127.0.0.1", 2**40), (root, "127.0.0.1", 9002, 1.5), (root,),
                      (root, "127.0.0.1", 9002, 10**10, 1), (root, b"127.0.0.1"), (root, "127.0.0.1", "9002"),
                      (root, "127.0.0.1", 9002, 2**63)):
        raises(NotImplementedError, SERVER_ADD_PROTOTYPES, _packetvane.Packetvane_ServerAdd, *arguments)
    raises(ValueError, "invalid null reference " + argument_text("Packetvane_ServerAdd", 2, "std::string const &"),
           _packetvane.Packetvane_ServerAdd, root, None)
    # The port is passed on as it is; the library refuses one outside the range of TCP ports.
    with pytest.raises(packetvanell.ConfigError) as raised:
        root.ServerAdd("127.0.0.1", 65536)
    assert raised.value.getInfo() == "65536"
    assert root.ServerCount() == count


def test_server_add_fills_in_the_default_port_and_timeout():
    """Three scripts connect while the fake server holds back its command list until the one that
    gives a timeout of one second gave up: the two that leave the timeout to its default (10 s),
    one of them the port too (9002), wait for it."""
    host = loopback_address(2)
    fake = start_fake(host, 9002)
    try:
        fake.defer("RPC.Server.GetCommands")
        script = """
            import _packetvane, packetvanell
            root = packetvanell.PV()
            try:
                server = _packetvane.Packetvane_ServerAdd(root, %s)
            except packetvanell.PacketvaneServerUnreachable as error:
                print("unreachable", error.getInfo())
            else:
                print("connected", server.ServiceInfoGet().ConnectionPortNumberGet())
        """
        scripts = [start_isolated(script % arguments) for arguments in
                   ('"%s"' % host, '"%s", 9002' % host, '"%s", 9002, 1000000000' % host)]
        fake.wait_log(3, timeout=60)
        gave_up = finish(scripts[2]).stdout.strip()
        fake.release("RPC.Server.GetCommands")
        outputs = [finish(process).stdout.strip() for process in scripts[:2]] + [gave_up]
    finally:
        fake.close()
    assert outputs == ["connected 9002", "connected 9002", "unreachable %s:9002" % host]


def test_a_refused_connection_is_unreachable():
    closed = socket.socket()
    closed.bind(("127.0.0.1", 0))  # bound, not listening: connections are refused
    try:
        port = closed.getsockname()[1]
        with pytest.raises(packetvanell.PacketvaneServerUnreachable) as raised:
            _packetvane.Packetvane_ServerAdd(_packetvane.PV(), "127.0.0.1", port)
    finally:
        closed.close()
    assert type(raised.value) is packetvanell.PacketvaneServerUnreachable
    assert isinstance(raised.value, packetvanell.DomainError)
    assert raised.value.getInfo() == "127.0.0.1:%d" % port


def test_server_add_to_a_server_that_stops_answering_ends_within_its_timeout():
    """The server lists its commands and never lists its interfaces: ServerAdd gives up once the
    timeout of one second is over, as unreachable, and leaves no server and no connection. It
    gives up sooner than the default timeout of ten seconds would: the bound stands seconds above
    the end that is due, whatever the load."""
    fake = start_fake()
    try:
        fake.withhold("Server.GetInterfaces")
        finished = finish(start_isolated("""
            import time
            import packetvanell
            root = packetvanell.PV()
            start = time.monotonic()
            try:
                root.ServerAdd("%s", %d, 1000000000)
            except packetvanell.PacketvaneServerUnreachable as error:
                print(error.getInfo(), time.monotonic() - start, root.ServerCount())
        """ % (fake.address, fake.port)), timeout=60)
        assert finished.returncode == 0, finished.stdout + finished.stderr
        info, took, count = finished.stdout.split()
        assert info == "%s:%d" % (fake.address, fake.port) and count == "0"
        assert float(took) < 10
        assert fake.logged_commands() == ["RPC.Server.GetCommands", "Server.GetInterfaces"]
        deadline = time.monotonic() + 10  # the connection is closed; the fake notices it soon after
        while fake.sessions() and time.monotonic() < deadline:
            time.sleep(0.02)
        assert fake.sessions() == 0
    finally:
        fake.close()


def test_a_host_text_with_a_nul_character_names_no_host():
    """The text is not cut at the NUL: nothing connects to the host before it."""
    fake = start_fake()
    try:
        host = fake.address + "\x00junk"
        with pytest.raises(packetvanell.PacketvaneServerUnreachable) as raised:
            _packetvane.PV().ServerAdd(host, fake.port)
        assert raised.value.getInfo() == "%s:%d" % (host, fake.port)
        assert fake.logged_commands() == [] and fake.sessions() == 0
    finally:
        fake.close()


def test_hub_add_refuses_a_port_outside_the_tcp_range_before_connecting(hub_fake):
    # As ServerAdd does: not its low 16 bits, where the hub on port - 65536 would answer.
    root = _packetvane.PV()
    seen, hubs = len(hub_fake.log()), root.TrystwellGet()
    try:
        for port in (hub_fake.port + 65536, 65536, -1):
            with pytest.raises(packetvanell.ConfigError) as raised:
                root.TrystwellAdd(hub_fake.address, port)
            assert str(raised.value) == "Invalid port number %d" % port and raised.value.getInfo() == str(port)
        assert hub_fake.logged_commands(seen) == [] and len(root.TrystwellGet()) == len(hubs)
    finally:
        for hub in root.TrystwellGet()[len(hubs):]:
            root.TrystwellRemove(hub)


def test_a_stale_server_is_refused_whatever_takes_its_address(fake, isolated):
    """The library puts a new server where a removed one was: the proxy of the removed one neither
    removes nor reaches the new one."""
    finished = isolated("""
        import packetvanell, pvtesthooks
        root = packetvanell.PV()
        stale = root.ServerAdd("%s", %d)
        root.ServerRemove(stale)
        server = root.ServerAdd("%s", %d)
        # The hook points the stale handle where the library's reuse of the removed server's
        # memory for the new one would leave it.
        print(pvtesthooks.HandleOccupy(stale, server) == pvtesthooks.AddressGet(server))
        for call in (lambda: root.ServerRemove(stale), stale.TimestampGet, stale.InterfaceNamesGet):
            try:
                call()
            except ReferenceError as error:
                print(type(error).__name__)
        print(root.ServerCount() == 1, server.InterfaceNamesGet()[0])
    """ % ((fake.address, fake.port) * 2))
    assert finished.returncode == 0, finished.stdout + finished.stderr
    assert finished.stdout.split() == ["True"] + ["ReferenceError"] * 3 + ["True", "trunk-1-1"]


def test_a_server_of_the_older_generation_is_incompatible():
    """The connection breaks once the server has listed its commands, and port 9001 of the host
    accepts a connection: the library's mark of an older server."""
    host = loopback_address(3)
    old_port = socket.socket()
    old_port.bind((host, 9001))
    old_port.listen(4)  # accepted by the system; the interpreter is busy inside the call
    fake = start_fake(host)
    try:
        breaker = hooks.ConnectionBreaker(host, fake.port)
        try:
            with pytest.raises(packetvanell.PacketvaneServerIncompatible) as raised:
                _packetvane.PV().ServerAdd(host, fake.port)
            assert breaker.BrokenCountGet() == 1
        finally:
            del breaker
        old_port.settimeout(10)
        probe, _ = old_port.accept()
        probe.close()
    finally:
        fake.close()
        old_port.close()
    assert type(raised.value) is packetvanell.PacketvaneServerIncompatible
    assert raised.value.getInfo() == host
    assert host not in [server.ServiceInfoGet().ConnectionHostGet() for server in _packetvane.PV().ServerGet()]


@pytest.fixture(params=["listener on 9001", "nothing on 9001"])
def breaking_fake(request):
    """A fake server on a loopback address of its own, whose port 9001 listens (the mark of an
    older server) or not; yields the fake and the listener (None without one)."""
    old_port = None
    host = loopback_address(4 if request.param == "listener on 9001" else 5)
    if request.param == "listener on 9001":
        old_port = socket.socket()
        old_port.bind((host, 9001))
        old_port.listen(32)  # accepted by the system; the interpreter is busy inside the call
        old_port.setblocking(False)
    fake = start_fake(host)
    yield fake, old_port
    fake.close()
    if old_port is not None:
        old_port.close()


def accept_waiting(listener):
    """Accepts (and closes) the connections waiting on a non-blocking listener; returns how many."""
    count = 0
    while True:
        try:
            connection, _ = listener.accept()
        except BlockingIOError:
            return count
        connection.close()
        count += 1


@pytest.mark.parametrize("closing, adds, logged", [
    ("CLOSE_ON RPC.Server.GetCommands", 1, ["RPC.Server.GetCommands"]),
    # Whether the interface query leaves before the client sees the close is a matter of timing.
    ("CLOSE_AFTER_REPLY RPC.Server.GetCommands", 20, None),
    ("CLOSE_ON Server.GetInterfaces", 1, ["RPC.Server.GetCommands", "Server.GetInterfaces"]),
], ids=["instead of the command list", "right after the command list", "on the first query of initialisation"])
def test_a_connection_closed_by_the_server_while_adding_it_probes_the_old_server_port(
        breaking_fake, closing, adds, logged):
    """Whenever the server closes before it is ready, and whether or not a request was waiting for
    its reply then, the add fails with the typed error of the probe of port 9001, adds nothing and
    probes once."""
    fake, old_port = breaking_fake
    fake.ok(closing)
    root = _packetvane.PV()
    count = root.ServerCount()
    if old_port is not None:
        expected, info = packetvanell.PacketvaneServerIncompatible, fake.address
    else:
        expected, info = packetvanell.PacketvaneServerUnreachable, "%s:%d" % (fake.address, fake.port)
    for _ in range(adds):
        fake.ok("CLEAR_LOG")
        with pytest.raises(expected) as raised:
            root.ServerAdd(fake.address, fake.port)
        assert type(raised.value) is expected
        assert raised.value.getInfo() == info
        assert root.ServerCount() == count
        if old_port is not None:
            assert accept_waiting(old_port) == 1
        if logged is not None:
            assert fake.logged_commands() == logged


@pytest.fixture
def two_servers(fake, server):
    """The module's server and a second one, each with a port, removed after the test."""
    other_fake = start_fake()
    root = _packetvane.PV()
    other = root.ServerAdd(other_fake.address, other_fake.port)
    ports = [server.PortCreate("trunk-1-1"), other.PortCreate("nontrunk-1"), server.PortCreate("nontrunk-1")]
    yield ports, fake, other_fake
    root.ServerRemove(other)
    other_fake.close()
    destroy_ports(server, [ports[0], ports[2]])


def test_ports_start_and_stop_across_servers_with_one_request_per_server(two_servers):
    ports, first, second = two_servers
    root = _packetvane.PV()
    seen = (len(first.log()), len(second.log()))
    root.PortsStart(packetvanell.PacketvanePortList([ports[2], ports[1], ports[0]]))
    root.PortsStop(packetvanell.PacketvanePortList(ports))
    root.PortsStartAll()
    root.PortsStopAll()
    root.PortsStart(packetvanell.PacketvanePortList())
    sent_first = [(entry.command, entry.arguments) for entry in first.log(seen[0])]
    sent_second = [(entry.command, entry.arguments) for entry in second.log(seen[1])]
    assert [command for command, _ in sent_first] == [
        "Server.StartPorts", "Server.StopPorts", "Server.StartPorts", "Server.StopPorts"]
    assert [command for command, _ in sent_second] == [command for command, _ in sent_first]
    # Each request carries that server's ports only, in the order given.
    started, stopped = (arguments[len("L[I64["):-len("]]")].split(",") for _, arguments in sent_first[:2])
    assert len(stopped) == 2 and started == stopped[::-1]
    assert sent_second[0][1] == sent_second[1][1] and "," not in sent_second[0][1]

    # Only the list class is accepted.
    for plain in ([ports[0]], tuple(ports), None):
        kind = ValueError if plain is None else TypeError
        text = argument_text("Packetvane_PortsStart", 2, PORTS_DECLARED)
        raises(kind, "invalid null reference " + text if plain is None else text, _packetvane.Packetvane_PortsStart,
               root, plain)
    assert len(first.log()) == seen[0] + 4


def test_results_refresh_takes_a_list_object(tree):
    root = _packetvane.PV()
    node = tree[0]
    results = packetvanell.AbstractRefreshableResultList([node.ResultAdd(), node.ResultAdd()])
    # Results without a traffic server among their ancestors are skipped.
    assert root.ResultsRefresh(results) is None
    declared = ("std::vector< API::AbstractRefreshableResult *,std::allocator< API::AbstractRefreshableResult * > >"
                " const &")
    raises(TypeError, argument_text("Packetvane_ResultsRefresh", 2, declared), _packetvane.Packetvane_ResultsRefresh,
           root, list(results))


def frame_numbers(snapshot):
    """The numbers the fake writes into its made-up frames (bytes 14 to 17), in the order held."""
    return [struct.unpack(">I", bytes(frame.BufferGet())[14:18])[0] for frame in snapshot.FramesGet()]


def named_id(entry):
    """The number of the object a logged request names first."""
    return re.match(r"L\[I64\[(\d+)\]", entry.arguments).group(1)


def interval_times(history):
    return [sample.TimestampGet() for sample in history.IntervalGet()]


def history_text(*times):
    """A history reply with interval samples at the times (counter 120) and no cumulative one."""
    return "L[I64[5],L[%s],L[]]" % ",".join("L[I32[120],I64[%d]]" % time for time in times)


def capture_status(packets):
    return "L[I32[100,110,120,130,140],I64[%d,%d,0,1000000000,2]]" % (packets, packets * 60)


def new_capture_snapshot(port, fake, first):
    fake.reply("Capture.GetStatus", capture_status(3 if first else 0))
    return port.RxCaptureBasicAdd().ResultGet()


class Accumulating:
    """A result kind whose accept adds to what the object holds (frames appended, samples merged
    by time): how to make one ("first" and "second", so that their replies differ), the request
    whose argument names it, what it holds, and its batch and single refreshes: the batch's
    arguments for the two, the replies and what each then holds."""

    def __init__(self, make, names, held, batch, batch_arguments, batch_reply, batch_held, single, single_replies,
                 single_held):
        self.make, self.names, self.held = make, names, held
        self.batch, self.batch_arguments, self.batch_reply, self.batch_held = (batch, batch_arguments, batch_reply,
                                                                               batch_held)
        self.single, self.single_replies, self.single_held = single, single_replies, single_held


ACCUMULATING = {
    "capture snapshot": Accumulating(
        new_capture_snapshot, "Capture.GetStatus", frame_numbers,
        "Capture.GetFrames/Batch", "L[I64[%s,%s],I64[3,0],I64[1000,1000]]", None,
        (list(range(1003)), list(range(1000))),
        ["Capture.GetStatus", "Capture.GetFrames", "Capture.GetStatus"], {"Capture.GetStatus": capture_status(5)},
        (list(range(5)), list(range(5)))),
    "stream history": Accumulating(
        lambda port, fake, first: port.TxStreamAdd().ResultHistoryGet(), "Stream.GetHistoryCounters", interval_times,
        "Stream.GetHistoryCounters/Batch", "L[I64[%s,%s]]",
        "L[%s,%s]" % (history_text(10, 20, 30), history_text(40, 50)), ([10, 20, 30], [40, 50]),
        ["Stream.GetHistoryCounters"], {"Stream.GetHistoryCounters": history_text(10, 20, 30)},
        ([10, 20, 30], [10, 20, 30])),
    "trigger history": Accumulating(
        lambda port, fake, first: port.RxTriggerBasicAdd().ResultHistoryGet(), "Trigger.GetHistoryCounters",
        interval_times,
        "Trigger.GetHistoryCounters/Batch", "L[I64[%s,%s]]",
        "L[%s,%s]" % (history_text(10, 20, 30), history_text(40, 50)), ([10, 20, 30], [40, 50]),
        ["Trigger.GetHistoryCounters"], {"Trigger.GetHistoryCounters": history_text(10, 20, 30)},
        ([10, 20, 30], [10, 20, 30])),
}


@pytest.mark.parametrize("batched", [True, False], ids=["batched", "one by one"])
@pytest.mark.parametrize("kind", list(ACCUMULATING.values()), ids=list(ACCUMULATING))
def test_a_result_listed_more_than_once_is_refreshed_as_if_listed_once(kind, batched):
    fake = start_fake()
    root = packetvanell.PV()
    try:
        (fake.advertise if batched else fake.unadvertise)(kind.batch)
        server = root.ServerAdd(fake.address, fake.port)
        try:
            port = server.PortCreate("trunk-1-1")
            made, ids = [], []
            for first in (True, False):
                start = len(fake.log())
                made.append(kind.make(port, fake, first))
                named = [entry for entry in fake.log(start) if entry.command == kind.names]
                ids.append(named_id(named[0]))
            twice, once = made
            if batched and kind.batch_reply:
                fake.reply(kind.batch, kind.batch_reply)
            for command, reply in ({} if batched else kind.single_replies).items():
                fake.reply(command, reply)
            start = len(fake.log())
            root.ResultsRefresh(packetvanell.AbstractRefreshableResultList([twice, twice, once, twice]))
            assert (kind.held(twice), kind.held(once)) == (kind.batch_held if batched else kind.single_held)
            # Every request was answered before the call returned, so the log holds them all; a
            # new sample may ask for its sampling interval, which is not the refresh's concern.
            sent = [entry for entry in fake.log(start) if entry.command in [kind.batch] + kind.single]
            if batched:
                assert ["%s %s" % (entry.command, entry.arguments) for entry in sent] == [
                    "%s %s" % (kind.batch, kind.batch_arguments % tuple(ids))]
            else:
                assert [(entry.command, named_id(entry)) for entry in sent] == [
                    (command, named) for named in ids for command in kind.single]
        finally:
            root.ServerRemove(server)
    finally:
        fake.close()


def test_a_fresh_root_and_its_end(isolated):
    finished = isolated("""
        import _packetvane, packetvanell
        _packetvane.Packetvane_DestroyInstance()    # the first root call: created and ended at once
        for getter in (_packetvane.PV, _packetvane.Packetvane_InstanceGet):
            try:
                getter()
            except RuntimeError as error:
                print(error)
        print(_packetvane.Packetvane_DestroyInstance())
    """)
    assert finished.returncode == 0, finished.stderr
    assert finished.stdout.splitlines() == ["std::runtime_error: PV Instance already destroyed."] * 2 + ["None"]

    finished = isolated("""
        import _packetvane, packetvanell
        root = packetvanell.PV()
        servers, groups = root.ServerGet(), root.ScheduleGroupGet()
        print(type(servers).__name__, len(servers), type(groups).__name__, len(groups), root.ServerCount())
        group = root.ScheduleGroupCreate()
        packetvanell.Packetvane.DestroyInstance()
        for call in (root.ServerCount, group.StatusGet, packetvanell.PV):
            try:
                call()
            except (ReferenceError, RuntimeError) as error:
                print(type(error).__name__, error)
    """)
    assert finished.returncode == 0, finished.stderr
    assert finished.stdout.splitlines() == [
        "PacketvaneServerList 0 ScheduleGroupList 0 0",
        "ReferenceError " + argument_text("Packetvane_ServerCount", 1, "API::Packetvane const *")
        + ": the object has been destroyed",
        "ReferenceError " + argument_text("ScheduleGroup_StatusGet", 1, "API::ScheduleGroup const *")
        + ": the object has been destroyed",
        "RuntimeError std::runtime_error: PV Instance already destroyed.",
    ]
    assert "Leaks detected" not in finished.stderr


def test_a_script_that_leaves_its_servers_and_ports_writes_no_leak_report(fake):
    script = start_isolated("""
        import packetvanell
        root = packetvanell.PV()
        server = root.ServerAdd("%s", %d)
        ports = [server.PortCreate(name) for name in server.InterfaceNamesGet()]
        root.ScheduleGroupCreate().MembersClear()
        print(len(ports), len(server.PortGet()), root.ServerCount())
    """ % (fake.address, fake.port))
    finished = finish(script)
    assert finished.returncode == 0, finished.stderr
    assert finished.stdout == "3 3 1\n"
    assert finished.stderr == ""


def test_server_lists_are_copies_and_take_only_servers(fake, server):
    root = _packetvane.PV()
    servers = root.ServerGet()
    assert isinstance(servers, packetvanell.PacketvaneServerList)
    assert server.this in [listed.this for listed in servers] and len(servers) == root.ServerCount()
    other = root.ServerAdd(fake.address, fake.port)
    try:
        assert len(servers) == root.ServerCount() - 1
        assert [listed.this for listed in root.ServerGet()][-1] == other.this
        port = other.PortCreate("nontrunk-1")
        raises(TypeError, argument_text("Packetvane_ServerRemove", 2, "API::PacketvaneServer &"),
               _packetvane.Packetvane_ServerRemove, root, port)
    finally:
        root.ServerRemove(other)
    assert len(root.ServerGet()) == len(servers)
    # Removing a server the root no longer holds is refused: its object is gone.
    with pytest.raises(ReferenceError):
        root.ServerRemove(other)


def destroys_at_exit(fake, script, removal):
    """Runs the script against the fake server in its own interpreter, where it removes one object
    (its destroy command is `removal`) and ends without removing what is left; returns the
    Destroy requests logged after that removal, as (command, arguments) pairs, and the whole log."""
    finished = finish(start_isolated(script % (fake.address, fake.port)))
    assert finished.returncode == 0, finished.stdout + finished.stderr
    assert finished.stderr == ""
    log = fake.log()
    commands = [entry.command for entry in log]
    after = commands.index(removal) + 1
    return [(entry.command, entry.arguments) for entry in log[after:] if entry.command.endswith(".Destroy")], log


@pytest.mark.parametrize("family", ["triggers", "ports"])
def test_objects_left_at_exit_are_destroyed_on_the_server(family):
    """A script that removed one object of a kind during its run and then exits without cleaning
    up: releasing the root at exit sends the Destroy of every object still alive, even those of
    the kind whose command was already used (its name must outlive the root)."""
    fake = start_fake()
    try:
        if family == "triggers":
            destroys, log = destroys_at_exit(fake, """
                import packetvanell
                server = packetvanell.PV().ServerAdd("%s", %d)
                port = server.PortCreate("trunk-1-1")
                triggers = [port.RxTriggerBasicAdd() for _ in range(3)]
                streams = [port.TxStreamAdd() for _ in range(2)]
                port.RxTriggerBasicRemove(triggers[1])
            """, "Trigger.Destroy")
            port_id = [e.arguments for e in log if e.command == "Trigger.CreateBasic"][0]
            removed = [e.arguments for e in log if e.command == "Trigger.Destroy"][0]
            # The port releases its triggers, then its streams, each list from its last entry to its
            # first; then the port itself goes.
            assert [command for command, _ in destroys] == [
                "Trigger.Destroy", "Trigger.Destroy", "Stream.Destroy", "Stream.Destroy", "Port.Destroy"], destroys
            (trigger3, trigger1, stream2, stream1, port) = [arguments for _, arguments in destroys]
            assert port == port_id
            ids = [int(text[len("L[I64["):-2]) for text in (trigger1, removed, trigger3, stream1, stream2)]
            assert ids == sorted(ids) and len(set(ids)) == 5, (ids, destroys)
        else:
            destroys, log = destroys_at_exit(fake, """
                import packetvanell
                server = packetvanell.PV().ServerAdd("%s", %d)
                ports = [server.PortCreate(name) for name in ("trunk-1-1", "trunk-1-2")]
                server.PortDestroy(ports[0])
            """, "Port.Destroy")
            assert [command for command, _ in destroys] == ["Port.Destroy"], destroys
            # The fake server numbers its objects from one counter: the second port's is higher.
            ids = [int(e.arguments[len("L[I64["):-2]) for e in log if e.command == "Port.Destroy"]
            assert len(ids) == 2 and ids[0] < ids[1]
    finally:
        fake.close()
