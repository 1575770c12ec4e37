"""Signal handlers run while a call waits for a server. A handler that removes the call's object,
or an object the call hangs from, ends the call in that wait (the reply still held) with
ReferenceError (or the handler's own exception) instead of letting it go on over what was
destroyed; so does a removal by another thread that runs while a handler sleeps. The connections
of other servers stay usable. Ctrl-C also ends a call that makes many quick requests. Each script
runs in a child process of its own, under a hard time limit; it puts the default SIGINT handling
back first, since a test suite started from a background job inherits SIGINT ignored."""

import os
import signal
import time

import pytest

from conftest import (OUTCOME_OF, finish, read_line, run_isolated, start_fake, start_isolated,
                      wait_for_request)


def status_text(packets):
    """A capture's status reply counting `packets` frames."""
    return "L[I32[100,110,120,130,140],I64[%d,%d,0,1000000000,2]]" % (packets, packets * 60)

# Shared by the scripts: `arm(remove, raises)` makes SIGUSR1 run a handler that notes its start
# and end, calls `remove` (and prints "removal over" then, whether or not it went through) and
# then, when `raises`, raises HandlerError. `arm_elsewhere(remove, raises)` makes SIGALRM wake a
# worker thread that calls `remove` (and prints "removal over"); the handler sleeps until the
# worker is done (however long the load makes it take), then raises HandlerError when `raises`; the list it returns gets the
# time the removal ended. `await_request(command)` in a setup prints "awaiting <command>" and
# reads a line: run_signalled answers it once the fake logged the command. `let_held_reply_go()`
# prints "releasing" and reads a line: run_signalled answers it once the fake let the held reply go
# (and answers its command at once from then on). `remove_at_next_check()` has the signal that
# `arm` or `arm_elsewhere` armed come at the next wait check of the interpreter's thread (the test
# hook SignalAtNextCheck), inside the call's next wait however late the load gets the call there.
PRELUDE = """
import signal, sys, threading, time
import packetvanell
import pvtesthooks as hooks
signal.signal(signal.SIGINT, signal.default_int_handler)

class HandlerError(Exception):
    pass

handled = []
removal_signal = None

def await_request(command):
    # Returns once the test has seen the server log `command`, which another thread of the
    # library sends.
    print("awaiting", command, flush=True)
    sys.stdin.readline()

def let_held_reply_go():
    print("releasing", flush=True)
    sys.stdin.readline()

def remove_at_next_check():
    hooks.SignalAtNextCheck(removal_signal)
""" + OUTCOME_OF + """
def arm(remove, raises):
    global removal_signal
    def handler(number, frame):
        handled.append(time.monotonic())
        try:
            remove()
            handled.append(time.monotonic())
        finally:
            print("removal over", flush=True)
        if raises:
            raise HandlerError()
    signal.signal(signal.SIGUSR1, handler)
    removal_signal = signal.SIGUSR1

def arm_elsewhere(remove, raises):
    global removal_signal
    removing = threading.Event()
    over = threading.Event()
    removed = []

    def worker():
        removing.wait()
        try:
            remove()
            removed.append(time.monotonic())
        finally:
            print("removal over", flush=True)
            over.set()

    def on_alarm(number, frame):
        removing.set()
        over.wait()
        if raises:
            raise HandlerError()

    threading.Thread(target=worker, daemon=True).start()
    signal.signal(signal.SIGALRM, on_alarm)
    removal_signal = signal.SIGALRM
    return removed
"""

# The script that waits, removes from the handler, then uses a second server: `setup` defines
# `call` (the waiting call) and `remove`. It prints "ready" before the call, then
# "ended <exception> <handler start> <handler end> <call end>" and "second <timestamp>".
SCRIPT = PRELUDE + """
%(setup)s
arm(remove, %(raises)s)
print("ready", flush=True)
outcome = outcome_of(call)
ended = time.monotonic()
print("ended", outcome, *(handled or [0, 0]), ended, flush=True)
print("second", packetvanell.PV().ServerAdd("%(second_host)s", %(second_port)d).TimestampGet(), flush=True)
"""

# The same, with the removal made by a worker thread (arm_elsewhere). It prints "ready" before
# the call, "removal over" from the worker, then "ended <exception> <removal end> <call end>",
# "message <the exception's text>" and "second <timestamp>".
ELSEWHERE = PRELUDE + """
%(setup)s
removed = arm_elsewhere(remove, %(raises)s)
print("ready", flush=True)
message = ""
try:
    call()
    outcome = "returned"
except BaseException as error:
    outcome, message = type(error).__name__, str(error)
ended = time.monotonic()
print("ended", outcome, *(removed or [0]), ended, flush=True)
print("message", message, flush=True)
print("second", packetvanell.PV().ServerAdd("%(second_host)s", %(second_port)d).TimestampGet(), flush=True)
"""

ON_SERVER = 'server = packetvanell.PV().ServerAdd("%(host)s", %(port)d)\n'

# name, on the hub, the setup (`%(second_host)s` and `%(second_port)d` name the second fake
# server), the command whose reply the fake holds back, the request after which the call waits
# (signalled then; None for a call that has the removal come at its next wait check itself), the
# commands the call must not send once signalled, and the replies the fake gives meanwhile.
REMOVALS = [
    ("the hub during a held Prepare", True,
     'hub = packetvanell.PV().TrystwellAdd("%(host)s", %(port)d)\n'
     'endpoint = hub.DeviceGet("removed")\n'
     'call = endpoint.Prepare\n'
     'remove = lambda: packetvanell.PV().TrystwellRemove(hub)\n',
     "MobileDevice.Prepare", "MobileDevice.GetScenarioHeartbeatInterval", (), ()),
    ("the server during a withheld blocking call", False,
     ON_SERVER +
     'call = server.TimestampGet\n'
     'remove = lambda: packetvanell.PV().ServerRemove(server)\n',
     "Server.GetCurrentTimestamp", "Server.GetCurrentTimestamp", (), ()),
    ("the port during a held Future", False,
     ON_SERVER +
     'port = server.PortCreate("trunk-1-1")\n'
     'port.Layer2EthIISet()\n'
     'dhcp = port.Layer3IPv4Set().ProtocolDhcpGet()\n'
     'dhcp.PerformAsync()\n'
     'call = dhcp.Perform\n'
     'remove = lambda: server.PortDestroy(port)\n',
     "DHCPv4.Perform", "DHCPv4.Perform", (), ()),
    ("the capture during its download", False,
     ON_SERVER +
     'port = server.PortCreate("trunk-1-1")\n'
     'capture = port.RxCaptureBasicAdd()\n'
     'call = capture.ResultGet\n'
     'remove = lambda: port.RxCaptureBasicRemove(capture)\n',
     None, "Capture.GetFrames", (), (("Capture.GetStatus", status_text(10 ** 9)),)),
    ("the dump during its stop", False,
     ON_SERVER +
     'import os, tempfile\n'
     'dump = server.PacketDumpCreate("trunk-1-2")\n'
     'dump.Start(os.path.join(tempfile.mkdtemp(), "dump.pcap"))\n'
     'await_request("PacketDump.DownloadPart")  # the download\'s first part, which the server holds back\n'
     '# The stop waits for the download\'s end, which comes by itself five seconds after the stop\n'
     '# (the part still held): the removal comes at the first check of that wait, which runs at once\n'
     '# since no check has run on this thread for longer than a slice.\n'
     'def call():\n'
     '    time.sleep(0.1)\n'
     '    remove_at_next_check()\n'
     '    dump.Stop()\n'
     'remove = lambda: server.PacketDumpDestroy(dump)\n',
     "PacketDump.DownloadPart", None, (), ()),
]

# A call that reads an object it is handed, or its own, after a wait: the removal of that object
# (or of one above it) during the wait ends the call before it reads or sends anything more.
ON_FRAME = (ON_SERVER +
            'port = server.PortCreate("trunk-1-1")\n'
            'port.Layer2EthIISet()\n'
            'stream = port.TxStreamAdd()\n'
            'frame = stream.FrameAdd()\n'
            'remove = lambda: stream.FrameDestroy(frame)\n')
