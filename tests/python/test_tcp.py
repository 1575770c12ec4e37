"""The TCP view of an HTTP session, the TCP port mapping and the telnet client of a port from
Python. The module's fake traffic server reports TCP connections established, with newreno, a
segment size of 1460 and Prague off, relayed sockets whose remote end has finished at once, and
telnet clients that keep their settings, unless a test says otherwise."""

import ast
import socket

import pytest

import _packetvane
import packetvanell
from conftest import argument_text, finish, free_port, raises, read_line, start_isolated, wait_for_request


def commands_until(fake, start, command, timeout=10):
    """The commands logged from `start` on, once `command` is among them."""
    assert wait_for_request(fake, command, start, timeout), "no %s request" % command
    return fake.logged_commands(start)


@pytest.fixture
def session(port):
    return port.ProtocolHttpClientAdd().HttpSessionInfoGet()


def test_tcp_view_of_an_http_session(session, fake, requests):
    # The counters, as one table: counter ids and the getters reading them.
    table = {130: "RxSegmentCountTotalGet", 150: "TxSegmentCountTotalGet", 160: "RxByteCountHeaderGet",
             170: "RxByteCountPayloadGet", 230: "CongestionWindowCurrentGet", 312: "RoundTripTimeAverageGet",
             402: "NumberOfFinSentGet", 100: "TimestampGet"}
    ids = sorted(table)
    requests.new()
    # Making the view fetches its snapshot at once.
    fake.reply("TCP.SessionInfo.GetCumulativeSnapshot",
               "L[I64[42],L[I32[%s],I64[%s]]]" % (",".join(map(str, ids)), ",".join(str(i * 3) for i in ids)))
    try:
        tcp = session.TcpSessionInfoGet()
    finally:
        fake.reset("TCP.SessionInfo.GetCumulativeSnapshot")
    created, fetched = requests.new()
    assert created.startswith("TCP.SessionInfo.Create L[I64[")
    assert fetched.startswith("TCP.SessionInfo.GetCumulativeSnapshot L[I64[")
    assert isinstance(tcp, packetvanell.TCPSessionInfo)
    snapshot = tcp.ResultGet()
    assert requests.new() == [], "the first ResultGet sends nothing more"
    assert session.TcpSessionInfoGet().ConnectionStateGet() == _packetvane.TCPConnectionState_ESTABLISHED
    assert [r.split()[0] for r in requests.new()] == ["TCP.SessionInfo.GetConnectionState"]

    fake.reply("TCP.SessionInfo.GetConnectionState", "I32[12]")
    try:
        assert tcp.ConnectionStateGet() == _packetvane.TCPConnectionState_CLOSED
    finally:
        fake.reset("TCP.SessionInfo.GetConnectionState")
    for _ in range(2):
        assert tcp.CongestionAvoidanceAlgorithmGet() == _packetvane.TCPCongestionAvoidanceAlgorithm_NewReno
        assert tcp.MaximumSegmentSizeGet() == 1460
        assert tcp.PragueIsEnabled() is False
    assert [r.split()[0] for r in requests.new()] == [
        "TCP.SessionInfo.GetConnectionState", "TCP.SessionInfo.GetCongestionAvoidanceAlgorithm",
        "TCP.SessionInfo.GetMaximumSegmentSize", "TCP.SessionInfo.IsPragueEnabled"]

    assert {i: getattr(snapshot, name)() for i, name in table.items()} == {i: i * 3 for i in table}
    assert snapshot.RxByteCountTotalGet() == 160 * 3 + 170 * 3
    assert snapshot.RefreshTimestampGet() == 42
    with pytest.raises(packetvanell.DomainError) as raised:
        snapshot.RetransmissionCountTotalGet()
    assert str(raised.value) == "The counter RxtFast is unavailable"

    sample = "L[I32[100,130],I64[%d,%d]]"
    fake.reply("TCP.SessionInfo.GetCombinedSnapshotHistory",
               "L[I64[9],L[%s,%s],L[%s]]" % (sample % (1, 5), sample % (2, 6), sample % (1, 7)))
    history = tcp.ResultHistoryGet()
    assert history.RefreshTimestampGet() == 9
    assert [s.RxSegmentCountTotalGet() for s in history.IntervalGet()] == [5, 6]
    assert history.IntervalLatestGet().RxSegmentCountTotalGet() == 5
    newest = history.CumulativeLatestGet()
    fake.reply("TCP.SessionInfo.GetCombinedSnapshotHistory",
               "L[I64[10],L[],L[%s,%s,%s]]" % (sample % (1, 8), sample % (2, 1), sample % (1, 1)))
    try:
        packetvanell.PV().ResultsRefresh(packetvanell.AbstractRefreshableResultList([snapshot, history]))
    finally:
        fake.reset("TCP.SessionInfo.GetCombinedSnapshotHistory")
    assert newest.RxSegmentCountTotalGet() == 8  # the newest sample, updated in place
    assert [s.TimestampGet() for s in history.CumulativeGet()] == [1, 2, 1]  # an older time comes again
    assert snapshot.RxSegmentCountTotalGet() == 10  # the fake's default snapshot
    with pytest.raises(packetvanell.ConfigError):
        history.CumulativeGetByIndex(3)


