"""Shared setup of the Python tests: the module _packetvane is imported from the directory on
PYTHONPATH (build/python); the test hooks module lives in its subdirectory testing/. The fake
traffic server is the program FAKE_SERVER_PATH names, by default the one of the same build tree
(build/tests/fake_traffic_server), driven through tests/support/fake_server.py."""

import os
import select
import signal
import socket
import subprocess
import sys
import textwrap
import threading
import time

import pytest

import _packetvane

TESTING_DIR = os.path.join(os.path.dirname(_packetvane.__file__), "testing")
sys.path.insert(0, TESTING_DIR)
SUPPORT_DIR = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "support")
sys.path.insert(0, SUPPORT_DIR)
PYTHON_SOURCES = os.path.join(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))), "python")
sys.path.append(PYTHON_SOURCES)  # python/manifest.py

from fake_server import FakeServer  # noqa: E402
import manifest  # noqa: E402

FAKE_SERVER_PROGRAM = os.environ.get("FAKE_SERVER_PATH") or os.path.join(
    os.path.dirname(os.path.dirname(_packetvane.__file__)), "tests", "fake_traffic_server")


def loopback_address(host):
    """A loopback address of this test process's own (127.78.<n>.<host>), for servers that must
    listen on a fixed port."""
    return "127.78.%d.%d" % (os.getpid() % 250 + 1, host)


def argument_text(name, position, declared):
    """The text of an argument that does not convert."""
    return "in method '%s', argument %d of type '%s'" % (name, position, declared)


def raises(kind, text, function, *arguments):
    """Calls the function, which must raise exactly `kind` with exactly `text`; returns the error."""
    with pytest.raises(kind) as raised:
        function(*arguments)
    assert type(raised.value) is kind
    assert str(raised.value) == text
    return raised.value


class RequestLog:
    """The requests a fake server logs from the moment this is made, as "command arguments"."""

    def __init__(self, fake):
        self.fake = fake
        self.seen = len(fake.log())

    def new(self):
        """The requests logged since the last call."""
        entries = self.fake.log(self.seen)
        self.seen += len(entries)
        return ["%s %s" % (entry.command, entry.arguments) for entry in entries]


def identifier_of(port, requests):
    """The port's identifier as its requests carry it ("I64[<n>]"), read from one MDL query."""
    requests.new()
    port.MDLGet()
    (query,) = requests.new()
    assert query.startswith("Port.GetMDL L[") and query.endswith("]")
    return query[len("Port.GetMDL L["):-1]


def free_port():
    """A TCP port of 127.0.0.1 that was free a moment ago."""
    probe = socket.socket()
    probe.bind(("127.0.0.1", 0))
    number = probe.getsockname()[1]
    probe.close()
    return number


def generated_wrapper_source():
    """The text of the module's generated wrapper source, which the build keeps beside the
    module; skips the test where it is not there."""
    wrapper = os.path.join(os.path.dirname(_packetvane.__file__), "swig", "_packetvane_wrap.cxx")
    if not os.path.exists(wrapper):
        pytest.skip("no generated wrapper source beside the module")
    with open(wrapper, encoding="utf-8") as source:
        return source.read()


def start_fake(address="127.0.0.1", port=0):
    """A fake traffic server in its own process; close() ends it."""
    return FakeServer(address=address, port=port, program=FAKE_SERVER_PROGRAM)


# For the scripts of start_isolated: `outcome_of(call)` makes the call and answers "returned", or
# the class name of what it raised.
OUTCOME_OF = """
def outcome_of(call):
    try:
        call()
        return "returned"
    except BaseException as error:
        return type(error).__name__
"""


def start_isolated(code, interactive=False):
    """Starts `code` in a fresh interpreter that finds both modules and the fake server's driver;
    returns the running process (text output on pipes, and input on a pipe when interactive).
    For scripts that end the root, exit with objects left, or block in the module while the test
    drives the fake server."""
    environment = dict(os.environ)
    environment["FAKE_SERVER_PATH"] = FAKE_SERVER_PROGRAM
    paths = [os.path.dirname(_packetvane.__file__), TESTING_DIR, SUPPORT_DIR, environment.get("PYTHONPATH", "")]
    environment["PYTHONPATH"] = os.pathsep.join(p for p in paths if p)
    return subprocess.Popen([sys.executable, "-c", textwrap.dedent(code)], env=environment,
                            stdin=subprocess.PIPE if interactive else subprocess.DEVNULL,
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)


def read_line(process, timeout=30):
    """The next line a process of start_isolated writes, without its end; "" when it writes none
    within the timeout or ends first. Reads past no line end, so that finish() gets the rest."""
    deadline = time.monotonic() + timeout
    data = b""
    while not data.endswith(b"\n"):
        left = deadline - time.monotonic()
        if left <= 0 or not select.select([process.stdout], [], [], left)[0]:
            return ""
        byte = os.read(process.stdout.fileno(), 1)
        if not byte:
            return ""
        data += byte
    return data.decode("utf-8")[:-1]


