"""The worker of the admission sweep (test_admission_sweep.py): builds a tree with an object of
every class the module can build on a fake traffic server and a fake hub, then calls every method
of each object's class from a SIGALRM handler while a call waits for a reply that the fake holds
back, and checks what the call and the waiting call did.

    FAKE_SERVER_PATH=... python3 rule_sweep.py PART PARTS START
    FAKE_SERVER_PATH=... python3 rule_sweep.py 0 1 0 destroy plan PLAN
    FAKE_SERVER_PATH=... python3 rule_sweep.py PART PARTS START destroy jobs PLAN
    FAKE_SERVER_PATH=... python3 rule_sweep.py PART PARTS START destroy builds PLAN.builds
    FAKE_SERVER_PATH=... python3 rule_sweep.py 0 1 0 waits plan PLAN
    FAKE_SERVER_PATH=... python3 rule_sweep.py PART PARTS START waits jobs PLAN
    FAKE_SERVER_PATH=... python3 rule_sweep.py PART PARTS START cut
    FAKE_SERVER_PATH=... python3 rule_sweep.py PART PARTS START sequence
    FAKE_SERVER_PATH=... python3 rule_sweep.py PART PARTS START refusal
    FAKE_SERVER_PATH=... python3 rule_sweep.py PART PARTS START leftover sweep|destroy

Starts its own fake server and fake hub (the program FAKE_SERVER_PATH names). Runs the jobs whose
index is PART modulo PARTS, from START on. With "destroy", the destruction pass (see "The
destruction pass" below), with two more fake servers: "plan" finds its calls and jobs and writes
them to the file PLAN (and the calls that build a child to PLAN.builds), "jobs" makes the jobs
that file holds, "builds" those of the calls that build a child (see "Builds cut short": it
starts fakes of its own and makes its jobs in processes of their own). With "waits", the waits
of teardowns and builds (see "The waits of teardowns and builds" below), planned and made the
same way; there the jobs of one wait go to one worker (its number modulo PARTS is PART). With
"cut", the calls cut short (see "Calls cut short" below), each worker surveying its own; with
"sequence" and "refusal", the kinds of sequence_sweep.py and refusal_sweep.py, made the same way. Writes
one JSON object per line: "plan" (the counts and what the argument table cannot call), "try" before each job, "done"
after it (with the violations it found), "restart" after a call that destroyed the process's root (made once only),
and "end". A job that crashes the process or hangs has a "try" and no "done"; the driver starts
the worker again after it.

The tree: the calls of SEED, then a crawl that makes every call without arguments whose name
hands out a child (…Add, …Get, …Create) on every object, keeping one object of each class, then
the calls of LAST. Every call is recorded, so that the tree can be made again after a call that
destroyed part of it. A job: one method of one object, with arguments from the table by type
(arguments_for), called from the handler during one wait (Wait): the object's own (a setter given
what its getter answers, else a getter or a refresh the server answers), its owner's, a child's,
or a batched refresh of its results; or, of the teardowns and builds, a held request of an
object's removal or of the call that built it."""

import collections
import functools
import inspect
import json
import os
import re
import signal
import sys
import threading
import time

import packetvanell as pv
import pvtesthooks as hooks
from fake_server import FakeServer

REFUSED = "reentrant call inside"
DEBUG = False
TICK = 0.003  # the handler's polling period while the waiting call has not sent its request
CALL_SECONDS = 10  # how long a handler waits for the thread that destroys for it
SETTLE = 0.05  # how long a call goes on after its last request before its handler destroys
SENT_SETTLE = 0.02  # longer than a request the call has sent takes to reach the fake's log (where no
# round trip can order it: alive_while_held())


ALIVE_STEPS = 32  # the steps of a rebuild between two "alive" records (a record a step costs the
# worker and the driver a write, a wake and a parse each)

# What settle() could not order since the last record: a record of a finished job carries it as a
# violation, so that an order it weakened does not pass unseen.
UNSETTLED = []


def emit(**fields):
    if fields.get("kind") == "done" and UNSETTLED:
        fields["violations"] = list(fields.get("violations", [])) + [
            ["settle() could not order what the library sent", "; ".join(UNSETTLED)[:300]]]
        del UNSETTLED[:]
    sys.stdout.write(json.dumps(fields, sort_keys=True) + "\n")
    sys.stdout.flush()


# ---------------------------------------------------------------------------------------------
# Methods, arguments and outcomes

def methods_of(kind):
    """The public methods of a proxy class, its bases' included, by name."""
    names = []
    for name, member in inspect.getmembers(kind):
        if name.startswith("_") or name in ("thisown", "this"):
            continue
        if callable(member):
            names.append(name)
    return sorted(names)


@functools.lru_cache(maxsize=None)
def parameters_of(kind, name):
    """The declared parameters of a method (names, and the types its documentation gives), or
    None when it takes a variable list (an overload set)."""
    function = getattr(kind, name)
    try:
        signature = inspect.signature(function)
    except (TypeError, ValueError):
        return None
    params = list(signature.parameters.values())
    if params and params[0].name == "self":
        params = params[1:]
    doc = inspect.getdoc(function) or ""
    if any(p.kind == p.VAR_POSITIONAL for p in params):
        # An overload set: the parameters its documentation gives, without the optional ones.
        documented = []
        for line in doc.splitlines():
            line = line.strip()
            if line.startswith(":param "):
                key, _, text = line[len(":param "):].partition(":")
                if "optional" not in text and "(default" not in text:
                    documented.append(key.strip())
        params = [inspect.Parameter(name, inspect.Parameter.POSITIONAL_ONLY) for name in documented]
    types = {}
    for line in doc.splitlines():
        line = line.strip()
        if line.startswith(":type "):
            key, _, value = line[len(":type "):].partition(":")
            types[key.strip()] = value.strip()
    return [(p.name, types.get(p.name, "")) for p in params]


def plain(value):
    """A value that a getter answers, as comparable text; None for library objects."""
    if isinstance(value, (int, float, str, bool, bytes, type(None))):
        return repr(value)
    if isinstance(value, (tuple, list)):
        parts = [plain(item) for item in value]
        return None if None in parts else "[" + ",".join(parts) + "]"
    if isinstance(value, pv.AbstractObject):
        return None
    try:
        if hasattr(value, "keys"):
            items = sorted((plain(k), plain(value[k])) for k in value.keys())
            return type(value).__name__ + repr(items)
        items = [value[i] for i in range(len(value))]
    except (TypeError, IndexError, KeyError):
        return None
    parts = [plain(item) for item in items]
    return None if None in parts else type(value).__name__ + "[" + ",".join(parts) + "]"


def outcome_of(call):
    """("returned", value text) or (exception class name, message)."""
    try:
        value = call()
    except BaseException as error:  # noqa: B902 - every outcome is recorded
        return [type(error).__name__, str(error)[:200]]
    return ["returned", plain(value) or type(value).__name__]


def made_alone(fixture, give):
    """The call that give() gives (a function without arguments, or None when there is nothing
    to make), made with the fakes' logs cleared before it and settled after it, so that they hold
    what it sent: outcome_of()'s, or ["not made", ""]."""
    for fake in fixture.fakes.values():
        fake.clear_log()
    function = give()
    outcome = outcome_of(function) if function is not None else ["not made", ""]
    settle(fixture)
    return outcome


def one_at_a_time(handler):
    """The handler, returning at once when a signal runs it again inside itself. The interpreter
    runs a handler between any two steps of Python code, a handler's own too, so a flag that the
    handler tests and then sets lets a second run in between (which then destroys what the first
    is about to destroy); taking a lock is one step."""
    guard = threading.Lock()

    def run(number, frame):
        if not guard.acquire(blocking=False):
            return
        try:
            handler(number, frame)
        finally:
            guard.release()

    return run


def destroyed_by(destroy, threaded):
    """outcome_of(destroy), made by the calling thread or, when `threaded`, by a second thread
    while the caller waits for it (at most CALL_SECONDS: then a "hang")."""
    if not threaded:
        return outcome_of(destroy)
    box = []
    worker = threading.Thread(target=lambda: box.append(outcome_of(destroy)))
    worker.start()
    worker.join(CALL_SECONDS)
    return box[0] if box else ["hang", "the destroying thread did not end"]


def waiting():
    """Whether a handler runs inside a wait of the library (its check ran it), rather than where
    Python ran it between two steps of its own (once the call returned, or before a call that
    sends and goes on has come to a wait): only there is the call waiting."""
    return hooks.WaitDepthGet() > 0


def cutting(state, reached):
    """The handler that cuts a call short: once, inside a wait of the library (waiting()) and
    before the call ended (marking_end()), as soon as `reached()` tells that the request it waits
    for went out, it stops the timer, sets state["cut"], takes state["mark"] (hooks.RequestMarkGet:
    what the library frames from there on went out after the interruption) and raises
    KeyboardInterrupt."""
    def handler(number, frame):
        if state.get("cut") or state.get("ended") or not waiting() or not reached():
            return
        signal.setitimer(signal.ITIMER_REAL, 0)
        state["cut"] = True
        state["mark"] = hooks.RequestMarkGet()
        raise KeyboardInterrupt()
    return handler


def sent_after_interruption(fakes, mark, skip=None):
    """The violation (one or none) of the requests the library framed after the interruption's
    `mark`, on any connection: read once the interrupted call ended and settle() had the fakes
    log what every connection carried. A teardown is allowed: a destroy (the undo of a creation
    the call had sent, a half-made object's release, a removal's destroys), and a request about
    an object that a destroy sent after the mark names (its teardown's last request, a capture's
    clear); so are the requests a dump's download sends from a thread of its own (BACKGROUND),
    and those framed between the marks `skip` (a pair, or None: the test's own reads)."""
    after = {key: [entry for entry in fake.log() if framed_after(entry, mark) and entry.command not in BACKGROUND
                   and not (skip and framed_between([entry], *skip))]
             for key, fake in fakes.items()}
    sent = []
    for key in sorted(after):
        destroyed = set(i for entry in after[key] if torn(entry.command) for i in identifiers(entry.arguments))
        sent += ["%s:%s" % (key, entry.command) for entry in after[key]
                 if not torn(entry.command) and not identifiers(entry.arguments) & destroyed]
    return [["requests went out after the interruption", " ".join(sent)[:300]]] if sent else []


def marking_end(call, state):
    """`call`, setting state["ended"] once it has returned or raised: a handler that runs after
    that does nothing."""
    def running():
        try:
            return call()
        finally:
            state["ended"] = True
    return running


def alarmed(handler, call, tick=TICK):
    """outcome_of(call) while SIGALRM runs `handler` every `tick` seconds, one run at a time; the
    previous handling comes back."""
    previous = signal.signal(signal.SIGALRM, one_at_a_time(handler))
    signal.setitimer(signal.ITIMER_REAL, tick, tick)
    try:
        return outcome_of(call)
    finally:
        signal.setitimer(signal.ITIMER_REAL, 0)
        signal.signal(signal.SIGALRM, previous)


def made_again_if_not_reached(fixture, attempt):
    """attempt()'s record of one job; when its wait was not reached (an earlier job left an object
    in a state where the call sends another request first), the tree is made afresh and the job
    made again."""
    result = attempt()
    if result.get("not_reached"):
        fixture.rebuild_all()
        result = attempt()
        result.pop("not_reached", None)
    return result


# The connections settle() makes its round trips on: the root's lister of each kind of connection,
# and the command of the clock read (TimestampGet) that each answers in order.
ROUND_TRIPS = (("ServerGet", "Server.GetCurrentTimestamp"), ("TrystwellGet", "TWDaemon.GetCurrentTimestamp"))
CLOSE_SECONDS = 5  # the longest settle() waits for a fake to see a connection the library closed go


def settle(fixture, closing=True):
    """Has the fakes log everything the library sent so far, what its I/O thread sends without
    waiting once a late reply comes (the undo of a creation) included. Made outside any handler,
    once the call returned and the replies the fakes held for it were released; before reading
    getters, the fakes' logs or their stores. Blocks; raises nothing: what it could not order (a
    round trip that failed twice on a connection the fake still holds, a fake that still holds
    a connection no round trip answered on after CLOSE_SECONDS) goes to UNSETTLED, which the
    record of the job reports as a violation.

    Two round trips on each connection the root holds (each server's, each hub's), the second
    round once the first returned on every one. A fake answers the requests of a connection in
    the order it took them, a held reply when it is released, and the library takes the replies
    of a connection in that order; its I/O thread queues the undo a late reply brings while it
    takes that reply, before it takes the next. So when the first round trip returned (sent after
    the release), every late reply that came before it has been taken and its undo queued. The
    library writes a connection's requests in the order they were queued, and the fake logs them
    in the order they came: the second round trip, queued after every such undo, returns once
    each is logged; and so is every request queued by the caller before either round. A round
    trip that fails (a connection the fake closed) is made again once: the library connects
    anew, and the fake logged what the old connection carried before it saw it end.
    A connection the library closed meanwhile (a server removed) is written out before its close
    and the fake logs its requests before it sees the end; so each fake is waited for (at most
    CLOSE_SECONDS) until it holds no more connections than those that answered a round trip.
    The round trips' own entries leave the fakes' logs again (and, being reads, change none of
    their stores).

    Without `closing`, from a handler during a wait: what the handler's own calls sent is logged
    on every connection whose round trip the rule admits, and no closed connection is waited for;
    returns the fakes that hold a connection no round trip answered on (a server the waiting call
    covers, whose calls the rule refuses), whose logs are not ordered. Never while a fake holds
    back the clock reads' replies."""
    fakes = fixture.fakes
    marks = {key: fake.wait_log(0) for key, fake in fakes.items()}
    connections = []
    root = fixture.objects[0] if fixture.objects else None
    for lister, _ in ROUND_TRIPS:
        try:
            connections += list(getattr(root, lister)())
        except Exception:
            pass  # the root is gone: no connection is left
    failed = {}
    for _ in range(2):
        for number, connection in enumerate(connections):
            for attempt in range(1 if not closing else 2):
                try:
                    connection.TimestampGet()
                    failed.pop(number, None)
                    break
                except Exception as error:  # noqa: B902 - counted below
                    failed[number] = "%s: %s" % (type(error).__name__, str(error)[:100])
    commands = set(command for _, command in ROUND_TRIPS)
    unordered = set()
    for key, fake in sorted(fakes.items()):
        own = [entry for entry in fake.log(marks[key]) if entry.command in commands]
        fake.forget(own)
        open_ones = len(set(entry.session for entry in own))
        deadline = time.monotonic() + CLOSE_SECONDS
        while closing and fake.sessions() > open_ones and time.monotonic() < deadline:
            time.sleep(0.002)
        if fake.sessions() > open_ones:
            unordered.add(key)
            if closing:
                UNSETTLED.append("%s holds %d connections, %d answered a round trip (%s)" % (
                    key, fake.sessions(), open_ones, ", ".join(sorted(failed.values())) or "none failed"))
    return unordered


MARKS = 2 ** 32  # the library numbers its requests modulo this (hooks.RequestMarkGet)


def framed_after(entry, mark):
    """Whether the library framed the logged request after the mark (hooks.RequestMarkGet): its
    identifier comes later, counted modulo MARKS (no request carries a mark's own)."""
    return 0 < (entry.message_id - mark) % MARKS < MARKS // 2


def framed_between(entries, begin, end):
    """The logged requests the library framed between the marks `begin` and `end`: those that a
    stretch of code between them sent, on any connection, without what was sent before or after it
    (a waiting call's own requests, what an admitted call sent before it without waiting)."""
    span = (end - begin) % MARKS
    return [entry for entry in entries if 0 < (entry.message_id - begin) % MARKS < span]


def round_trips(fixture, keys=None):
    """One round trip (hooks.RoundTripGet, past the rule and the wait check) on the connection of
    each fake (those of `keys`, else all) whose server or hub the tree holds: once it returned,
    every request the library queued on it before is logged. From a handler too. The fakes whose
    connection gave no answer (its object gone, the connection torn down)."""
    unanswered = set()
    for key in sorted(keys or fixture.fakes):
        index = fixture.labels.get(key)
        try:
            if index is None or not fixture.alive(index) or not hooks.RoundTripGet(fixture.objects[index]):
                unanswered.add(key)
        except Exception:
            unanswered.add(key)
    return unanswered


def hooked_settle(fixture, connections):
    """settle() for a handler whose round trips the rule refuses: a round trip
    (hooks.RoundTripGet, the clock read past the rule and the wait check) on each of the
    connections (servers and hubs, listed before the call), twice; their entries leave the fakes'
    logs again. Returns the fakes that hold a connection no round trip answered on (its server
    gone, or torn down meanwhile)."""
    fakes = fixture.fakes
    marks = {key: fake.wait_log(0) for key, fake in fakes.items()}
    for _ in range(2):
        for connection in connections:
            try:
                hooks.RoundTripGet(connection)
            except Exception:
                pass  # counted below: its fake holds a connection that did not answer
    unordered = set()
    for key, fake in sorted(fakes.items()):
        own = [entry for entry in fake.log(marks[key]) if entry.command in set(c for _, c in ROUND_TRIPS)]
        fake.forget(own)
        if fake.sessions() > len(set(entry.session for entry in own)):
            unordered.add(key)
    return unordered


def getter_name(setter):
    """The getters that answer what a setter sets."""
    for suffix in ("Set", "Enable"):
        if setter.endswith(suffix):
            stem = setter[:-len(suffix)]
            return [stem + "Get", stem + "IsEnabled", "Is" + stem + "Enabled", stem + "Enabled"]
    if setter.startswith("Set"):
        stem = setter[3:]
        return ["Is" + stem + "Enabled", stem + "Get"]
    return []


# ---------------------------------------------------------------------------------------------
# The fixture

class Step:
    """How an object of the tree is made: a call on its owner (an earlier step's object)."""

    def __init__(self, owner, name, arguments, fake, label):
        self.owner = owner
        self.name = name
        self.arguments = arguments
        self.fake = fake
        self.label = label
        self.kept = True
        self.kind = None
        self.hook = False
        self.fresh = bool(label) and label.startswith("fresh:")
        self.aside = False  # made for the destruction pass: never handed to a call
        self.whole = False  # keeps what its call returns as it is


def first_object(value):
    """The library object a call returned, or the first element of a returned list of them."""
    if isinstance(value, pv.AbstractObject):
        return value
    if value is None or isinstance(value, (str, bytes, int, float)):
        return None
    try:
        for item in value:
            return item if isinstance(item, pv.AbstractObject) else None
    except TypeError:
        return None
    return None


# The calls that need arguments or an order, made before the crawl: owner label ("hooks": the
# test hooks), method, arguments ("@label": that object; the fakes' addresses by name), label of
# the result (None: the call is made and its result not kept).
SEED = [
    ("root", "ServerAdd", ("SERVER_HOST", "SERVER_PORT"), "server"),
    ("root", "TrystwellAdd", ("HUB_HOST", "HUB_PORT"), "hub"),
    ("root", "ScheduleGroupCreate", (), "group"),
    ("server", "PortCreate", ("trunk-1-1",), "port"),
    ("server", "PortCreate", ("trunk-1-2",), "port6"),
    ("server", "PortCreate", ("nontrunk-1",), "pppport"),
    ("server", "PacketDumpCreate", ("trunk-1-2",), "dump"),
    ("server", "InterfaceMonitorCreate", ("trunk-1-1",), "monitor"),
    ("hooks", "ScheduleOwnerCreate", ("@server", 201), "owner"),
    ("owner", "AsSchedulable", (), "schedulable"),
    ("owner", "ScheduleAdd", (301,), "schedule"),
    ("port", "Layer2EthIISet", (), "eth"),
    ("port", "Layer3IPv4Set", (), "ipv4"),
    ("port6", "Layer2EthIISet", (), "eth6"),
    ("port6", "Layer3IPv6Set", (), "ipv6"),
    ("pppport", "Layer2EthIISet", (), "eth3"),
    ("pppport", "Layer25PPPoEAdd", (), "pppoe"),
    ("port", "Layer25VlanAdd", (), "vlan"),
    ("ipv4", "ProtocolIgmpGet", (), "igmp"),
    ("igmp", "SessionV1Add", ("239.1.1.1",), "igmp1"),
    ("igmp", "SessionV2Add", ("239.1.1.2",), "igmp2"),
    ("igmp", "SessionV3Add", ("239.1.1.3",), "igmp3"),
    ("ipv6", "ProtocolMldGet", (), "mld"),
    ("mld", "SessionV1Add", ("ff05::1",), "mld1"),
    ("mld", "SessionV2Add", ("ff05::2",), "mld2"),
    ("port", "TxStreamAdd", (), "stream"),
    ("port", "TxStreamAdd", (), "stream2"),
    ("stream", "FrameAdd", (), "frame"),
    ("stream", "FrameAdd", (), "frame2"),
    ("stream", "FrameAdd", (), "frame3"),
    ("frame2", "ModifierFieldRandomAdd", (), "fieldrandom"),
    ("hub", "DeviceGet", ("endpoint-1",), "endpoint"),
    # Configurations whose lazily made children are left to the sweep's calls (not crawled; made
    # again after a call that made one).
    ("server", "PortCreate", ("trunk-1-2",), "freshport"),
    ("freshport", "Layer2EthIISet", (), "fresheth"),
    ("freshport", "Layer3IPv4Set", (), "fresh:ipv4"),
    ("server", "PortCreate", ("trunk-1-1",), "freshport6"),
    ("freshport6", "Layer2EthIISet", (), "fresheth6"),
    ("freshport6", "Layer3IPv6Set", (), "fresh:ipv6"),
]

# Calls made after the crawl, which would have replaced what they make.
LAST = [
    ("stream2", "MultipleBurstModifierAdd", (), "burst"),
    ("frame2", "ModifierSizeGrowingSet", (), "sizegrowing"),
    ("frame3", "ModifierSizeRandomSet", (), "sizerandom"),
]