@pytest.fixture
def tunnel(port):
    made = port.TunnelTcpAdd()
    yield made
    port.TunnelTcpRemove(made)


def configured(tunnel, local_port):
    tunnel.LocalPortSet(local_port)
    tunnel.RemotePortSet(80)
    tunnel.RemoteAddressSet("192.168.1.10")
    return tunnel


def test_tunnel_settings_and_running_refusals(tunnel):
    m = _packetvane
    for expected, setter in (("LocalPort", lambda: tunnel.LocalPortSet(12345)),
                             ("RemotePort", lambda: tunnel.RemotePortSet(80)),
                             ("RemoteAddress", lambda: tunnel.RemoteAddressSet(""))):
        raises(packetvanell.ConfigError, "Incomplete config: " + expected, m.TCPTunnel_Start, tunnel)
        setter()
    raises(packetvanell.ConfigError, "Incomplete config: RemoteAddress", m.TCPTunnel_Start, tunnel)
    tunnel.LocalPortSet(70000)
    tunnel.RemoteAddressSet("192.168.1.10")
    raises(packetvanell.ConfigError, "Invalid argument: LocalPort 70000", m.TCPTunnel_Start, tunnel)
    assert m.TCPTunnel_Stop(tunnel) is None

    configured(tunnel, free_port()).Start()
    try:
        for call in (lambda: tunnel.Start(), lambda: tunnel.LocalPortSet(8080), lambda: tunnel.RemotePortSet(8080),
                     lambda: tunnel.RemoteAddressSet("10.0.0.1")):
            raises(packetvanell.InProgressError, "Config attempted during run. Info: AlreadyStarted", call)
        assert "Status: Started" in m.AbstractObject_DescriptionGet(tunnel)
    finally:
        tunnel.Stop()
    tunnel.LocalPortSet(8080)
    assert "Status: Stopped" in m.AbstractObject_DescriptionGet(tunnel)


def test_tunnel_relays_a_loopback_connection(tunnel, fake):
    local_port = free_port()
    configured(tunnel, local_port).Start()
    try:
        with pytest.raises(OSError):
            socket.create_connection(("127.0.0.2", local_port), timeout=5).close()
        start = len(fake.log())
        client = socket.create_connection(("127.0.0.1", local_port), timeout=10)
        assert commands_until(fake, start, "TCP.Socket.Receive") == [
            "TCP.Socket.Create", "TCP.Socket.SetRemotePort", "TCP.Socket.SetRemoteAddress", "TCP.Socket.Open",
            "TCP.Socket.Receive"]
        assert client.recv(65536) == b""  # the fake's remote end has finished: an empty receive
        local = bytes(range(256)) * 4096 + b"\x00end"  # over 1 MiB, zero bytes included
        client.sendall(local)
        sent = b""
        seen = start
        while len(sent) < len(local):
            fake.wait_log(seen + 1)
            for entry in fake.log(seen):
                seen += 1
                if entry.command == "TCP.Socket.Send":
                    text = entry.arguments[entry.arguments.index("S[") + 2:-2]
                    sent += ast.literal_eval("b" + text)  # the fake's quoted text form
        assert sent == local
        closing = len(fake.log())
        client.close()
        assert commands_until(fake, closing, "TCP.Socket.Destroy")[-2:] == ["TCP.Socket.Shutdown",
                                                                            "TCP.Socket.Destroy"]
    finally:
        fake.reset("TCP.Socket.Receive")
        tunnel.Stop()