# A transmit tag's format that a latency analyser's, or an out-of-sequence analyser's, differs from.
TIME_FORMAT = ("Frame.GetTagFormat", "L[I32[0],I32[1]]")
SEQUENCE_FORMAT = ("Frame.GetTagFormat", "L[I32[1],I32[0]]")
READS = [
    ("the port during its first capability read", False,
     ON_SERVER +
     'port = server.PortCreate("trunk-1-1")\n'
     'call = port.CapabilityListGet\n'
     'remove = lambda: server.PortDestroy(port)\n',
     "Server.GetVersion", "Server.GetVersion", ("Port.CapabilitiesGet", "Server.GetSeries"), ()),
    ("a tag's frame during a latency analyser's copy", False,
     ON_FRAME +
     'latency = port.RxLatencyBasicAdd()\n'
     'tag = frame.FrameTagTimeGet()\n'
     'call = lambda: latency.FrameTagSet(tag)\n',
     "Latency.Basic.GetTagFormat", "Latency.Basic.GetTagFormat",
     ("Latency.Basic.SetTagFormat", "Latency.Basic.SetTagMetrics", "Latency.Basic.SetTagPosition"), (TIME_FORMAT,)),
    ("a tag's frame during an out-of-sequence analyser's copy", False,
     ON_FRAME +
     'detector = port.RxOutOfSequenceBasicAdd()\n'
     'tag = frame.FrameTagSequenceGet()\n'
     'call = lambda: detector.FrameTagSet(tag)\n',
     "OutOfSequence.GetTagFormat", "OutOfSequence.GetTagFormat",
     ("OutOfSequence.SetTagFormat", "OutOfSequence.SetTagMetrics", "OutOfSequence.SetTagPosition"),
     (SEQUENCE_FORMAT,)),
    ("a tag's frame during an endpoint's latency analyser's copy", True,
     'hub = packetvanell.PV().TrystwellAdd("%(host)s", %(port)d)\n'
     'endpoint = hub.DeviceGet("tagged")\n'
     'latency = endpoint.RxLatencyBasicAdd()\n'
     'stream = endpoint.TxStreamAdd()\n'
     'frame = stream.FrameAdd()\n'
     'tag = frame.FrameTagTimeGet()\n'
     'call = lambda: latency.FrameTagSet(tag)\n'
     'remove = lambda: stream.FrameDestroy(frame)\n',
     "Latency.Basic.GetTagFormat", "Latency.Basic.GetTagFormat",
     ("Latency.Basic.SetTagFormat", "Latency.Basic.SetTagMetrics", "Latency.Basic.SetTagPosition"), (TIME_FORMAT,)),
    ("a tag's frame during a latency distribution's copy", False,
     ON_FRAME +
     'distribution = port.RxLatencyDistributionAdd()\n'
     'tag = frame.FrameTagTimeGet()\n'
     'call = lambda: distribution.FrameTagSet(tag)\n',
     "Latency.Tracker.SetTagFormat", "Latency.Tracker.SetTagFormat",
     ("Frame.GetTagMetrics", "Latency.Tracker.SetTagMetrics", "Latency.Tracker.SetTagPosition"), ()),
    ("a format's frame during a receive tag's FormatSet", False,
     ON_FRAME +
     'own = port.RxLatencyBasicAdd().FrameTagGet()\n'
     'wanted = frame.FrameTagTimeGet().FormatGet()\n'
     'call = lambda: own.FormatSet(wanted)\n',
     "Latency.Basic.GetTagFormat", "Latency.Basic.GetTagFormat", ("Latency.Basic.SetTagFormat",), (TIME_FORMAT,)),
    ("a stream's modifier during its recommit to a later frame", False,
     ON_SERVER +
     'stream = server.PortCreate("trunk-1-1").TxStreamAdd()\n'
     'modifier = stream.GrowingSizeModifierAdd()\n'
     'late = stream.FrameAdd()\n'
     'call = lambda: modifier.ReCommitValues(late)\n'
     'remove = stream.ModifierFrameDestroy\n',
     "Frame.SetGrowingSizeModifier", "Frame.SetGrowingSizeModifier", ("Frame.SetGrowingSizeModifier",), ()),
]
REMOVALS += READS


def with_raising_handlers(rows):
    """The rows, each with a handler that returns and one that raises, but those of READS: a
    raising handler ends their calls with its own exception whether or not they would read what
    went after the wait, so they run with a handler that returns only."""
    return [pytest.param(row, raises, id="%s-%s" % (row[0], "handler raises" if raises else "handler returns"))
            for row in rows for raises in (False, True) if not (raises and row in READS)]


@pytest.fixture(scope="module")
def second():
    """The second server, which must stay usable after the removals."""
    server = start_fake()
    yield server
    server.close()


def run_signalled(target, second, script, row, raises, number, release=False, needs_reply=False):
    """Runs `script` (SCRIPT or ELSEWHERE) with the row's setup against `target`, the fake that
    holds back the row's reply and gives the row's replies (for a capture: counts a thousand
    million frames and hands them out at once); sends signal `number` once the call waits (but for
    a row that names no request to signal after: its script has the removal come itself). Should
    the script ask for it ("releasing"), the held reply goes then. For a row that names commands
    the call must not send, or with `release`, the held reply goes once the removal is over, so
    that a call that went on would send them. Returns the finished script,
    which must have exited normally (its output from the line "ended" on; its `after_removal`, the
    commands the fake logged from the line "removal over" on), and the commands the fake logged
    from the signal on. The line "ended" is read before the held reply goes, but for
    a call that `needs_reply` to return."""
    _, _, setup, held, signalled_after, unsent, replies = row
    seen = len(target.log())
    if held is not None:
        target.defer(held)
    for command, value in replies:
        target.reply(command, value)
    addresses = {"host": target.address, "port": target.port, "second_host": second.address,
                 "second_port": second.port}
    script = start_isolated(script % dict(addresses, setup=setup % addresses, raises=raises),
                            interactive="await_request(" in setup or "let_held_reply_go(" in setup)

    def answer():
        script.stdin.write("\n")
        script.stdin.flush()
        return read_line(script)

    try:
        line = read_line(script)
        while line.startswith("awaiting "):
            assert wait_for_request(target, line.split()[1], seen)
            line = answer()
        assert line == "ready", finish(script, 5).stderr
        if signalled_after is not None:
            assert wait_for_request(target, signalled_after, seen)
            time.sleep(0.3)
        signalled = len(target.log())
        if signalled_after is not None:
            os.kill(script.pid, number)
        line = read_line(script)
        while line == "releasing":
            target.reset(held)
            target.release(held)
            line = answer()
        assert line == "removal over", finish(script, 5).stderr
        removal_over = len(target.log())
        ended = ""
        if not needs_reply:
            # The call's end is read while the fake still holds the reply: a call that waited on for
            # it, which comes without a time limit, would never print it (nor would a download that
            # asked for its thousand million frames part by part).
            ended = read_line(script)
            assert ended.startswith("ended "), ended + finish(script, 5).stderr
            ended += "\n"
        if (unsent or release) and held is not None:
            # Later requests of the command are answered at once (not held behind the released one).
            target.reset(held)
            target.release(held)
        finished = finish(script, 30)
        finished.stdout = ended + finished.stdout
        finished.after_removal = target.logged_commands(removal_over)
        logged = target.logged_commands(signalled)
    finally:
        script.kill()
        target.reset()
    assert finished.returncode == 0, finished.stdout + finished.stderr
    return finished, logged


def assert_no_request_after_the_removal(finished, row):
    """For a row whose fake holds nothing back (a download of quick replies), the call asks for no
    part once the removal is over but the one whose wait ran it, which the fake may log late."""
    _, _, _, held, signalled_after, _, _ = row
    if held is None:
        assert finished.after_removal.count(signalled_after) <= 1, finished.after_removal


@pytest.mark.parametrize("row,raises", with_raising_handlers(REMOVALS))
def test_a_handler_that_removes_what_a_call_waits_on_ends_the_call(request, fake, second, row, raises):
    target = request.getfixturevalue("hub_fake") if row[1] else fake
    finished, logged = run_signalled(target, second, SCRIPT, row, raises, signal.SIGUSR1)
    ended, used = finished.stdout.splitlines()
    words = ended.split()
    assert words[:2] == ["ended", "HandlerError" if raises else "ReferenceError"], finished.stdout + finished.stderr
    started, handler_end, _ = map(float, words[2:])
    assert started > 0 and handler_end > 0, "the handler ran"
    assert_no_request_after_the_removal(finished, row)
    assert [command for command in logged if command in row[5]] == []
    assert used == "second 1700000000000000000"