# Replies the tree needs beyond the fake's defaults: fake, command, value.
CANNED = [
    ("server", "Server.GetUsers", 'L[I64[110,100],L[S["carol"],S["alice","bob"]]]'),
    ("server", "ScheduleGroup.Prepare", "L[]"),
    ("server", "ScheduleGroup.Start", "L[]"),
    ("server", "ScheduleGroup.Stop", "L[]"),
    ("server", "Schedule.SetInitialTimeToWait", "L[]"),
    # A capture that holds two frames.
    ("server", "Capture.GetStatus", "L[I32[100,110,120,130,140],I64[2,120,0,1000000000,2]]"),
    # Histories with two interval samples and one cumulative sample each.
    ("server", "Stream.GetHistoryCounters", "L[I64[5],L[L[I32[120],I64[10]],L[I32[120],I64[20]]],L[L[I32[120],I64[10]]]]"),
    ("server", "Frame.GetHistoryCounters", "L[I64[5],L[L[I32[120],I64[10]],L[I32[120],I64[20]]],L[L[I32[120],I64[10]]]]"),
    ("server", "Trigger.GetHistoryCounters", "L[I64[5],L[L[I32[120],I64[10]],L[I32[120],I64[20]]],L[L[I32[120],I64[10]]]]"),
    ("server", "OutOfSequence.GetHistoryCounters",
     "L[I64[5],L[L[I32[120],I64[10]],L[I32[120],I64[20]]],L[L[I32[120],I64[10]]]]"),
    ("server", "Latency.Basic.GetHistoryCounters",
     "L[I64[5],L[L[I32[120],I64[10]],L[I32[120],I64[20]]],L[L[I32[120],I64[10]]]]"),
    ("server", "Latency.Tracker.GetHistoryCounters",
     "L[I64[5],L[L[I32[120],I64[10]],L[I32[120],I64[20]]],L[L[I32[120],I64[10]]],L[I64[10],I64[20]],L[I64[9]]]"),
    ("server", "InterfaceMonitor.GetHistoryCounters",
     "L[I64[5],L[L[I32[100],I64[10]],L[I32[100],I64[20]]],L[L[I32[100],I64[10]]]]"),
    ("hub", "TWDaemon.GetUsers", 'L[S["u1"],L[S["ann","bob"]]]'),
    # An endpoint whose app reports a Wi-Fi interface with one link.
    ("hub", "MobileDevice.NetworkInfoExtendGet",
     'L[L[],L[],L[L[I32[300],S["wlan0"],S["display"],S["mac"],S["10.0.0.1"],S[],S["2001:db8::1"],L[],'
     'L[I32[100,101],S["lab","bssid"]],L[L[I64[1],L[I32[100,101,102,103,104,105,106],'
     'I64[-50,300,200,36,5180,5000,3]],L[I32[100,101],S["sta","ap"]]]]]]]'),
]
ADVERTISED = [("server", ("ScheduleGroup.Prepare", "ScheduleGroup.Start", "ScheduleGroup.Stop"))]


def advertise_batches(fakes):
    """Has each fake list the batch form (X/Batch) of every command of its own that reads, which
    it answers as X answers each object: a batched refresh then refreshes the results of each
    class on each server with one batch, whose reply it awaits, where it asks for them one at a
    time on a server that lists no batch form."""
    for fake in fakes.values():
        fake.advertise(*[command + "/Batch" for command in fake.commands()
                         if reads_only(command) and not batched(command)])


# The crawl makes every call without arguments whose name hands out a child, on every object of
# the tree, breadth first, and keeps what it returns when no object of that class is kept yet.
CRAWL_SUFFIXES = ("Add", "Get", "Create")
CRAWL_SKIP = {"ServerGet", "TrystwellGet", "StreamGet", "PortGet", "InstanceGet", "ScheduleGroupGet",
              "ResultAsyncGet", "DescriptionGet", "GetPPPProtocol"}


class Fixture:
    def __init__(self, fakes):
        self.fakes = fakes
        self.steps = []
        self.objects = []

    # -- the tree
    def alive(self, index):
        obj = self.objects[index]
        if obj is None:
            return False
        try:
            if isinstance(obj, pv.AbstractObject):
                hooks.AddressGet(obj)
            elif self.steps[index].owner == "hooks":
                obj.NoteGet()  # the test hooks' owner of schedules
            else:
                obj.MinimumGet()  # a stream's size modifier (no AbstractObject in the module)
            return True
        except ReferenceError:
            return False

    def remake_fresh(self, index):
        """Makes a fresh object again, without the children calls made: its port is destroyed
        and made again with its layers."""
        port = next(i for i in [index] + self.ancestors(index) if self.steps[i].name == "PortCreate")
        self.objects[self.steps[port].owner].PortDestroy(self.objects[port])
        self.rebuild()

    def alive_owner(self, index):
        owner = self.steps[index].owner
        return owner is not None and owner != "hooks" and self.alive(owner)

    def dead(self):
        return [i for i, step in enumerate(self.steps) if step.kept and not self.alive(i)]

    def ancestors(self, index):
        out = []
        owner = self.steps[index].owner
        while owner is not None and owner != "hooks":
            out.append(owner)
            owner = self.steps[owner].owner
        return out

    def descendants(self, index):
        out, todo = [], [index]
        while todo:
            current = todo.pop()
            for i, step in enumerate(self.steps):
                if step.kept and step.owner == current:
                    out.append(i)
                    todo.append(i)
        return out

    def children(self, index):
        return [i for i, step in enumerate(self.steps) if step.kept and step.owner == index]

    def kept(self):
        return [i for i, step in enumerate(self.steps) if step.kept]

    def name(self, index):
        step = self.steps[index]
        return "%s#%d" % (step.kind, index)

    def of_class(self, kind, prefer=None):
        """Kept objects of a proxy class, those owned by `prefer` first."""
        found = [i for i in self.kept() if isinstance(self.objects[i], kind) and not self.steps[i].aside]
        return sorted(found, key=lambda i: self.steps[i].owner != prefer)

    # -- building
    def target_of(self, step):
        return hooks if step.owner == "hooks" else self.objects[step.owner]

    def call_step(self, step):
        arguments = tuple(self.objects[a.index] if isinstance(a, Ref) else a for a in step.arguments)
        if step.name in PASS_STEPS:
            value = PASS_STEPS[step.name](self, self.target_of(step), *arguments)
        else:
            value = getattr(self.target_of(step), step.name)(*arguments)
        if step.owner == "hooks" and step.name == "ScheduleOwnerCreate":
            # The hooks hold it apart from the tree: it must go before the server it was made on.
            self.hook_owners.append((value, arguments[0]))
        return value if step.owner == "hooks" or step.whole else first_object(value)

    def crawl(self, addresses, more=()):
        """Builds the tree the first time, recording every call it makes (kept or not); then the
        calls of `more` (those of ASIDE_LABELS make objects that no argument is taken from)."""
        self.hook_owners = []
        self.orphans = 0
        root = pv.PV()
        self.steps = [Step(None, None, (), "server", "root")]
        self.steps[0].kind = type(root).__name__
        self.objects = [root]
        labels = {"root": 0}
        self.seed(SEED, labels, addresses)
        self.crawl_children()
        self.seed(LAST, labels, addresses)
        self.seed(more, labels, addresses, whole=True)
        for step in self.steps:
            step.aside = step.label in ASIDE_LABELS
        self.labels = labels
        for index in range(len(self.steps)):
            if self.steps[index].kept and not self.alive(index):
                self.steps[index].kept = False
                self.objects[index] = None
        # A test-hook object stands for a class of its own: not swept.
        for index, step in enumerate(self.steps):
            if step.kept and not isinstance(self.objects[index], pv.AbstractObject) and not step.whole:
                step.hook = True

    def seed(self, calls, labels, addresses, whole=False):
        """Makes the calls; with `whole`, each keeps the object its call returns as it is (of a
        class that is no AbstractObject in the module, say)."""
        for owner_label, name, arguments, label in calls:
            arguments = tuple(Ref(labels[a[1:]]) if isinstance(a, str) and a.startswith("@")
                              else addresses.get(a, a) if isinstance(a, str) else a for a in arguments)
            owner = "hooks" if owner_label == "hooks" else labels[owner_label]
            # A test hook's object lives on the server it is handed.
            handed = arguments[0] if owner == "hooks" and arguments and isinstance(arguments[0], Ref) else None
            fake = (label if label in ("hub", "server2", "server3") else self.steps[handed.index].fake if handed
                    else "server" if owner == "hooks" else self.steps[owner].fake)
            step = Step(owner, name, arguments, fake, label)
            step.whole = whole
            value = self.call_step(step)
            step.kind = type(value).__name__
            self.steps.append(step)
            self.objects.append(value)
            labels[label] = len(self.steps) - 1

    def crawl_children(self):
        position = 0
        while position < len(self.steps):
            owner = position
            position += 1
            obj = self.objects[owner]
            if obj is None or not self.alive(owner) or self.steps[owner].fresh:
                continue
            for name in methods_of(type(obj)):
                if not name.endswith(CRAWL_SUFFIXES) or name in CRAWL_SKIP:
                    continue
                if parameters_of(type(obj), name) != []:
                    continue
                step = Step(owner, name, (), self.steps[owner].fake, None)
                try:
                    value = self.call_step(step)
                except Exception:
                    continue
                self.steps.append(step)
                step.kind = type(value).__name__
                live = [i for i in range(len(self.objects)) if self.alive(i)]
                keep = value is not None and step.kind not in set(self.steps[i].kind for i in live)
                if keep:
                    address = hooks.AddressGet(value)
                    keep = not any(hooks.AddressGet(self.objects[i]) == address for i in live
                                   if isinstance(self.objects[i], pv.AbstractObject))
                step.kept = keep
                self.objects.append(value if keep else None)

    def rebuild(self):
        """Makes the tree again: the destroyed objects whose owner lives are made again by their
        step; when that does not give an object of the same class, the servers and hubs are
        removed and every step is made again."""
        try:
            for index in self.dead():
                step = self.steps[index]
                if step.owner != "hooks" and not self.alive(step.owner):
                    raise LookupError
                value = self.call_step(step)
                if type(value).__name__ != step.kind:
                    raise LookupError
                self.objects[index] = value
            if not self.dead():
                return
        except Exception:
            pass
        self.rebuild_all()

    def drop_hook_owners(self):
        """Destroys the test hooks' schedule owners whose own server lives; returns how many are
        left whose server went first (a handler removed it)."""
        orphans = 0
        for owner, server in self.hook_owners:
            try:
                hooks.AddressGet(server)
            except ReferenceError:
                orphans += 1
                continue
            hooks.ScheduleOwnerDestroy(owner)
        self.hook_owners = []
        return orphans

    def rebuild_all(self):
        """Builds the whole tree again. The driver is told every ALIVE_STEPS steps (an "alive"
        record), whose window is that of one call and its wait: a rebuild makes some thousand
        calls, each answered at once by the fakes."""
        self.orphans += self.drop_hook_owners()
        root = pv.PV()
        root.ServerRemoveAll()
        root.TrystwellRemoveAll()
        self.objects = [root]
        for index, step in enumerate(self.steps[1:], 1):
            if index % ALIVE_STEPS == 1:
                emit(kind="alive")
            try:
                value = self.call_step(step)
            except Exception:
                if step.kept:
                    raise
                value = None
            if step.kept and type(value).__name__ != step.kind:
                raise RuntimeError("rebuilding %s: %s gave %s" % (self.name(index), step.name, type(value).__name__))
            self.objects.append(value if step.kept else None)


class Ref:
    """An argument of a step: the object of an earlier step."""

    def __init__(self, index):
        self.index = index


# ---------------------------------------------------------------------------------------------
# The argument table

class Uncallable(Exception):
    """The table has no argument for a parameter; the text says why."""


# Arguments of calls that the table by type cannot give sensibly: "Class.Method" -> a function of
# the addresses of the fakes.
OVERRIDES = {
    "Packetvane.ServerAdd": lambda a: (a["SERVER_HOST"], a["SERVER_PORT"]),
    "Packetvane.TrystwellAdd": lambda a: (a["HUB_HOST"], a["HUB_PORT"]),
    "PacketvaneServer.PortCreate": lambda a: ("trunk-1-1",),
    "PacketvaneServer.PacketDumpCreate": lambda a: ("nontrunk-1",),
    "PacketvaneServer.InterfaceMonitorCreate": lambda a: ("nontrunk-1",),
    "AbstractObject.DescriptionGet": lambda a: (),
    # Another format than the time-stamp tag's (in 10 ns), which a text of the table is none of.
    "FrameTagRx.FormatSetFromString": lambda a: ("TimeStamp-Microseconds",),
}

# Text arguments by the parameter's name.
TEXTS = [
    ("mac", "02:00:00:00:00:01"), ("netmask", "255.255.255.0"), ("address", "10.0.0.2"),
    ("gateway", "10.0.0.1"), ("destination", "10.0.0.3"), ("ip", "10.0.0.2"), ("text", "00 11 22"),
    ("bytes", "00 11 22"), ("uri", "/"), ("page", "/"), ("file", "/dev/null"), ("path", "/dev/null"),
    ("identifier", "endpoint-2"), ("name", "x"), ("level", "info"),
]
IPV6_TEXTS = {"address": "2001:db8::2", "gateway": "2001:db8::1", "destination": "2001:db8::3"}


def override_key(kind, name):
    for base in kind.__mro__:
        if name in vars(base):
            return "%s.%s" % (base.__name__, name)
    return "%s.%s" % (kind.__name__, name)


# Types of parameters the documentation leaves out, by name.
NAME_TYPES = {"mac": "str", "tpid": "int", "default_value": "int"}


def handed_out_by(name):
    """The getters that hand out what a Destroy or Remove method takes."""
    stem = name[:-len("Destroy")] if name.endswith("Destroy") else name[:-len("Remove")]
    return [stem + "Get", stem + "sGet", stem.replace("Remove", "") + "Get"]


def static_reason(kind, name):
    """Why the table cannot call the method, or None when it can (objects aside)."""
    if override_key(kind, name) in OVERRIDES:
        return None
    params = parameters_of(kind, name)
    if params is None:
        return "overloaded (a variable argument list) and no row in the table"
    for pname, ptype in params:
        ptype = ptype or NAME_TYPES.get(pname, "")
        if not ptype and pname not in ("enable", "lock", "expected", "tos", "label", "mdl"):
            if name.endswith(("Destroy", "Remove")) and pname not in ("address",):
                if any(hasattr(kind, stem) for stem in handed_out_by(name)):
                    continue
                return "parameter '%s' has no documented type, and no getter hands one out" % pname
            return "parameter '%s' has no documented type" % pname
        for alternative in ptype.replace(",", " or ").split(" or "):
            alternative = alternative.strip()
            if alternative in ("int", "str", "bool", "float", "int or str", "Duration", "DataSize", ""):
                continue
            if alternative.endswith("List") and alternative != "StringList":
                alternative = alternative[:-len("List")]
            if alternative == "StringList":
                continue
            if getattr(pv, alternative, None) is None:
                return "no value of type %s in the table" % ptype
    return None


def paired_value(obj, name):
    """What the getter paired with a setter answers now (raises Uncallable when there is none)."""
    for getter in getter_name(name):
        method = getattr(obj, getter, None)
        if method is not None and parameters_of(type(obj), getter) == []:
            try:
                return method()
            except Exception:
                break
    raise Uncallable("no getter")


def arguments_for(fixture, index, name, addresses):
    """The arguments of a call of `name` on the object at `index`."""
    obj = fixture.objects[index]
    kind = type(obj)
    key = override_key(kind, name)
    if key in OVERRIDES:
        return OVERRIDES[key](addresses)
    params = parameters_of(kind, name)
    arguments = []
    for pname, ptype in params:
        if len(params) == 1 and ptype in ("int", "str", "bool", "", "int or str"):
            try:
                value = paired_value(obj, name)
                if plain(value) is not None:
                    arguments.append(value)
                    continue
            except Uncallable:
                pass
        ptype = ptype or NAME_TYPES.get(pname, "")
        if not ptype and name.endswith(("Destroy", "Remove")) and pname not in ("enable", "lock", "expected"):
            for getter in handed_out_by(name):
                if hasattr(obj, getter):
                    try:
                        found = first_object(getattr(obj, getter)())
                    except Exception:
                        found = None
                    if found is None:
                        raise Uncallable("%s hands out no object" % getter)
                    arguments.append(found)
                    break
            continue
        arguments.append(typed_value(fixture, index, pname, ptype))
    return tuple(arguments)


def typed_value(fixture, index, pname, ptype):
    """The table's value of a parameter of this type and name, for a call on the object at
    `index`: objects and lists of objects from the tree (those of the object itself first)."""
    lower = pname.lower()
    if ptype in ("int", "int or str") or (not ptype and pname in ("tos", "label", "mdl")):
        if "timeout" in lower:
            return 1
        if "port" in lower:
            return 1234
        return 1
    if ptype == "bool" or (not ptype and pname in ("enable", "lock", "expected")):
        return False
    if ptype == "float":
        return 1.0
    if ptype == "str":
        ipv6 = any(isinstance(fixture.objects[i], (pv.IPv6Configuration, pv.IPv6CPProtocol))
                   for i in [index] + fixture.ancestors(index) if i != "hooks" and fixture.objects[i] is not None)
        for word, text in TEXTS:
            if word in lower:
                return IPV6_TEXTS.get(word, text) if ipv6 else text
        return "x"
    if ptype == "Duration":
        return hooks.DurationMake(1000000)
    if ptype == "DataSize":
        return hooks.DataSizeMake(100)
    if ptype == "StringList":
        return pv.StringList(["x"])
    for alternative in ptype.replace(",", " or ").split(" or "):
        alternative = alternative.strip()
        listed = alternative.endswith("List")
        element = getattr(pv, alternative[:-len("List")] if listed else alternative, None)
        if element is None:
            continue
        found = fixture.of_class(element, prefer=index)
        found = [i for i in found if i != index] + [i for i in found if i == index]
        if not found:
            continue
        if listed:
            return make_list(alternative, [fixture.objects[i] for i in found])
        return fixture.objects[found[0]]
    raise Uncallable("no object of type %s in the tree" % ptype)


# ---------------------------------------------------------------------------------------------
# Getters, which a refused call must leave answering as before

GETTER_SKIP = {"ResultGet", "CaptureGet", "HttpSessionInfoGet", "DescriptionGet", "ResultAsyncGet",
               "ResultHistoryGet", "InstanceGet", "LogGet"}


def is_getter(kind, name):
    if name in GETTER_SKIP or parameters_of(kind, name) != []:
        return False
    return (name.endswith(("Get", "IsEnabled", "IsSupported", "Count")) or name.startswith(("Is", "Has"))
            or name.endswith("IsOwner"))


def snapshot(obj, getters):
    values = {}
    for name in getters:
        values[name] = outcome_of(getattr(obj, name))
    return values


def stable_getters(obj):
    """The getters of the object that answer a plain value, the same twice."""
    kind = type(obj)
    names = [name for name in methods_of(kind) if is_getter(kind, name)]
    first = snapshot(obj, names)
    second = snapshot(obj, names)
    return [name for name in names if first[name] == second[name] and first[name][0] == "returned"
            and plain_returned(obj, name)]


def plain_returned(obj, name):
    """Whether the getter answers a value (not a library object)."""
    try:
        return plain(getattr(obj, name)()) is not None
    except Exception:
        return False


# ---------------------------------------------------------------------------------------------
# Waits

def make_list(name, objects):
    """A list class of the module holding the objects."""
    kind = getattr(pv, name)
    try:
        return kind(objects)
    except (TypeError, ValueError, NotImplementedError):
        items = kind()
        for obj in objects:
            (getattr(items, "append", None) or items.push_back)(obj)
        return items


class Wait:
    """A call that waits for a reply the fake holds back: on the object at `index` (a setter given
    the value its getter answers, or a getter the server answers), or a batched refresh of
    `results`."""

    def __init__(self, index, name, held, fake, results=None):
        self.index = index
        self.name = name
        self.held = held
        self.fake = fake
        self.results = results or []
        self.fixed = None  # the arguments of a setter that has no getter, from the table

    def call(self, fixture):
        if self.results:
            batch = make_list("AbstractRefreshableResultList", [fixture.objects[i] for i in self.results])
            return lambda: pv.PV().ResultsRefresh(batch)
        obj = fixture.objects[self.index]
        method = getattr(obj, self.name)
        if self.fixed is not None:
            return lambda: method(*self.fixed)
        if parameters_of(type(obj), self.name):
            value = paired_value(obj, self.name)
            if plain(value) is None:
                # A setter of an object: giving back what the getter handed out replaces (and
                # destroys) it, so the wait could not be made twice.
                raise Uncallable("a setter of an object")
            return lambda: method(value)
        return method

    def uses(self, fixture):
        """The objects whose destruction may end the waiting call: its own, those above it and
        those below it (the results of a batch and theirs)."""
        roots = self.results or [self.index]
        used = set()
        for i in roots:
            used.add(i)
            used.update(fixture.ancestors(i))
            used.update(fixture.descendants(i))
        return used

    def text(self, fixture):
        if self.results:
            return "ResultsRefresh[%s]" % ",".join(fixture.name(i) for i in self.results)
        return "%s.%s" % (fixture.name(self.index), self.name)


def sent_commands(fixture, call):
    """The outcome of a call and the commands it sent to each fake."""
    settle(fixture)
    for fake in fixture.fakes.values():
        fake.clear_log()
    outcome = outcome_of(call)
    settle(fixture)
    return outcome, {name: fake.logged_commands() for name, fake in fixture.fakes.items()}


def find_wait(fixture, index):
    """The object's own wait: the first setter (given its getter's value) or getter that returns
    normally and sends a request, the same first request twice, and destroys nothing."""
    obj = fixture.objects[index]
    kind = type(obj)
    fake = fixture.steps[index].fake
    names = methods_of(kind)
    setters = [n for n in names if n.endswith(("Set", "Enable")) and len(parameters_of(kind, n) or [0, 0]) == 1]
    getters = [n for n in names if is_getter(kind, n)]
    refreshes = ["Refresh"] if "Refresh" in names else []
    for name in setters + getters + refreshes + [n + "()" for n in setters]:
        if DEBUG:
            sys.stderr.write("trying %s.%s\n" % (fixture.name(index), name))
        wait = Wait(index, name.rstrip("()"), None, fake)
        try:
            if name.endswith("()"):
                # Last, setters without a getter, given the table's value.
                if static_reason(kind, wait.name):
                    continue
                wait.fixed = arguments_for(fixture, index, wait.name, {})
            call = wait.call(fixture)
        except Uncallable:
            continue
        runs = [sent_commands(fixture, call) for _ in range(2)]
        if fixture.dead():
            fixture.rebuild()
            continue
        if any(outcome[0] != "returned" or not sent[fake] for outcome, sent in runs):
            continue
        if runs[0][1][fake][0] != runs[1][1][fake][0]:
            continue
        wait.held = runs[0][1][fake][0]
        wait.expected = runs[1][0]
        if waits_for_reply(fixture, wait):
            return wait
    return None