def test_stopping_a_tunnel_whose_client_never_reads(tunnel, fake):
    fake.reply("TCP.Socket.Receive", 'S["%s"]' % ("x" * 2000000))
    local_port = free_port()
    configured(tunnel, local_port).Start()
    try:
        start = len(fake.log())
        client = socket.create_connection(("127.0.0.1", local_port), timeout=10)
        commands_until(fake, start, "TCP.Socket.Receive")
        tunnel.Stop()
        after = commands_until(fake, start, "TCP.Socket.Destroy")
        assert "TCP.Socket.Shutdown" not in after
        client.close()
    finally:
        fake.reset("TCP.Socket.Receive")
        tunnel.Stop()


# How a mapping gives up the set-up of a connection: stopped, or removed from its port.
ABANDONING = [("Stop", lambda port, tunnel: tunnel.Stop()),
              ("TunnelTcpRemove", lambda port, tunnel: port.TunnelTcpRemove(tunnel))]


@pytest.mark.parametrize("name,abandon", ABANDONING, ids=[row[0] for row in ABANDONING])
def test_a_mapping_that_gives_up_a_socket_being_created_destroys_it_once_its_identifier_comes(port, fake, name,
                                                                                                abandon):
    tunnel = port.TunnelTcpAdd()
    fake.queue("TCP.Socket.Create", "I64[90002]")
    fake.defer("TCP.Socket.Create")
    client = None
    try:
        local_port = free_port()
        configured(tunnel, local_port).Start()
        start = len(fake.log())
        client = socket.create_connection(("127.0.0.1", local_port), timeout=10)
        assert wait_for_request(fake, "TCP.Socket.Create", start)
        abandon(port, tunnel)  # returns with the creation's reply still held
        assert "TCP.Socket.Destroy" not in fake.logged_commands(start)
        fake.release("TCP.Socket.Create")
        commands_until(fake, start, "TCP.Socket.Destroy")
        port.MDLGet()  # one more round trip: no second destroy comes after
        assert [entry.arguments for entry in fake.log(start) if entry.command == "TCP.Socket.Destroy"] == [
            "L[I64[90002]]"]
    finally:
        fake.reset("TCP.Socket.Create")
        if client is not None:
            client.close()
        if name == "Stop":
            port.TunnelTcpRemove(tunnel)


# A script whose mapping waits for the creation of its connection's socket when the script removes
# the server or ends the root; the test lets the creation's reply go only after that. Run against
# the AddressSanitizer tree's module too (scripts/test.sh): its report ends the script should the
# late reply reach anything freed.
GONE_WHILE_CREATING = """
import socket, sys
import packetvanell
root = packetvanell.PV()
server = root.ServerAdd("%(host)s", %(port)d)
tunnel = server.PortCreate("trunk-1-1").TunnelTcpAdd()
tunnel.LocalPortSet(%(local)d)
tunnel.RemotePortSet(80)
tunnel.RemoteAddressSet("192.168.1.10")
tunnel.Start()
client = socket.create_connection(("127.0.0.1", %(local)d), timeout=10)
print("connected", flush=True)
sys.stdin.readline()
%(remove)s
print("removed", flush=True)
sys.stdin.readline()
client.close()
print("ended", flush=True)
"""

REMOVALS = [("the server's removal", "root.ServerRemove(server)"), ("the root's end", "root.DestroyInstance()")]