# A handler's call on what a waiting call uses or tears down is refused with RuntimeError, which
# ends the waiting call; name, on the hub, the setup, the held command, the request signalled after.
REFUSALS = [
    ("the server removed during a port's teardown", False,
     ON_SERVER +
     'port = server.PortCreate("trunk-1-1")\n'
     'port.RxCaptureBasicAdd().ResultGet()\n'
     'call = lambda: server.PortDestroy(port)\n'
     'remove = lambda: packetvanell.PV().ServerRemove(server)\n',
     "Capture.Clear", "Capture.Clear", (), ()),
    ("a dump started again during its start", False,
     ON_SERVER +
     'import os, tempfile\n'
     'folder = tempfile.mkdtemp()\n'
     'dump = server.PacketDumpCreate("trunk-1-2")\n'
     'call = lambda: dump.Start(os.path.join(folder, "first.pcap"))\n'
     'remove = lambda: dump.Start(os.path.join(folder, "second.pcap"))\n',
     "PacketDump.Start", "PacketDump.Start", (), ()),
]


@pytest.mark.parametrize("row", REFUSALS, ids=[r[0] for r in REFUSALS])
def test_a_handlers_call_on_what_a_waiting_call_uses_is_refused_and_ends_it(fake, second, row):
    finished, _ = run_signalled(fake, second, SCRIPT, row, False, signal.SIGUSR1)
    ended, used = finished.stdout.splitlines()
    assert ended.split()[:2] == ["ended", "RuntimeError"], finished.stdout + finished.stderr
    assert used == "second 1700000000000000000"


ELSEWHERE_REMOVALS = [row for row in REMOVALS if row[0] in ("the hub during a held Prepare",
                                                             "the capture during its download")] + READS

ABANDONED = ("the call was abandoned: library objects were destroyed while it waited "
             "(by a signal handler, or by another thread while a handler ran)")


@pytest.mark.parametrize("row,raises", with_raising_handlers(ELSEWHERE_REMOVALS))
def test_a_removal_by_another_thread_while_a_handler_sleeps_ends_the_call(request, fake, second, row, raises):
    target = request.getfixturevalue("hub_fake") if row[1] else fake
    finished, logged = run_signalled(target, second, ELSEWHERE, row, raises, signal.SIGALRM)
    ended, message, used = finished.stdout.splitlines()
    words = ended.split()
    assert words[:2] == ["ended", "HandlerError" if raises else "ReferenceError"], finished.stdout + finished.stderr
    removed, _ = map(float, words[2:])
    assert removed > 0, "the worker removed"
    assert_no_request_after_the_removal(finished, row)
    assert [command for command in logged if command in row[5]] == []
    assert message == "message " + ("" if raises else ABANDONED)
    assert used == "second 1700000000000000000"


# A call handed an object that its own code never engages: the module records the argument where
# the call enters and engages it when the call first waits, so that the argument's destruction
# during the wait ends the call with ReferenceError though the call would not read it again. A
# receive tag's MetricsSet reads the metrics it is handed before its request only. Rows as
# REMOVALS; the held reply goes once the removal is over, so that a call that went on would return.
HANDED_ONLY = [
    ("a transmit tag's metrics during a receive tag's MetricsSet", False,
     ON_FRAME +
     'own = port.RxLatencyBasicAdd().FrameTagGet()\n'
     'metrics = frame.FrameTagTimeGet().MetricsGet()\n'
     'call = lambda: own.MetricsSet(metrics)\n',
     "Latency.Basic.SetTagMetrics", "Latency.Basic.SetTagMetrics", (), ()),
]


@pytest.mark.parametrize("script,number", [(SCRIPT, signal.SIGUSR1), (ELSEWHERE, signal.SIGALRM)],
                         ids=["by the handler", "by another thread"])
@pytest.mark.parametrize("row", HANDED_ONLY, ids=[r[0] for r in HANDED_ONLY])
def test_an_argument_destroyed_during_the_wait_of_a_call_that_does_not_read_it_again_ends_the_call(
        fake, second, row, script, number):
    finished, _ = run_signalled(fake, second, script, row, False, number, release=True)
    lines = finished.stdout.splitlines()
    words = lines[0].split()
    assert words[:2] == ["ended", "ReferenceError"], finished.stdout + finished.stderr
    removed, _ = map(float, words[-2:])
    assert 0 < removed
    assert lines[-1] == "second 1700000000000000000"


GROUP_COMMANDS = ("ScheduleGroup.Prepare", "ScheduleGroup.Start", "ScheduleGroup.Stop")

# A prepared group of streams on two servers: one on the earlier server in the group's order (by
# the servers' addresses), two on the later one. `arm` sets up what ends the group's Start during
# the earlier server's wait (`remove` removes a stream of the later server; `interrupt` is a
# handler that raises KeyboardInterrupt). The script prints "ready <index of the earlier server>",
# then "ended <outcome> <status>" after the Start; then it reads a line naming the group's next
# call ("Start" or "Stop"), makes it and prints "again <outcome> <status>".
GROUP_START = PRELUDE + """
import _thread
import _packetvane
import pvtesthooks as hooks
servers = [packetvanell.PV().ServerAdd(host, port) for host, port in %(addresses)r]
earlier, later = sorted(servers, key=hooks.AddressGet)
later_port = later.PortCreate("trunk-1-1")
doomed = later_port.TxStreamAdd()
group = packetvanell.PV().ScheduleGroupCreate()
for stream in (earlier.PortCreate("trunk-1-1").TxStreamAdd(), later_port.TxStreamAdd(), doomed):
    group.MembersAdd(stream)
group.Prepare()
remove = lambda: later_port.TxStreamRemove(doomed)
status = lambda: _packetvane.ConvertScheduleGroupStatusToString(group.StatusGet())

def interrupt(number, frame):
    raise KeyboardInterrupt()
%(arm)s
print("ready", servers.index(earlier), flush=True)
print("ended", outcome_of(group.Start), status(), flush=True)
then = getattr(group, sys.stdin.readline().strip())
print("again", outcome_of(then), status(), flush=True)
"""


def group_start_cut_short(fakes, arm, number, then, script_text=None, before_then=None):
    """Runs a group script (GROUP_START unless `script_text`) against the fakes, which hold back the
    Start; sends signal `number` once the first server the script names (its "ready" line, the
    others in their order) logged it, lets the held Starts go, runs `before_then(order)` when
    given, then has the script make `then`. Returns the script's "ended" line, the finished
    script, and what each fake logged up to the "ended" line and up to the end, in that order."""
    for each in fakes:
        each.advertise(*GROUP_COMMANDS)
        for command in GROUP_COMMANDS:
            each.reply(command, "L[]")
        each.defer("ScheduleGroup.Start")
    seen = [len(each.log()) for each in fakes]
    script = start_isolated((script_text or GROUP_START) % {
        "addresses": [(each.address, each.port) for each in fakes], "arm": arm}, interactive=True)
    try:
        ready = read_line(script).split()
        assert ready[:1] == ["ready"], finish(script, 5).stderr
        order = [int(index) for index in ready[1:]]
        order += [index for index in range(len(fakes)) if index not in order]
        assert wait_for_request(fakes[order[0]], "ScheduleGroup.Start", seen[order[0]])
        time.sleep(0.3)
        os.kill(script.pid, number)
        ended = read_line(script)
        while ended == "removal over":
            ended = read_line(script)
        cut_short = [fakes[i].log(seen[i]) for i in order]
        for each in fakes:
            each.release("ScheduleGroup.Start")
            each.reset("ScheduleGroup.Start")
            each.reply("ScheduleGroup.Start", "L[]")
        if before_then is not None:
            before_then(order)
        script.stdin.write(then + "\n")
        script.stdin.flush()
        finished = finish(script, 30)
        logged = [fakes[i].log(seen[i]) for i in order]
    finally:
        script.kill()
        for each in fakes:
            each.reset()
    assert finished.returncode == 0, finished.stdout + finished.stderr
    return ended, finished, cut_short, logged


def group_requests(entries, command):
    return [entry.arguments for entry in entries if entry.command == command]


# What ends the Start, the signal, how it ends, whether a stream of the later server is gone.
CUT_SHORT = [
    ("a handler removes a stream of the later server", "arm(remove, False)", signal.SIGUSR1, "ReferenceError",
     True),
    ("another thread removes it while a handler sleeps", "arm_elsewhere(remove, False)", signal.SIGALRM,
     "ReferenceError", True),
    ("ctrl-c", "", signal.SIGINT, "KeyboardInterrupt", False),
]