def waits_for_reply(fixture, wait):
    """Whether the call waits for the held reply (some send it and go on), and ends as it did
    without a handler when the reply comes late."""
    probe = Sweep(fixture, {}, {(f, c): v for f, c, v in CANNED}).run_once(wait.index, None, "own", wait)
    return probe.get("waited") == wait.expected


def find_batch(fixture, index):
    """A batched refresh of the object's results (itself or its children that are results), the
    first of them twice (a list may name an element more than once)."""
    results = [i for i in [index] + fixture.children(index)
               if isinstance(fixture.objects[i], pv.AbstractRefreshableResult)]
    if not results:
        return None
    fake = fixture.steps[results[0]].fake
    wait = Wait(index, "ResultsRefresh", None, fake, results + results[:1])
    runs = [sent_commands(fixture, wait.call(fixture)) for _ in range(2)]
    if fixture.dead():
        fixture.rebuild()
        return None
    if any(outcome[0] != "returned" or not sent[fake] for outcome, sent in runs):
        return None
    wait.held = runs[0][1][fake][0]
    wait.expected = runs[1][0]
    return wait if waits_for_reply(fixture, wait) else None


# ---------------------------------------------------------------------------------------------
# One job: a call of one method of one object, from a handler during one wait

class Sweep:
    def __init__(self, fixture, addresses, canned):
        self.fixture = fixture
        self.addresses = addresses
        self.canned = canned  # (fake, command) -> scripted reply, put back after a RESET
        self.getters = {}

    def run(self, index, name, wait_kind, wait):
        return made_again_if_not_reached(self.fixture, lambda: self.run_once(index, name, wait_kind, wait))

    def run_once(self, index, name, wait_kind, wait):
        fixture, fakes = self.fixture, self.fixture.fakes
        target = fixture.objects[index]
        violations = []
        try:
            arguments = arguments_for(fixture, index, name, self.addresses) if name else ()
            call = wait.call(fixture)
        except Uncallable as why:
            return {"skipped": str(why)}
        # Only what the handler's call destroys counts against it: what is gone before the wait
        # (from an earlier call, or replaced by the getter that gave an argument) stays out.
        gone_before = set(fixture.dead())
        getters = self.getters[index] if name else []
        fake = fakes[wait.fake]
        for each in fakes.values():
            each.clear_log()
        fake.defer(wait.held)
        state = {"done": False}

        def handler(number, frame):
            if state["done"] or not waiting():
                return
            try:
                if wait.held not in fake.logged_commands():
                    return
                signal.setitimer(signal.ITIMER_REAL, 0)
                fake.reset(wait.held)
                state["before"] = snapshot(target, getters)
                begin = hooks.RequestMarkGet()
                state["outcome"] = outcome_of(lambda: getattr(target, name)(*arguments) if name else None)
                state["marks"] = (begin, hooks.RequestMarkGet())
                if state["outcome"][0] == "RuntimeError" and REFUSED in state["outcome"][1]:
                    state["after"] = snapshot(target, getters)
                state["done"] = True
            finally:
                if state["done"]:
                    self.release(wait)

        waited = alarmed(handler, call)
        if not state["done"]:
            self.release(wait)
            return {"skipped": "the wait was not reached (%s)" % waited[0], "not_reached": True}
        if name is None:
            return {"waited": waited}
        outcome = state["outcome"]
        refused = outcome[0] == "RuntimeError" and REFUSED in outcome[1]
        dead = [i for i in fixture.dead() if i not in gone_before]
        if refused:
            # What the refused call sent, also without waiting: logged once a round trip on each
            # connection returned (settle() when one is gone with the waiting call).
            if round_trips(fixture):
                settle(fixture)
            sent = [key + ":" + entry.command for key, each in sorted(fakes.items())
                    for entry in framed_between(each.log(), *state["marks"])]
            if sent:
                violations.append(["refused call sent requests", " ".join(sent)])
            if waited != wait.expected:
                violations.append(["refused call changed the waiting call's result",
                                   "%s instead of %s" % (": ".join(waited), ": ".join(wait.expected))])
            if dead:
                violations.append(["refused call destroyed objects", " ".join(fixture.name(i) for i in dead)])
            before, after = state["before"], state["after"]
            changed = ["%s %s -> %s" % (g, before[g][1], after[g][1]) for g in after if after[g] != before[g]]
            if changed:
                violations.append(["refused call changed getters", "; ".join(changed)])
        else:
            if outcome[0] in ("SystemError", "KeyboardInterrupt", "MemoryError", "HandlerError"):
                violations.append(["handler's call raised " + outcome[0], outcome[1]])
            replaced = [i for i in dead if i in wait.uses(fixture) and fixture.alive_owner(i)]
            if name.endswith("Get") and replaced:
                # A getter that replaces a child must admit the release of the old one first: one
                # that a waiting call uses is not its to destroy.
                violations.append(["admitted getter replaced an object the waiting call uses",
                                   "replaced: %s; the waiting call %s" % (" ".join(fixture.name(i) for i in replaced),
                                                                           ": ".join(waited)[:80])])
            if waited[0] == "ReferenceError":
                if not set(dead) & wait.uses(fixture):
                    violations.append(["waiting call ended with ReferenceError, nothing it uses destroyed",
                                       "destroyed: " + (" ".join(fixture.name(i) for i in dead) or "none")])
            elif waited[0] != wait.expected[0]:
                violations.append(["waiting call ended otherwise",
                                   "%s instead of %s" % (": ".join(waited), ": ".join(wait.expected))])
        result = {"refused": refused, "outcome": outcome[0], "outcome_text": outcome[1][:120], "waited": waited[0],
                  "violations": violations}
        if name == "DestroyInstance" and not refused:
            result["root_gone"] = True
            return result
        handed = getattr(pv, outcome[1], None) if outcome[0] == "returned" else None
        if (fixture.steps[index].fresh and isinstance(handed, type) and issubclass(handed, pv.AbstractObject)
                and index not in dead):
            # Its lazily made children are made again by the next call.
            fixture.remake_fresh(index)
            dead = fixture.dead()
        if fixture.dead():
            fixture.rebuild()
        return result

    def release(self, wait):
        fake = self.fixture.fakes[wait.fake]
        fake.reset(wait.held)
        fake.release(wait.held)
        scripted = self.canned.get((wait.fake, wait.held))
        if scripted is not None:
            fake.reply(wait.held, scripted)


# ---------------------------------------------------------------------------------------------
# The destruction pass: a call that is handed objects (or whose request goes to another object
# than its own) waits for a reply the fake holds back, and one object is destroyed meanwhile.
#
# A waiting call: every method (on an object of the tree) that is handed a library object, and
# the calls of OTHER_CALLS. Its waits: its first requests of up to MAX_WAITS distinct commands to
# its own object's fake, each held at its first request, and the time after its last request
# when it goes on (sleeps) after that. A job: one wait of one call, and one object destroyed
# through its owner's removal (KINDS). The call is first made without a handler, then again with
# the destruction in its wait: it must end with ReferenceError and send nothing more when it uses
# what went (its own object, an object it is handed, one above either; not the root), and
# otherwise return the same value (plain text) and send the same requests with the same arguments
# (a teardown's destroy requests aside). A destruction may be refused (RuntimeError "reentrant
# call inside ...") when its owner is an object the call uses or one below such an object; it
# then sends and destroys nothing and leaves the call as it was.
#
# A call handed a list (of objects, or of values: such a call with no object argument has only
# the jobs of its lists) also has, for each list and each wait, the jobs of LIST_KINDS: the list
# changed by the handler or by a second thread (an element appended, the last replaced, the list
# cleared). It must return the same value, send the same requests and leave its object's quiet
# getters answering the same as without the change.

# Made for the destruction pass after the tree (each keeps what its call returns). Those of
# ASIDE_LABELS are never handed to a call: a port of a second traffic server (an object no waiting
# call uses), a third server with a port whose capabilities the pass reads first (both made again
# before each of those calls: the server keeps its version once read), and an endpoint and a
# schedule that the list jobs append to a list of their class (or put in place of its last
# element). A second endpoint of the hub makes the lists of endpoints two long, so that a call
# that walks one has an element left to read after its first wait. The size modifiers of two more
# streams, each with a frame, are handed the first frame of the tree to commit their values to; a
# frame's time tag, its format and metrics are handed to the latency analysers.
DESTRUCTION_STEPS = [
    ("port", "TxStreamAdd", (), "stream3"),
    ("stream3", "FrameAdd", (), "frame4"),
    ("stream3", "GrowingSizeModifierAdd", (), "streamgrowing"),
    ("port", "TxStreamAdd", (), "stream4"),
    ("stream4", "FrameAdd", (), "frame5"),
    ("stream4", "RandomSizeModifierAdd", (), "streamrandom"),
    ("frame", "FrameTagTimeGet", (), "timetag"),
    ("stream", "FrameAdd", (), "frame6"),
    ("frame6", "SequenceTagRead", (), "sequencetag"),
    ("timetag", "FormatGet", (), "timeformat"),
    ("timetag", "MetricsGet", (), "timemetrics"),
    ("root", "ServerAdd", ("SERVER2_HOST", "SERVER2_PORT"), "server2"),
    ("server2", "PortCreate", ("trunk-1-1",), "otherport"),
    ("root", "ServerAdd", ("SERVER3_HOST", "SERVER3_PORT"), "server3"),
    ("server3", "PortCreate", ("trunk-1-2",), "capport"),
    ("hub", "DeviceGet", ("endpoint-3",), "endpoint2"),
    ("hub", "DeviceGet", ("endpoint-spare",), "spareendpoint"),
    ("owner", "ScheduleAdd", (302,), "spareschedule"),
]
ASIDE_LABELS = ("server2", "otherport", "server3", "capport", "spareendpoint", "spareschedule", "groupschedule")
# Made for the leftover kind after the tree: a schedule of a second traffic server (a fake of its
# own, which takes a schedule group's operations as the first does), the schedule group's second
# member, so that the group's operation goes to two servers one after the other.
GROUP_STEPS = [
    ("root", "ServerAdd", ("SERVER2_HOST", "SERVER2_PORT"), "server2"),
    ("hooks", "ScheduleOwnerCreate", ("@server2", 202), "groupowner"),
    ("groupowner", "ScheduleAdd", (302,), "groupschedule"),
]
GROUP_CANNED = [("server2", command, value) for fake, command, value in CANNED if command.startswith("ScheduleGroup.")]


def sequence_tag(fixture, frame):
    """The frame's sequence tag, its format read as a sequence tag's (the fake answers a time tag's
    by default) and its metrics read, as an out-of-sequence analyser takes it."""
    fixture.fakes["server"].queue("Frame.GetTagFormat", "L[I32[1],I32[1]]")
    tag = frame.FrameTagSequenceGet()
    tag.FormatGet()
    tag.MetricsGet()
    return tag


# Steps that are functions of the pass (of the fixture and the owner), by name.
PASS_STEPS = {"SequenceTagRead": sequence_tag}
UNRELATED = "otherport"

# Calls of the pass besides those handed objects: the object's label, the method, its arguments
# (a function of the fixture; None: the table's) and the label of the object made again (with
# what lies below it) before each call, or None. Their requests go to other objects than their
# own: the server's and the port's for a first read of a port's capabilities, the frames' for the
# setters of a stream's size modifier.
OTHER_CALLS = [
    ("capport", "CapabilityListGet", lambda fixture: (), "server3"),
    ("capport", "CapabilityGetByName", lambda fixture: (capability_name(fixture),), "server3"),
    ("capport", "CapabilityIsSupported", lambda fixture: (capability_name(fixture),), "server3"),
    ("streamgrowing", "MinimumSet", None, None),
    ("streamrandom", "MinimumSet", None, None),
]
# Replies of the pass beyond CANNED: a hub that starts its endpoints shortly after its clock's
# instant (the call that waits for the start sleeps 0.2 s, not 5 s).
DESTRUCTION_CANNED = [("hub", "TWDaemon.StartMobileDevices", "I64[1700000000200000000]")]
# Types of parameters the documentation leaves out, for the pass's calls.
HANDED_TYPES = {"frame": "Frame"}
MAX_WAITS = 3  # the waits of one call that the pass holds: its first requests of distinct commands

# The kinds of destruction, in the order in which a job is kept for an object that two kinds name
# (one job per object destroyed): an object the call is handed (or the nearest one above it that
# its owner can destroy), the nearest one above that, its own object, the nearest one above it, one
# below it and a port of the second server. The kinds of BY_THREAD are destroyed by a second
# Python thread that the handler starts and waits for; the others by the handler itself.
KINDS = ("handed", "above handed", "own", "above", "below", "unrelated")
BY_THREAD = ("above", "unrelated")

# The changes of a list a call is handed (an object list or a list of values), each made during
# each of the call's waits by the handler and, as "thread ...", by a second thread: an element
# appended (a spare object of the element's class, or another value), the last element replaced
# by it, the list cleared. The call works on the list as it was when it was made: it returns the
# same value, sends the same requests and keeps the same values (its object's getters that answer
# without a request) as without the change.
LIST_CHANGES = ("append", "replace", "clear")
LIST_KINDS = LIST_CHANGES + tuple("thread " + change for change in LIST_CHANGES)
# The classes of lists of values; a call handed one (and no object) waits in the pass for its
# list's changes only.
VALUE_LISTS = ("StringList", "IntegerList", "Int64List", "Buffer")


def by_thread(kind):
    """Whether a job of this kind is made by a second thread (else by the handler)."""
    return kind in BY_THREAD or kind.startswith("thread ")


def list_positions(kind, name):
    """The positions of the arguments of a method that are lists (of objects or of values)."""
    found = []
    for position, (_, ptype) in enumerate(handed_parameters(kind, name) or []):
        first = ptype.replace(",", " or ").split(" or ")[0].strip()
        if first in VALUE_LISTS or object_classes(ptype)[1]:
            found.append(position)
    return found


def other_value(value):
    """A value of a list of values unlike `value`: another address of its family, another text,
    number or byte."""
    if isinstance(value, str):
        if ":" in value:
            return "2001:db8::99"
        if value.count(".") == 3:
            return "10.0.0.99"
        return value + "-other"
    if isinstance(value, int):
        return value + 1 if value < 255 else value - 1
    raise Uncallable("no other value for %r" % (value,))


def change_list(items, change, spare):
    """Makes the change (LIST_CHANGES) to the list, the element `spare` appended or put last."""
    if change == "append":
        append = getattr(items, "append", None)
        if append is not None:
            append(spare)
        else:
            items[len(items):] = [spare]
    elif change == "replace":
        items[len(items) - 1] = spare
    else:
        del items[:]


def capability_name(fixture):
    """The name of the first capability a port of the tree lists."""
    for index in fixture.of_class(pv.Capability):
        return fixture.objects[index].NameGet()
    raise Uncallable("no capability in the tree")


def object_classes(ptype):
    """The library classes a documented parameter type names, and whether it is a list of them."""
    found, listed = [], False
    for alternative in ptype.replace(",", " or ").split(" or "):
        alternative = alternative.strip()
        element = getattr(pv, alternative[:-len("List")] if alternative.endswith("List") else alternative, None)
        if isinstance(element, type) and issubclass(element, pv.AbstractObject):
            found.append(element)
            listed = listed or alternative.endswith("List")
    return found, listed


def handed_parameters(kind, name):
    """The parameters of a method with their types (those the documentation leaves out from
    HANDED_TYPES), or None when the table cannot call it."""
    params = parameters_of(kind, name)
    if params is None:
        return None
    return [(pname, ptype or HANDED_TYPES.get(pname, "")) for pname, ptype in params]


def logged(fakes):
    """The requests each fake logged, as "command arguments"."""
    return {key: ["%s %s" % (entry.command, entry.arguments) for entry in fake.log()] for key, fake in fakes.items()}


def torn(line):
    """Whether a logged request is a teardown's destroy request ("Port.Destroy",
    "FrameModifier.DestroyFieldModifier", "MobileDevice.NetworkInfoMonitorDestroy"...)."""
    return "Destroy" in line.split(" ", 1)[0]


# Calls that differ from one call to the next by state or timing alone, and how their outcome and
# requests are compared: with the numbers renamed (as those of a call whose object is made again:
# a capture's batch fetches its frames from where the last stopped), or without the instant they
# return (the clock's). (The asynchronous prepares wait for nothing: no job can be made during
# them.)
NORMALISED = {"ResultsRefresh": "renamed", "WirelessEndpointsStart": "instant"}


def normalised(call, outcome, sent):
    """The outcome and requests of a call as they are compared."""
    how = NORMALISED.get(call.name)
    if call.fresh is not None or how == "renamed":
        sent = renamed(sent)
    if how == "instant" and outcome[0] == "returned":
        outcome = ["returned", "an instant"]
    return outcome, sent


def renamed(sent):
    """The requests with each number of their arguments given the place of its first appearance:
    requests about objects made again compare equal when they differ by the objects' identifiers
    only. A command's name keeps its digits ("IPv4.SetAddress"), as do the arguments' type tags
    ("I64[...]")."""
    places = {}

    def place(match):
        return "#%d" % places.setdefault(match.group(0), len(places))

    def line_renamed(line):
        command, space, arguments = line.partition(" ")
        return command + space + re.sub(r"(?<![A-Za-z0-9])-?\d+", place, arguments)

    return {key: [line_renamed(line) for line in lines] for key, lines in sorted(sent.items())}


def removal_names(kind, step_name):
    """The owner's removals that may destroy what its call `step_name` made, the likeliest first:
    (method, whether it takes the object)."""
    stem = step_name
    for suffix in ("Add", "Create", "Set", "Get"):
        if stem.endswith(suffix):
            stem = stem[:-len(suffix)]
            break
    found = []
    for name in methods_of(kind):
        if not name.endswith(("Destroy", "Remove")) or name.startswith("Members") or "All" in name:
            continue
        params = parameters_of(kind, name)
        if params is None or len(params) > 1:
            continue
        removal = name[:-len("Destroy")] if name.endswith("Destroy") else name[:-len("Remove")]
        common = 0
        while common < min(len(stem), len(removal)) and stem[common] == removal[common]:
            common += 1
        found.append((-common, name, len(params) == 1))
    return [(name, takes) for _, name, takes in sorted(found)]


def descendants_breadth_first(fixture, index):
    out, todo = [], [index]
    while todo:
        children = [c for i in todo for c in fixture.children(i)]
        out.extend(children)
        todo = children
    return out


class Destructions:
    """How each object of the tree is destroyed through its owner (found by trying the owner's
    removals once, the tree made again after each), and the objects of a waiting call's jobs."""

    def __init__(self, fixture):
        self.fixture = fixture
        self.ways = {}

    def way(self, index):
        """(method, takes the object) of the owner that destroys the object, or None."""
        if index in self.ways:
            return self.ways[index]
        fixture = self.fixture
        step = fixture.steps[index]
        found = None
        if step.owner not in (None, "hooks") and not step.hook and fixture.alive(index):
            for name, takes in removal_names(type(fixture.objects[step.owner]), step.name):
                outcome = outcome_of(self.removal(index, name, takes))
                gone = not fixture.alive(index)
                if fixture.dead():
                    fixture.rebuild()
                if outcome[0] == "returned" and gone:
                    found = (name, takes)
                    break
        self.ways[index] = found
        return found

    def removal(self, index, name, takes):
        owner = self.fixture.objects[self.fixture.steps[index].owner]
        target = self.fixture.objects[index]
        return lambda: getattr(owner, name)(*((target,) if takes else ()))

    def call(self, index):
        """The destruction of the object as it is now (a function without arguments)."""
        return self.removal(index, *self.way(index))

    def text(self, index):
        name, takes = self.way(index)
        step = self.fixture.steps[index]
        return "%s.%s(%s)" % (self.fixture.name(step.owner), name, self.fixture.name(index) if takes else "")

    def nearest(self, indices):
        """The first of the objects (not the root) that its owner can destroy."""
        for index in indices:
            if index != 0 and self.way(index):
                return index
        return None

    def jobs(self, call):
        """The objects to destroy during the call's waits: (kind, index), one per object."""
        fixture = self.fixture
        chosen = []
        for index in call.handed_first:
            handed = self.nearest([index] + fixture.ancestors(index))
            chosen.append(("handed", handed))
            if handed == index:
                chosen.append(("above handed", self.nearest(fixture.ancestors(index))))
        if call.index != 0:
            chosen.append(("own", call.index if self.way(call.index) else None))
            chosen.append(("above", self.nearest(fixture.ancestors(call.index))))
            handed = set(call.handed)
            below = [i for i in descendants_breadth_first(fixture, call.index)
                     if i not in handed and not fixture.steps[i].aside and not fixture.steps[i].hook]
            chosen.append(("below", self.nearest(below)))
        unrelated = fixture.labels[UNRELATED]
        chosen.append(("unrelated", unrelated if self.way(unrelated) else None))
        jobs, seen = [], set()
        for kind, index in chosen:
            if index is not None and index not in seen:
                seen.add(index)
                jobs.append((kind, index))
        return jobs