@pytest.mark.parametrize("name,remove", REMOVALS, ids=[row[0] for row in REMOVALS])
def test_a_socket_creation_whose_connection_went_undoes_nothing_when_its_reply_comes(fake, name, remove):
    fake.defer("TCP.Socket.Create")
    start = len(fake.log())
    script = start_isolated(GONE_WHILE_CREATING % {"host": fake.address, "port": fake.port, "local": free_port(),
                                                   "remove": remove}, interactive=True)
    try:
        assert read_line(script) == "connected", finish(script, 5).stderr
        assert wait_for_request(fake, "TCP.Socket.Create", start)
        script.stdin.write("\n")
        script.stdin.flush()
        assert read_line(script) == "removed", finish(script, 5).stderr
        fake.release("TCP.Socket.Create")
        script.stdin.write("\n")
        script.stdin.flush()
        finished = finish(script, 30)
    finally:
        script.kill()
        fake.reset("TCP.Socket.Create")
    assert (finished.returncode, finished.stdout) == (0, "ended\n"), finished.stderr
    assert "TCP.Socket.Destroy" not in fake.logged_commands(start)


@pytest.fixture(params=["IPv4", "IPv6"])
def telnet(request, port):
    port.Layer2EthIISet()
    if request.param == "IPv4":
        port.Layer3IPv4Set()
    else:
        port.Layer3IPv6Set()
    return request.param, port.ProtocolTelnetClientAdd()


def test_telnet_client(telnet, fake, requests):
    family, client = telnet
    good, wrong = ("10.0.0.1", "2001:db8::1") if family == "IPv4" else ("2001:db8::1", "10.0.0.1")
    requests.new()
    for bad in (wrong, "telnet.example"):
        raises(packetvanell.ConfigError, "Bad %s address: %s" % (family, bad), client.RemoteAddressSet, bad)
    for number in (0, -1):
        with pytest.raises(packetvanell.ConfigError):
            client.RemotePortSet(number)
        with pytest.raises(packetvanell.ConfigError):
            client.LocalPortSet(number)
    assert requests.new() == []
    client.RemoteAddressSet(good)
    assert client.RemoteAddressGet() == good
    assert [r.split()[0] for r in requests.new()] == ["Telnet.Client.SetRemoteAddress"]

    client.RemotePortSet(23)
    client.LocalPortSet(4000)
    assert "RxBytes: 0" in _packetvane.AbstractObject_DescriptionGet(client)
    fake.reply("Telnet.Client.GetByteCounters", "I64[7,9]")
    try:
        description = _packetvane.AbstractObject_DescriptionGet(client)  # refreshes first
    finally:
        fake.reset("Telnet.Client.GetByteCounters")
    assert "RxBytes: 7" in description and "TxBytes: 9" in description
    fake.fail("Telnet.Client.Close", ["DomainError"], "not open")
    try:
        assert client.Close() is None
    finally:
        fake.reset("Telnet.Client.Close")
    fake.reply("Telnet.Client.Receive", 'S["a\\xffb"]')
    try:
        assert client.Receive().encode("utf-8", "surrogateescape") == b"a\xffb"
    finally:
        fake.reset("Telnet.Client.Receive")
    first, second = client.PortGet(), client.PortGet()
    assert first is not second and first.InterfaceNameGet() == second.InterfaceNameGet()