@pytest.mark.parametrize("name,arm,number,outcome,removed", CUT_SHORT, ids=[r[0] for r in CUT_SHORT])
def test_a_group_start_cut_short_on_the_earlier_server_is_finished_by_starting_again(fake, second, name, arm,
                                                                                    number, outcome, removed):
    """The Start ends during the earlier server's wait: the later server got nothing and the group
    still reads prepared. A second Start sends to the later server only (its remaining streams)
    and the group reads started."""
    ended, finished, cut_short, logged = group_start_cut_short((fake, second), arm, number, "Start")
    assert ended.split() == ["ended", outcome, "prepared"], ended + finished.stderr
    assert finished.stdout.split() == ["again", "returned", "started"]
    assert len(group_requests(cut_short[0], "ScheduleGroup.Start")) == 1
    assert group_requests(cut_short[1], "ScheduleGroup.Start") == []
    assert len(group_requests(logged[0], "ScheduleGroup.Start")) == 1
    # The later server's one Start lists its streams that are left.
    (prepared,) = group_requests(logged[1], "ScheduleGroup.Prepare")
    # (A removal's destroy request is not waited for: it may be logged after the "ended" line,
    # but before the second Start.)
    again = [entry.command for entry in logged[1]].index("ScheduleGroup.Start")
    destroyed = group_requests(logged[1][:again], "Stream.Destroy")
    assert len(destroyed) == (1 if removed else 0)
    left = [stream for stream in prepared[len("L[I64["):-len("]]")].split(",")
            if "L[I64[%s]]" % stream not in destroyed]
    assert len(left) == (1 if removed else 2)
    assert group_requests(logged[1], "ScheduleGroup.Start") == ["L[I64[%s]]" % ",".join(left)]


# What raises KeyboardInterrupt in the earlier server's wait, and the signal.
INTERRUPTED = [
    ("a handler raises it", "signal.signal(signal.SIGUSR1, interrupt)", signal.SIGUSR1),
    ("another thread interrupts the main thread while a handler sleeps",
     "arm_elsewhere(_thread.interrupt_main, False)", signal.SIGALRM),
    ("ctrl-c", "", signal.SIGINT),
]


@pytest.mark.parametrize("name,arm,number", INTERRUPTED, ids=[r[0] for r in INTERRUPTED])
def test_a_group_start_ended_by_keyboard_interrupt_is_stopped_on_the_server_that_took_it(fake, second, name, arm,
                                                                                        number):
    """The Start ends with KeyboardInterrupt once the earlier server took it: the group reads
    prepared. Stop is accepted: it goes to the earlier server alone, with that server's stream,
    and the group reads stopped."""
    ended, finished, cut_short, logged = group_start_cut_short((fake, second), arm, number, "Stop")
    assert ended.split() == ["ended", "KeyboardInterrupt", "prepared"], ended + finished.stderr
    assert finished.stdout.split() == ["again", "returned", "stopped"], finished.stdout + finished.stderr
    (started,) = group_requests(cut_short[0], "ScheduleGroup.Start")
    assert group_requests(logged[0], "ScheduleGroup.Stop") == [started]
    assert group_requests(logged[1], "ScheduleGroup.Start") == []
    assert group_requests(logged[1], "ScheduleGroup.Stop") == []


# A prepared group of one stream on each of three servers. Its Start is ended with
# KeyboardInterrupt in the first server's wait (`arm` as in GROUP_START). The script prints
# "ready" and the fakes' indices in the group's order (by the servers' addresses), then "ended
# <outcome> <status>" after the Start. Then it reads a line: it makes a Prepare ("prepare
# <outcome> <status>") and adds another stream of the second server ("add <outcome> <message>"),
# then either stops the group ("Stop": "again <outcome> <status>") or destroys the first server's
# port ("PortDestroy": "again <outcome> <status>" of adding the stream once more).
GROUP_FAILED_PREPARE = PRELUDE + """
import _thread
import _packetvane
import pvtesthooks as hooks
servers = [packetvanell.PV().ServerAdd(host, port) for host, port in %(addresses)r]
order = sorted(range(len(servers)), key=lambda index: hooks.AddressGet(servers[index]))
ports = [servers[index].PortCreate("trunk-1-1") for index in order]
group = packetvanell.PV().ScheduleGroupCreate()
for port in ports:
    group.MembersAdd(port.TxStreamAdd())
group.Prepare()
newcomer = ports[1].TxStreamAdd()
status = lambda: _packetvane.ConvertScheduleGroupStatusToString(group.StatusGet())

def interrupt(number, frame):
    raise KeyboardInterrupt()

def add():
    try:
        group.MembersAdd(newcomer)
        return "returned -"
    except Exception as error:
        return "%%s %%s" %% (type(error).__name__, error)
%(arm)s
print("ready", *order, flush=True)
print("ended", outcome_of(group.Start), status(), flush=True)
then = sys.stdin.readline().strip()
print("prepare", outcome_of(group.Prepare), status(), flush=True)
print("add", add(), flush=True)
if then == "Stop":
    print("again", outcome_of(group.Stop), status(), flush=True)
else:
    servers[order[0]].PortDestroy(ports[0])
    print("again", add().split()[0], status(), flush=True)
"""

START_RUNNING = ("ScheduleGroup is already running, can't add a scheduleObject. Info: MembersAdd is refused while "
                 "servers that took a Start cut short hold members of the group; Stop stops them")


@pytest.fixture(scope="module")
def third():
    server = start_fake()
    yield server
    server.close()


@pytest.mark.parametrize("then", ["Stop", "PortDestroy"])
@pytest.mark.parametrize("name,arm,number", INTERRUPTED, ids=[r[0] for r in INTERRUPTED])
def test_a_group_start_cut_short_stays_the_groups_after_a_prepare_that_no_server_took(fake, second, third, name,
                                                                                      arm, number, then):
    """The Start ends with KeyboardInterrupt once the first of three servers took it; then that
    server refuses a Prepare. The group still reads prepared and refuses another member, in words
    of its own. Stop then goes to the first server alone, and the group reads stopped; or, once
    the first server's port is destroyed (its stream with it), the member is added."""
    fakes = (fake, second, third)

    def refuse_prepare(order):
        fakes[order[0]].fail("ScheduleGroup.Prepare", ["ConfigError"], "not ready")

    ended, finished, _, logged = group_start_cut_short(fakes, arm, number, then, GROUP_FAILED_PREPARE,
                                                       refuse_prepare)
    assert ended.split() == ["ended", "KeyboardInterrupt", "prepared"], ended + finished.stderr
    lines = finished.stdout.splitlines()
    assert lines[0].split() == ["prepare", "ConfigError", "prepared"], finished.stdout + finished.stderr
    assert lines[1] == "add ConfigError " + START_RUNNING
    assert lines[2].split() == ["again", "returned", "stopped" if then == "Stop" else "configure"]
    (started,) = group_requests(logged[0], "ScheduleGroup.Start")
    assert len(group_requests(logged[0], "ScheduleGroup.Prepare")) == 2
    assert group_requests(logged[0], "ScheduleGroup.Stop") == ([started] if then == "Stop" else [])
    for later in logged[1:]:
        assert len(group_requests(later, "ScheduleGroup.Prepare")) == 1
        assert group_requests(later, "ScheduleGroup.Start") == []
        assert group_requests(later, "ScheduleGroup.Stop") == []


# A bulk start of endpoints sleeps until their start instant, here two seconds after the hub's
# clock: a removal during the sleep, by a handler or by another thread while a handler waits, of
# an object that the start does not name leaves it alone. The hub holds its clock's reply back; a
# SIGUSR2 handler, which runs in the wait for it, lets it go and come, then has the removal come
# at the call's next wait check: the first of its sleep. Rows as REMOVALS.
LEFT_ALONE = [
    ("a port of a traffic server during a bulk start's sleep", True,
     'hub = packetvanell.PV().TrystwellAdd("%(host)s", %(port)d)\n'
     'endpoints = packetvanell.WirelessEndpointList([hub.DeviceGet("started")])\n'
     'other = packetvanell.PV().ServerAdd("%(second_host)s", %(second_port)d)\n'
     'far = other.PortCreate("trunk-1-1")\n'
     'call = lambda: packetvanell.PV().WirelessEndpointsStartAndWait(endpoints)\n'
     'remove = lambda: other.PortDestroy(far)\n'
     'def into_the_sleep(number, frame):\n'
     '    let_held_reply_go()\n'
     '    assert hooks.RoundTripGet(hub)  # the clock\'s reply has come\n'
     '    remove_at_next_check()\n'
     'signal.signal(signal.SIGUSR2, into_the_sleep)\n',
     "TWDaemon.GetCurrentTimestamp", "TWDaemon.GetCurrentTimestamp", (),
     (("TWDaemon.StartMobileDevices", "I64[1700000002000000000]"),)),
]