class WaitingCall:
    """A call of the destruction pass: `name` on the object at `index`, with the table's arguments
    (the object arguments: the `choice`-th object of their class) or those `fixed` gives; the
    object at `fresh` (and what lies below it) is made again before each call."""

    def __init__(self, index, name, fixed=None, fresh=None):
        self.index = index
        self.name = name
        self.fixed = fixed
        self.fresh = fresh
        self.choice = 0
        self.waits = []         # (fake, command) of the requests held, one job each
        self.handed = []        # the tree's objects it is handed (every element of a list)
        self.handed_first = []  # those whose destruction is a job (the first element of a list)
        self.made = ()          # the arguments of the last call prepared (the lists the jobs change)
        self.getters = []       # its object's getters that answer what it kept, without a request
        self.values_only = False  # handed lists of values and no object: its lists' jobs only

    def prepare(self, fixture, destructions):
        """The call, ready to be made (the fresh objects made again first)."""
        if self.fresh is not None:
            if fixture.alive(self.fresh) and destructions.way(self.fresh):
                destructions.call(self.fresh)()
            for index in [self.fresh] + descendants_breadth_first(fixture, self.fresh):
                fixture.objects[index] = fixture.call_step(fixture.steps[index])
        obj = fixture.objects[self.index]
        arguments = self.fixed(fixture) if self.fixed is not None else self.arguments(fixture)
        self.handed, self.handed_first = handed_objects(fixture, arguments)
        self.made = arguments
        method = getattr(obj, self.name)
        return lambda: method(*arguments)

    def lists(self, fixture):
        """The positions of its arguments that are lists."""
        return [] if self.fixed is not None else list_positions(type(fixture.objects[self.index]), self.name)

    def spare(self, fixture, position):
        """What a job appends to the list at `position` of the arguments made, or puts in place of
        its last element: another value (a list of values), or a spare object of the element's
        class that no call is handed, else another object of that class that the list does not
        hold, else its first element."""
        items = self.made[position]
        if len(items) == 0:
            raise Uncallable("an empty list")
        kind = type(fixture.objects[self.index])
        ptype = handed_parameters(kind, self.name)[position][1]
        classes, listed = object_classes(ptype)
        if not listed:
            return other_value(items[len(items) - 1])
        held = set(hooks.AddressGet(items[i]) for i in range(len(items)))
        found = [i for i in fixture.kept() if isinstance(fixture.objects[i], tuple(classes)) and fixture.alive(i)
                 and hooks.AddressGet(fixture.objects[i]) not in held]
        found.sort(key=lambda i: not fixture.steps[i].aside)
        return fixture.objects[found[0]] if found else items[0]

    def arguments(self, fixture):
        """The table's arguments, the object arguments of their class's `choice`-th object (those
        of the call's own object last)."""
        kind = type(fixture.objects[self.index])
        params = handed_parameters(kind, self.name)
        arguments = []
        for pname, ptype in params:
            classes, listed = object_classes(ptype)
            if not classes:
                if ptype in VALUE_LISTS:
                    arguments.append(value_list(fixture, self.index, ptype))
                elif len(params) == 1:
                    arguments.append(paired_value(fixture.objects[self.index], self.name))
                else:
                    arguments.append(typed_value(fixture, self.index, pname, ptype))
                continue
            found = [i for element in classes for i in fixture.of_class(element, prefer=self.index)]
            found = [i for i in found if i != self.index] + [i for i in found if i == self.index]
            if listed:
                arguments.append(make_list(ptype.split(" or ")[0].strip(), [fixture.objects[i] for i in found]))
            elif self.choice < len(found):
                arguments.append(fixture.objects[found[self.choice]])
            else:
                raise Uncallable("no object of type %s in the tree" % ptype)
        return tuple(arguments)

    def choices(self, fixture):
        """How many objects of its class the first object argument may be."""
        kind = type(fixture.objects[self.index])
        for _, ptype in handed_parameters(kind, self.name) or []:
            classes, listed = object_classes(ptype)
            if classes and not listed:
                return len(set(i for element in classes for i in fixture.of_class(element)))
        return 1

    def uses(self, fixture):
        """What it uses: its own object, the objects it is handed, and those above them (not the
        process's root, of which a call uses only what it names)."""
        used = set()
        for index in [self.index] + self.handed:
            used.add(index)
            used.update(fixture.ancestors(index))
        used.discard(0)
        return used

    def text(self, fixture):
        return "%s.%s" % (fixture.name(self.index), self.name)


def value_list(fixture, index, ptype):
    """A list of values of the class `ptype` with two elements, for a call on the object at
    `index`: addresses of its family (IPv6 below an IPv6 layer or protocol), numbers or bytes."""
    kind = getattr(pv, ptype)
    if ptype != "StringList":
        return kind([1, 2])
    ipv6 = any(isinstance(fixture.objects[i], (pv.IPv6Configuration, pv.IPv6CPProtocol))
               for i in [index] + fixture.ancestors(index) if fixture.objects[i] is not None)
    return kind(["2001:db8::2", "2001:db8::3"] if ipv6 else ["10.0.0.2", "10.0.0.3"])


def handed_objects(fixture, arguments):
    """The tree's objects among the arguments, and those of them whose destruction is a job: an
    object argument, and the first element of a list."""
    where = {hooks.AddressGet(fixture.objects[i]): i for i in fixture.kept()
             if isinstance(fixture.objects[i], pv.AbstractObject) and fixture.alive(i)}
    handed, first = [], []
    for argument in arguments:
        if isinstance(argument, pv.AbstractObject):
            items = [argument]
        elif isinstance(argument, (str, bytes, int, float, bool)) or not hasattr(argument, "__len__"):
            continue
        else:
            items = [argument[i] for i in range(len(argument))]
        found = [where.get(hooks.AddressGet(item)) for item in items if isinstance(item, pv.AbstractObject)]
        found = [i for i in found if i is not None]
        handed.extend(i for i in found if i not in handed)
        if found and found[0] not in first:
            first.append(found[0])
    return handed, first


def difference(sent, other):
    """The first request of `sent` that `other` does not have at its place, by fake."""
    for key in sorted(sent):
        lines, others = sent[key], other.get(key, [])
        for position, line in enumerate(lines):
            if position >= len(others) or others[position] != line:
                return "%s:%s" % (key, line[:120])
    return "nothing more"


def placed_by_marks(entries, begin, end):
    """The logged requests of a destruction pass's job, in the order logged, each as (where,
    "command arguments"): "destruction" for one framed between the marks `begin` and `end` taken
    around the destruction, "call" for one framed before it, "after" for one framed after it. A
    request the call framed before the destruction is the call's wherever the fake logged it (a
    batched refresh sends all its batches before it waits for the first reply, and the fake logs
    them as the load lets it, during the destruction too). The destroy requests of a teardown may
    be framed after the handler has ended: they are the destruction's wherever they come (no
    waiting call of the pass destroys)."""
    placed = []
    for entry in entries:
        line = "%s %s" % (entry.command, entry.arguments)
        if framed_between([entry], begin, end) or (framed_after(entry, end) and torn(line)):
            placed.append(("destruction", line))
        else:
            placed.append(("after" if framed_after(entry, end) else "call", line))
    return placed


class DestructionSweep:
    def __init__(self, fixture, sweep):
        self.fixture = fixture
        self.sweep = sweep  # its release() puts back the scripted replies after a wait
        self.destructions = Destructions(fixture)

    def prepared(self, call):
        return call.prepare(self.fixture, self.destructions)

    def plain_run(self, call):
        """The call made without a handler: (outcome, requests by fake, objects it destroyed)."""
        fixture = self.fixture
        run = self.prepared(call)
        before = set(fixture.dead())
        settle(fixture)
        for fake in fixture.fakes.values():
            fake.clear_log()
        outcome = outcome_of(run)
        settle(fixture)
        outcome, sent = normalised(call, outcome, logged(fixture.fakes))
        return outcome, sent, [i for i in fixture.dead() if i not in before]

    def kept(self, call):
        """What the call's object answers of what the call kept (its quiet getters)."""
        return snapshot(self.fixture.objects[call.index], call.getters)

    def quiet_getters(self, call):
        """The getters of the call's object that answer a plain value, the same twice, and send
        no request (they answer what the library kept)."""
        obj = self.fixture.objects[call.index]
        kind = type(obj)
        found = []
        for name in methods_of(kind):
            if not is_getter(kind, name):
                continue
            for fake in self.fixture.fakes.values():
                fake.clear_log()
            first, second = outcome_of(getattr(obj, name)), outcome_of(getattr(obj, name))
            if any(fake.log() for fake in self.fixture.fakes.values()):
                continue
            if first == second and first[0] == "returned" and plain_returned(obj, name):
                found.append(name)
        return found

    def find_waits(self, call):
        """Sets the call's waits: its first requests of distinct commands to its own object's fake
        (or to the fake of an object it is handed), when two calls send the same requests and end
        alike, destroy nothing, and the call waits for each reply. Tries each object of the class
        of its first object argument until one gives a call that ends without an error of its
        own. Returns why there is none otherwise."""
        if call.fresh is None:
            # A first call may ask what later calls find kept (an analyser's tag format, say):
            # the nearest object at or above its own that can be made again is, for each call.
            call.fresh = next((i for i in [call.index] + self.fixture.ancestors(call.index) if self.small(i)), None)
        why = None
        for choice in range(min(call.choices(self.fixture), 4)):
            call.choice = choice
            why = self.try_waits(call)
            if why is None:
                return None
        return why

    def try_waits(self, call):
        fixture = self.fixture
        try:
            runs = [self.plain_run(call) for _ in range(2)]
        except Uncallable as why:
            return str(why)
        if any(destroyed for _, _, destroyed in runs):
            fixture.rebuild()
            return "destroys objects"
        (first, sent, _), (second, again, _) = runs
        if first != second or sent != again:
            return "two calls differ: %s / %s; %s" % (": ".join(first)[:60], ": ".join(second)[:60],
                                                      difference(sent, again))
        if first[0] != "returned":
            return "ends with %s: %s" % (first[0], first[1][:100])
        order = [fixture.steps[i].fake for i in [call.index] + call.handed] + sorted(sent)
        fake = next((key for key in order if sent.get(key)), None)
        if fake is None:
            return "sends nothing"
        commands = []
        for line in sent[fake]:
            command = line.split(" ", 1)[0]
            if command not in commands:
                commands.append(command)
        call.waits = []
        # Last, the time after its last request (a call that sleeps until an instant its server
        # gave, say): kept only when the call has not ended some ticks after that request.
        for command in commands[:MAX_WAITS] + [None]:
            probe = self.run(call, (fake, command), None, "", False)
            if not probe.get("skipped") and not probe["violations"]:
                call.waits.append((fake, command))
        return None if call.waits else "waits for none of %s" % " ".join(commands[:MAX_WAITS])

    def small(self, index):
        """Whether the object can be made again for each call: its owner destroys it, and a few
        objects lie below it."""
        return index != 0 and len(descendants_breadth_first(self.fixture, index)) <= 20 and self.destructions.way(index)

    def run(self, call, wait, target, kind, by_thread):
        """One job: the call without a handler, then with the object at `target` destroyed during
        the held wait (None: nothing destroyed); the record of what happened."""
        return made_again_if_not_reached(self.fixture, lambda: self.run_once(call, wait, target, kind, by_thread))

    def run_once(self, call, wait, target, kind, by_thread):
        fixture, fakes = self.fixture, self.fixture.fakes
        violations = []
        try:
            expected, expected_sent, destroyed = self.plain_run(call)
            expected_kept = self.kept(call) if kind in LIST_KINDS else None
            if destroyed:
                fixture.rebuild()
                return {"skipped": "the call without a handler destroyed objects"}
            run = self.prepared(call)
            if kind in LIST_KINDS:
                items, spare = call.made[target], call.spare(fixture, target)
                destroy = lambda: change_list(items, kind.split()[-1], spare)  # noqa: E731
            else:
                destroy = self.destructions.call(target) if target is not None else (lambda: None)
        except Uncallable as why:
            return {"skipped": str(why)}
        used = call.uses(fixture)
        gone_before = set(fixture.dead())
        fake_name, held = wait
        fake = fakes[fake_name]
        releasing = Wait(call.index, None, held, fake_name)
        settle(fixture)
        for each in fakes.values():
            each.clear_log()
        if held is not None:
            fake.defer(held)
        state = {"done": False}

        def handler(number, frame):
            if state["done"] or state.get("ended") or not waiting():
                return
            try:
                if held is None:
                    if len(fake.log()) < len(expected_sent[fake_name]):
                        return
                    if time.monotonic() - state.setdefault("last", time.monotonic()) < SETTLE:
                        return
                    signal.setitimer(signal.ITIMER_REAL, 0)
                elif held not in fake.logged_commands():
                    return
                else:
                    signal.setitimer(signal.ITIMER_REAL, 0)
                    fake.reset(held)
                # What the destruction sent is told by the marks around it (placed_by_marks()),
                # not by where the fakes' logs stood.
                begin = hooks.RequestMarkGet()
                state["destroyed"] = destroyed_by(destroy, by_thread)
                state["marks"] = (begin, hooks.RequestMarkGet())
                state["done"] = True
            finally:
                if state["done"] and held is not None:
                    self.sweep.release(releasing)

        waited = alarmed(handler, marking_end(run, state))
        if not state["done"]:
            if held is not None:
                self.sweep.release(releasing)
            return {"skipped": "the wait was not reached (%s)" % waited[0], "not_reached": True}
        settle(fixture)
        placed = {key: placed_by_marks(fake.log(), *state["marks"]) for key, fake in fakes.items()}
        sent = {key: [line for where, line in lines if where != "destruction"] for key, lines in placed.items()}
        waited, sent = normalised(call, waited, sent)
        by_destruction = [key + ":" + line for key, lines in placed.items() for where, line in lines
                          if where == "destruction"]
        after = [key + ":" + line for key, lines in placed.items() for where, line in lines if where == "after"]
        dead = [i for i in fixture.dead() if i not in gone_before]
        outcome = state["destroyed"]
        refused = outcome[0] == "RuntimeError" and REFUSED in outcome[1]
        same = "returned the same" if waited == expected else "returned %s instead of %s" % (
            ": ".join(waited)[:100], ": ".join(expected)[:100])
        if sent != expected_sent:
            same += "; sent %s instead of %s" % (difference(sent, expected_sent), difference(expected_sent, sent))
        gone_used = sorted(set(dead) & used)
        if kind in LIST_KINDS:
            # The call works on the list as it was when it was made.
            kept = self.kept(call)
            if outcome[0] != "returned":
                violations.append(["list change raised " + outcome[0], outcome[1]])
            if waited != expected or sent != expected_sent:
                violations.append(["changed by a change of its list", same])
            if kept != expected_kept:
                violations.append(["kept the changed list", "; ".join(
                    "%s %s instead of %s" % (name, kept[name][1], expected_kept[name][1])
                    for name in sorted(kept) if kept[name] != expected_kept.get(name))])
            if dead:
                violations.append(["a change of its list destroyed objects", " ".join(fixture.name(i) for i in dead)])
        elif target is None:
            if waited != expected or sent != expected_sent:
                violations.append(["a held wait changed the call", same])
        elif refused:
            # The rule refuses the release of an object through an owner that the call uses (or
            # one below such an owner): it then sends and destroys nothing.
            owner = fixture.steps[target].owner
            if owner not in used and not set(fixture.ancestors(owner)) & used:
                violations.append(["destruction of an object the call does not use refused", outcome[1]])
            if by_destruction:
                violations.append(["refused destruction sent requests", " ".join(by_destruction)[:200]])
            if dead:
                violations.append(["refused destruction destroyed objects", " ".join(fixture.name(i) for i in dead)])
            if waited != expected or sent != expected_sent:
                violations.append(["call changed by a refused destruction", same])
        elif outcome[0] != "returned":
            violations.append(["destruction raised " + outcome[0], outcome[1]])
        elif target not in dead:
            violations.append(["destruction destroyed nothing", outcome[1]])
        elif gone_used:
            if waited[0] == "ReferenceError":
                if after:
                    violations.append(["sent requests after an object it uses was destroyed",
                                       " ".join(after)[:200]])
            elif waited[0] == "returned":
                violations.append(["returned after an object it uses was destroyed",
                                   "destroyed %s; %s" % (" ".join(fixture.name(i) for i in gone_used[:3]), same)])
            else:
                violations.append(["ended otherwise after an object it uses was destroyed", ": ".join(waited)[:200]])
        elif waited[0] == "ReferenceError":
            violations.append(["ReferenceError, nothing it uses destroyed",
                               "destroyed: " + " ".join(fixture.name(i) for i in dead)])
        elif waited != expected or sent != expected_sent:
            violations.append(["changed by the destruction of an object it does not use", same])
        result = {"violations": violations, "refused": refused, "destruction": outcome[0],
                  "destruction_text": outcome[1][:160], "waited": waited[0]}
        if fixture.dead():
            fixture.rebuild()
        return result


def plan_destruction(fixture, sweep):
    """The waiting calls (each with its waits) and the jobs: (call number, wait, kind, object
    index), in a fixed order; and why the other calls with object arguments are not made."""
    candidates = []
    for index in fixture.kept():
        step = fixture.steps[index]
        if step.hook or step.aside:
            continue
        kind = type(fixture.objects[index])
        for name in methods_of(kind):
            if name.endswith(("Remove", "Destroy")) or name == "DestroyInstance":
                continue  # a removal destroys what it is handed itself
            params = handed_parameters(kind, name)
            if params and any(object_classes(ptype)[0] for _, ptype in params):
                candidates.append(WaitingCall(index, name))
            elif list_positions(kind, name):
                candidates.append(WaitingCall(index, name))
                candidates[-1].values_only = True
    for label, name, fixed, fresh in OTHER_CALLS:
        candidates.append(WaitingCall(fixture.labels[label], name, fixed, None if fresh is None else fixture.labels[fresh]))
    calls, skipped = [], {}
    for candidate in candidates:
        why = sweep.find_waits(candidate)
        if why:
            skipped[candidate.text(fixture)] = why
        else:
            calls.append(candidate)
    jobs = []
    for number, call in enumerate(calls):
        sweep.prepared(call)
        chosen = [] if call.values_only else sweep.destructions.jobs(call)
        # The list jobs: the argument's position stands where a destruction's object does.
        chosen += [(kind, position) for position in call.lists(fixture) for kind in LIST_KINDS]
        for kind, target in chosen:
            for wait in call.waits:
                jobs.append((number, wait, kind, target))
        if call.lists(fixture):
            call.getters = sweep.quiet_getters(call)
    return calls, jobs, skipped


def save_plan(path, fixture, sweep, calls, jobs, skipped):
    """Writes what the workers of the jobs need of the plan: the calls, the ways of destroying,
    the jobs."""
    plan = {"calls": [{"index": c.index, "name": c.name, "fresh": c.fresh, "choice": c.choice, "waits": c.waits,
                       "getters": c.getters, "values_only": c.values_only,
                       "other": next((n for n, row in enumerate(OTHER_CALLS) if row[2] is c.fixed), None)
                       if c.fixed is not None else None} for c in calls],
            "ways": {str(i): way for i, way in sweep.destructions.ways.items()},
            "jobs": jobs}
    with open(path, "w", encoding="utf-8") as out:
        json.dump(plan, out)


def load_plan(path, sweep):
    with open(path, encoding="utf-8") as source:
        plan = json.load(source)
    calls = []
    for row in plan["calls"]:
        call = WaitingCall(row["index"], row["name"], OTHER_CALLS[row["other"]][2] if row["other"] is not None else None,
                           row["fresh"])
        call.choice = row["choice"]
        call.waits = [tuple(wait) for wait in row["waits"]]
        call.getters = row["getters"]
        call.values_only = row["values_only"]
        calls.append(call)
    sweep.destructions.ways = {int(i): tuple(way) if way else None for i, way in plan["ways"].items()}
    return calls, [(number, tuple(wait), kind, target) for number, wait, kind, target in plan["jobs"]]


def list_text(fixture, call, position):
    """A list argument of a call, as the plan reports it: its position, class and length."""
    items = call.made[position]
    return "argument %d (%s of %d)" % (position + 1, type(items).__name__, len(items))


def main_destruction(fixture, addresses, part, parts, start, began, task, path):
    """`task` "plan": finds the waiting calls and the jobs, writes them to `path` and reports them;
    "jobs": makes the jobs of `path` whose index is `part` modulo `parts`, from `start` on."""
    sweep = DestructionSweep(fixture, Sweep(fixture, addresses, {(f, c): v for f, c, v in CANNED + DESTRUCTION_CANNED}))
    if task == "plan":
        calls, jobs, skipped = plan_destruction(fixture, sweep)
        save_plan(path, fixture, sweep, calls, jobs, skipped)
        builds, build_skipped = plan_builds(fixture, addresses)
        save_builds(path + ".builds", fixture, builds)
        emit(kind="plan", calls=[c.text(fixture) + " holding " + " ".join(f + ":" + (w or "(after)") for f, w in c.waits)
                                 for c in calls],
             handed=sum(1 for c in calls if c.handed), jobs=len(jobs), skipped=skipped,
             per_kind={k: sum(1 for j in jobs if j[2] == k) for k in KINDS}, by_thread=list(BY_THREAD),
             listed=[c.text(fixture) + " " + ", ".join(list_text(fixture, c, p) for p in c.lists(fixture))
                     + (" (its lists only)" if c.values_only else "")
                     + "; getters read after it: " + (" ".join(c.getters) or "none")
                     for c in calls if c.lists(fixture)],
             per_change={k: sum(1 for j in jobs if j[2] == k) for k in LIST_KINDS},
             builds=[b["text"] for b in builds], build_skipped=build_skipped,
             seconds=round(time.monotonic() - began, 1))
        emit(kind="end")
        return
    calls, jobs = load_plan(path, sweep)
    emit(kind="plan", jobs=len(jobs), seconds=round(time.monotonic() - began, 1))
    for number in range(start, len(jobs)):
        if number % parts != part:
            continue
        which, wait, kind, target = jobs[number]
        call = calls[which]
        label = "%s.%s" % (type(fixture.objects[call.index]).__name__, call.name)
        what = ("%s to argument %d" % (kind.split()[-1], target + 1) if kind in LIST_KINDS
                else sweep.destructions.text(target))
        on = "%s by %s" % (what, "thread" if by_thread(kind) else "handler")
        held = wait[1] or "after its last request"
        emit(kind="try", job=number, call=label, wait=kind, on=on, held=held)
        started = time.monotonic()
        result = sweep.run(call, wait, target, kind, by_thread(kind))
        result["seconds"] = round(time.monotonic() - started, 3)
        emit(kind="done", job=number, call=label, wait=kind, on=on, held=held, **result)
    emit(kind="end")


# ---------------------------------------------------------------------------------------------
# Builds cut short: every call of the tree that builds a child (an ...Add or ...Create, a ...Set
# that puts a child in place, a getter that builds its child on first use; one per class and
# method) is made on a tree of its own: the few steps that its object and its arguments need
# (build_chains), in processes forked from a worker that made no object, on the worker's fakes.
# A survey makes the call without a handler, on the smallest tree on which it returns: the
# requests it sends before it returns the child are its waits, each held in turn (the n-th
# request of a command, those before it let through); a call that builds no new object, or sends
# nothing, has none. During each wait the handler destroys the port above the new child, its
# server (or hub) and the process's root; in one pass over the build calls, a second thread
# destroys one of them during one wait of each (build_groups). The call must end with
# ReferenceError or return; a destruction may be refused; after a job the second server answers
# (after the root's end, it is gone with the root). The end of the root is the last job of a
# process: each wait's jobs are made by one process. A sanitizer's report (or a crash or a hang)
# ends the process: the job it came from records it, and a new process makes the jobs after it.