def test_entry_point_error_texts(port, tunnel):
    m = _packetvane
    port.Layer2EthIISet()
    port.Layer3IPv4Set()
    client = port.ProtocolTelnetClientAdd()
    for kind, function, arguments, position, declared in (
            (OverflowError, "TCPTunnel_LocalPortSet", (tunnel, 2 ** 31), 2, "int32_t"),
            (TypeError, "TCPTunnel_LocalPortSet", (tunnel, "80"), 2, "int32_t"),
            (TypeError, "TCPTunnel_RemoteAddressSet", (tunnel, b"x"), 2, "std::string const &"),
            (TypeError, "TelnetClient_Send", (client, b"ls"), 2, "std::string const &"),
            (OverflowError, "TelnetClient_RemotePortSet", (client, -2 ** 31 - 1), 2, "int32_t"),
            (TypeError, "TelnetClient_Open", (tunnel,), 1, "API::TelnetClient *"),
            (TypeError, "TelnetClient_RemotePortGet", (tunnel,), 1, "API::TelnetClient const *"),
            (TypeError, "TelnetClient_PortGet", (tunnel,), 1, "API::TelnetClient *"),
            (TypeError, "TCPSessionInfo_ResultGet", (client,), 1, "API::TCPSessionInfo *"),
            (TypeError, "ParseTCPCongestionAvoidanceAlgorithmFromString", (None,), 1, "std::string"),
            (TypeError, "PacketvanePort_TunnelTcpRemove", (port, client), 2, "API::TCPTunnel &")):
        raises(kind, argument_text(function, position, declared), getattr(m, function), *arguments)
    for function, arguments, declared in (("TelnetClient_Send", (client, None), "std::string const &"),
                                          ("PacketvanePort_ProtocolTelnetClientRemove", (port, None),
                                           "API::TelnetClient &")):
        raises(ValueError, "invalid null reference " + argument_text(function, 2, declared), getattr(m, function),
               *arguments)
    assert m.ConvertTCPConnectionStateToString(m.TCPConnectionState_FIN_WAIT_2) == "FIN_WAIT_2"
    assert m.ParseTCPConnectionStateFromString("TIME_WAIT") == 11
    with pytest.raises(packetvanell.ConfigError):
        m.ParseTCPConnectionStateFromString("time_wait")
    assert m.ParseTCPCongestionAvoidanceAlgorithmFromString("SACK") == m.TCPCongestionAvoidanceAlgorithm_Sack
    assert m.ConvertTCPCongestionAvoidanceAlgorithmToString(0) == "none"
    with pytest.raises(RuntimeError):
        m.ConvertTCPConnectionStateToString(0)
    assert len(port.TunnelTcpGet()) == 1
    assert len(port.ProtocolTelnetClientGet()) == 1
    port.ProtocolTelnetClientRemove(client)
    assert len(port.ProtocolTelnetClientGet()) == 0


# The most bytes one relayed connection holds in sends the server has not answered (the tunnel's
# own bound), and what the script may grow by beyond it (its buffers and passing copies).
SEND_BACKLOG_BOUND = 4 * 2 ** 20
# The largest local read the tunnel forwards as one send, and what a send counts beyond its data.
LOCAL_READ = 2 ** 20
SEND_REQUEST_COST = 256
MEMORY_SLACK = 8 * 2 ** 20