@pytest.mark.parametrize("script", [SCRIPT, ELSEWHERE], ids=["by the handler", "by another thread"])
@pytest.mark.parametrize("row", LEFT_ALONE, ids=[r[0] for r in LEFT_ALONE])
def test_a_removal_of_what_a_sleeping_call_does_not_name_leaves_it_alone(hub_fake, second, row, script):
    finished, _ = run_signalled(hub_fake, second, script, row, False, signal.SIGUSR2)
    lines = finished.stdout.splitlines()
    words = lines[0].split()
    assert words[:2] == ["ended", "returned"], finished.stdout + finished.stderr
    removed, call_end = map(float, words[-2:])
    assert 0 < removed < call_end, "the removal ran while the call slept"
    assert lines[-1] == "second 1700000000000000000"


# A list handed to a waiting call and changed meanwhile (by the handler, or by another thread while
# the handler sleeps): the call works on the list as it was where it entered. The script's `remove`
# is the change, and `after` gives what is read once the call is over; `SCRIPT` and `ELSEWHERE`
# print it in place of the second server's clock. Name, on the hub, the setup, the held command,
# the request signalled after, the commands the call sends from the signal on, the values read.
ENDPOINTS = ('hub = packetvanell.PV().TrystwellAdd("%(host)s", %(port)d)\n'
             'endpoints = packetvanell.WirelessEndpointList([hub.DeviceGet("first"), hub.DeviceGet("second")])\n'
             'extra = hub.DeviceGet("extra")\n'
             'remove = lambda: [endpoints.append(extra) for _ in range(100)]\n'
             'after = lambda: len(endpoints)\n')


def listening(session, original, replaced, appended):
    """The setup of a listen of `session` (made on a new port) to the sources [original], which
    the change turns into [replaced, appended]."""
    return ON_SERVER + ('port = server.PortCreate("trunk-1-1")\n'
                        'port.Layer2EthIISet()\n'
                        'session = port.%s\n'
                        'sources = packetvanell.StringList(["%s"])\n'
                        'call = lambda: session.MulticastListen(packetvanell.MulticastSourceFilter_Exclude, sources)\n'
                        'remove = lambda: (sources.__setitem__(0, "%s"), sources.append("%s"))\n'
                        'after = lambda: list(session.SourceListGet())\n') % (session, original, replaced, appended)


CHANGED_LISTS = [
    ("endpoints appended to during the root's bulk prepare", True,
     ENDPOINTS + 'call = lambda: packetvanell.PV().WirelessEndpointsPrepare(endpoints)\n',
     "MobileDevice.Prepare", "MobileDevice.GetScenarioHeartbeatInterval", ["MobileDevice.Prepare"], "102"),
    ("endpoints appended to during the hub's prepare", True,
     ENDPOINTS + 'call = lambda: hub.DevicesPrepare(endpoints)\n',
     "MobileDevice.Prepare", "MobileDevice.GetScenarioHeartbeatInterval", ["MobileDevice.Prepare"], "102"),
    ("sources edited during an IGMPv3 session's listen", False,
     listening('Layer3IPv4Set().ProtocolIgmpGet().SessionV3Add("232.1.1.1")', "10.0.0.1", "10.9.9.9", "10.9.9.8"),
     "IGMP.IPMulticastListen", "IGMP.IPMulticastListen", [], "['10.0.0.1']"),
    ("sources edited during an MLDv2 session's listen", False,
     listening('Layer3IPv6Set().ProtocolMldGet().SessionV2Add("ff3e::8000:1")', "2001:db8::1", "2001:db8::99",
               "2001:db8::98"),
     "MLD.IPv6MulticastListen", "MLD.IPv6MulticastListen", [], "['2001:db8::1']"),
]


@pytest.mark.parametrize("script,number", [(SCRIPT, signal.SIGUSR1), (ELSEWHERE, signal.SIGALRM)],
                         ids=["by the handler", "by another thread"])
@pytest.mark.parametrize("row", CHANGED_LISTS, ids=[r[0] for r in CHANGED_LISTS])
def test_a_list_changed_during_the_wait_of_a_call_it_was_handed_to_leaves_the_call_as_it_was(
        request, fake, second, row, script, number):
    name, on_hub, setup, held, signalled_after, sent, read = row
    target = request.getfixturevalue("hub_fake") if on_hub else fake
    script = script.replace('packetvanell.PV().ServerAdd("%(second_host)s", %(second_port)d).TimestampGet()',
                            "after()")
    seen = len(target.log())
    finished, logged = run_signalled(target, second, script, (name, on_hub, setup, held, signalled_after, (), ()),
                                     False, number, release=True, needs_reply=True)
    lines = finished.stdout.splitlines()
    assert lines[0].split()[:2] == ["ended", "returned"], finished.stdout + finished.stderr
    assert lines[-1] == "second " + read
    assert [command for command in logged if command == held or command in sent] == sent
    # What the call sent before the signal is what it was handed, once each.
    requests = [entry.line for entry in target.log(seen) if entry.command == held]
    assert len(requests) == 1 + len(sent), requests
    assert not any(edited in " ".join(requests) for edited in ("10.9.9", "2001:db8::9"))


def test_ctrl_c_ends_a_download_of_quick_replies_and_the_connection_stays_usable(fake):
    """SIGINT one second into the download of a capture whose server answers each request at
    once, for a thousand million frames, raises KeyboardInterrupt at the download's next check:
    it asks for a tenth as many parts after the signal as it asked for in that second at most
    (and for two, the one on its way and the one whose wait checks, whatever its pace); the next
    call on the same connection gets its reply. Counted in parts, not in seconds: the load slows
    the parts and the checks alike."""
    seen = len(fake.log())
    fake.reply("Capture.GetStatus", status_text(10 ** 9))
    script = start_isolated(PRELUDE + """
        server = packetvanell.PV().ServerAdd("%s", %d)
        capture = server.PortCreate("trunk-1-1").RxCaptureBasicAdd()
        print("ready", flush=True)
        try:
            capture.ResultGet()
            print("returned", flush=True)
        except KeyboardInterrupt:
            print("interrupted", flush=True)
        sys.stdin.readline()
        print("next", server.TimestampGet(), flush=True)
    """.replace("\n        ", "\n") % (fake.address, fake.port), interactive=True)
    try:
        assert read_line(script) == "ready"
        assert wait_for_request(fake, "Capture.GetFrames", seen)
        time.sleep(1)
        logged = fake.logged_commands(seen)
        signalled = seen + len(logged)
        before = logged.count("Capture.GetFrames")
        script.send_signal(signal.SIGINT)
        assert read_line(script, 10) == "interrupted"
        after = fake.logged_commands(signalled).count("Capture.GetFrames")
        assert after <= 2 + before // 10, (before, after)
        script.stdin.write("\n")
        script.stdin.flush()
        finished = finish(script, 30)
    finally:
        script.kill()
        fake.reset()
    assert finished.returncode == 0, finished.stdout + finished.stderr
    assert finished.stdout.split() == ["next", "1700000000000000000"]


def test_a_handler_that_adds_objects_during_a_description_leaves_it_whole(fake):
    """A SIGALRM handler that fires 2 ms into each description of a port with 20 HTTP clients
    adds 40 streams to that port. While the description waits, the first addition is refused
    (RuntimeError) and nothing is added; otherwise all 40 are. Thirty descriptions in a row each
    return (or raise), and none shows a nameless node; the script exits normally."""
    finished = run_isolated(PRELUDE + """
        server = packetvanell.PV().ServerAdd("%s", %d)
        port = server.PortCreate("trunk-1-1")
        for _ in range(20):
            port.ProtocolHttpClientAdd()

        def on_alarm(number, frame):
            try:
                for _ in range(40):
                    port.TxStreamAdd()
            except RuntimeError:
                pass

        signal.signal(signal.SIGALRM, on_alarm)
        outcomes = []
        for _ in range(30):
            signal.setitimer(signal.ITIMER_REAL, 0.002)
            try:
                text = port.DescriptionGet()
                nameless = any(line.strip().startswith(": {") for line in text.splitlines())
                outcomes.append("nameless" if nameless else "described")
            except Exception as error:
                outcomes.append(type(error).__name__)
            signal.setitimer(signal.ITIMER_REAL, 0)
        print(" ".join(outcomes), len(port.TxStreamGet()), flush=True)
    """.replace("\n        ", "\n") % (fake.address, fake.port))
    assert finished.returncode == 0, finished.stdout + finished.stderr
    words = finished.stdout.split()
    assert len(words) == 31, finished.stdout
    assert "nameless" not in words[:30]
    assert int(words[30]) % 40 == 0, "a refused addition added something"