BUILD_SUFFIXES = ("Add", "Create")
BUILD_SKIP = {"MembersAdd"}  # adds objects the group is handed, builds none
BUILD_KINDS = ("port", "server", "root")
BUILD_THREAD_KINDS = ("server", "port", "root")
SERVER_CLASSES = ("PacketvaneServer", "Trystwell")
# How long the worker waits for a record of a build's process (and 3 s more after its SIGABRT):
# less than the driver waits for the worker's.
BUILD_SECONDS = 15


def is_library_class(name):
    kind = getattr(pv, name or "", None)
    return isinstance(kind, type) and issubclass(kind, pv.AbstractObject)


def needed_steps(fixture, indices):
    """The steps that make the objects at `indices`: theirs, their owners' and those of the
    objects their steps are handed, up to the root (left out: it is the process's)."""
    found, todo = set(), list(indices)
    while todo:
        index = todo.pop()
        if index in found or index in (0, "hooks", None):
            continue
        found.add(index)
        step = fixture.steps[index]
        todo.append(step.owner)
        todo.extend(a.index for a in step.arguments if isinstance(a, Ref))
    return found


def build_chains(fixture, owner, refs, name, before):
    """The trees a build call may need, the smallest first (its survey takes the first on which
    the call returns): the steps that make its object and the objects it is handed; with them
    the calls of the tables made earlier on those objects (a layer 2 under a layer 3); then every
    call made earlier on them. Each with what its steps need, in the order of the tree; never a
    call of `name` on its own object (a getter that builds on first use must build in the call),
    nor one the tree made after the call's own step (`before`: its index, or None)."""
    needed = needed_steps(fixture, [owner] + refs)
    chains = [sorted(needed)]
    for tables_only in (True, False):
        extra = [i for i, step in enumerate(fixture.steps[:before])
                 if step.owner in needed and not step.aside and not (step.owner == owner and step.name == name)
                 and (step.label and step.kept if tables_only else step.name not in CRAWL_SKIP)]
        chain = sorted(needed | needed_steps(fixture, extra) | set(extra))
        if chain not in chains:
            chains.append(chain)
    return chains


def encoded(fixture, value):
    """An argument of a build call as the plan holds it."""
    if isinstance(value, pv.AbstractObject):
        address = hooks.AddressGet(value)
        for index in fixture.kept():
            obj = fixture.objects[index]
            if isinstance(obj, pv.AbstractObject) and hooks.AddressGet(obj) == address:
                return ["ref", index]
        raise Uncallable("an object outside the tree")
    if isinstance(value, (bool, int, float, str)):
        return ["value", value]
    name = type(value).__name__
    if name == "Duration":
        return ["duration", 1000000]
    if name == "DataSize":
        return ["datasize", 100]
    if name == "StringList":
        return ["strings", list(value)]
    if hasattr(value, "__len__"):
        return ["list", name, [encoded(fixture, value[i])[1] for i in range(len(value))]]
    raise Uncallable("an argument of class %s" % name)


def decoded(tree, value):
    what = value[0]
    if what == "ref":
        return tree.objects[value[1]]
    if what == "duration":
        return hooks.DurationMake(value[1])
    if what == "datasize":
        return hooks.DataSizeMake(value[1])
    if what == "strings":
        return pv.StringList(value[1])
    if what == "list":
        return make_list(value[1], [tree.objects[i] for i in value[2]])
    return value[1]


def nearest_of(fixture, index, classes):
    for i in [index] + fixture.ancestors(index):
        if fixture.steps[i].kind in classes:
            return i
    return None


def plan_builds(fixture, addresses):
    """The build calls (one per class of object and method) and why the other candidates are
    not made: the calls of the tree's steps that made a library object, and the ...Add and
    ...Create methods of the tree's objects with the table's arguments."""
    builds, skipped, seen = [], {}, set()
    candidates = []
    for index, step in enumerate(fixture.steps):
        if step.owner in (None, "hooks") or step.name in PASS_STEPS or step.name in CRAWL_SKIP:
            continue
        owner = fixture.steps[step.owner]
        if not owner.kept or owner.hook or owner.aside or not is_library_class(step.kind):
            continue
        candidates.append((step.owner, step.name, index))
    for index in fixture.kept():
        step = fixture.steps[index]
        if step.hook or step.aside or not isinstance(fixture.objects[index], pv.AbstractObject):
            continue
        for name in methods_of(type(fixture.objects[index])):
            if name.endswith(BUILD_SUFFIXES) and name not in BUILD_SKIP:
                candidates.append((index, name, None))
    for owner, name, index in candidates:
        key = "%s.%s" % (fixture.steps[owner].kind, name)
        if key in seen:
            continue
        seen.add(key)
        kind = type(fixture.objects[owner])
        try:
            if index is not None:
                refs = [a.index for a in fixture.steps[index].arguments if isinstance(a, Ref)]
                arguments = None
            else:
                reason = static_reason(kind, name)
                if reason:
                    raise Uncallable(reason)
                arguments = [encoded(fixture, a) for a in arguments_for(fixture, owner, name, addresses)]
                refs = ([a[1] for a in arguments if a[0] == "ref"]
                        + [i for a in arguments if a[0] == "list" for i in a[2]])
        except Uncallable as why:
            skipped[key] = str(why)
            continue
        builds.append({"owner": owner, "name": name, "step": index, "arguments": arguments,
                       "chains": build_chains(fixture, owner, refs, name, index), "text": key,
                       "port": nearest_of(fixture, owner, ("PacketvanePort",)),
                       "server": nearest_of(fixture, owner, SERVER_CLASSES) if owner != 0 else None})
    return builds, skipped


def save_builds(path, fixture, builds):
    """Writes what the build workers need: every step of the tree and the build calls."""
    steps = [{"owner": s.owner, "name": s.name, "label": s.label, "fake": s.fake, "whole": s.whole, "kind": s.kind}
             for s in fixture.steps]
    with open(path, "w", encoding="utf-8") as out:
        json.dump({"steps": steps, "labels": fixture.labels, "builds": builds}, out)


class BuildTree(Fixture):
    """The steps of one build call's chain, made on fakes of its own, and a second server."""

    def __init__(self, plan, fakes, addresses):
        Fixture.__init__(self, fakes)
        self.build = None  # the build call's row of the plan
        rows = {label: arguments for _, _, arguments, label in SEED + LAST + DESTRUCTION_STEPS}
        labels = plan["labels"]
        for row in plan["steps"][1:]:
            arguments = tuple(Ref(labels[a[1:]]) if isinstance(a, str) and a.startswith("@")
                              else addresses.get(a, a) if isinstance(a, str) else a
                              for a in rows.get(row["label"], ()))
            step = Step(row["owner"], row["name"], arguments, row["fake"], row["label"])
            step.whole, step.kind = row["whole"], row["kind"]
            self.steps.append(step)
        self.steps.insert(0, Step(None, None, (), "server", "root"))
        self.hook_owners = []
        self.objects = [pv.PV()] + [None] * (len(self.steps) - 1)
        self.second = self.objects[0].ServerAdd(addresses["SERVER2_HOST"], addresses["SERVER2_PORT"])

    def make(self):
        """Makes the chain afresh; returns the build call (a function without arguments)."""
        for index in self.build["chain"]:
            self.objects[index] = self.call_step(self.steps[index])
        build = self.build
        if build["step"] is not None:
            step = self.steps[build["step"]]
            return lambda: self.call_step(step)
        method = getattr(self.objects[build["owner"]], build["name"])
        arguments = [decoded(self, a) for a in build["arguments"]]
        return lambda: method(*arguments)

    def clear(self):
        """Removes what the chain and the call made on the root, but the second server."""
        root = self.objects[0]
        second = hooks.AddressGet(self.second)
        for server in list(root.ServerGet()):
            if hooks.AddressGet(server) != second:
                root.ServerRemove(server)
        root.TrystwellRemoveAll()

    def destruction(self, kind):
        """The destruction of a job's kind, as the tree is now (None: there is no such object)."""
        root = self.objects[0]
        if kind == "root":
            return root.DestroyInstance
        index = self.build[kind]
        if index is None:
            return None
        target = self.objects[index]
        if kind == "port":
            return lambda: self.objects[self.steps[index].owner].PortDestroy(target)
        if isinstance(target, pv.Trystwell):
            return lambda: root.TrystwellRemove(target)
        return lambda: root.ServerRemove(target)

    def survey(self):
        """The call made without a handler, on the first of its trees on which it returns: its
        outcome, whether it built a child, its waits ((fake, command, n) for the n-th request of
        each command, in the order sent) and the tree (the steps of its chain)."""
        for chain in self.build["chains"]:
            self.build["chain"] = chain
            outcome, built, waits = self.survey_once()
            if outcome[0] == "returned":
                break
        return outcome, built, waits, chain

    def survey_once(self):
        try:
            call = self.make()
        except Exception as error:  # noqa: B902 - reported with the survey
            self.clear()
            return ["tree not made: " + type(error).__name__, str(error)[:200]], False, []
        self.value = None
        before = set(hooks.AddressGet(self.objects[i]) for i in [0] + self.build["chain"]
                     if isinstance(self.objects[i], pv.AbstractObject) and self.alive_object(self.objects[i]))
        settle(self)
        for fake in self.fakes.values():
            fake.clear_log()
        outcome = outcome_of(lambda: self.held_value(call))
        settle(self)
        sent = {name: fake.logged_commands() for name, fake in self.fakes.items() if name != "server2"}
        built = self.value is not None and hooks.AddressGet(self.value) not in before
        waits = []
        own = self.steps[self.build["owner"]].fake if self.build["owner"] else "server"
        for name in sorted(sent, key=lambda n: n != own):
            for position, command in enumerate(sent[name]):
                waits.append((name, command, sent[name][:position + 1].count(command)))
        self.clear()
        return outcome, built, waits

    def held_value(self, call):
        value = call()
        self.value = first_object(value)
        return value

    def job(self, wait, kind, threaded, canned):
        """One job: the call, with the destruction of `kind` during the wait; its record."""
        call = self.make()
        destroy = self.destruction(kind)
        fake_name, held, occurrence = wait
        fake = self.fakes[fake_name]
        settle(self)
        for each in self.fakes.values():
            each.clear_log()
        fake.defer(held)
        state = {"done": False, "released": 0}

        def release():
            fake.reset(held)
            fake.release(held)
            if (fake_name, held) in canned:
                fake.reply(held, canned[(fake_name, held)])

        def handler(number, frame):
            if state["done"] or state.get("ended") or not waiting():
                return
            try:
                count = fake.logged_commands().count(held)
                if count < occurrence:
                    if count > state["released"]:
                        state["released"] += fake.release(held)
                    return
                signal.setitimer(signal.ITIMER_REAL, 0)
                state["destroyed"] = destroyed_by(destroy, threaded)
                state["done"] = True
            finally:
                if state["done"]:
                    release()

        waited = alarmed(handler, marking_end(call, state))
        if not state["done"]:
            release()
            if kind != "root":
                self.clear()
            return {"skipped": "the wait was not reached (%s)" % waited[0]}
        outcome = state["destroyed"]
        refused = outcome[0] == "RuntimeError" and REFUSED in outcome[1]
        violations = []
        if waited[0] not in ("returned", "ReferenceError"):
            violations.append(["the call ended with " + waited[0], waited[1]])
        if outcome[0] != "returned" and not refused:
            violations.append(["the destruction raised " + outcome[0], outcome[1]])
        if kind == "root":
            if outcome[0] == "returned" and self.alive_object(self.second):
                violations.append(["the second server outlived the root", ""])
        else:
            answer = outcome_of(self.second.TimestampGet)
            if answer[0] != "returned":
                violations.append(["the second server did not answer", ": ".join(answer)])
            self.clear()
        return {"violations": violations, "refused": refused, "destruction": outcome[0],
                "destruction_text": outcome[1][:160], "waited": waited[0], "waited_text": waited[1][:160]}

    @staticmethod
    def alive_object(obj):
        try:
            hooks.AddressGet(obj)
            return True
        except ReferenceError:
            return False


def build_groups(build, number, waits):
    """The jobs of a build call by process: for each wait, the handler's destructions (the
    root's last); the second thread's one destruction (BUILD_THREAD_KINDS in turn over the build
    calls) among those of one wait (in turn over the waits), or in a process of its own for the
    end of the root. A job: (wait number, kind, by a second thread)."""
    groups = []
    kinds = [k for k in BUILD_KINDS if k == "root" or build[k] is not None]
    threads = [k for k in BUILD_THREAD_KINDS if k in kinds]
    threaded, at = threads[number % len(threads)], number % len(waits)
    for position in range(len(waits)):
        jobs = [(position, kind, False) for kind in kinds if kind != "root"]
        if position == at and threaded != "root":
            jobs.append((position, threaded, True))
        groups.append(jobs + [(position, "root", False)])
    if threaded == "root":
        groups.append([(at, "root", True)])
    return groups


class BuildFakes:
    """The fakes of a build worker, shared by its processes one at a time: a traffic server, a
    second one and a hub. Each process finds them as new (set_up); they are started again after
    a process that ended otherwise (its control requests may have been cut short)."""

    def __init__(self):
        self.fakes = {}
        self.start()

    def start(self):
        import os
        self.close()
        program = os.environ["FAKE_SERVER_PATH"]
        self.fakes = {name: FakeServer(program=program, commands="hub" if name == "hub" else None)
                      for name in ("server", "server2", "hub")}
        self.addresses = {}
        for name, fake in self.fakes.items():
            self.addresses.update({name.upper() + "_HOST": fake.address, name.upper() + "_PORT": fake.port})
        self.canned = {(f, c): v for f, c, v in CANNED + DESTRUCTION_CANNED}

    def set_up(self):
        for fake in self.fakes.values():
            fake.reset()
            fake.clear_log()
        for fake_name, names in ADVERTISED:
            self.fakes[fake_name].advertise(*names)
        advertise_batches(self.fakes)
        for (fake_name, command), value in self.canned.items():
            self.fakes[fake_name].reply(command, value)

    def close(self):
        for fake in self.fakes.values():
            fake.close()


def build_process(plan, fakes, numbers, waits, jobs, out):
    """The body of a build worker's process, on the worker's fakes: the surveys of the build
    calls `numbers` (when `waits` is None), or the jobs of one build call (`numbers` of one);
    its records are written to `out` (a file of the pipe)."""

    def write(**fields):
        out.write(json.dumps(fields, sort_keys=True) + "\n")
        out.flush()

    fakes.set_up()
    tree = BuildTree(plan, fakes.fakes, fakes.addresses)
    if waits is None:
        for number in numbers:
            write(kind="try", position=number)
            tree.build = plan["builds"][number]
            outcome, built, found, chain = tree.survey()
            write(kind="waits", number=number, outcome=outcome, built=built, waits=found, chain=chain)
        return
    tree.build = plan["builds"][numbers[0]]
    for position, (wait, kind, threaded) in enumerate(jobs):
        write(kind="try", position=position)
        started = time.monotonic()
        result = tree.job(tuple(waits[wait]), kind, threaded, fakes.canned)
        result["seconds"] = round(time.monotonic() - started, 3)
        write(kind="done", position=position, **result)


def forked(body, seconds):
    """Runs body(out) in a forked process; yields the records it writes to `out` as they come,
    then ("ended", exit status, its error output). A process that writes nothing for `seconds`
    is sent SIGABRT (its fault handler writes where it waits) and counted as hung."""
    import os
    import select
    import tempfile
    reading, writing = os.pipe()
    errors = tempfile.TemporaryFile()
    sys.stdout.flush()
    sys.stderr.flush()
    pid = os.fork()
    if pid == 0:
        status = 0
        try:
            os.close(reading)
            os.dup2(errors.fileno(), 2)
            with os.fdopen(writing, "w") as out:
                body(out)
        except BaseException:  # noqa: B902 - the process ends here whatever happened
            import traceback
            traceback.print_exc()
            status = 3
        finally:
            sys.stderr.flush()
            os._exit(status)
    os.close(writing)
    hung = False
    data = b""
    with os.fdopen(reading, "rb", buffering=0) as source:
        while True:
            if not select.select([source], [], [], seconds)[0]:
                hung = True
                os.kill(pid, signal.SIGABRT)
                # The error output holds where it waited once its fault handler wrote it.
                if not select.select([source], [], [], 3)[0]:
                    os.kill(pid, signal.SIGKILL)
                break
            chunk = source.read(65536)
            if not chunk:
                break
            data += chunk
            while b"\n" in data:
                line, data = data.split(b"\n", 1)
                yield json.loads(line.decode("utf-8"))
    _, status = os.waitpid(pid, 0)
    status = os.waitstatus_to_exitcode(status)
    errors.seek(0)
    text = errors.read().decode("utf-8", "replace")
    errors.close()
    yield {"kind": "ended", "status": status, "hung": hung, "errors": text}


def fault_text(errors):
    """The sanitizer's summary and the innermost Python frames of a process's error output."""
    lines = [line.strip() for line in errors.splitlines()]
    summary = [line for line in lines if line.startswith("SUMMARY:")]
    frames = [line for line in lines if line.startswith("File ")]
    return " < ".join(summary[:1] + frames[:3])[:500] or errors.strip()[-300:]


def main_builds(part, parts, start, path):
    """The build calls of the plan at `path` whose number is `part` modulo `parts`, from `start`
    on: their surveys, in one process, then the jobs of each, each group in a process of its own.
    Writes a "done" record for each build call's survey ("survey": its waits and jobs) and one for
    each job."""
    import faulthandler
    faulthandler.enable()
    with open(path, encoding="utf-8") as source:
        plan = json.load(source)
    builds = plan["builds"]
    emit(kind="plan", jobs=len(builds))
    numbers = [n for n in range(start, len(builds)) if n % parts == part]
    fakes = BuildFakes()
    try:
        surveyed = {}
        pending = list(numbers)
        while pending:
            current = None
            for record in forked(lambda out: build_process(plan, fakes, pending, None, None, out), BUILD_SECONDS):
                if record["kind"] == "try":
                    current = record["position"]
                    emit(kind="try", job=current, call=builds[current]["text"], wait="build", on="survey", held="")
                elif record["kind"] == "waits":
                    number = record["number"]
                    waits = [tuple(w) for w in record["waits"]]
                    built = record["built"] and bool(waits)
                    surveyed[number] = waits if built else None
                    builds[number]["chain"] = record["chain"]
                    groups = build_groups(builds[number], number, waits) if built else []
                    emit(kind="done", survey=True, job=number, call=builds[number]["text"], wait="build", held="",
                         on="", outcome=record["outcome"], built=built,
                         waits=["%s:%s#%d" % w for w in waits], jobs=sum(len(g) for g in groups))
                elif record["kind"] == "ended":
                    last = pending[0] if current is None else current
                    pending = ended_otherwise(fakes, record, pending, last, lambda: dict(
                        job=last, call=builds[last]["text"], wait="build", held="(survey)", on="none"))
        for number in numbers:
            if surveyed.get(number):
                run_build(plan, fakes, number, surveyed[number])
    finally:
        fakes.close()
    emit(kind="end")


def ended_otherwise(fakes, record, pending, current, fields):
    """After a process's end: its error output passed on; when it did not end well, the violation
    of the job it was making (fields() gives the record's fields) and the fakes started again.
    Returns what is left of `pending` (the items after `current`)."""
    sys.stderr.write(record["errors"])
    sys.stderr.flush()
    if record["status"] == 0 and not record["hung"]:
        return []
    reported = any(line.startswith("SUMMARY:") for line in record["errors"].splitlines())
    what = "sanitizer report" if reported else "hang" if record["hung"] else "crash (exit %s)" % record["status"]
    emit(kind="done", violations=[[what, fault_text(record["errors"])]], **fields())
    fakes.start()
    return pending[pending.index(current) + 1:] if current in pending else []


def run_build(plan, fakes, number, waits):
    """The jobs of one build call, each group in a process of its own; a job that ends its
    process (a sanitizer's report, a crash, a hang) is recorded as its violation, and the jobs
    after it in its group are made by a new process."""
    build = plan["builds"][number]
    emit(kind="try", job=number, call=build["text"], wait="build", on="jobs", held="")

    def fields(jobs, position):
        wait, kind, threaded = jobs[position]
        return dict(job=number, call=build["text"], wait="build", held="%s:%s#%d" % tuple(waits[wait]),
                    on="%s by %s" % (kind, "thread" if threaded else "handler"), destroyed=kind, threaded=threaded)

    for group in build_groups(build, number, waits):
        pending = list(range(len(group)))
        while pending:
            jobs = [group[i] for i in pending]
            current, offset = None, pending[0]
            finished = set()
            body = lambda out: build_process(plan, fakes, [number], waits, jobs, out)  # noqa: E731
            for record in forked(body, BUILD_SECONDS):
                if record["kind"] == "try":
                    current = offset + record["position"]
                elif record["kind"] == "done":
                    finished.add(current)
                    emit(kind="done", **dict(fields(group, current),
                                             **{k: v for k, v in record.items() if k not in ("kind", "position")}))
                elif record["kind"] == "ended":
                    # A process that ends before its first job is charged to it; one that ends after
                    # a job's record, to the time after that job.
                    last = offset if current is None else current
                    after = {"held": "(after the job)"} if last in finished else {}
                    pending = ended_otherwise(fakes, record, pending, last,
                                              lambda: dict(fields(group, last), **after))


# ---------------------------------------------------------------------------------------------
# The waits of teardowns and builds
#
# Two more kinds of wait, each a request that a teardown or a build sends and waits for, held in
# turn. A teardown: an object of the tree removed through its owner (Destructions.way), holding
# each distinct request the removal waits for (its own destroy or clear, the teardowns of the
# objects below it; a destroy sent and forgotten is no wait). A build: the step that made an object
# of the tree (an ...Add, ...Create, a layer's ...Set, a ...Get built on first use) made again on
# its owner once the object is gone, holding each distinct request the step waits for before it
# returns the child. One unit: one such wait. Its calls:
# every method of its targets (a teardown's: the object, those below it and its owner; a build's:
# the owner, the owner's other children and those above it), those that may destroy last.
#
# The handler makes the calls of a unit in turn during one held wait, each call one job (a "try"
# and a "done" each); after a call that destroyed an object, the wait is made again for the calls
# left (and after a crash or a hang the driver starts the worker again at the next call). The
# checks are those of the other kinds: a refused call sends nothing, destroys nothing and changes
# no getter; an admitted one raises nothing of the handler's own; the waiting call's result is
# checked with the unit's last call of that wait (its record carries it): the result of the call
# without a handler, ReferenceError only when a call destroyed an object it uses. The getters of
# an object being torn down answer or are refused (a crash or a sanitizer's report is the
# violation); what they answer is compared around a refused call only, and only those that
# already answered in that wait are read for it.