def wait_for_request(fake, command, start=0, timeout=10):
    """Waits until the fake server has logged a request of the command at or after entry
    `start`; True when it has."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if command in fake.logged_commands(start):
            return True
        time.sleep(0.02)
    return False


def keyboard_interrupt():
    raise KeyboardInterrupt()


def cut_short(fake, command, call, interrupt=keyboard_interrupt, expected=KeyboardInterrupt, release=True):
    """Makes `call` with the replies of `command` held by the fake; a SIGALRM handler, which runs
    inside the call's wait (the call holds the interpreter lock, so no other thread would), runs
    `interrupt` once the fake has logged the command (it looks every 20 ms, and runs it once), with
    SIGINT raising KeyboardInterrupt meanwhile. Checks that the call ends with `expected`. With
    `release`, the held replies go and the command is answered at once again before this returns;
    without, they stay held. Returns the index of the fake's log from which the call's requests
    were logged."""
    seen = len(fake.log())
    fake.defer(command)
    fired = []
    # The interpreter runs a handler between any two steps of Python code, a handler's own too: a
    # tick that came while another read the fake's log would ask for the log in the middle of that
    # answer. Taking a lock is one step, so a tick inside a tick returns at once.
    ticking = threading.Lock()

    def tick(number, frame):
        if not ticking.acquire(blocking=False):
            return
        try:
            if fired or command not in fake.logged_commands(seen):
                return
            fired.append(True)
            signal.setitimer(signal.ITIMER_REAL, 0)
        finally:
            ticking.release()
        interrupt()

    previous = {number: signal.getsignal(number) for number in (signal.SIGINT, signal.SIGALRM)}
    signal.signal(signal.SIGINT, signal.default_int_handler)
    signal.signal(signal.SIGALRM, tick)
    try:
        signal.setitimer(signal.ITIMER_REAL, 0.02, 0.02)
        with pytest.raises(expected):
            call()
    finally:
        signal.setitimer(signal.ITIMER_REAL, 0)
        for number, handler in previous.items():
            signal.signal(number, handler)
        if release:
            fake.release(command)
            fake.reset(command)
    assert fired
    return seen


def finish(process, timeout=120):
    """Waits for a process of start_isolated; returns it with `stdout` and `stderr` as texts."""
    try:
        process.stdout, process.stderr = process.communicate(timeout=timeout)
    except subprocess.TimeoutExpired:
        process.kill()
        process.stdout, process.stderr = process.communicate()
    return process


def run_isolated(code):
    """Runs `code` as start_isolated does and returns the finished process. Used for calls that
    would take the test runner down if the module crashed."""
    return finish(start_isolated(code))


@pytest.fixture
def isolated():
    return run_isolated


@pytest.fixture
def tree():
    """A root node with two children, destroyed after the test."""
    import pvtesthooks

    root = pvtesthooks.TreeCreate("root")
    first = root.ChildAdd("first")
    second = root.ChildAdd("second")
    yield root, first, second
    pvtesthooks.TreeDestroy(root)


@pytest.fixture(scope="module")
def fake():
    """One fake traffic server for the test module."""
    server = start_fake()
    yield server
    server.close()


@pytest.fixture(scope="module")
def server(fake):
    """The module's fake traffic server, connected as a server of the process's root and removed
    after the module's tests."""
    import packetvanell

    connected = packetvanell.PV().ServerAdd(fake.address, fake.port)
    yield connected
    packetvanell.PV().ServerRemove(connected)


def destroy_ports(server, ports):
    """Destroys the server's ports, then makes one round trip on its connection: a port's destroy
    goes without waiting for its answer, and the round trip has the fake log it before a test that
    comes next reads the log."""
    for port in ports:
        server.PortDestroy(port)
    server.TimestampGet()


@pytest.fixture
def port(server):
    """A port on slot trunk-1-1, destroyed after the test."""
    made = server.PortCreate("trunk-1-1")
    yield made
    destroy_ports(server, [made])


@pytest.fixture
def requests(fake):
    """The requests the module's fake server logs during the test."""
    return RequestLog(fake)


def pytest_addoption(parser):
    # scripts/test.sh runs the container model test with fewer seeds under the sanitizers.
    parser.addoption("--model-seeds", type=int, default=None,
                     help="seeds of each class in the container model test (test_container_model.py)")


def pytest_terminal_summary(terminalreporter):
    # The size of the module's method table, by kind and against the reference table.
    terminalreporter.write_line("method table of _packetvane: " + manifest.summary(manifest.module_rows(_packetvane)))
@pytest.fixture(scope="module")
def hub_fake():
    """One fake hub (the fake traffic server serving a hub's commands) for the test module."""
    fake = FakeServer(program=FAKE_SERVER_PROGRAM, commands="hub")
    yield fake
    fake.close()


@pytest.fixture(scope="module")
def hub(hub_fake):
    """The module's fake hub, connected as a hub of the process's root and removed after the
    module's tests."""
    import packetvanell

    connected = packetvanell.PV().TrystwellAdd(hub_fake.address, hub_fake.port)
    yield connected
    packetvanell.PV().TrystwellRemove(connected)