# A script whose SIGUSR1 handler runs `during` (each expression's value, or the name of the
# exception it raised, on one line "handled ...") while `call` waits for the held reply; once the
# test has read that line and let the reply go, the script prints "ended <outcome>" and the
# values of `after` on one line "after ...".
IN_WAIT = PRELUDE + """
import pvtesthooks as hooks
server = packetvanell.PV().ServerAdd("%(host)s", %(port)d)
%(setup)s

def attempt(expression):
    try:
        return repr(eval(expression))
    except Exception as error:
        return type(error).__name__

def handler(number, frame):
    print("handled", *(attempt(expression) for expression in %(during)r), flush=True)

signal.signal(signal.SIGUSR1, handler)
print("ready", flush=True)
print("ended", outcome_of(call), flush=True)
print("after", *(repr(eval(expression)) for expression in %(after)r), flush=True)
"""


def signal_in_wait(fake, held, script_text, number=signal.SIGUSR1, gated=False, settle=0):
    """Runs the script, which prints "ready" and then waits on a request of `held` (whose replies
    the fake holds), signals it with `number` once that request is logged (`settle` seconds after),
    and releases the replies after the script's next line; returns that line, the finished script
    (which must have ended with status 0) and the commands the fake logged from the signal on. A
    `gated` script reads a line after "ready" before it goes on: the replies are held from then on,
    so that its set-up may send `held` too."""
    seen = len(fake.log())
    if not gated:
        fake.defer(held)
    script = start_isolated(script_text, interactive=gated)
    try:
        assert read_line(script) == "ready", finish(script, 5).stderr
        if gated:
            seen = len(fake.log())
            fake.defer(held)
            script.stdin.write("go\n")
            script.stdin.flush()
        assert wait_for_request(fake, held, seen)
        time.sleep(settle)
        signalled = len(fake.log())
        os.kill(script.pid, number)
        line = read_line(script)
        fake.release(held)
        finished = finish(script, 30)
        logged = fake.logged_commands(signalled)
    finally:
        script.kill()
        fake.reset()
    assert finished.returncode == 0, finished.stdout + finished.stderr
    return line, finished, logged


def run_in_wait(fake, setup, held, during, after):
    """Runs IN_WAIT against the fake, which holds the replies of `held` until the handler has run;
    returns the words of the lines "handled", "ended" and "after", and the commands the fake
    logged from the signal on."""
    handled, finished, logged = signal_in_wait(
        fake, held, IN_WAIT % {"host": fake.address, "port": fake.port, "setup": setup, "during": during,
                               "after": after})
    ended, after_line = finished.stdout.splitlines()
    return handled.split()[1:], ended.split()[1:], after_line.split()[1:], logged


# A call that keeps a value before its request reaches the request road, made by a handler while
# a call above its object waits: refused where it enters the module, so that nothing is kept and
# nothing sent. The test hook keeps its note with no admission of its own in C++: only the
# admission at entry stands between the handler and a kept note. Name, setup, the held command
# (the outer call's), the handler's call, the getter, the value kept before, the command the
# handler's call would send.
KEPT_FIRST = [
    ("a frame's bytes during its port's setter",
     'port = server.PortCreate("trunk-1-1")\n'
     'frame = port.TxStreamAdd().FrameAdd()\n'
     'frame.BytesSet("00 11 22")\n'
     'call = lambda: port.MDLSet(1500)\n',
     "Port.SetMDL", 'frame.BytesSet("ff ee")', "frame.BytesGet()", "'001122'", "Frame.SetBytes"),
    ("a note of the test hook during its server's clock",
     'owner = hooks.ScheduleOwnerCreate(server, 201)\n'
     'owner.NoteSet("before")\n'
     'call = server.TimestampGet\n',
     "Server.GetCurrentTimestamp", 'owner.NoteSet("after")', "owner.NoteGet()", "'before'",
     "Server.GetVersion"),
]


@pytest.mark.parametrize("name,setup,held,during,getter,kept,sent", KEPT_FIRST, ids=[r[0] for r in KEPT_FIRST])
def test_a_call_that_keeps_before_it_sends_is_refused_at_entry_and_keeps_nothing(fake, name, setup, held, during,
                                                                                  getter, kept, sent):
    handled, ended, after, logged = run_in_wait(fake, setup, held, [during, getter], [getter])
    assert handled == ["RuntimeError", kept]
    assert ended == ["returned"]
    assert after == [kept]
    assert sent not in logged


def test_a_handlers_reads_of_a_waiting_object_and_a_stream_added_beside_it_are_admitted(fake):
    """While a stream's setter waits, a handler reads the stream's cached frame count, its result
    built before the wait and that result's cached timestamp, and adds another stream to the port:
    all are admitted, and the setter then returns."""
    setup = ('port = server.PortCreate("trunk-1-1")\n'
             'stream = port.TxStreamAdd()\n'
             'stream.NumberOfFramesSet(7)\n'
             'result = stream.ResultGet()\n'
             'stamp = result.RefreshTimestampGet()\n'
             'call = lambda: stream.InterFrameGapSet(1000)\n')
    during = ["stream.NumberOfFramesGet()", "stream.ResultGet().this == result.this",
              "result.RefreshTimestampGet() == stamp", "port.TxStreamAdd() is not None"]
    handled, ended, after, _ = run_in_wait(fake, setup, "Stream.SetInterFrameGap", during,
                                           ["stream.InterFrameGapGet()", "len(port.TxStreamGet())"])
    assert handled == ["7", "True", "True", "True"]
    assert ended == ["returned"]
    assert after == ["1000", "2"]


# A handler that destroys objects the waiting call does not use leaves the call alone: it returns
# as it would have without the handler, and what it kept is what the server took. Name, setup
# (`%(second_host)s` and `%(second_port)d` name a second fake server), the held command, the
# handler's calls, the getters read after the call and their values.
DESTROYED_BESIDE = [
    ("a port of another server during a stream's setter",
     'other = packetvanell.PV().ServerAdd("%(second_host)s", %(second_port)d)\n'
     'far = other.PortCreate("trunk-1-1")\n'
     'port = server.PortCreate("trunk-1-1")\n'
     'stream = port.TxStreamAdd()\n'
     'call = lambda: stream.InitialTimeToWaitSet(7000000000)\n',
     "Stream.SetInitialTimeToWait", ["other.PortDestroy(far)", "len(other.PortGet())"],
     ["stream.InitialTimeToWaitGet()"], ["7000000000"]),
    ("a port's results cleared during its Ethernet layer's MacSet",
     'port = server.PortCreate("trunk-1-1")\n'
     'ethernet = port.Layer2EthIISet()\n'
     'snapshot = port.ResultGet()\n'
     'call = lambda: ethernet.MacSet("00:11:22:33:44:55")\n',
     "Port.SetMAC", ["port.ResultClear()", "snapshot.RefreshTimestampGet()"],
     ["ethernet.MacGet()", "port.Layer2EthIIGet().this == ethernet.this"], ["'00:11:22:33:44:55'", "True"]),
]


@pytest.mark.parametrize("name,setup,held,during,getters,values", DESTROYED_BESIDE,
                         ids=[r[0] for r in DESTROYED_BESIDE])
def test_a_handler_that_destroys_objects_the_waiting_call_does_not_use_leaves_it_alone(fake, second, name, setup,
                                                                                      held, during, getters, values):
    setup = setup % {"second_host": second.address, "second_port": second.port}
    handled, ended, after, _ = run_in_wait(fake, setup, held, during, getters)
    assert "RuntimeError" not in handled and "ReferenceError" not in handled, handled
    assert ended == ["returned"]
    assert after == values