UNIT_KINDS = ("teardown", "build")
# The root's calls that wait for long by design (the start instant of the endpoints): made, with
# its removals and its end, only in the waits of the root's own children.
ROOT_SLOW = ("WirelessEndpointsStartAndWait",)


def destroying(name):
    """Whether a method may destroy what it reaches (made after the others of a unit, the root's
    end last)."""
    return name == "DestroyInstance" or name.endswith(("Destroy", "Remove", "RemoveAll", "Clear"))


def unit_order(name):
    return (name == "DestroyInstance", destroying(name))


class Unit:
    """One wait of a teardown or a build of the object at `index`: the request held (fake,
    command) and the outcome of the waiting call without a handler."""

    def __init__(self, kind, index, held, expected):
        self.kind = kind
        self.index = index
        self.held = tuple(held)
        self.expected = list(expected)
        self.chosen = []  # its targets, as planned

    def prepare(self, fixture, destructions):
        """The waiting call, ready to be made: the removal of the object, or its step (the object
        gone first)."""
        if fixture.dead():
            fixture.rebuild()
        if fixture.steps[self.index].name == "ServerAdd":
            # The test hooks' schedule owners go first, as when the tree is made again: one that
            # outlives its server hands the calls a schedule of a server that is gone.
            fixture.orphans += fixture.drop_hook_owners()
        if self.kind == "teardown":
            return destructions.call(self.index)
        if not cleared_for_build(fixture, destructions, self.index):
            raise Uncallable("no object at or above it can be removed")
        return build_call(fixture, self.index)

    def uses(self, fixture):
        """The objects whose destruction may end the waiting call: those above the object, and
        (a teardown's) the object and those below it."""
        used = set(fixture.ancestors(self.index))
        if self.kind == "teardown":
            used.add(self.index)
            used.update(fixture.descendants(self.index))
        return used

    def torn(self, fixture):
        """The objects being torn down: a teardown's object and those below it."""
        if self.kind != "teardown":
            return set()
        return set([self.index] + fixture.descendants(self.index))

    def targets(self, fixture):
        """The objects whose methods the handler calls."""
        owner = fixture.steps[self.index].owner
        if self.kind == "teardown":
            found = [self.index] + fixture.descendants(self.index) + [owner]
        else:
            found = [owner] + [i for i in fixture.children(owner) if i != self.index] + fixture.ancestors(owner)
        return [i for i in found if i not in (None, "hooks") and fixture.steps[i].kept and not fixture.steps[i].hook]

    def text(self, fixture):
        return "%s of %s holding %s:%s" % (self.kind, fixture.name(self.index), self.held[0], self.held[1])


def cleared_for_build(fixture, destructions, index):
    """Makes the owner of the object hold it no more, so that its step builds it again: the object
    is removed through its owner, or (a child its owner cannot remove, built on first use) the
    nearest object above it that can be removed is, and made again with what lies below it but the
    object, what lies below the object, and what cannot be made without the object (a layer above
    it), which the tree's rebuild makes after the step. False when nothing can be removed."""
    if fixture.alive(index) and destructions.way(index):
        destructions.call(index)()
        return not fixture.alive(index)
    above = destructions.nearest(fixture.ancestors(index))
    if above is None:
        return False
    destructions.call(above)()
    left_out = set([index] + fixture.descendants(index))
    for i in fixture.dead():
        if i in left_out:
            continue
        try:
            fixture.objects[i] = fixture.call_step(fixture.steps[i])
        except Exception:
            left_out.update([i] + fixture.descendants(i))
    return True


def build_call(fixture, index):
    """The object's step (a function without arguments), which puts what it builds in the tree."""
    step = fixture.steps[index]

    def call():
        value = fixture.call_step(step)
        if type(value).__name__ == step.kind:
            fixture.objects[index] = value
        return value

    return call


def distinct_requests(fakes):
    """The distinct commands the fakes logged, (fake, command), each fake's in the order sent."""
    found = []
    for key in sorted(fakes):
        for command in fakes[key].logged_commands():
            if (key, command) not in found:
                found.append((key, command))
    return found


def alive_while_held(fixture, sweep, call, requests, tick=TICK):
    """Makes the call with each of the requests held at its first sending; the objects of the tree
    alive while each was held, by request, for those the call waits for. A request is a wait when
    the handler runs inside a wait of the call (waiting()) and it is the last its fake logged once
    the handler's round trips (settle()) had the fakes log what the call sent before the handler
    ran: the call sends nothing after it, and waits. One the call sends and forgets (a teardown's
    Destroy, mostly) is followed by the call's next request, or the call ends while it is held:
    those are left out. Where the rule refuses the round trips on the request's fake (the call
    covers that server), the test hooks' round trips (hooked_settle(), past the rule and the wait
    check) order it, on the connections the root held before the call. Where neither answers
    (a connection torn down meanwhile), or the request is a clock read (the round trips' own),
    nothing orders that fake's log: there the request counts as a wait once it has stayed the
    last logged for SENT_SETTLE, the only decision left to the clock."""
    fakes = fixture.fakes
    settle(fixture)
    for each in fakes.values():
        each.clear_log()
    for key, command in requests:
        fakes[key].defer(command)
    left, seen, found, state = list(requests), {}, {}, {}
    # The round trips go only while the fakes hold back none of their requests.
    clocks = set(command for _, command in ROUND_TRIPS)
    syncing = not any(command in clocks for _, command in requests)
    connections = []
    for lister, _ in ROUND_TRIPS:
        try:
            connections += list(getattr(fixture.objects[0], lister)())
        except Exception:
            pass

    def handler(number, frame):
        if state.get("ended") or not waiting():
            return
        logs, now = {}, time.monotonic()
        unordered = None
        for key, command in list(left):
            log = logs.setdefault(key, fakes[key].logged_commands())
            if command not in log:
                continue
            if log[-1] == command:
                if unordered is None:
                    # Whatever the call sent before the handler ran is logged, on each fake
                    # whose round trips the rule admits.
                    unordered = settle(fixture, closing=False) if syncing else set(fakes)
                    if unordered and syncing:
                        unordered = hooked_settle(fixture, connections)
                    logs = {}
                    log = logs.setdefault(key, fakes[key].logged_commands())
                if log[-1] == command and key in unordered \
                        and now - seen.setdefault((key, command), now) < SENT_SETTLE:
                    continue
            if log[-1] == command:
                found[(key, command)] = set(i for i in fixture.kept() if fixture.alive(i))
            sweep.release(Wait(None, None, command, key))
            left.remove((key, command))

    outcome = alarmed(handler, marking_end(call, state), tick)
    for key, command in left:
        sweep.release(Wait(None, None, command, key))
    return outcome, found


def quiet_ones(fixture, obj, getters):
    """The getters that send no request (they answer what the library kept)."""
    found = []
    for name in getters:
        for each in fixture.fakes.values():
            each.clear_log()
        outcome_of(getattr(obj, name))
        if not any(each.log() for each in fixture.fakes.values()):
            found.append(name)
    return found


def plan_units(fixture, destructions, sweep):
    """The units, in a fixed order (each object's teardown, then its build), with their targets
    (of a teardown, those alive while its request is held); the jobs (unit number, target,
    method); what the table cannot call by Class.Method; the getters compared around a refused
    call, by object (those that answer the same twice without a request); and why an object has
    no teardown or build. Only the requests the call waits for are units' waits."""
    units, without = [], {}
    # In the order the workers make them: those of the root's own children last, as they make the
    # whole tree again (a server, a hub), after which a teardown may send other requests.
    for index in sorted(fixture.kept(), key=lambda index: fixture.steps[index].owner == 0):
        step = fixture.steps[index]
        if index == 0 or step.hook or step.owner in (None, "hooks"):
            continue
        for kind in UNIT_KINDS:
            key = "%s of %s" % (kind, fixture.name(index))
            probe = Unit(kind, index, (None, None), ())
            if kind == "teardown" and not destructions.way(index):
                without[key] = "its owner removes it by no method"
                continue
            try:
                call = probe.prepare(fixture, destructions)
            except Uncallable as why:
                without[key] = str(why)
                fixture.rebuild()
                continue
            settle(fixture)
            for fake in fixture.fakes.values():
                fake.clear_log()
            outcome = outcome_of(call)
            settle(fixture)
            sent = distinct_requests(fixture.fakes)
            fixture.rebuild()
            if outcome[0] != "returned":
                without[key] = "ends with %s: %s" % (outcome[0], outcome[1][:100])
                continue
            if not sent:
                without[key] = "sends nothing"
                continue
            if kind == "build":
                # A destroy request that the build sends ends the teardown of the object it
                # replaces (or of the one removed to make it afresh): it is no wait of the build.
                sent = [held for held in sent if not torn(held[1])] or sent
            targets = probe.targets(fixture)
            # The requests the call waits for are its waits; what a teardown has already
            # destroyed by the time one is sent is no target.
            _, alive = alive_while_held(fixture, sweep, probe.prepare(fixture, destructions), sent)
            fixture.rebuild()
            if not alive:
                without[key] = "waits for no reply: sends its requests and forgets them"
                continue
            for held in sent:
                if held in alive:
                    unit = Unit(kind, index, held, outcome)
                    unit.chosen = [i for i in targets if kind == "build" or i in alive[held]]
                    units.append(unit)
    # Each unit calls the methods of its first targets: a teardown's object, its children and its
    # owner; a build's owner. The others (below a torn object's children; beside and above a built
    # object) are called in one unit of each kind, the one with the fewest targets where they are
    # targets: a request held by a nested teardown (a capture's, its port's, its server's) is a
    # wait of each, and an object far below a torn one, or beside or above a built one (whole in
    # each), answers the same in each.
    seen, aside = set(), collections.Counter()
    for unit in sorted(units, key=lambda unit: len(unit.chosen)):
        owner = fixture.steps[unit.index].owner
        first = [unit.index, owner] + fixture.children(unit.index) if unit.kind == "teardown" else [owner]
        kept = []
        for target in unit.chosen:
            if target not in first:
                if (target, unit.kind) in seen:
                    aside["%s %s" % (unit.kind, type(fixture.objects[target]).__name__)] += 1
                    continue
                seen.add((target, unit.kind))
            kept.append(target)
        unit.chosen = kept
    jobs, skipped, getters, methods, left = [], {}, {}, {}, collections.Counter()
    for number, unit in enumerate(units):
        calls = []
        for target in unit.chosen:
            kind = type(fixture.objects[target])
            if target not in methods:
                methods[target] = []
                for name in methods_of(kind):
                    reason = static_reason(kind, name)
                    if reason:
                        skipped["%s.%s" % (kind.__name__, name)] = reason
                    else:
                        methods[target].append(name)
                getters[target] = quiet_ones(fixture, fixture.objects[target], stable_getters(fixture.objects[target]))
            for name in methods[target]:
                if target == 0 and (destroying(name) or name in ROOT_SLOW) and fixture.steps[unit.index].owner != 0:
                    left["%s %s.%s" % (unit.kind, kind.__name__, name)] += 1
                    continue
                calls.append((target, name))
        calls.sort(key=lambda call: unit_order(call[1]))
        jobs.extend((number, target, name) for target, name in calls)
    return units, jobs, skipped, getters, without, dict(left), dict(aside)


class UnitSweep:
    """Makes the jobs of units: the calls of a unit during its held wait."""

    def __init__(self, fixture, sweep, destructions, getters):
        self.fixture = fixture
        self.sweep = sweep  # its release() puts back the scripted replies; its addresses
        self.destructions = destructions
        self.getters = getters  # object -> the getters compared around a refused call

    def run(self, unit, jobs, position, end, label):
        """Makes the unit's wait and, from its handler, the calls of jobs[position:end] in turn
        until one destroys an object, emitting their records; when the wait was not reached (the
        teardown or build sends another request first, made again after other units), the tree is
        made afresh and the wait made again once. Returns the position of the first call left, or
        None when the process's root went."""
        for _ in range(2):
            found = self.run_once(unit, jobs, position, end, label)
            if found is not None:
                return found[0]
            self.fixture.rebuild_all()
        for number in range(position, end):
            self.record(number, jobs, unit, label, "try")
            self.record(number, jobs, unit, label, "done", skipped="the wait was not reached")
        return end

    def record(self, number, jobs, unit, label, kind, **fields):
        _, target, name = jobs[number]
        emit(kind=kind, job=number, call="%s.%s" % (type(self.fixture.objects[target]).__name__, name),
             wait=unit.kind, on=label, **fields)

    def run_once(self, unit, jobs, position, end, label):
        """(the position of the first call left, or None when the root went), or None when the
        wait was not reached."""
        fixture, fakes = self.fixture, self.fixture.fakes
        try:
            call = unit.prepare(fixture, self.destructions)
        except Uncallable as why:
            for number in range(position, end):
                self.record(number, jobs, unit, label, "try")
                self.record(number, jobs, unit, label, "done", skipped=str(why))
            return (end,)
        uses, torn = unit.uses(fixture), unit.torn(fixture)
        fake_name, held = unit.held
        fake = fakes[fake_name]
        releasing = Wait(unit.index, None, held, fake_name)
        settle(fixture)
        for each in fakes.values():
            each.clear_log()
        fake.defer(held)
        state = {"done": False, "records": []}

        def handler(number, frame):
            if state["done"] or state.get("ended") or not waiting():
                return
            try:
                if held not in fake.logged_commands():
                    return
                signal.setitimer(signal.ITIMER_REAL, 0)
                fake.reset(held)
                context = {"marks": {key: len(each.log()) for key, each in fakes.items()},
                           "answered": {}, "before": {}, "dead": set(fixture.dead())}
                current = position
                while current < end:
                    self.record(current, jobs, unit, label, "try")
                    began = time.monotonic()
                    result = self.one_call(jobs[current], uses, torn, context)
                    result["seconds"] = round(time.monotonic() - began, 4)
                    state["records"].append(result)
                    current += 1
                    if result.get("destroyed") or current == end:
                        state["last"] = (current - 1, result)
                        break
                    self.record(current - 1, jobs, unit, label, "done", **result)
                state["next"] = current
                state["done"] = True
            finally:
                if state["done"]:
                    self.sweep.release(releasing)

        waited = alarmed(handler, marking_end(call, state))
        if not state["done"]:
            self.sweep.release(releasing)
            return None
        number, result = state["last"]
        made = [r for r in state["records"] if "skipped" not in r]
        if waited[0] == "ReferenceError":
            if not any(r.get("used_destroyed") for r in made):
                result["violations"].append(["waiting call ended with ReferenceError, nothing it uses destroyed",
                                             "calls %d-%d; %s" % (position, number, waited[1][:100])])
        elif waited != unit.expected:
            if all(r.get("refused") for r in made):
                result["violations"].append(["refused call changed the waiting call's result",
                                             "calls %d-%d: %s instead of %s" % (
                                                 position, number, ": ".join(waited), ": ".join(unit.expected))])
            elif waited[0] != unit.expected[0]:
                result["violations"].append(["waiting call ended otherwise", "calls %d-%d: %s instead of %s" % (
                    position, number, ": ".join(waited), ": ".join(unit.expected))])
        result["waited"] = waited[0]
        root_gone = result.pop("root_gone", False)
        self.record(number, jobs, unit, label, "done", **result)
        if root_gone:
            emit(kind="restart", job=number)
            return (None,)
        if fixture.dead():
            fixture.rebuild()
        return (state["next"],)

    def logged_since(self, context, keys=None):
        """The requests the fakes (those of `keys`, else all) logged since the last look, by fake."""
        found = {}
        for key in keys or self.fixture.fakes:
            found[key] = self.fixture.fakes[key].log(context["marks"][key])
            context["marks"][key] += len(found[key])
        return found

    def one_call(self, job, uses, torn, context):
        """One call of the handler, on the object `target`, checked; its record."""
        fixture = self.fixture
        _, target, name = job
        obj = fixture.objects[target]
        try:
            arguments = arguments_for(fixture, target, name, self.sweep.addresses)
        except Uncallable as why:
            return {"skipped": str(why)}
        except Exception as error:  # a getter that gives an argument raised (its object went, say)
            return {"skipped": "its arguments: %s: %s" % (type(error).__name__, str(error)[:100])}
        getters = self.getters.get(target, [])
        if target in torn:
            getters = [g for g in getters if g in context["answered"].setdefault(target, set())]
        before = context["before"].get(target)
        if before is None or sorted(before) != sorted(getters):
            before = snapshot(obj, getters)
        # What the call sends is told by the marks around it: what an admitted call (or an
        # argument's getter) sent before it, also without waiting, is not this call's.
        begin = hooks.RequestMarkGet()
        outcome = outcome_of(lambda: getattr(obj, name)(*arguments))
        end = hooks.RequestMarkGet()
        refused = outcome[0] == "RuntimeError" and REFUSED in outcome[1]
        gone_before, gone = context["dead"], set(fixture.dead())
        context["dead"] = gone
        dead = sorted(gone - gone_before)
        if target in torn and outcome[0] == "returned" and name in self.getters.get(target, []):
            context["answered"][target].add(name)
        violations = []
        if refused:
            # It would have sent to its own object's server (the root's calls to any): logged
            # there once a round trip on that connection returned.
            keys = None if target == 0 else [fixture.steps[target].fake]
            round_trips(fixture, keys)
            sent = [key + ":" + entry.command for key, entries in self.logged_since(context, keys).items()
                    for entry in framed_between(entries, begin, end)]
            if sent:
                violations.append(["refused call sent requests", " ".join(sent)[:200]])
            if dead:
                violations.append(["refused call destroyed objects", " ".join(fixture.name(i) for i in dead)])
            after = snapshot(obj, getters)
            changed = ["%s %s -> %s" % (g, before[g][1], after[g][1]) for g in after if after[g] != before[g]]
            if changed:
                violations.append(["refused call changed getters", "; ".join(changed)])
            context["before"][target] = after
        else:
            context["before"] = {}
            if outcome[0] in ("SystemError", "KeyboardInterrupt", "MemoryError", "HandlerError"):
                violations.append(["handler's call raised " + outcome[0], outcome[1]])
            replaced = [i for i in dead if i in uses and fixture.alive_owner(i)]
            if name.endswith("Get") and replaced:
                violations.append(["admitted getter replaced an object the waiting call uses",
                                   "replaced: " + " ".join(fixture.name(i) for i in replaced)])
        result = {"refused": refused, "outcome": outcome[0], "outcome_text": outcome[1][:120],
                  "violations": violations}
        if dead:
            result["destroyed"] = True
            result["used_destroyed"] = bool(set(dead) & uses)
        if name == "DestroyInstance" and not refused:
            result["destroyed"] = True
            result["used_destroyed"] = True
            result["root_gone"] = True
        return result


def unit_position(jobs, number):
    """The positions of the first and past the last job of the unit of job `number`."""
    unit = jobs[number][0]
    first = number
    while first > 0 and jobs[first - 1][0] == unit:
        first -= 1
    end = number
    while end < len(jobs) and jobs[end][0] == unit:
        end += 1
    return first, end


def main_units(fixture, addresses, part, parts, start, began, task, path):
    """`task` "plan": finds the units and their jobs, writes them to `path` and reports them;
    "jobs": makes the jobs of `path` whose unit's number is `part` modulo `parts`, from `start`
    on."""
    sweep = Sweep(fixture, addresses, {(f, c): v for f, c, v in CANNED + DESTRUCTION_CANNED})
    destructions = Destructions(fixture)
    if task == "plan":
        units, jobs, skipped, getters, without, left, aside = plan_units(fixture, destructions, sweep)
        plan = {"units": [[u.kind, u.index, u.held, u.expected] for u in units], "jobs": jobs,
                "ways": {str(i): way for i, way in destructions.ways.items()},
                "getters": {str(i): names for i, names in getters.items()}}
        with open(path, "w", encoding="utf-8") as out:
            json.dump(plan, out)
        emit(kind="plan", units=[u.text(fixture) for u in units], jobs=len(jobs), skipped=skipped, without=without,
             left=left, aside=aside,
             objects={kind: len(set(u.index for u in units if u.kind == kind)) for kind in UNIT_KINDS},
             per_wait={kind: sum(1 for j in jobs if units[j[0]].kind == kind) for kind in UNIT_KINDS},
             waits={kind: sum(1 for u in units if u.kind == kind) for kind in UNIT_KINDS},
             seconds=round(time.monotonic() - began, 1))
        emit(kind="end")
        return
    with open(path, encoding="utf-8") as source:
        plan = json.load(source)
    units = [Unit(*row) for row in plan["units"]]
    jobs = [tuple(job) for job in plan["jobs"]]
    destructions.ways = {int(i): tuple(way) if way else None for i, way in plan["ways"].items()}
    runner = UnitSweep(fixture, sweep, destructions, {int(i): names for i, names in plan["getters"].items()})
    emit(kind="plan", jobs=len(jobs), seconds=round(time.monotonic() - began, 1))
    number = start
    while number < len(jobs):
        _, end = unit_position(jobs, number)
        unit = units[jobs[number][0]]
        if jobs[number][0] % parts != part:
            number = end
            continue
        number = runner.run(unit, jobs, number, end, unit.text(fixture))
        if number is None:
            return
    emit(kind="end")