def test_a_server_that_takes_no_data_holds_back_the_local_sender_not_the_script(isolated):
    """64 MiB pushed into one relayed connection while the server reads nothing, then while it
    reads but answers no send: the script grows by the bound at most, the local sender feels
    back-pressure, a second connection of the tunnel is relayed meanwhile, and once the sends are
    answered the held bytes all arrive, whole and in order."""
    done = isolated(r"""
        import ast, base64, os, select, signal, socket, time
        import packetvanell
        from fake_server import FakeServer

        def rss():
            with open("/proc/self/status") as status:
                for line in status:
                    if line.startswith("VmRSS:"):
                        return int(line.split()[1]) * 1024

        def wait_for(fake, command, start, count=1):
            deadline = time.monotonic() + 20
            while fake.logged_commands(start).count(command) < count:
                assert time.monotonic() < deadline, "no " + command
                time.sleep(0.02)

        def push(connection, data, quiet=1.5):
            # Sends until the connection takes nothing for `quiet` seconds; the bytes taken.
            view = memoryview(data)
            sent = 0
            idle_since = time.monotonic()
            deadline = idle_since + 40
            while sent < len(data) and time.monotonic() - idle_since < quiet and time.monotonic() < deadline:
                if select.select([], [connection], [], 0.1)[1]:
                    try:
                        taken = connection.send(view[sent:sent + 2 ** 20])
                    except BlockingIOError:
                        continue
                    if taken:
                        sent += taken
                        idle_since = time.monotonic()
            return sent

        def sends_of(fake, socket_id):
            data = b""
            for entry in fake.log():
                if entry.command == "TCP.Socket.Send" and entry.arguments.startswith("L[%s," % socket_id):
                    text = entry.arguments[entry.arguments.index("S[") + 2:-2]
                    data += ast.literal_eval("b" + text)
            return data

        def held_of(fake, socket_id):
            # The bytes of the connection's sends the fake logged, as the tunnel counts them while
            # they are unanswered: each send's data and 256 for its request.
            return sum(len(ast.literal_eval("b" + e.arguments[e.arguments.index("S[") + 2:-2])) + 256
                       for e in fake.log() if e.command == "TCP.Socket.Send" and e.arguments.startswith("L[%s," % socket_id))

        fake = FakeServer()
        server = packetvanell.PV().ServerAdd(fake.address, fake.port)
        port = server.PortCreate("trunk-1-1")
        tunnel = port.TunnelTcpAdd()
        probe = socket.socket()
        probe.bind(("127.0.0.1", 0))
        local_port = probe.getsockname()[1]
        probe.close()
        tunnel.LocalPortSet(local_port)
        tunnel.RemotePortSet(80)
        tunnel.RemoteAddressSet("192.168.1.10")
        tunnel.Start()
        first = socket.create_connection(("127.0.0.1", local_port), timeout=10)
        wait_for(fake, "TCP.Socket.Receive", 0)
        second = socket.create_connection(("127.0.0.1", local_port), timeout=10)
        wait_for(fake, "TCP.Socket.Receive", 0, 2)
        first_id, second_id = [e.arguments[2:e.arguments.index(",")] for e in fake.log()
                               if e.command == "TCP.Socket.SetRemotePort"]
        first.setblocking(False)

        # Printable random bytes: they do not shrink much when the connection compresses them.
        payload = base64.b64encode(os.urandom(48 * 2 ** 20))
        fake.defer("TCP.Socket.Send")
        before = rss()
        os.kill(fake.pid, signal.SIGSTOP)
        try:
            sent = push(first, payload)
            grown = rss() - before
        finally:
            os.kill(fake.pid, signal.SIGCONT)
        print("taken", sent, len(payload))
        print("grown", grown)

        # The server reads again but answers no send: the first connection stays held back, the
        # second is relayed.
        second.sendall(b"the second connection")
        deadline = time.monotonic() + 20
        while sends_of(fake, second_id) != b"the second connection":
            assert time.monotonic() < deadline, "the second connection was not relayed"
            time.sleep(0.05)
        # What the first connection holds in unanswered sends, as the tunnel counts it: the fake
        # logged the second connection's send after every earlier send of the first.
        print("held", held_of(fake, first_id))
        more = push(first, payload[sent:], quiet=0.5)
        print("second relayed; first takes", more)
        sent += more
        print("held", held_of(fake, first_id))

        # Answered, the held bytes leave in order and whole.
        fake.reset("TCP.Socket.Send")
        fake.release("TCP.Socket.Send")
        first.setblocking(True)
        first.shutdown(socket.SHUT_WR)
        start = 0
        deadline = time.monotonic() + 30
        while ("TCP.Socket.Shutdown L[%s]" % first_id) not in [
                "%s %s" % (e.command, e.arguments) for e in fake.log()]:
            assert time.monotonic() < deadline, "the first connection did not end"
            time.sleep(0.05)
        print("whole", sends_of(fake, first_id) == payload[:sent])
        first.close()
        second.close()
        tunnel.Stop()
        packetvanell.PV().ServerRemove(server)
        fake.close()
    """)
    assert done.returncode == 0, done.stderr
    lines = done.stdout.splitlines()
    taken, total = [int(word) for word in lines[0].split()[1:]]
    assert taken < total // 2  # the sender felt back-pressure
    assert int(lines[1].split()[1]) <= SEND_BACKLOG_BOUND + MEMORY_SLACK
    held = int(lines[2].split()[1])
    more = int(lines[3].split()[-1])
    held_after = int(lines[4].split()[1])
    # Once the unanswered sends are within a full local read of the bound, the tunnel reads the
    # first connection no more: it takes nothing while the server reads but answers no send. (A
    # quiet window that the load ended before the tunnel got there lets it take the rest.)
    if held + LOCAL_READ + SEND_REQUEST_COST > SEND_BACKLOG_BOUND:
        assert more == 0, (held, more)
    assert held_after <= SEND_BACKLOG_BOUND, (held, more, held_after)
    assert lines[3].startswith("second relayed; first takes ")
    assert lines[5:] == ["whole True"]