# A setter cut short by Ctrl-C once its request went out. The script makes `setup`, prints
# "ready" and waits for a line before it makes `call`; then it prints "ended <outcome>" and
# "after" with the values of `after`.
CUT_SHORT_SETTER = PRELUDE + """
server = packetvanell.PV().ServerAdd("%(host)s", %(port)d)
port = server.PortCreate("trunk-1-1")
%(setup)s
print("ready", flush=True)
sys.stdin.readline()
print("ended", outcome_of(call), flush=True)
print("after", *(repr(eval(expression)) for expression in %(after)r), flush=True)
"""


def ctrl_c_once_sent(fake, setup, held, after):
    """Runs CUT_SHORT_SETTER through signal_in_wait, gated: once the setup is made, the fake holds
    the replies of `held` and the call goes; SIGINT follows its first such request. Returns the
    words of the lines "ended" and "after" and the commands the fake logged from the signal on."""
    ended, finished, logged = signal_in_wait(
        fake, held, CUT_SHORT_SETTER % {"host": fake.address, "port": fake.port, "setup": setup, "after": after},
        signal.SIGINT, gated=True, settle=0.3)
    return ended.split()[1:], finished.stdout.split()[1:], logged


# Name, setup, the held command, the getter, the value the server took.
SETTERS_CUT_SHORT = [
    ("a stream's frame count",
     'stream = port.TxStreamAdd()\ncall = lambda: stream.NumberOfFramesSet(777)\n',
     "Stream.SetNumberOfFrames", "stream.NumberOfFramesGet()", "777"),
    ("a stream's gap",
     'stream = port.TxStreamAdd()\ncall = lambda: stream.InterFrameGapSet(5000)\n',
     "Stream.SetInterFrameGap", "stream.InterFrameGapGet()", "5000"),
    ("a capture's filter",
     'capture = port.RxCaptureBasicAdd()\ncall = lambda: capture.FilterSet("udp")\n',
     "Capture.SetFilter", "capture.FilterGet()", "'udp'"),
    ("an HTTP client's initial wait, which its schedule's request carries",
     'import _packetvane\n'
     'client = port.ProtocolHttpClientAdd()\n'
     'client.RequestStartTypeSet(_packetvane.HTTPClient_RequestStartType_Scheduled)\n'
     'call = lambda: client.RequestInitialTimeToWaitSet(7000)\n',
     "Schedule.SetInitialTimeToWait", "client.RequestInitialTimeToWaitGet()", "7000"),
    # The URI's parts come with the reply: the remote address and port are asked for again.
    ("an HTTP client's URI",
     'client = port.ProtocolHttpClientAdd()\n'
     'client.RemoteAddressSet("10.2.2.2")\n'
     'client.RemotePortSet(8080)\n'
     'call = lambda: client.RequestUriSet("http://10.0.0.1/")\n',
     "HTTP.Client.SetRequestURI", "'%s:%d' % (client.RemoteAddressGet(), client.RemotePortGet())",
     "'10.0.0.1:80'"),
]


@pytest.mark.parametrize("name,setup,held,getter,took", SETTERS_CUT_SHORT, ids=[r[0] for r in SETTERS_CUT_SHORT])
def test_a_setter_cut_short_by_ctrl_c_keeps_the_value_its_request_carried(fake, name, setup, held, getter, took):
    ended, after, _ = ctrl_c_once_sent(fake, setup, held, [getter])
    assert ended == ["KeyboardInterrupt"]
    assert after == [took]


# A stream size modifier's setter cut short at the first request to its first frame (of two):
# name, setup, the held command, the getters of the modifier and of both frames' modifiers, their
# values after. Only the held request goes to the frames.
FRAMES = 'stream = port.TxStreamAdd()\nframes = [stream.FrameAdd(), stream.FrameAdd()]\n'
SIZE_MODIFIERS_CUT_SHORT = [
    # That request carries the new minimum: the modifier and the first frame keep it.
    ("the random kind's minimum, carried",
     FRAMES + 'modifier = stream.RandomSizeModifierAdd()\ncall = lambda: modifier.MinimumSet(100)\n',
     "Frame.SetRandomSizeModifier",
     ["modifier.MinimumGet()"] + ["frames[%d].ModifierSizeRandomGet().MinimumGet()" % i for i in (0, 1)],
     ["100", "100", "60"]),
    # That request sends the new minimum only; the step goes later: nothing holds the new step.
    ("the growing kind's step, not yet carried",
     FRAMES + 'modifier = stream.GrowingSizeModifierAdd()\ncall = lambda: modifier.StepSet(5)\n',
     "Frame.SetGrowingSizeModifier",
     ["modifier.StepGet()"] + ["frames[%d].ModifierSizeGrowingGet().StepGet()" % i for i in (0, 1)],
     ["1", "1", "1"]),
]


@pytest.mark.parametrize("name,setup,held,getters,values", SIZE_MODIFIERS_CUT_SHORT,
                         ids=[r[0] for r in SIZE_MODIFIERS_CUT_SHORT])
def test_a_stream_size_modifier_cut_short_holds_what_its_frames_took(fake, name, setup, held, getters, values):
    ended, after, logged = ctrl_c_once_sent(fake, setup, held, getters)
    assert ended == ["KeyboardInterrupt"]
    assert after == values
    assert held not in logged  # none after the one the signal followed


# A script whose SIGUSR1 handler ends the root (Packetvane.DestroyInstance) while `call` waits for
# the held reply of a port with an IGMP engine and one session; it prints "handled admitted" or "handled refused
# <text>" from the handler, then "ended <outcome>" and "root <outcome of PV()>".
DESTROY_IN_WAIT = PRELUDE + """
server = packetvanell.PV().ServerAdd("%(host)s", %(port)d)
port = server.PortCreate("trunk-1-1")
port.Layer2EthIISet()
port.Layer3IPv4Set().ProtocolIgmpGet().SessionV2Add("235.0.0.1")
call = %(call)s

def handler(number, frame):
    try:
        packetvanell.Packetvane.DestroyInstance()
        print("handled admitted", flush=True)
    except RuntimeError as error:
        print("handled refused", error, flush=True)

signal.signal(signal.SIGUSR1, handler)
print("ready", flush=True)
print("ended", outcome_of(call), flush=True)
print("root", outcome_of(packetvanell.PV), flush=True)
"""

# The waiting call, the command whose reply is held, what the handler's DestroyInstance meets,
# how the call ends and how the root answers afterwards.
DESTROYS_IN_WAIT = [
    ("a port's teardown", "lambda: server.PortDestroy(port)", "IGMP.DestroySession",
     "refused reentrant call inside Packetvane: a call that waits for its server tears down an object below it",
     "returned", "returned"),
    ("a port's setter", "lambda: port.MDLSet(1500)", "Port.SetMDL", "admitted", "ReferenceError", "RuntimeError"),
]


@pytest.mark.parametrize("name,call,held,handled,ended,root", DESTROYS_IN_WAIT, ids=[r[0] for r in DESTROYS_IN_WAIT])
def test_the_end_of_the_root_is_admitted_as_the_release_of_the_root(fake, name, call, held, handled, ended, root):
    """DestroyInstance from a handler is the release of the root: refused while a teardown waits
    on an IGMP session's destroy (which then completes: the IGMP engine and the port are
    destroyed on the server), admitted
    during a setter's wait as any release above a waiting call is (the setter then ends with
    ReferenceError, and the root is gone)."""
    handler_line, finished, logged = signal_in_wait(
        fake, held, DESTROY_IN_WAIT % {"host": fake.address, "port": fake.port, "call": call})
    assert handler_line == "handled " + handled
    assert finished.stdout.splitlines() == ["ended " + ended, "root " + root]
    if name == "a port's teardown":
        # The teardown went on over a live tree: the IGMP engine, then the port itself.
        destroyed = [command for command in logged if command in ("IGMP.Destroy", "Port.Destroy")]
        assert destroyed == ["IGMP.Destroy", "Port.Destroy"], logged