# ---------------------------------------------------------------------------------------------
# Calls cut short
#
# A seventh kind of wait. A request that went out counts as taken by the server: a call cut short
# in the wait for its reply (KeyboardInterrupt from a handler) ends at once with that exception,
# and the library holds what the server holds. The fakes remember what each set request sent, per
# object, and answer the paired get from it (REMEMBER on), so that a getter that asks tells what
# the server holds. Every method of the first object of each class of the tree is made with the
# table's arguments (a setter's one plain parameter given another value than its getter answers,
# so that what it keeps shows); first on the tree as it is, to find what it sends (a call that
# sends nothing is not cut short; a lister that builds library objects with requests of their
# own, the hub's, which reports endpoints it does not hold yet on every call, NEWCOMERS, is judged
# as a call that changes something), then on
# its object made afresh with each of its requests held in turn, to find which of them it waits
# for (alive_while_held: "only waits are waits"). It is cut short in each of those waits, first,
# middle and last (at most MIDDLE_WAITS middle ones, spread evenly over them); a reader (a call
# that only sends requests that read, X.GetY: a getter that asks the server, a refresh, a
# description, a batched refresh) in its first and its last request only, and in the reply of
# each batch it sends, awaited once all its requests went out; the fake holds that
# request's reply, the handler raises KeyboardInterrupt in the wait, then the reply goes. Nothing
# is read after a call (getters, the fakes' logs or stores) before settle() has had the fakes log
# what the library sent for it, the undo that a late reply brings included.
#
# Checked: (0) the call sends nothing after its interruption, a teardown aside (a destroy: an undo,
# a half-made object's release; a request about an object such a destroy names, a removal's
# capture clear): the handler takes a mark of the library's request numbering
# (hooks.RequestMarkGet) as it interrupts, and what was framed after it is read once settle() had
# the fakes log what every connection carried (sent_after_interruption(), as the leftover kind
# judges its interruptions). (1) every object the fakes' object stores handed out during the call
# is destroyed (a creation cut short is undone once its late reply brings the new identifier) or
# held by the library: named by a destroy request of the teardown of the call's object (or of the
# nearest one above it that its owner removes), which makes that part of the tree afresh; those
# whose removal sends no destroy of their own (STAYING) stay until their parent goes and are left
# out, as are the objects a lister's reply reported of itself (NEWCOMERS).
# (2) Cut short in any of its waits, on its object made afresh (its results, those its ...ResultGet
# methods hand out, refreshed before the call), the call leaves the getters of the object and of
# those results answering what the server holds: what they answer after the same call returned
# normally (those that answered the same after the two calls of its survey are compared); a
# getter that names a value that a later request of the call, never sent, would have set (every
# word of Y of its X.SetY: see settings()), or any getter when such a request creates or destroys,
# may also answer what it answered before the call. When only a request never sent sets the value
# it names (none that went out does), the getter answers what it answered before the call and not
# what the call that returned leaves; where those are one value, and the call made an object
# before the cut (or the getter's object was not there before the call), any value but that one:
# the new object holds what a new one holds. A call cut short in a request that reads, or
# that creates what the library then destroys (its undo) or what stays, before any request that
# changes something went out, leaves the getters answering what they answered before it. The
# results answer what the call that returned leaves them (a clear cut short, as a clear that
# returned), but for a creation undone; cut in a read before anything went out, they may also
# answer as before; cut once something changing went out (a filter's change) but before the clear
# the call sends for them, with no clear gone out before, as before only (nothing emptied them on
# the server). A getter that hands out a list of children answers as many as after the call that
# returned, but when the library destroyed what the call made (its undo: as before it) or the call
# made an object that stays (STAYING: either).
# A reader is judged by (0) and (1), and by its view (its object, its results and children, and
# the results its batched refresh names) made afresh, not refreshed before the call; the reply
# held carries other time stamps than the replies before it (the fake's SHIFT). (a) The getters of
# the view that answer what the library kept answer the same as the call was cut (read before the
# reply goes) and once settle() had the late reply come to the client: nothing applies it late.
# (b) Every getter answers what it answered before the call or what it answers after the call that
# returned; before it only, for a reader that sends one request. (c) A result's getters, and those
# of the results of one class on one server or hub that one batch refreshes, answer all as before
# the call or all as after it: no reply applied in part (the replies of other requests may have
# been applied, as a batched refresh documents: those not yet applied are dropped).
#
# The calls are dealt out to the workers by number (PART modulo PARTS); each worker surveys its
# calls and makes their waits on its own tree. A "try" record comes before the survey of a call
# and before each of its waits, a "done" record after each ("survey" for the call's own: its
# waits or why it has none).

CUT_WAIT = "cut short"
# The creating commands of the objects whose removal sends no destroy of their own: they stay
# until their parent goes (IPv4 and IPv6 configurations hold no identifier of their own).
STAYING = ("PPPoE.Client.Create", "PPP.CreateOnTopOfPPPoE", "DHCPv4.Create", "DHCPv6.Create",
           "DHCPv4.SessionInfo.CreateSessionInfo", "DHCPv6.SessionInfo.CreateSessionInfo",
           "TCP.SessionInfo.Create", "InterfaceMonitor.Create", "RTP.Create", "RTCP.Create")
CUT_SKIP = {"DestroyInstance": "ends the process's root"}
# Getters compared with nothing after the call is cut short, as neither the call that returned
# nor the state before it tells what they answer: (method, getter) and why.
CUT_UNKNOWN = {
    ("RequestUriSet", "RequestPageGet"): "the page the server read from the URI comes with the reply only",
    ("Start", "SessionIdGet"): "a PPPoE session's identifier comes with the Start's reply, left for the next Start",
}
# The listers whose every reply also reports objects the library does not hold yet (the fake's
# NEWCOMER), and how many: the calls cut short reach the waits of their registration, and a cut
# in the first one's tells whether the listing goes on to the second.
NEWCOMERS = (("hub", "TWDaemon.GetDevices", 2),)
CUT_TICK = 0.01  # the handler's polling period: it waits for the fake's log, not for a call of its own
MIDDLE_WAITS = 4  # the waits of a call between its first and its last that are made, at most
# The requests a dump's download sends from a thread of its own once its Start returned.
BACKGROUND = ("PacketDump.DownloadPart",)
READS = ("Get", "Is", "Has", "List")  # the operations (a command's last part) that read only
LATE_SHIFT = 1000  # how far the time stamps of a reader's reply held back move (the fake's SHIFT)


def reads_only(command):
    """Whether a request only reads (changes nothing on the server): X.GetY, X.YGet..., and a
    batch of one of them (X.YGet/Batch)."""
    operation = command.rsplit(".", 1)[-1]
    if batched(operation):
        operation = operation[:-len("/Batch")]
    return operation.startswith(READS) or operation.endswith("Get")


def batched(command):
    """Whether a request is a batch (X/Batch: one request for many objects, whose reply a
    batched refresh awaits once all its requests went out)."""
    return command.endswith("/Batch")


def creates(command):
    """Whether a request creates an object on the server (X.Create..., X.Add..., X.YCreate)."""
    operation = command.rsplit(".", 1)[-1]
    return operation.startswith(("Create", "Add")) or operation.endswith("Create")


def identifiers(arguments):
    """The integer identifiers among the arguments of a logged request."""
    return set(n for group in re.findall(r"I64\[([-0-9, ]*)\]", arguments) for n in re.split(r"[, ]+", group) if n)


def destroyed_ids(fakes):
    """The identifiers named by the destroy requests each fake logged, by fake."""
    return {key: set(i for entry in fake.log() if torn(entry.command) for i in identifiers(entry.arguments))
            for key, fake in fakes.items()}


def own_requests(fakes):
    """(fake, the commands it logged) when one fake only logged requests, those a download's thread
    sends (BACKGROUND) left out; or None."""
    logs = {key: [entry.command for entry in fake.log() if entry.command not in BACKGROUND]
            for key, fake in fakes.items()}
    used = [key for key, commands in logs.items() if commands]
    return (used[0], logs[used[0]]) if len(used) == 1 else None


# The children whose getters are compared with the object's after a call cut short (besides its
# results): a receive analyser's tag, a tag's format and metrics, an HTTP client's schedule (those
# that hold what the object's setters replace or hand on).
VIEW_CHILDREN = ("FrameTagGet", "FormatGet", "MetricsGet", "ScheduleGet")
# What a call is made from, to show what it changes: a default set on a state off the default, a
# start type on a client whose initial wait was set while it started directly. By method: the
# class it is defined in, and a function of the object that sets that state.
PRIMES = {
    "FormatDefaultSet": ("FrameTagRx", lambda obj: obj.FormatSetFromString("TimeStamp-Microseconds")),
    "FrameTagDefaultSet": ("TaggedRx", lambda obj: obj.FrameTagGet().FormatSetFromString("TimeStamp-Microseconds")),
    "RequestStartTypeSet": ("HTTPClient", lambda obj: obj.RequestInitialTimeToWaitSet(5000000000)),
}


def primed(obj, name):
    """Sets the state the call of `name` is made from on the object (PRIMES), when it has one."""
    kind, prime = PRIMES.get(name, (None, None))
    if prime is not None and isinstance(obj, getattr(pv, kind, ())):
        outcome_of(lambda: prime(obj))


def cut_view(obj):
    """The object, the results its ...ResultGet methods hand out and its VIEW_CHILDREN (the first
    of a list of them): (label, object) pairs, the object's own label empty."""
    view = [("", obj)]
    for name in methods_of(type(obj)):
        if (name.endswith("ResultGet") or name in VIEW_CHILDREN) and parameters_of(type(obj), name) == []:
            try:
                child = getattr(obj, name)()
            except Exception:
                continue
            if isinstance(child, pv.AbstractRefreshableResult):
                view.append((name, child))
            elif name in VIEW_CHILDREN and first_object(child) is not None:
                view.append((name, first_object(child)))  # the first of a list
    return view


def refreshed(obj):
    """cut_view(obj), each result refreshed (what a call that empties them shows)."""
    view = cut_view(obj)
    for label, each in view:
        if isinstance(each, pv.AbstractRefreshableResult):
            outcome_of(each.Refresh)
    return view


CHILD_LIST = re.compile(r"^\w+ of \d+$")  # view_outcome() of a list of library objects


def view_outcome(getter):
    """outcome_of(getter), a library object told by its class, a list of them by its class and
    length (how many children the library holds)."""
    try:
        value = getter()
    except BaseException as error:  # noqa: B902 - every outcome is recorded
        return [type(error).__name__, str(error)[:200]]
    text = plain(value)
    if text is None:
        try:
            text = "%s of %d" % (type(value).__name__, len(value))
        except TypeError:
            text = type(value).__name__
    return ["returned", text]


def view_keys(view):
    """Every getter of a view, as "Getter" (the object's own) or "ResultGet.Getter" (its
    results', its children's)."""
    return [(label + "." if label else "") + name for label, each in view
            for name in methods_of(type(each)) if is_getter(type(each), name)]


def view_getters(view, skip=()):
    """The getters of a view (view_keys) that answer, the same twice, but those of `skip`."""
    keys = [key for key in view_keys(view) if key not in skip]
    first = view_snapshot(view, keys)
    second = view_snapshot(view, [key for key in keys if first[key][0] == "returned"])
    return [key for key in keys if first[key][0] == "returned" and second[key] == first[key]]


def view_snapshot(view, getters):
    """What the getters of a view answer, by key (view_getters); a getter of a result the view
    lacks answers ["missing", label]."""
    objects = dict(view)
    values = {}
    for key in getters:
        label, _, name = key.rpartition(".")
        values[key] = view_outcome(getattr(objects[label], name)) if label in objects else ["missing", label]
    return values


def quiet_keys(fixture, view, getters):
    """The getters of a view (view_keys) that send no request: they answer what the library
    kept."""
    objects = dict(view)
    found = []
    for key in getters:
        label, _, name = key.rpartition(".")
        if label not in objects:
            continue
        for each in fixture.fakes.values():
            each.clear_log()
        outcome_of(getattr(objects[label], name))
        if not any(each.log() for each in fixture.fakes.values()):
            found.append(key)
    return found


def changing(commands):
    """Whether any of the logged commands changes something on the server (not only reads)."""
    return any(not reads_only(command) for command in commands if command not in BACKGROUND)


SET_WORDS = ("Set", "Enable", "Disable")  # the operations that set a value the fakes remember
UNNAMED = {"Default", "Automatic", "Tag", "By", "Index", "To", "Of"}  # words that name no value


def settings(commands):
    """What the logged commands change of what the fakes hold: None when nothing; "all" when
    they create or destroy an object; else the words that name each value a set among them
    sets (X.SetY, X.YSet, X.EnableY, X.DisableY: the words of Y, "TagFormat" ("Format",)). The
    others (a start, a clear...) leave the fakes answering as they did."""
    if any(creates(command) or torn(command) for command in commands):
        return "all"
    return set_words(commands) or None


def set_words(commands):
    """The words that name each value a set among the logged commands sets (see settings()),
    creations and destroys left out."""
    named = []
    for command in commands:
        operation = command.rsplit(".", 1)[-1]
        stem = None
        if operation.endswith("Set") and len(operation) > 3:
            stem = operation[:-3]
        for word in SET_WORDS:
            if operation.startswith(word) and len(operation) > len(word):
                stem = operation[len(word):]
        if stem is not None:
            words = tuple(w for w in re.findall(r"[A-Z][a-z0-9]*|[a-z0-9]+", stem) if w not in UNNAMED)
            named.append(words or (stem,))
    return named


def excused(getter, unsent):
    """Whether a getter may answer what it answered before a call cut short, whose requests
    after the cut would have changed `unsent` (settings()): all when they create or destroy;
    else those that name every word of a value they set."""
    return unsent == "all" or any(all(word in getter for word in words) for words in unsent or ())


def changed_value(fixture, index, name, pname):
    """A value for a setter's one parameter other than what its getter answers (that value when
    the table has no other)."""
    value = paired_value(fixture.objects[index], name)
    if isinstance(value, bool):
        return not value
    if isinstance(value, int):
        return value + 1
    if isinstance(value, float):
        return value + 1.0
    if isinstance(value, str):
        other = typed_value(fixture, index, pname, "str")
        if other != value:
            return other
        try:
            return other_value(value)
        except Uncallable:
            return value
    return value


def cut_arguments(fixture, index, name, addresses):
    """The table's arguments, a setter's one plain parameter given another value than its getter
    answers."""
    arguments = arguments_for(fixture, index, name, addresses)
    params = parameters_of(type(fixture.objects[index]), name)
    if len(params) == 1 and len(arguments) == 1 and plain(arguments[0]) is not None and getter_name(name):
        try:
            return (changed_value(fixture, index, name, params[0][0]),)
        except Uncallable:
            pass
    return arguments


class CutCall:
    """One call of the kind: `name` on the object at `index`; its waits ((fake, command), in the
    order first sent), the getters compared and what they answer after the call returned."""

    def __init__(self, index, name):
        self.index = index
        self.name = name
        self.waits = []
        self.last = None     # the wait after which the call sends nothing more (or None)
        self.getters = []
        self.expected = {}
        self.after = {}   # wait -> whether a request the call sends after it changes something
        self.before = {}  # wait -> whether a request the call sends before it changes something
        # wait -> whether the call clears results with a request of its own after it (a filter's
        # change, then "...ClearCounters")
        self.clears_after = {}
        self.cleared = {}  # wait -> whether a clear of the call's results went out with it or before it
        # wait -> the words of the values that requests the call sends up to it and with it (sent)
        # and after it (unsent) set (set_words())
        self.set_sent = {}
        self.set_unsent = {}
        self.created = {}  # wait -> whether a request that creates went out with it or before it
        self.changed = True  # given another value (False: the table's own)
        self.fixed = None  # (its arguments, changed) once prepared, when they are plain values
        self.reader = False  # sends only requests that read, and builds no library object
        self.requests = 0  # the distinct requests it sends
        self.sent = []  # those requests, (fake, command)
        self.quiet = []  # the getters compared that send no request (they answer what the library kept)
        self.groups = {}  # view label -> its batch (the results one reply refreshes together)


