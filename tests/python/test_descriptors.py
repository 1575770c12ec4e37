"""Descriptors the module opens are not inherited by programs the script starts: every socket (the
server and hub connections, a tunnel's listening and relayed sockets) and every file (a packet
dump's download, a pcap file) carries close-on-exec. Each test runs in a fresh interpreter, so
that the descriptors it looks at are those of one script, with a hard time limit."""

import textwrap

from conftest import finish, free_port, start_isolated

TIME_LIMIT = 60

# The script's common part (after a line that sets `local_port`, a free port for the tunnel): two fake servers (a traffic server and a hub) started before the
# descriptors open at that moment are noted, then the module's objects that open descriptors.
SETUP = """
import fcntl, os, socket, subprocess, sys, time
import packetvanell
from fake_server import FakeServer

def open_descriptors():
    return {int(name) for name in os.listdir("/proc/self/fd")}

# What the descriptor names; None once it is closed (the listing's own descriptor, or one that
# another thread closed since it was listed).
def link_of(descriptor):
    try:
        return os.readlink("/proc/self/fd/%d" % descriptor)
    except OSError:
        return None

def inherited(descriptors):
    found = []
    for descriptor in sorted(descriptors):
        try:
            flags = fcntl.fcntl(descriptor, fcntl.F_GETFD)
        except OSError:
            continue  # closed since
        target = link_of(descriptor)
        if target is not None and not flags & fcntl.FD_CLOEXEC:
            found.append(target)
    return found

def wait_for(fake, command, start):
    deadline = time.monotonic() + 10
    while command not in fake.logged_commands(start):
        assert time.monotonic() < deadline, "no " + command
        time.sleep(0.02)

fake = FakeServer()
hub_fake = FakeServer(commands="hub")
before = open_descriptors()
root = packetvanell.PV()
server = root.ServerAdd(fake.address, fake.port)
hub = root.TrystwellAdd(hub_fake.address, hub_fake.port)
port = server.PortCreate("trunk-1-1")
tunnel = port.TunnelTcpAdd()
tunnel.LocalPortSet(local_port)
tunnel.RemotePortSet(80)
tunnel.RemoteAddressSet("192.168.1.10")
tunnel.Start()
start = len(fake.log())
client = socket.create_connection(("127.0.0.1", local_port), timeout=10)
wait_for(fake, "TCP.Socket.Receive", start)
"""


def run(body):
    process = start_isolated("local_port = %d\n" % free_port() + SETUP + textwrap.dedent(body))
    return finish(process, timeout=TIME_LIMIT)


def test_no_descriptor_of_the_module_lacks_close_on_exec(tmp_path):
    done = run("""
        dump = server.PacketDumpCreate("trunk-1-2")
        dump.Start(%r)
        opened = open_descriptors() - before
        # The connections, the tunnel's two sockets, the dump's file and the event descriptors of
        # the connections' threads at least.
        kinds = [kind for kind in map(link_of, opened) if kind is not None]
        print("sockets", sum(k.startswith("socket:") for k in kinds))
        print("dump", sum(k.endswith("dump.pcap") for k in kinds))
        print("inherited", inherited(opened))
        dump.Stop()
        tunnel.Stop()
        client.close()
        root.TrystwellRemove(hub)
        root.ServerRemove(server)
        print("done")
    """ % str(tmp_path / "dump.pcap"))
    lines = done.stdout.splitlines()
    assert done.returncode == 0 and lines[-1] == "done", done.stderr
    sockets, dump, verdict = lines[:3]
    assert int(sockets.split()[1]) >= 4  # server, hub, listening, relayed
    assert dump == "dump 1"
    assert verdict == "inherited []"


def test_a_child_that_keeps_the_parents_descriptors_does_not_keep_the_tunnels_port():
    done = run("""
        child = subprocess.Popen(["sleep", "60"], close_fds=False)
        try:
            tunnel.Stop()
            client.close()
            try:
                socket.create_connection(("127.0.0.1", local_port), timeout=5).close()
                print("the port still accepts")
            except ConnectionRefusedError:
                print("refused")
        finally:
            child.kill()
            child.wait()
        root.TrystwellRemove(hub)
        root.ServerRemove(server)
        print("done")
    """)
    assert done.returncode == 0, done.stderr
    assert done.stdout.splitlines() == ["refused", "done"]