# A script whose SIGUSR1 handler reads every getter of `target` while `call` (a teardown of the
# target, or of the object above it) waits for the held reply: on the handler's own thread, or,
# when `elsewhere`, on a worker thread that runs while the handler waits for it. It prints
# "handled" and, for each getter, "same" when it answered what it answered before the call,
# "changed" when it answered something else, or the name of the exception it raised; then
# "ended <outcome>".
TEARDOWN_READS = PRELUDE + """
server = packetvanell.PV().ServerAdd("%(host)s", %(port)d)
%(setup)s
getters = [getattr(target, name) for name in %(getters)r]
before = [getter() for getter in getters]

def read_all():
    outcomes = []
    for getter, held in zip(getters, before):
        try:
            outcomes.append("same" if getter() == held else "changed")
        except Exception as error:
            outcomes.append(type(error).__name__)
    return outcomes

def handler(number, frame):
    outcomes = []
    if %(elsewhere)s:
        worker = threading.Thread(target=lambda: outcomes.extend(read_all()))
        worker.start()
        worker.join(10)
    else:
        outcomes.extend(read_all())
    print("handled", *outcomes, flush=True)

signal.signal(signal.SIGUSR1, handler)
print("ready", flush=True)
print("ended", outcome_of(call), flush=True)
"""

IGMP_SESSION = ('port = server.PortCreate("trunk-1-1")\n'
                'port.Layer2EthIISet()\n'
                'igmp = port.Layer3IPv4Set().ProtocolIgmpGet()\n'
                'session = igmp.SessionV2Add("235.0.0.1")\n'
                'target = session.SessionInfoGet()\n')
IGMP_INFO_GETTERS = ["RxGet", "RxQueriesGet", "RxVersion1ReportsGet", "RxVersion2ReportsGet", "TxGet",
                     "TxVersion1ReportsGet", "TxVersion2ReportsGet", "TxVersion2LeavesGet", "TxVersion3ReportsGet",
                     "RefreshTimestampGet"]
MLD_SESSION = ('port = server.PortCreate("trunk-1-1")\n'
               'port.Layer2EthIISet()\n'
               'mld = port.Layer3IPv6Set().ProtocolMldGet()\n'
               'session = mld.SessionV1Add("ff05::1")\n'
               'target = session.SessionInfoGet()\n')
MLD_INFO_GETTERS = ["RxGet", "RxListenerQueriesGet", "RxVersion1ListenerReportsGet", "TxGet",
                    "TxVersion1ListenerReportsGet", "TxVersion1ListenerDonesGet", "TxVersion2ListenerReportsGet",
                    "RefreshTimestampGet"]

# The teardowns whose own request waits, each with the object whose getters are read during that
# wait (the object torn down, or one below it). Name, setup (defines `target` and `call`), the
# getters of `target`, the held command.
TEARDOWN_READ_CASES = [
    ("a capture's snapshot during the capture's removal",
     'port = server.PortCreate("trunk-1-1")\n'
     'capture = port.RxCaptureBasicAdd()\n'
     'target = capture.ResultGet()\n'
     'call = lambda: port.RxCaptureBasicRemove(capture)\n',
     ["PacketCountGet", "ByteCountGet", "ErrorCountGet", "CaptureDurationGet", "StateNameGet",
      "RefreshTimestampGet", "PcapLastFileNameGet"],
     "Capture.Clear"),
    ("an IGMP session information during its destruction",
     IGMP_SESSION + 'call = lambda: session.SessionInfoDestroy(target)\n', IGMP_INFO_GETTERS,
     "IGMP.SessionInfo.Destroy"),
    ("an IGMP session information during its session's destruction",
     IGMP_SESSION + 'call = lambda: igmp.SessionDestroy(session)\n', IGMP_INFO_GETTERS, "IGMP.SessionInfo.Destroy"),
    ("an MLD session information during its destruction",
     MLD_SESSION + 'call = lambda: session.SessionInfoDestroy(target)\n', MLD_INFO_GETTERS,
     "MLD.SessionInfo.Destroy"),
    ("an MLD session information during its session's destruction",
     MLD_SESSION + 'call = lambda: mld.SessionDestroy(session)\n', MLD_INFO_GETTERS, "MLD.SessionInfo.Destroy"),
    ("an ICMPv6 session during its destruction",
     'port = server.PortCreate("trunk-1-1")\n'
     'port.Layer2EthIISet()\n'
     'icmp = port.Layer3IPv6Set().ProtocolIcmpGet()\n'
     'target = icmp.SessionAdd()\n'
     'target.RemoteAddressSet("2001:db8::1")\n'
     'call = lambda: icmp.SessionDestroy(target)\n',
     ["RemoteAddressGet", "DataSizeGet", "HopLimitGet", "TrafficClassGet", "EchoLoopIntervalGet",
      "EchoLoopCountGet", "IdentifierGet"],
     "ICMPv6.DestroySession"),
]


@pytest.mark.parametrize("elsewhere", [False, True], ids=["handler", "thread"])
@pytest.mark.parametrize("name,setup,getters,held", TEARDOWN_READ_CASES, ids=[r[0] for r in TEARDOWN_READ_CASES])
def test_the_getters_of_an_object_being_torn_down_answer_what_it_held_when_the_teardown_began(
        fake, name, setup, getters, held, elsewhere):
    """While a teardown waits for its own request, every getter of the object it tears down (or of
    the one below it whose teardown waits) answers what it answered before the teardown began,
    from a handler and from another thread: none reads what the teardown dropped. The teardown
    then completes."""
    handled, finished, _ = signal_in_wait(
        fake, held, TEARDOWN_READS % {"host": fake.address, "port": fake.port, "setup": setup, "getters": getters,
                                      "elsewhere": elsewhere})
    assert handled.split() == ["handled"] + ["same"] * len(getters)
    assert finished.stdout.splitlines() == ["ended returned"]


# A call that builds a child, and waits during the child's set-up (its Initialize(), or the first
# reply a child below it asks for there) before the child's holder adopts it: a handler, or a worker
# thread while the handler sleeps, removes the server or ends the root meanwhile. The call ends with
# ReferenceError, and the child is dropped without a request through the connection that went (the
# AddressSanitizer tree's module would report the read of the freed connection). The scripts print
# "ready", "removal over", then "ended <outcome>" and "second <what a new server of the root
# answers>": its timestamp, or the error of a root that is gone.
BUILD_END = """
print("ready", flush=True)
print("ended", outcome_of(call), flush=True)
try:
    second = packetvanell.PV().ServerAdd("%(second_host)s", %(second_port)d).TimestampGet()
except RuntimeError as error:
    second = error
print("second", second, flush=True)
"""
BUILD_BY_HANDLER = PRELUDE + "%(setup)s\narm(remove, False)\n" + BUILD_END
BUILD_BY_THREAD = PRELUDE + "%(setup)s\narm_elsewhere(remove, False)\n" + BUILD_END

ON_IP_PORT = ON_SERVER + 'port = server.PortCreate("trunk-1-1")\nport.Layer2EthIISet()\n'
# Name, the setup that defines `call`, and the command whose reply is held during the set-up.
BUILDS = [
    ("an ICMP session's first setting", ON_IP_PORT + 'call = port.Layer3IPv4Set().ProtocolIcmpGet().SessionAdd\n',
     "ICMPv4.SetDataSize"),
    ("an ICMPv6 session's first setting", ON_IP_PORT + 'call = port.Layer3IPv6Set().ProtocolIcmpGet().SessionAdd\n',
     "ICMPv6.SetDataSize"),
    ("an HTTP session information's first counters",
     ON_SERVER + 'call = server.PortCreate("trunk-1-1").ProtocolHttpClientAdd().HttpSessionInfoGet\n',
     "HTTP.SessionInfo.GetCumulativeSnapshot"),
]
# What is removed during the wait, and what a new server of the root answers then.
BUILD_REMOVALS = [
    ("the server", "packetvanell.PV().ServerRemove(server)", "1700000000000000000"),
    ("the root", "packetvanell.Packetvane.DestroyInstance()", "std::runtime_error: PV Instance already destroyed."),
]


@pytest.mark.parametrize("script,number", [(BUILD_BY_HANDLER, signal.SIGUSR1), (BUILD_BY_THREAD, signal.SIGALRM)],
                         ids=["by the handler", "by a thread"])
@pytest.mark.parametrize("removed,remove,second_answers", BUILD_REMOVALS, ids=[r[0] for r in BUILD_REMOVALS])
@pytest.mark.parametrize("name,setup,held", BUILDS, ids=[r[0] for r in BUILDS])
def test_a_child_whose_set_up_waits_when_its_server_or_the_root_goes_is_dropped_and_the_call_ends(
        fake, second, name, setup, held, removed, remove, second_answers, script, number):
    row = (name, False, setup + "remove = lambda: %s\n" % remove, held, held, (), ())
    finished, _ = run_signalled(fake, second, script, row, False, number)
    assert finished.stdout.splitlines() == ["ended ReferenceError", "second " + second_answers], finished.stderr