class CutSweep:
    """Finds the waits of calls and makes each cut short, on the worker's tree."""

    # Whether the calls that only read are cut (the cut kind's own survey; the kinds that judge
    # what follows a cut, or a refused change, take only the calls that change something).
    readers = False

    def __init__(self, fixture, sweep, destructions):
        self.fixture = fixture
        self.sweep = sweep
        self.destructions = destructions
        self.fresh = None  # the object made afresh last, while nothing was called since

    def listed(self):
        """The objects each fake's store holds: fake -> identifier -> creating command."""
        return {key: each.objects() for key, each in self.fixture.fakes.items()}

    def afresh(self, index):
        """Makes the object afresh the same way each time: the nearest object at or above it that
        its owner removes is removed, and made again with what lies below it (a server, a hub
        or the root: the whole tree). The destroy requests of that teardown name what the library
        held there. Nothing when that part was made afresh last and nothing was called since."""
        fixture = self.fixture
        if fixture.dead():
            fixture.rebuild()
        above = self.destructions.nearest([index] + fixture.ancestors(index))
        if above is not None and self.fresh == above:
            return
        if above is None or fixture.steps[above].name in ("ServerAdd", "TrystwellAdd"):
            # The test hooks' schedule owners go with their server, as when the tree is made again.
            fixture.rebuild_all()
        else:
            try:
                self.destructions.call(above)()
                for i in sorted([above] + fixture.descendants(above)):
                    fixture.objects[i] = fixture.call_step(fixture.steps[i])
            except Exception:
                fixture.rebuild_all()
            if fixture.dead():
                fixture.rebuild()
        self.fresh = above

    def prepared(self, call, changed=True, fresh=True):
        """The call, ready to be made (on its object made afresh, with `fresh`; else on the tree as
        it is), and whether it is given other arguments than the table's. Plain arguments are
        those of the call's first preparation each time."""
        fixture = self.fixture
        if fresh:
            self.afresh(call.index)
        elif fixture.dead():
            fixture.rebuild()
        self.fresh = None
        if call.fixed is not None:
            other, changed = call.fixed
        else:
            arguments = arguments_for(fixture, call.index, call.name, self.sweep.addresses)
            other = cut_arguments(fixture, call.index, call.name, self.sweep.addresses) if changed else arguments
            changed = plain(other) != plain(arguments)
            if plain(other) is not None:
                call.fixed = (other, changed)
        method = getattr(fixture.objects[call.index], call.name)
        return (lambda: method(*other)), changed

    def survey(self, call):
        """Finds the call's waits and what its object's getters (and its results') answer after it
        returned; why it has none, or None. Made first on the tree as it is (what it sends, what
        the getters answer after it), then on its object made afresh with each of its requests
        held in turn (which of them it waits for; the getters that answer the same after both are
        compared)."""
        fixture, fakes = self.fixture, self.fixture.fakes
        for changed in (True, False):
            # A setter that refuses the other value is made with the one its getter answers.
            call.fixed = None
            try:
                made, call.changed = self.prepared(call, changed, fresh=False)
            except Uncallable as why:
                return str(why)
            primed(fixture.objects[call.index], call.name)
            refreshed(fixture.objects[call.index])
            settle(fixture)
            for fake in fakes.values():
                fake.clear_log()
            handed = []
            outcome = outcome_of(lambda: handed.append(made()) or handed[0])
            if outcome[0] == "returned" or not call.changed:
                break
        # What the call sent without waiting counts too.
        settle(fixture)
        if outcome[0] != "returned":
            return "ends with %s: %s" % (outcome[0], outcome[1][:100])
        sent = distinct_requests(fakes)
        if not sent:
            return "sends nothing"
        # A call that only reads is cut too, by the cut kind. One that builds library objects
        # which send requests of their own (a lister registering an element the server reported
        # anew: more than one request, and library objects handed out) is judged as a call that
        # changes something; the others as readers (reader_differing()).
        reads = all(reads_only(command) for _, command in sent)
        if reads and not self.readers:
            return "reads only (nothing to take)"
        call.reader = reads and (len(sent) < 2 or first_object(handed[0]) is None)
        call.requests = len(sent)
        first, answering = None, []
        if fixture.alive(call.index):
            view = self.view(call)
            first = view_snapshot(view, view_keys(view))
        made = self.prepared(call, call.changed)[0]
        if fixture.alive(call.index) and not call.reader:
            primed(fixture.objects[call.index], call.name)
            # The getters that answer before the call are compared too, when they raise after it
            # (the counters of results emptied).
            answering = view_getters(refreshed(fixture.objects[call.index]))
        # A reader is cut in its first and its last request only (a description reads every
        # attribute, one request each), and in the reply of each batch it sends (a batched
        # refresh, whose replies it awaits once every request went out): those are the ones held
        # to find its waits.
        held = sent
        if call.reader:
            held = [each for number, each in enumerate(sent) if number in (0, len(sent) - 1)]
        _, alive = alive_while_held(fixture, self.sweep, made, held, CUT_TICK)
        settle(fixture)
        if call.reader and not alive and len(sent) > len(held):
            # Neither its first nor its last request is a wait: the others are held in turn.
            made = self.prepared(call, call.changed)[0]
            _, alive = alive_while_held(fixture, self.sweep, made, [each for each in sent if each not in held],
                                        CUT_TICK)
            settle(fixture)
        # A batch's reply is awaited once every request of the call went out, after the
        # requests that followed it: the cut comes then (run_once()).
        call.sent = sent
        call.waits = [each for each in sent if each in alive or (call.reader and batched(each[1]))]
        if not call.waits:
            return "waits for no reply: sends its requests and forgets them"
        # What the call sends before and after each wait, on the fake of the wait; a request to
        # another fake counts on both sides.
        logs = {key: [entry.command for entry in fake.log() if entry.command not in BACKGROUND]
                for key, fake in fakes.items()}
        for key, command in call.waits:
            log = logs[key]
            position = log.index(command) if command in log else 0
            others = [c for other, commands in logs.items() if other != key for c in commands]
            call.before[(key, command)] = changing(log[:position] + others)
            call.after[(key, command)] = settings(log[position + 1:] + others)
            call.clears_after[(key, command)] = any(c.endswith(".ClearCounters") for c in log[position + 1:])
            call.cleared[(key, command)] = any(c.endswith(".ClearCounters") for c in log[:position + 1])
            call.set_sent[(key, command)] = set_words(log[:position + 1] + others)
            call.set_unsent[(key, command)] = set_words(log[position + 1:] + others)
            call.created[(key, command)] = any(creates(c) for c in log[:position + 1] + others)
        # The wait after which nothing more is sent: the last request, sent once, to the only fake
        # it sends to.
        own = own_requests(fakes)
        if own and own[1].count(own[1][-1]) == 1 and (own[0], own[1][-1]) in call.waits:
            call.last = (own[0], own[1][-1])
        if first is not None and fixture.alive(call.index):
            view = self.view(call)
            getters = answering + view_getters(view, answering)
            second = view_snapshot(view, getters)
            # Those that answer the same after the call on the tree as it is and on its object
            # made afresh.
            call.getters = [g for g in getters if first.get(g, ["missing"]) == second[g]]
            call.expected = {g: second[g] for g in call.getters}
            if call.reader:
                call.quiet = quiet_keys(fixture, view, call.getters)
        else:
            call.getters = []
        return None

    def view(self, call):
        """cut_view() of the call's object; for a reader, also the results it refreshes in a batch
        (ResultsRefresh: those the table hands it, every result of the tree; ResultsRefreshAll:
        those below its object), labelled by their place in the tree. Each result's label is
        given its batch in call.groups (a result of the view its own): the results of one class
        on one server or hub, which one reply refreshes."""
        fixture = self.fixture
        view = cut_view(fixture.objects[call.index])
        call.groups = {label: label for label, each in view if isinstance(each, pv.AbstractRefreshableResult)}
        if not call.reader:
            return view
        handed = []
        if call.name == "ResultsRefresh":
            handed = fixture.of_class(pv.AbstractRefreshableResult, prefer=call.index)
        elif call.name == "ResultsRefreshAll":
            handed = [i for i in fixture.descendants(call.index)
                      if isinstance(fixture.objects[i], pv.AbstractRefreshableResult)]
        for i in sorted(handed):
            if fixture.alive(i):
                label = "handed%d" % i
                view.append((label, fixture.objects[i]))
                call.groups[label] = "%s %s" % (fixture.steps[i].fake, type(fixture.objects[i]).__name__)
        return view

    def run(self, call, held):
        """The call cut short in the wait for `held`; its record. On its object made afresh when
        getters are compared after it or the wait is its last; else on the tree as it is, but for
        a wait not reached there (an earlier call made what the call makes on first use)."""
        record = self.run_once(call, held, bool(call.getters) or held == call.last)
        if record.pop("not_reached", False):
            record = self.run_once(call, held, True)
            if call.reader and record.pop("not_reached", False):
                # A getter that keeps what it read first, read with the view before the call: cut
                # without the view.
                record = self.run_once(call, held, True, compare=False)
            record.pop("not_reached", None)
        return record

    def run_once(self, call, held, fresh, compare=True):
        fixture, fakes = self.fixture, self.fixture.fakes
        try:
            made = self.prepared(call, call.changed, fresh)[0]
        except Uncallable as why:
            return {"skipped": str(why)}
        fake_name, command = held
        fake = fakes[fake_name]
        state = {}
        compared = compare and fresh and bool(call.getters) and fixture.alive(call.index)
        if compared and call.reader:
            # What a reader refreshes is compared as the object made afresh holds it.
            state["before"] = view_snapshot(self.view(call), call.getters)
        elif compared:
            primed(fixture.objects[call.index], call.name)
            state["before"] = view_snapshot(refreshed(fixture.objects[call.index]), call.getters)
        settle(fixture)  # what the preparation sent without waiting stays out of the call's log
        before = self.listed()
        for each in fakes.values():
            each.clear_log()
        fake.defer(command)
        if call.reader:
            # The reply held carries other time stamps than the replies before it: applied late,
            # it shows.
            fake.shift(command, LATE_SHIFT)

        def reached():
            if call.reader and batched(command):
                # Once every request went out: the call waits for the replies of its batches.
                return all(c in fakes[key].logged_commands() for key, c in call.sent)
            return command in fake.logged_commands()

        handler = cutting(state, reached)
        waited = alarmed(handler, marking_end(made, state), CUT_TICK)
        if call.reader:
            fake.shift(command, 0)
        cut, reading = {}, None
        if compared and call.reader and state.get("cut") and fixture.alive(call.index):
            # What a reader holds once cut short, its reply still held: the getters that answered
            # what the library kept. They must answer the same once the late reply has come. One
            # that asks the server now is answered (the fake holds no more of the command), and
            # what they send is theirs, not the call's.
            fake.reset(command)
            if (fake_name, command) in self.sweep.canned:
                fake.reply(command, self.sweep.canned[(fake_name, command)])
            reading = [hooks.RequestMarkGet()]
            cut = view_snapshot(self.view(call), call.quiet)
            reading.append(hooks.RequestMarkGet())
        self.sweep.release(Wait(None, None, command, fake_name))
        # What the library sent for the call, the undo its late reply brings included, is logged
        # and in the stores before anything is read.
        settle(fixture)
        if not state.get("cut"):
            return {"skipped": "the wait was not reached (%s)" % waited[0], "not_reached": True}
        violations = []
        if waited[0] != "KeyboardInterrupt":
            violations.append(["the call cut short did not end with KeyboardInterrupt", ": ".join(waited)[:200]])
        # What the call sent after its interruption, read before any getter sends more (but
        # those read as it was cut, whose requests are left out).
        violations += sent_after_interruption(fakes, state["mark"], reading)
        # The objects handed out meanwhile (nothing else is destroyed after the call; a creation
        # outside the stores is undone by a destroy request alone).
        left = self.left_over(before)
        if compared and fixture.alive(call.index):
            logged = [entry.command for each in fakes.values() for entry in each.log()]
            # The library undid a creation of the call: it destroyed what a creating request made.
            undone = any(destroyed_ids(fakes).values()) and any(creates(command) for command in logged)
            staying = any(command in STAYING for command in logged)
            if call.reader:
                violations += self.reader_differing(call, held, state["before"], cut)
            else:
                violations += self.differing(call, held, state["before"], undone, staying)
        if left:
            violations += self.left_afresh(call.index, before, left)
        elif fixture.dead():
            fixture.rebuild()
        return {"violations": violations, "waited": waited[0], "last": held == call.last, "compared": compared}

    def differing(self, call, held, before, destroyed=False, staying=False):
        """The getters of the call's object (and its results and children) that answer otherwise
        than the server holds after the call was cut short in the wait for `held`: cut in a read,
        or in a creation that the library undid (`destroyed`) or whose object stays (`staying`),
        before anything changing went out, what they answered before the call (results: that or
        what they answer after the call returned); else what they answer after the call returned,
        or, for a getter that names what a request the call would have sent later sets
        (excused()), that or what it answered before; what it answered before only, when no
        request that went out sets it too (or, where that is the returning call's value and
        the call made an object before the cut, any other value). Results cut before the clear
        the call sends for them, once something changing went out and no clear before, answer as
        before. A list of
        children answers as before the call when the library `destroyed` what the call made (its
        undo), as before or after when the call made an object that stays (`staying`), else as
        after it."""
        # Nothing that changes something went out before the request cut short, and that request
        # creates what the library undid or what stays (`creation`), or reads (`undone`).
        creation = not call.before[held] and creates(held[1]) and (destroyed or staying)
        undone = not call.before[held] and reads_only(held[1])
        after = view_snapshot(cut_view(self.fixture.objects[call.index]), call.getters)
        differ = collections.defaultdict(list)
        for g in call.getters:
            result = g.split(".", 1)[0].endswith("ResultGet") and "." in g
            children = CHILD_LIST.match(call.expected[g][1] if call.expected[g][0] == "returned" else "")
            first = creation or (undone and not result) or (children and destroyed and not staying)
            expected, what = (before, "before the call") if first else (call.expected, "after the call that returned")
            unlike = False  # any value but the returning call's
            if result:
                # Emptied as by the call that returned, or, cut in a read before anything went out,
                # as before. Cut after something changing went out (a filter's change) but before
                # the clear that the call sends for them, with none gone out before, as before
                # only: nothing emptied them on the server.
                either = undone and not creation
                if not first and not undone and call.clears_after[held] and not call.cleared[held]:
                    expected, what = before, "before the call"
            else:
                either = not first and (excused(g, call.after[held]) or bool(children and staying))
                if (either and excused(g, call.set_unsent[held]) and not excused(g, call.set_sent[held])
                        and not (children and staying)):
                    # The request that sets it did not go out: the value the returning call leaves
                    # is not the server's, but where it was the value before the call. What it
                    # held before, unless that is the same value; then, on an object the call made
                    # (or that was not there before it), any other value (what the new object holds).
                    either = False
                    if before[g][0] != "missing" and before[g] != call.expected[g]:
                        expected, what = before, "before the call"
                    elif before[g][0] == "missing" or call.created[held]:
                        unlike = True
            if (after[g] != call.expected[g] if unlike else after[g] == expected.get(g)) \
                    or (either and after[g] == before[g]) or (call.name, g) in CUT_UNKNOWN:
                continue
            differ[what].append("%s %s (%s: %s%s)" % (
                g, ": ".join(after[g])[:60], what, ("not " if unlike else "") + ": ".join(expected[g])[:60],
                "; or before it: " + ": ".join(before[g])[:60] if either else ""))
        return [["getters differ from " + what, "; ".join(texts)] for what, texts in sorted(differ.items())]

    def reader_differing(self, call, held, before, cut):
        """The violations of a reader cut short in the wait for `held`, its object's getters (and
        its results') read once settle() had the late reply come to the client: (a) a getter that
        answers what the library kept and no longer answers what it answered as the call was cut
        (`cut`): the late reply was applied; (b) a getter that answers neither what it answered
        before the call nor what it answers after the call returned (a reader that sends one
        request only: not what it answered before, as no reply came in time); (c) a result, or the
        results one batch refreshes, whose getters answer partly as before the call and partly as
        after it: a reply applied in part."""
        after = view_snapshot(self.view(call), call.getters)
        violations = []
        late = ["%s %s (as cut: %s)" % (g, ": ".join(after[g])[:60], ": ".join(cut[g])[:60])
                for g in call.quiet if g in cut and after[g] != cut[g]]
        if late:
            violations.append(["a late reply was applied after the call was cut short", "; ".join(late)])
        alone = call.requests == 1
        differ = ["%s %s (before the call: %s%s)" % (
            g, ": ".join(after[g])[:60], ": ".join(before[g])[:60],
            "" if alone else "; after the call that returned: " + ": ".join(call.expected[g])[:60])
            for g in call.getters if after[g] != before[g] and (alone or after[g] != call.expected[g])]
        if differ:
            violations.append(["getters differ from before the call" + (
                "" if alone else " and from after the call that returned"), "; ".join(differ)])
        batches = collections.defaultdict(list)
        for g in call.getters:
            label = g.rpartition(".")[0]
            if label in call.groups:
                batches[call.groups[label]].append(g)
        for batch, getters in sorted(batches.items()):
            old = [g for g in getters if after[g] == before[g] and after[g] != call.expected[g]]
            new = [g for g in getters if after[g] == call.expected[g] and after[g] != before[g]]
            if old and new:
                violations.append(["a reply applied in part", "%s: as before %s; as after %s" % (
                    batch, " ".join(old)[:120], " ".join(new)[:120])])
        return violations

    def left_afresh(self, index, before, left):
        """The violations (one or none) of the objects `left` (left_over(before)) that the fakes'
        stores still hold once the object at `index` was made afresh: those the library holds are
        named by the destroy requests of their teardown, so what stays the server holds, and the
        library neither holds nor destroyed."""
        self.afresh(index)
        settle(self.fixture)
        left = [item for item in self.left_over(before) if item in left]
        if not left:
            return []
        return [["objects the server holds, the library neither holds nor destroyed",
                 " ".join("%s:%s (%s)" % item for item in left)]]

    def left_over(self, before):
        """The objects the fakes' stores hold that they did not hold `before` (fake -> identifier
        -> creating command), not named by a destroy request logged since the log was cleared,
        and whose removal sends a destroy of their own: (fake, identifier, creating command). An
        object a lister's reply made (NEWCOMERS) is the server's own, none the library made."""
        destroyed = destroyed_ids(self.fixture.fakes)
        return [(key, identifier, creator) for key, listed in sorted(self.listed().items())
                for identifier, creator in sorted(listed.items(), key=lambda item: int(item[0]))
                if identifier not in before[key] and identifier not in destroyed[key] and creator not in STAYING
                and not reads_only(creator)]


def cut_calls(fixture):
    """The calls of the kind, in a fixed order: every method of the first object of each class of
    the tree (but the test hooks'), and why the others are not made, by Class.Method."""
    calls, skipped, seen = [], {}, set()
    for index in fixture.kept():
        kind = type(fixture.objects[index])
        if fixture.steps[index].hook or kind in seen:
            continue
        seen.add(kind)
        for name in methods_of(kind):
            reason = CUT_SKIP.get(name) or static_reason(kind, name)
            if reason:
                skipped["%s.%s" % (kind.__name__, name)] = reason
                continue
            calls.append(CutCall(index, name))
    return calls, skipped


def sampled(call):
    """The waits of a call that are made: its first, its last (when it sends nothing after it),
    and of those between, MIDDLE_WAITS at most, spread evenly over them. A reader's: its first,
    its last and its batches'."""
    if call.reader:
        return [held for held in call.waits if held in (call.waits[0], call.waits[-1]) or batched(held[1])]
    inner = call.waits[1:]
    if call.last in inner:
        inner.remove(call.last)
    if len(inner) > MIDDLE_WAITS:
        inner = [inner[(i * len(inner)) // MIDDLE_WAITS] for i in range(MIDDLE_WAITS)]
    return call.waits[:1] + inner + [held for held in [call.last] if held and held not in call.waits[:1]]


def position(call, held):
    """Which of the call's waits `held` is: "first", "middle" or "last"."""
    if held == call.last or (call.reader and held == call.waits[-1] and len(call.waits) > 1):
        return "last"
    return "first" if held == call.waits[0] else "middle"


def main_cut(fixture, addresses, part, parts, start, began):
    """Makes the calls whose number is `part` modulo `parts`, from `start` on, each cut short in
    each of its waits."""
    for key, command, count in NEWCOMERS:
        fixture.fakes[key].newcomers(command, count)
    sweep = Sweep(fixture, addresses, {(f, c): v for f, c, v in CANNED + DESTRUCTION_CANNED})
    runner = CutSweep(fixture, sweep, Destructions(fixture))
    runner.readers = True
    calls, skipped = cut_calls(fixture)
    emit(kind="plan", jobs=len(calls), skipped=skipped if part == 0 else {}, middle=MIDDLE_WAITS,
         seconds=round(time.monotonic() - began, 1))
    cut_each(fixture, calls, part, parts, start, runner.survey, runner.run, lambda call, why: {"changed": call.changed})


def cut_each(fixture, calls, part, parts, start, survey, run, noted, jobs=None, label=None):
    """Makes the calls whose number is `part` modulo `parts`, from `start` on: `survey(call)` (why
    it is not made, or None), then `run(call, held)` cut short in each of its sampled waits; writes
    a record of each, the survey's with the fields `noted(call, why)` gives, then the end. With
    `jobs`, `run(call, job)` for each of `jobs(call)` instead, each told by `label(job)`."""
    for number in range(start, len(calls)):
        if number % parts != part:
            continue
        call = calls[number]
        name = "%s.%s" % (type(fixture.objects[call.index]).__name__, call.name)
        emit(kind="try", job=number, call=name, wait=CUT_WAIT, on="its survey")
        started = time.monotonic()
        why = survey(call)
        if jobs is None:
            waits = sampled(call) if call.waits and not why else []
        else:
            waits = jobs(call) if not why else []
        emit(kind="done", job=number, call=name, wait=CUT_WAIT, on="its survey", survey=True, why=why,
             waits=["%s:%s" % held for held in call.waits], made=len(waits), compared=len(call.getters),
             seconds=round(time.monotonic() - started, 3), **noted(call, why))
        for held in waits:
            on = "%s:%s (its %s)" % (held + (position(call, held),)) if jobs is None else label(held)
            emit(kind="try", job=number, call=name, wait=CUT_WAIT, on=on)
            started = time.monotonic()
            result = run(call, held)
            result["seconds"] = round(time.monotonic() - started, 3)
            if jobs is None:
                result["position"] = position(call, held)
            emit(kind="done", job=number, call=name, wait=CUT_WAIT, on=on, **result)
    emit(kind="end")


# ---------------------------------------------------------------------------------------------
# The worker

def plan(fixture, sweep):
    """The jobs: (object index, method, wait kind, wait), in a fixed order; and what the table
    cannot call, by Class.Method."""
    own = {}
    for index in fixture.kept():
        if not fixture.steps[index].hook:
            started = time.monotonic()
            own[index] = find_wait(fixture, index)
            if time.monotonic() - started > 1:
                sys.stderr.write("slow wait search %s: %.1f s\n" % (fixture.name(index), time.monotonic() - started))
    jobs, skipped, methods, classes = [], {}, set(), set()
    for index in fixture.kept():
        if fixture.steps[index].hook:
            continue
        kind = type(fixture.objects[index])
        waits = []
        if own[index]:
            waits.append(("own", own[index]))
        owner = fixture.steps[index].owner
        if owner is not None and own.get(owner):
            waits.append(("owner", own[owner]))
        for child in fixture.children(index):
            if own.get(child):
                waits.append(("child", own[child]))
        batch = find_batch(fixture, index)
        if batch:
            waits.append(("batch", batch))
        sweep.getters[index] = stable_getters(fixture.objects[index])
        classes.add(kind.__name__)
        for name in methods_of(kind):
            key = "%s.%s" % (kind.__name__, name)
            reason = static_reason(kind, name)
            if reason:
                skipped[key] = reason
                continue
            methods.add(key)
            for wait_kind, wait in waits:
                jobs.append((index, name, wait_kind, wait))
    # The search for waits and getters made the fresh objects' lazy children: made afresh.
    for index in fixture.kept():
        if fixture.steps[index].fresh:
            fixture.remake_fresh(index)
    return jobs, skipped, sorted(methods), sorted(classes), own


def main():
    import faulthandler
    import os

    # A crash, or the SIGABRT the driver sends to a call that hangs, writes where Python was.
    faulthandler.enable()
    part, parts, start = int(sys.argv[1]), int(sys.argv[2]), int(sys.argv[3])
    if sys.argv[4:6] == ["destroy", "builds"]:
        main_builds(part, parts, start, sys.argv[6])  # forks its processes before any object is made
        return
    destruction = sys.argv[4:5] == ["destroy"]
    leftover = sys.argv[4:5] == ["leftover"]
    program = os.environ["FAKE_SERVER_PATH"]
    fakes = {"server": FakeServer(program=program), "hub": FakeServer(program=program, commands="hub")}
    if destruction or leftover:
        fakes["server2"] = FakeServer(program=program)
    if destruction:
        fakes["server3"] = FakeServer(program=program)
    fixture = None
    try:
        for fake_name, names in ADVERTISED:
            fakes[fake_name].advertise(*names)
            if leftover and fake_name == "server":
                fakes["server2"].advertise(*names)  # the group's second server
        advertise_batches(fakes)
        if sys.argv[4:5] in (["cut"], ["sequence"], ["refusal"], ["leftover"]):
            # The calls cut short compare their getters with what the server holds.
            for fake in fakes.values():
                fake.remember(True)
        canned = CANNED + (DESTRUCTION_CANNED if destruction or sys.argv[4:5] in (
            ["waits"], ["cut"], ["sequence"], ["refusal"], ["leftover"]) else []) + (GROUP_CANNED if leftover else [])
        for fake_name, command, value in canned:
            fakes[fake_name].reply(command, value)
        addresses = {"SERVER_HOST": fakes["server"].address, "SERVER_PORT": fakes["server"].port,
                     "HUB_HOST": fakes["hub"].address, "HUB_PORT": fakes["hub"].port}
        if destruction or leftover:
            addresses.update(SERVER2_HOST=fakes["server2"].address, SERVER2_PORT=fakes["server2"].port)
        if destruction:
            addresses.update(SERVER3_HOST=fakes["server3"].address, SERVER3_PORT=fakes["server3"].port)
        began = time.monotonic()
        fixture = Fixture(fakes)
        fixture.crawl(addresses, DESTRUCTION_STEPS if destruction else GROUP_STEPS if leftover else ())
        if destruction:
            main_destruction(fixture, addresses, part, parts, start, began, sys.argv[5], sys.argv[6])
            return
        if sys.argv[4:5] == ["waits"]:
            main_units(fixture, addresses, part, parts, start, began, sys.argv[5], sys.argv[6])
            return
        if sys.argv[4:5] == ["cut"]:
            main_cut(fixture, addresses, part, parts, start, began)
            return
        if sys.argv[4:5] == ["sequence"]:
            sys.modules.setdefault("rule_sweep", sys.modules[__name__])  # imported with this worker's globals
            import sequence_sweep
            sequence_sweep.main_sequence(fixture, addresses, part, parts, start, began)
            return
        if sys.argv[4:5] == ["refusal"]:
            sys.modules.setdefault("rule_sweep", sys.modules[__name__])
            import refusal_sweep
            refusal_sweep.main_refusal(fixture, addresses, part, parts, start, began)
            return
        if sys.argv[4:5] == ["leftover"]:
            sys.modules.setdefault("rule_sweep", sys.modules[__name__])  # imported with this worker's globals
            import leftover_sweep
            leftover_sweep.main_leftover(fixture, addresses, part, parts, start, began, sys.argv[5])
            return
        sweep = Sweep(fixture, addresses, {(f, c): v for f, c, v in CANNED})
        jobs, skipped, methods, classes, own = plan(fixture, sweep)
        if start == 0 and part == 0:
            emit(kind="plan", classes=classes, methods=methods, jobs=len(jobs), skipped=skipped,
                 objects=[fixture.name(i) for i in fixture.kept()],
                 waits={fixture.name(i): own[i].text(fixture) + " holding " + own[i].held
                        for i in own if own[i]},
                 without_wait=[fixture.name(i) for i in own if not own[i]],
                 per_wait={k: sum(1 for j in jobs if j[2] == k) for k in ("own", "owner", "child", "batch")},
                 seconds=round(time.monotonic() - began, 1))
        else:
            emit(kind="plan", jobs=len(jobs), seconds=round(time.monotonic() - began, 1))
        for number in range(start, len(jobs)):
            if number % parts != part:
                continue
            index, name, wait_kind, wait = jobs[number]
            label = "%s.%s" % (type(fixture.objects[index]).__name__, name)
            emit(kind="try", job=number, call=label, wait=wait_kind, on=wait.text(fixture))
            started = time.monotonic()
            result = sweep.run(index, name, wait_kind, wait)
            result["seconds"] = round(time.monotonic() - started, 3)
            emit(kind="done", job=number, call=label, wait=wait_kind, on=wait.text(fixture), **result)
            if result.get("root_gone"):
                # The process's root was destroyed; it is made once only: a new worker goes on.
                emit(kind="restart", job=number)
                return
        emit(kind="end")
    finally:
        close_worker(fixture, fakes)


def close_worker(fixture, fakes):
    """The end of a worker: drops the hooks' schedule owners of its tree (those whose server went
    first went with it) and closes its fakes."""
    if fixture is not None and hasattr(fixture, "orphans"):
        fixture.drop_hook_owners()
    for fake in fakes.values():
        fake.close()


if __name__ == "__main__":
    main()
