"""The leftover kind of the admission sweep (test_admission_sweep.py), made by rule_sweep.py's
workers ("... leftover sweep" and "... leftover destroy"): handlers acting in the waits of the
calls that collect or finish what a call cut short left for a next call.

    FAKE_SERVER_PATH=... python3 rule_sweep.py PART PARTS START leftover sweep|destroy

The calls cut short that leave something for a next call (LEFTOVER: a dump's Stop leaves its
download ending, a PPPoE Start its start pending, a wireless endpoint's scenario call its reply
kept, a port's tag add its add in doubt, a schedule group's operation its members' replies, an
HTTP client's start type the wait it owes its schedules) are
each cut short (KeyboardInterrupt from a handler, as the sequence kind cuts them: sequence_sweep)
in the wait of their last request that changes something (the table's, for those whose wait the
cut-short kind's survey does not find: sequence_sweep.EXTRA), on their object made afresh, and
the held reply is let come. Then one of the calls that collect or finish it (a unit): the same
call, its opposite (sequence_sweep.opposite()), and the calls of the object's owner that list,
add and remove objects of its kind (for a call that adds, those of the object itself, which owns
what it adds). The unit's waits, as its survey finds them on the state the cut left: the first
wait check of the call, when it comes to one (a probe that takes a reply already there runs it
too), and the waits for its first FOLLOW_WAITS distinct requests that it waits for, each held by
the fake (as the cut-short kind finds its waits: rule_sweep.alive_while_held(); a request it sends
and forgets, a teardown's destroy, is none). A call with neither (a lister that answers from what
the library holds, a removal that only sends its destroys) has no job: the report lists it apart,
and every job planned is made, a job not made being a violation. Each wait is made on the state
made again. In each wait, one handler per job:

- "sweep" (folded into the sweep's test): first, a handler raises KeyboardInterrupt: the call
  ends with it, and no request goes out after it (a teardown aside: the undo of a creation the
  call had sent; rule_sweep.sent_after_interruption()); when nothing that changes something had
  gone out, the lists and getters of the cut call's object (its results' and viewed children's,
  as the cut-short kind views them) answer what they answer on the state the cut left, nothing
  called after it (read once a call; the refusal kind's comparison,
  refusal_sweep.unlike_before()). Then, in the same wait made again,
  a handler calls every method of the object and of its owner, with the table's arguments
  (rule_sweep.arguments_for); a refused call (RuntimeError "reentrant call inside ...") sends
  nothing, no call raises SystemError, KeyboardInterrupt or MemoryError, and the waiting call ends
  with ReferenceError only when something it uses was destroyed. And once a unit, in the call
  again: the call is cut short with its reply come as the server's refusal
  (refusal_sweep.REFUSAL: the reply that the call again collects, for the calls of KEPT; the held
  one otherwise), then the call again is made with no handler. One that collects the reply raises
  the refusal (ConfigError, with the server's message) rather than returning; one that does not
  ends as after the reply that came as success.
- "sweep", the calls that collect what the cut kept (COLLECTING, a unit of each call cut short):
  the cut made again, its held reply kept held. Its survey tries every method of the cut object
  (what an add or a create made that the tree does not hold, as the lister of its kind lists it;
  else the call's object), with the table's arguments, and the calls after the cut above; a call
  collects the reply when its first wait check comes before it framed a request, or when it still
  waits, nothing framed, once round trips on every connection had every other reply come (probe();
  the reply comes then). For each collector, its reference: the collector made on that state, with
  a handler in its first wait check that lets the reply come and makes a round trip on its
  connection (the reply is then there for any call to take), and nothing else. Then two jobs, the
  same with the handler going on to call every getter, then every method, of the cut object, its
  owner and the objects of the tree the owner's lister lists (their table's arguments taken while
  no reply is held: a paired getter waits for it). A refused call sends nothing, no call raises
  what RAISED names; where no admitted call of the handler changed anything (a getter that sent
  only reads, nothing destroyed), the collector ends as its reference does (class and value),
  sends the same (object identifiers aside) and leaves the owner's lister listing as many more
  or fewer objects than on the state the cut left; elsewhere it ends with ReferenceError only
  when something it uses was destroyed. (A tag's add kept by a cut, say: its getters and setters
  wait for the add's reply; a list call of the port from that wait must leave them their reply.)
- "destroy" (folded into the destruction pass): destroys the object, its owner or its server (in
  turn over the unit's waits; the owner's calls in their first wait check only), and, in the
  first wait check of the call again of the first call of each class, the root (the worker is
  started again after it). The waiting call ends with ReferenceError when it used what went,
  nothing reads freed memory (the pass runs against the AddressSanitizer module), and no call
  raises SystemError.

A schedule group has two members, schedules of two servers (rule_sweep.GROUP_STEPS), so that its
operation goes to one server after the other, in an order of the library's own: it is cut in the
wait of the first server it reaches (each fake holds it back), and no call after the cut (nor a
handler's) sends it again to that server while the other has not taken it. The waits of the
calls after it are named by the server's part in the cut (GROUP_TOOK, GROUP_OTHER).

A handler acts once, inside a wait of the library (rule_sweep.waiting()). In a held reply's wait
it acts once the fake logged the request (SIGALRM every TICK), the later requests of that command
answered at once and the held reply let come once it is done. In the first wait check, whatever
the timing: the library runs its check in a wait that begins once the last check is a slice ago
(one that takes a reply already there too), so the call is made a slice after the last check,
through the module's own function, with SIGALRM raised on its way in and no Python code between
(entering()). The requests are told apart by marks of the library's request numbering
(hooks.RequestMarkGet): one taken at the interruption, and two around each call of the handler.
What the library framed after the interruption, or while a refused call ran, is read once the
waiting call ended and settle() had the fakes log what every connection carried, the call's own
included, so what went out without waiting is judged wherever it went."""

import _thread
import functools
import operator
import re
import signal
import time

import _packetvane

import packetvanell as pv
import pvtesthooks as hooks

from refusal_sweep import REFUSAL, REFUSAL_TEXT, REFUSED_CLASS, unlike_before
from rule_sweep import (BACKGROUND, CANNED, CUT_SKIP, CUT_TICK, DESTRUCTION_CANNED, GROUP_CANNED, MARKS, REFUSED, TICK,
                        Destructions, Ref, Sweep, Uncallable, Wait, alarmed, alive_while_held, arguments_for,
                        cut_calls, cut_view, cutting, emit, framed_between, is_getter, marking_end, methods_of,
                        one_at_a_time, outcome_of, parameters_of, reads_only, round_trips, sent_after_interruption,
                        plain, settle, static_reason, view_getters, view_outcome, view_snapshot, waiting)
from sequence_sweep import EXTRA, SCENARIO, SequenceCall, SequenceSweep, address, listed, opposite, opposite_arguments

# The calls cut short that leave something for a next call, by "Class.Method".
LEFTOVER = ("PacketDump.Stop", "PPPoEClient.Start", "PacketvanePort.Layer25VlanAdd",
            "WirelessEndpoint.Prepare", "WirelessEndpoint.Start", "WirelessEndpoint.Stop", "WirelessEndpoint.ResultGet",
            "ScheduleGroup.Prepare", "ScheduleGroup.Start", "ScheduleGroup.Stop", "HTTPClient.RequestStartTypeSet")
UNIT_JOBS = 100  # a unit's jobs are numbered after it (unit * UNIT_JOBS + 1...), its survey as the unit
FOLLOW_WAITS = 2  # the distinct requests of a call after the cut whose waits are held, at most
FIRST = "its first wait check"
DESTROYED = ("object", "owner", "server")  # in turn over a unit's waits; the root once a call
GROUP_BEFORE = {"Start": ("Prepare",), "Stop": ("Prepare", "Start")}  # a schedule group's calls before its call
NOT_REACHED = "the cut's wait was not reached"
SLICE = 0.021  # longer than the library's wait slice: its first wait check is due then
RAISED = ("SystemError", "KeyboardInterrupt", "MemoryError")  # what no call of a handler raises
SERVERS = (pv.PacketvaneServer, pv.Trystwell)
# The calls cut short whose reply the call again collects instead of sending its request anew:
# "Class.Method" -> that request (fake, command). A PPPoE Start keeps the reply that carries the
# session's identifier; a wireless endpoint's scenario call its scenario request's (a collection of
# results is cut in the wait for the heartbeat interval, after its GetResult went out).
KEPT = dict([("PPPoEClient.Start", ("server", "PPPoE.Client.Start"))]
            + [("WirelessEndpoint." + name, ("hub", request)) for name, request in SCENARIO.items()])
REFUSED_REPLY = "the cut's reply refused"
# A schedule group's members (rule_sweep.GROUP_STEPS) and the fakes of their servers: the group's
# operation goes to each of those servers, one after the other.
GROUP_MEMBERS = ("schedule", "groupschedule")
GROUP_FAKES = ("server", "server2")
# Which of them a wait of a group's call after the cut is held on, named by what the cut left
# there (the order of the servers is the library's own, and may differ from one tree to the next).
GROUP_TOOK = "the server that took the cut"
GROUP_OTHER = "the other server"
# The unit of the calls that collect a reply a cut kept: each is made with that reply still held.
COLLECTING = "the calls that collect its kept reply"
LATE_CHECKS = 100  # wait checks at which a probed call framed a request since the last round trips, before
                  # it is taken not to wait for the kept reply (a count: the load decides only how long they take)
IDENTIFIER = re.compile(r"I64\[-?\d+\]")  # an object's identifier in a request: new with each object made afresh


def acting(state, reached, act):
    """The handler that acts once: inside a wait of the library, before the call ended, once
    `reached()`: it stops the timer, sets state["acted"] and runs act()."""
    def handler(number, frame):
        if state.get("acted") or state.get("ended") or not waiting() or not reached():
            return
        signal.setitimer(signal.ITIMER_REAL, 0)
        state["acted"] = True
        act()
    return handler


def entering(given):
    """The call (object, method, arguments), made through the module's own function, with SIGALRM
    raised on the way in (as a signal arriving then): no Python code runs between the two, so
    the handler runs first at the library's first wait check (or after the call returned)."""
    obj, name, arguments = given
    function = None
    for base in type(obj).__mro__:
        if name in vars(base):
            function = getattr(_packetvane, "%s_%s" % (base.__name__, name), None)
            break
    if function is None:
        raise Uncallable("no function of the module for %s.%s" % (type(obj).__name__, name))
    steps = (functools.partial(_thread.interrupt_main, signal.SIGALRM), functools.partial(function, obj, *arguments))
    return list(map(operator.call, steps))[1]


def kept(follow, value):
    """The value an add returned, kept to be removed again (Follow.added); `value`."""
    if follow.removal is not None:
        follow.added.append(value)
    return value


class Follow:
    """A call after the cut: its label, the object it is made on (index) and how it is made
    (give(lists) -> (object, method, arguments), or None when there is nothing to call)."""

    def __init__(self, label, index, give):
        self.label = label
        self.index = index
        self.give = give
        self.first = False    # whether it comes to a first wait check (FIRST)
        self.waits = []       # (fake, command) held, after FIRST: requests it waits for
        self.forgotten = []   # (fake, command) it sends and does not wait for
        self.expected = None  # its outcome class on the state the cut left, with no handler
        self.added = []       # what an add returned, removed again after it
        self.removal = None   # for an add: the owner's removal ((method, takes the object))
        self.mine = None      # for an add: the tree's object of that kind
        self.violations = []  # what its survey found wrong (a group's operation sent again)


class Collecting(Follow):
    """The unit of the calls that collect a reply the cut kept (COLLECTING): its survey finds them
    (LeftoverSweep.survey_collecting), each a Follow, with what it does with the reply let come in
    its wait and nothing else called there (its reference)."""

    def __init__(self, call):
        Follow.__init__(self, COLLECTING, call.index, None)
        self.collectors = []  # the calls whose first wait check comes before they sent anything
        self.probed = []      # the labels of the calls tried
        self.references = {}  # collector's label -> collect_run()'s record without the handler's calls
        self.dropped = []     # the collectors that did not wait for the reply when made again, and why


class LeftoverSweep(SequenceSweep):
    """Leaves each call's state by cutting it short, and makes the calls after it with a handler
    in their waits."""

    def __init__(self, fixture, sweep, destructions):
        SequenceSweep.__init__(self, fixture, sweep, destructions)
        self.left = {}  # (index, method) of a call cut short -> what its view answers on the state it leaves
        self.holding = []  # the replies (fake, command) a cut kept held (cut(), while self.keep)
        self.keep = False
        self.plain_arguments = {}  # (index, method) -> the table's arguments, when plain values

    def start(self, call, defer=None):
        """SequenceSweep.start(), a schedule group given the tree's schedules on two servers as
        its members first, and brought to the state its call is made from (prepared before a
        Start, started before a Stop)."""
        made = SequenceSweep.start(self, call, defer)
        group = self.fixture.objects[call.index]
        if isinstance(group, pv.ScheduleGroup):
            for label in GROUP_MEMBERS:
                group.MembersAdd(self.fixture.objects[self.fixture.labels[label]])
            for name in GROUP_BEFORE.get(call.name, ()):
                outcome = outcome_of(getattr(group, name))
                if outcome[0] != "returned":
                    raise Uncallable("%s ends with %s" % (name, ": ".join(outcome)[:100]))
        return made

    def survey_leftover(self, call):
        """The wait the call is cut in (call.held) and its opposite; why it is not made, or None."""
        fixture = self.fixture
        kind = type(fixture.objects[call.index])
        label = "%s.%s" % (kind.__name__, call.name)
        call.extra = EXTRA.get(label)
        call.opposite = opposite(kind, call.name)
        if call.extra is not None:
            held, call.marker, _ = call.extra
            call.held = held
            return None
        call.changed = True
        for changed in (True, False):
            call.fixed = None
            settle(fixture)
            try:
                made = self.start(call)
            except Uncallable as why:
                return str(why)
            settle(fixture)
            for fake in fixture.fakes.values():
                fake.clear_log()
            outcome = outcome_of(made)
            settle(fixture)
            if outcome[0] != "returned":
                continue
            own = fixture.steps[call.index].fake
            keys = [own] + sorted(k for k in fixture.fakes if k != own)
            sent = [(key, command) for key in keys for command in fixture.fakes[key].logged_commands()
                    if command not in BACKGROUND]
            scenario = [entry for entry in sent if entry[1] in SCENARIO.values()]
            changing = [entry for entry in sent if not reads_only(entry[1])]
            if scenario or changing:
                call.held = (scenario or changing)[-1]
                call.changed = changed
                return None
            return "sends nothing that changes something"
        return "does not return (%s)" % ": ".join(outcome)[:100]

    def follow_ups(self, call):
        """The calls after the cut: the call again, its opposite, then the owner's lister, add
        and removal of objects of the object's kind (those of the object itself when the call
        adds: it owns what it adds). Each gives (object, method, arguments) on the tree as it
        is, or None when there is nothing to call."""
        fixture = self.fixture
        index = call.index
        addresses = self.sweep.addresses

        def again(lists):
            arguments = call.fixed[0] if call.fixed else arguments_for(fixture, index, call.name, addresses)
            return fixture.objects[index], call.name, tuple(arguments)

        out = [Follow("the call again", index, again)]
        if call.opposite is not None:
            name = call.opposite[1]

            def undo(lists):
                target = fixture.objects[index]
                arguments = opposite_arguments(fixture, call, target, lists, addresses)
                if arguments is None:
                    return None
                return target, name, tuple(arguments)

            out.append(Follow("its opposite " + name, index, undo))
        listed = self.lister_of(call)
        if call.name.endswith(("Add", "Create")):
            if listed is not None:
                out.append(Follow("its lister " + listed[1], index,
                                  lambda lists: (fixture.objects[index], listed[1], ())))
            return out
        step = fixture.steps[index]
        owner = step.owner
        if owner in (None, "hooks"):
            return out
        if listed is not None:
            out.append(Follow("the owner's lister " + listed[1], owner,
                              lambda lists: (fixture.objects[owner], listed[1], ())))
        way = self.destructions.way(index)
        add = Follow("the owner's add " + step.name, owner, lambda lists: (
            fixture.objects[owner], step.name,
            tuple(fixture.objects[a.index] if isinstance(a, Ref) else a for a in step.arguments)))
        add.removal, add.mine = way, index
        out.append(add)
        if way is not None:
            out.append(Follow("the owner's removal " + way[0], owner, lambda lists: (
                fixture.objects[owner], way[0], (fixture.objects[index],) if way[1] else ())))
        return out

    def cut(self, call, held, made):
        """SequenceSweep.cut(); a schedule group's operation, which goes to its members' servers
        one after the other in an order of the library's own, is held by each of their fakes and
        cut in the wait of the first that logged it: the other server has not taken it. While
        self.keep, the held replies stay held once the call was cut (added to self.holding, to be
        let come by release_held()); else they come at once."""
        fixture = self.fixture
        group = isinstance(fixture.objects[call.index], pv.ScheduleGroup)
        command = held[1]
        keys = GROUP_FAKES if group else (held[0],)
        for each in fixture.fakes.values():
            each.clear_log()
        for key in keys:
            fixture.fakes[key].defer(command)
        state = {}
        if group:
            reached = lambda: any(command in fixture.fakes[key].logged_commands() for key in GROUP_FAKES)
        else:
            marker = call.marker or command

            def reached():
                logged = fixture.fakes[held[0]].logged_commands()
                return marker in logged and (call.marker is not None or command in logged)
        waited = alarmed(cutting(state, reached), marking_end(made, state), CUT_TICK)
        if self.keep and state.get("cut"):
            self.holding += [(key, command) for key in keys]
        else:
            for key in keys:
                self.sweep.release(Wait(None, None, command, key))
        if not state.get("cut"):
            return waited, False
        settle(fixture)
        return waited, True

    def release_held(self):
        """Lets come the replies a cut left held (self.holding); from a handler too."""
        while self.holding:
            key, command = self.holding.pop()
            self.sweep.release(Wait(None, None, command, key))

    def took(self, call):
        """For a schedule group's call: the fakes that logged its operation since their logs were
        cleared (those of the servers a cut left it taken by); else None."""
        if not isinstance(self.fixture.objects[call.index], pv.ScheduleGroup):
            return None
        command = "ScheduleGroup." + call.name
        return set(key for key in GROUP_FAKES if command in self.fixture.fakes[key].logged_commands())

    def resent(self, call, took):
        """The violation (one or none) of a schedule group's operation that a cut left taken by
        the servers of `took()` only, sent to one of those again since the logs were cleared. (Once
        every server took it, the operation is done: a call of it again starts a new one.)"""
        if took is None or took >= set(GROUP_FAKES):
            return []
        command = "ScheduleGroup." + call.name
        again = ["%s:%s x%d" % (key, command, self.fixture.fakes[key].logged_commands().count(command))
                 for key in sorted(took) if command in self.fixture.fakes[key].logged_commands()]
        if not again:
            return []
        return [["a group's operation sent again to a server that took it before the cut",
                 "%s (taken by %s in the cut)" % (" ".join(again), " ".join(sorted(took)))]]

    def named(self, entry, took):
        """A request (fake, command) a call after the cut of a schedule group sent: the fake of a
        group's operation named by GROUP_TOOK or GROUP_OTHER, as the cut left it (`took`)."""
        if took is None or entry[0] not in GROUP_FAKES or not entry[1].startswith("ScheduleGroup."):
            return entry
        return (GROUP_TOOK if entry[0] in took else GROUP_OTHER, entry[1])

    def resolved(self, entry, took):
        """named()'s request (fake, command) as it is sent after the cut that left `took`."""
        if entry[0] not in (GROUP_TOOK, GROUP_OTHER):
            return entry
        fakes = sorted(took) if entry[0] == GROUP_TOOK else sorted(set(GROUP_FAKES) - took)
        return (fakes[0] if fakes else GROUP_FAKES[0], entry[1])

    def held_text(self, call):
        """The wait the call is cut in, as text."""
        if isinstance(self.fixture.objects[call.index], pv.ScheduleGroup):
            return "the first of %s:%s" % ("/".join(GROUP_FAKES), call.held[1])
        return "%s:%s" % call.held

    def view(self, call):
        """What an interruption leaves is judged by: the cut call's object, its results and
        viewed children, as the cut-short kind views it. (Not its owner: the admission jobs'
        calls leave what they add to it, which no leave makes afresh.)"""
        return cut_view(self.fixture.objects[call.index])

    def left_state(self, call):
        """What the lists and getters of the call's view answer on the state its cut leaves (the
        held reply come, nothing called after it), those that answer the same twice, by key. Made
        once a call; an empty dict when the cut cannot be made."""
        key = (call.index, call.name)
        if key not in self.left:
            made, lists, why = self.leave(call)
            view = self.view(call) if not why else []
            self.left[key] = view_snapshot(view, view_getters(view))
            del made
            self.fresh = None
            if self.fixture.dead():
                self.fixture.rebuild()
        return self.left[key]

    def leave(self, call, refused=None):
        """The call cut short in its wait on its object made afresh, the held reply let come:
        (the call, what its opposite removes, None), or (None, None, why not). When the wait is
        not reached (what an earlier job's handler made on the tree runs on), again on the whole
        tree made afresh. With `refused` (fake, command), the server refuses that request of the
        call (the held one, or one answered at once) for the cut."""
        made, lists, why = self.leave_once(call, refused)
        if why and why.startswith(NOT_REACHED):
            self.fixture.rebuild_all()
            self.fresh = None
            made, lists, why = self.leave_once(call, refused)
        return made, lists, why

    def leave_once(self, call, refused=None):
        """leave(), once."""
        # The refusal is canned before the request goes (the held reply is the refusal, and the
        # fake's store takes nothing), once the object is made afresh: before the call that
        # EXTRA makes first where that call's thread sends the held request, else before the cut
        # call.
        early = call.extra is not None and call.extra[2] is not None
        try:
            if refused is not None and early:
                self.fixture.fakes[refused[0]].fail(refused[1], REFUSAL, REFUSAL_TEXT)
            try:
                made, lists = self.ready(call, call.held)
            except Uncallable as why:
                return None, None, str(why)
            if refused is not None and not early:
                self.fixture.fakes[refused[0]].fail(refused[1], REFUSAL, REFUSAL_TEXT)
            waited, cut = self.cut(call, call.held, made)
        finally:
            if refused is not None:
                fake = self.fixture.fakes[refused[0]]
                fake.reset(refused[1])
                scripted = self.sweep.canned.get(refused)
                if scripted is not None:
                    fake.reply(refused[1], scripted)
        if not cut:
            return None, None, NOT_REACHED + " (%s)" % waited[0]
        return made, lists, None

    def left_for(self, call, follow):
        """The call after the cut, on the state a cut of `call` leaves: (the cut call's object, how
        the call after it is made, the servers of a group that took the cut (took()), None), or
        (None, None, None, why it is not made)."""
        made, lists, why = self.leave(call)
        if why:
            return None, None, None, why
        given = follow.give(lists)
        if given is None:
            return None, None, None, "nothing to call"
        return made, given, self.took(call), None

    def survey_follow(self, call, follow):
        """The waits of the call after the cut, each on the state the cut left: whether it comes to
        a first wait check (made as the jobs make it there, with a handler that only notes whether
        it ran inside a wait of the call), the requests it sends, and of those the ones it waits
        for (alive_while_held(), as the cut-short kind finds its waits: one it sends and forgets,
        a teardown's destroy, is left out); its first FOLLOW_WAITS distinct such requests are
        held later. Why it is not made, or None."""
        fixture = self.fixture
        made, given, took, why = self.left_for(call, follow)
        if why:
            return why
        for fake in fixture.fakes.values():
            fake.clear_log()
        state = {}
        time.sleep(SLICE)
        previous = signal.signal(signal.SIGALRM, one_at_a_time(acting(state, lambda: True, lambda: None)))
        try:
            outcome = outcome_of(marking_end(lambda: kept(follow, entering(given)), state))
        finally:
            signal.signal(signal.SIGALRM, previous)
        follow.first = bool(state.get("acted"))
        settle(fixture)
        follow.violations = self.resent(call, took)
        follow.expected = outcome[0]
        seen = []
        for key in sorted(fixture.fakes):
            for command in fixture.fakes[key].logged_commands():
                if command not in BACKGROUND and (key, command) not in seen:
                    seen.append((key, command))
        self.clean(follow, outcome)
        follow.waits, follow.forgotten = [], []
        if not seen:
            return None
        # The requests are named by what the cut left (a group's servers), and found again on the
        # state the next cut leaves.
        named = [self.named(entry, took) for entry in seen]
        made, given, took, why = self.left_for(call, follow)
        if why:
            return why
        seen = [self.resolved(entry, took) for entry in named]
        outcome, found = alive_while_held(fixture, self.sweep, lambda: kept(follow, getattr(given[0], given[1])(
            *given[2])), seen, TICK)
        settle(fixture)
        follow.violations += self.resent(call, took)
        follow.waits = [self.named(wait, took) for wait in seen if wait in found][:FOLLOW_WAITS]
        follow.forgotten = [self.named(wait, took) for wait in seen if wait not in found]
        self.clean(follow, outcome)
        return None

    def clean(self, follow, outcome):
        """Makes the tree whole again after a call after the cut: what an add made besides the
        tree's object is removed."""
        fixture = self.fixture
        for value in follow.added:
            if fixture.dead():
                fixture.rebuild()
            if follow.removal is None or not isinstance(value, pv.AbstractObject):
                continue
            try:
                if hooks.AddressGet(value) == hooks.AddressGet(fixture.objects[follow.mine]):
                    continue  # the tree's own object, handed out again
            except Exception:
                continue
            outcome_of(lambda: getattr(fixture.objects[follow.index], follow.removal[0])(
                *((value,) if follow.removal[1] else ())))
        follow.added = []
        if self.fixture.dead():
            self.fixture.rebuild()
        self.fresh = None

    def targets(self, call):
        """The objects whose methods the handler of "sweep" calls: the object's and its owner's."""
        index = call.index
        owner = self.fixture.steps[index].owner
        return [index] + ([owner] if owner not in (None, "hooks") else [])

    def uses(self, call, follow):
        """The objects whose destruction may end the call after the cut with ReferenceError: its
        own, those above it and below it (and the cut call's object, which an owner's call is
        handed; a group's member and its server)."""
        fixture = self.fixture
        used = set()
        roots = set([follow.index, call.index])
        if isinstance(fixture.objects[call.index], pv.ScheduleGroup):
            # A group's operation uses its members and their servers.
            roots.update(fixture.labels[label] for label in GROUP_MEMBERS + ("server", "server2"))
        for i in roots:
            used.add(i)
            used.update(fixture.ancestors(i))
            used.update(fixture.descendants(i))
        return used

    def destruction(self, call, kind):
        """The destruction of a job's kind as the tree is now: (text, function), or None."""
        fixture = self.fixture
        root = fixture.objects[0]
        index = call.index
        if kind == "root":
            return "the root", root.DestroyInstance
        if kind == "object":
            return ("the object", self.destructions.call(index)) if self.destructions.way(index) else None
        if kind == "owner":
            owner = fixture.steps[index].owner
            if owner in (None, "hooks", 0) or not self.destructions.way(owner):
                return None
            return "the owner", self.destructions.call(owner)
        servers = [i for i in [index] + fixture.ancestors(index) if isinstance(fixture.objects[i], SERVERS)]
        server = servers[0] if servers else fixture.labels["server"]
        target = fixture.objects[server]
        if isinstance(target, pv.Trystwell):
            return "the server", lambda: root.TrystwellRemove(target)
        return "the server", lambda: root.ServerRemove(target)

    def job(self, call, follow, wait, action):
        """The state left by the cut, then the call after it with one handler acting in `wait`
        (FIRST or (fake, command) held): `action` is "admission", "interrupt" or a destruction
        kind. Its record."""
        fixture, fakes = self.fixture, self.fixture.fakes
        left = self.left_state(call) if action == "interrupt" else {}
        made, lists, why = self.leave(call)
        if why:
            return {"skipped": why}
        given = follow.give(lists)
        if given is None:
            return {"skipped": "nothing to call"}
        gone_before = set(fixture.dead())
        took = self.took(call)
        if wait != FIRST:
            wait = self.resolved(wait, took)
        for fake in fakes.values():
            fake.clear_log()
        if wait != FIRST:
            fakes[wait[0]].defer(wait[1])
        state = {"violations": []}
        violations = state["violations"]

        def reached():
            return wait == FIRST or wait[1] in fakes[wait[0]].logged_commands()

        def admission():
            # A refused call's requests are told by their marks (framed between those taken
            # around it), and read once the call ended and settle() ordered every connection.
            refusals = state["refusals"] = []
            for index in self.targets(call):
                if index in fixture.dead():
                    continue
                target = fixture.objects[index]
                for name in methods_of(type(target)):
                    if CUT_SKIP.get(name) or static_reason(type(target), name):
                        continue
                    try:
                        arguments = arguments_for(fixture, index, name, self.sweep.addresses)
                    except Uncallable:
                        state["uncallable"] = state.get("uncallable", 0) + 1
                        continue
                    except Exception:
                        continue  # what the arguments are taken from is gone
                    begin = hooks.RequestMarkGet()
                    outcome = outcome_of(lambda: getattr(target, name)(*arguments))
                    end = hooks.RequestMarkGet()
                    state["calls"] = state.get("calls", 0) + 1
                    label = "%s.%s" % (type(target).__name__, name)
                    if outcome[0] == "RuntimeError" and REFUSED in outcome[1]:
                        state["refused"] = state.get("refused", 0) + 1
                        refusals.append((label, begin, end))
                    elif outcome[0] in RAISED:
                        violations.append(["handler's call raised " + outcome[0], "%s: %s" % (label, outcome[1])])

        def interrupt():
            # What the library frames from here on, on any connection, is after the interruption.
            state["mark"] = hooks.RequestMarkGet()
            raise KeyboardInterrupt()

        def destroy():
            found = self.destruction(call, action)
            if found is None:
                state["destruction"] = "none"
                return
            state["destruction"] = found[0]
            outcome = outcome_of(found[1])
            state["destroyed"] = outcome
            if outcome[0] in RAISED:
                violations.append(["destruction raised " + outcome[0], "%s: %s" % (found[0], outcome[1])])

        act = admission if action == "admission" else interrupt if action == "interrupt" else destroy
        if wait != FIRST:
            # The later requests of the held command (a handler's call of the same method) are
            # answered at once, as the admission kinds do; the held reply comes once the handler
            # is done.
            held_act = act

            def act():
                fakes[wait[0]].reset(wait[1])
                try:
                    held_act()
                finally:
                    self.sweep.release(Wait(None, None, wait[1], wait[0]))
        handler = acting(state, reached, act)
        if wait == FIRST:
            # The first wait of the call runs the check, a probe of a reply already there too,
            # once the last check is a slice ago; the signal is raised as the library's call is
            # entered, with no Python code between that would run the handler first.
            time.sleep(SLICE)
            previous = signal.signal(signal.SIGALRM, one_at_a_time(handler))
            try:
                waited = outcome_of(marking_end(lambda: kept(follow, entering(given)), state))
            finally:
                signal.signal(signal.SIGALRM, previous)
        else:
            waited = alarmed(handler, marking_end(lambda: kept(follow, getattr(given[0], given[1])(*given[2])), state))
            self.sweep.release(Wait(None, None, wait[1], wait[0]))
        if not state.get("acted"):
            self.clean(follow, waited)
            return {"skipped": "the wait was not reached (%s)" % waited[0]}
        root_gone = action == "root" and state.get("destroyed", ["?"])[0] == "returned"
        if not root_gone:
            settle(fixture)
        dead = [] if root_gone else [i for i in fixture.dead() if i not in gone_before]
        if waited[0] in ("SystemError", "MemoryError") or (waited[0] == "KeyboardInterrupt" and action != "interrupt"):
            violations.append(["the waiting call raised " + waited[0], ": ".join(waited)[:200]])
        if waited[0] == "ReferenceError" and not root_gone and not set(dead) & self.uses(call, follow):
            violations.append(["waiting call ended with ReferenceError, nothing it uses destroyed",
                               "destroyed: " + (" ".join(fixture.name(i) for i in dead) or "none")])
        if not root_gone:
            violations += self.resent(call, took)
        record = {"waited": waited[0], "violations": violations}
        if action == "admission":
            record.update(calls=state.get("calls", 0), refused=state.get("refused", 0))
            logs = {key: fake.log() for key, fake in fakes.items()} if state.get("refusals") else {}
            for label, begin, end in state.get("refusals", []):
                sent = ["%s:%s" % (key, entry.command) for key in sorted(logs)
                        for entry in framed_between(logs[key], begin, end)]
                if sent:
                    violations.append(["refused call sent requests", "%s: %s" % (label, " ".join(sent))])
        elif action == "interrupt":
            if waited[0] != "KeyboardInterrupt":
                violations.append(["the call did not end with the interruption", ": ".join(waited)[:200]])
            violations += sent_after_interruption(fakes, state["mark"])
            # What the library holds, where nothing that changes something went out, is what the
            # server holds on the state the cut left (the refusal kind's comparison).
            changed = [command for key in sorted(fakes) for command in fakes[key].logged_commands()
                       if command not in BACKGROUND and not reads_only(command)]
            differ = unlike_before(call.name, list(left), left, view_snapshot(self.view(call), left), changed)
            if differ:
                violations.append(["lists or getters after the interruption answer otherwise than on the state the "
                                   "cut left", "; ".join(differ)[:300]])
            record["compared"] = bool(left) and not changed
        else:
            record.update(destruction=state.get("destruction"), destroyed=state.get("destroyed", ["none"])[0])
            if root_gone:
                record["root_gone"] = True
                return record
        self.clean(follow, waited)
        return record

    def refusal_job(self, call, follow):
        """The state left by the cut with its reply come as the server's refusal (the reply the
        call again collects, KEPT; else the held one), then the call after it with no handler. A
        call that collects that reply raises the refusal (as REFUSED_CLASS with the server's
        message); one that does not ends as after the reply that came as success. Its record."""
        fixture = self.fixture
        label = "%s.%s" % (type(fixture.objects[call.index]).__name__, call.name)
        collects = label in KEPT
        made, lists, why = self.leave(call, KEPT.get(label, call.held))
        if why:
            return {"skipped": why}
        given = follow.give(lists)
        if given is None:
            return {"skipped": "nothing to call"}
        outcome = outcome_of(lambda: kept(follow, getattr(given[0], given[1])(*given[2])))
        settle(fixture)
        violations = []
        if collects and (outcome[0] != REFUSED_CLASS or REFUSAL_TEXT not in outcome[1]):
            violations.append(["the call that collects a kept reply did not raise the server's refusal of it "
                               "(as %s)" % REFUSED_CLASS, ": ".join(outcome)[:200]])
        elif not collects and outcome[0] != follow.expected:
            violations.append(["a call after the cut ends otherwise once the cut's reply came as a refusal",
                               "%s (after the reply: %s)" % (": ".join(outcome)[:200], follow.expected)])
        self.clean(follow, outcome)
        return {"waited": outcome[0], "violations": violations, "collects": collects}

    # -- the calls that collect a reply the cut kept, made while it is still held

    def left_held(self, call):
        """leave(), the held reply kept held (self.holding): (what give() takes: the cut object
        and its owner's lists as left_objects() finds them, None), or (None, why)."""
        self.release_held()
        self.keep = True
        try:
            made, lists, why = self.leave(call)
        finally:
            self.keep = False
        if why:
            self.release_held()
            return None, why
        if not self.holding:
            return None, "the cut kept no reply held"
        found = self.left_objects(call)
        found["lists"] = lists
        return found, None

    def arguments(self, index, name):
        """The table's arguments of the method for the tree's object `index`; plain ones are taken
        once (find_arguments()), while no reply is held: a paired getter waits for one."""
        if (index, name) in self.plain_arguments:
            return self.plain_arguments[(index, name)]
        return tuple(arguments_for(self.fixture, index, name, self.sweep.addresses))

    def find_arguments(self, found):
        """Takes the plain arguments of every method of the objects of left_objects() (by the
        tree's object of each), while no reply is held."""
        targets = [found["object"]] + ([found["owner"]] if found["owner"] else []) + found["listed"]
        for target, index in targets:
            if index is None:
                continue
            for name in methods_of(type(target)):
                if (index, name) in self.plain_arguments or CUT_SKIP.get(name) or static_reason(type(target), name):
                    continue
                try:
                    arguments = tuple(arguments_for(self.fixture, index, name, self.sweep.addresses))
                except Exception:
                    continue
                if plain(arguments) is not None:
                    self.plain_arguments[(index, name)] = arguments

    def lister_of(self, call):
        """The lister of what a cut of `call` leaves to collect its reply: (owner index, method),
        or None. For an add (or a create), the call's object's lister of what it adds; else the
        owner's lister of objects of the call's object's kind."""
        fixture = self.fixture
        index = call.index
        if call.name.endswith(("Add", "Create")):
            stem = call.name[:-3] if call.name.endswith("Add") else call.name[:-6]
            kind = type(fixture.objects[index])
            if hasattr(kind, stem + "Get") and parameters_of(kind, stem + "Get") == []:
                return index, stem + "Get"
            return None
        step = fixture.steps[index]
        if step.owner in (None, "hooks"):
            return None
        owner_kind = type(fixture.objects[step.owner])
        stem = step.name
        for suffix in ("Add", "Create", "Get"):
            if stem.endswith(suffix):
                stem = stem[:-len(suffix)]
                break
        for lister in (stem + "Get", stem + "ListGet"):
            if lister != step.name and hasattr(owner_kind, lister) and parameters_of(owner_kind, lister) == []:
                return step.owner, lister
        return None

    def left_objects(self, call):
        """On the state a cut of `call` left: the cut object (what an add or a create made that
        the tree does not hold, as its lister lists it; else the call's object), its owner, the
        owner's lister, the other objects that lister lists, and for each of them the index of the
        tree's object whose arguments its methods take: {"object": (obj, index), "owner": (obj,
        index) or None, "lister": (owner index, method) or None, "listed": [(obj, index)]}."""
        fixture = self.fixture
        index = call.index
        lister = self.lister_of(call)
        found = {"object": (fixture.objects[index], index), "lister": lister, "listed": [], "count": 0}
        owner = fixture.steps[index].owner
        found["owner"] = None if owner in (None, "hooks") else (fixture.objects[owner], owner)
        if lister is None:
            return found
        tree = set(address(each) for each in fixture.objects if isinstance(each, pv.AbstractObject))
        items = list(listed(fixture.objects[lister[0]], lister[1]).items())
        if lister[0] == index:
            new = [item for key, item in items if key not in tree]
            if new:
                like = fixture.of_class(type(new[-1]), prefer=index)
                found["object"] = (new[-1], like[0] if like else None)
                found["owner"] = (fixture.objects[index], index)
        # Of the others it lists, those the tree holds (what earlier units added and left stays
        # out: their number is not the tree's).
        cut_object = address(found["object"][0])
        for key, item in items:
            tree_index = [i for i in fixture.kept() if address(fixture.objects[i]) == key]
            if key != cut_object and tree_index:
                found["listed"].append((item, tree_index[0]))
        found["count"] = len(items)
        return found

    def collecting_candidates(self, call):
        """The calls tried for whether they collect the kept reply: every method of the cut
        object, then the calls after the cut (follow_ups()). Each a Follow whose give() takes
        left_held()'s objects."""
        out = []
        for follow in self.follow_ups(call):
            give = follow.give
            candidate = Follow(follow.label, follow.index, lambda found, give=give: give(found["lists"]))
            candidate.removal, candidate.mine = follow.removal, follow.mine
            out.append(candidate)
        found, why = self.left_held(call)
        self.release_held()
        if why:
            return out, why
        settle(self.fixture)
        self.find_arguments(found)
        obj, like = found["object"]
        kind = type(obj)
        own = []
        # Getters, then setters, then the others: the first two keep the state for the next.
        for name in sorted(methods_of(kind), key=lambda name: (not is_getter(kind, name), not name.endswith("Set"))):
            if CUT_SKIP.get(name) or static_reason(kind, name):
                continue

            def give(found, name=name):
                target, index = found["object"]
                if index is None:
                    raise Uncallable("the tree holds no object of its class")
                return target, name, self.arguments(index, name)

            own.append(Follow("the cut object's %s.%s" % (kind.__name__, name), call.index, give))
        return own + out, None

    def collecting_wait(self, state, act):
        """The handler that runs act() once, in the wait where the call collects the kept reply:
        its first wait check when it comes before the call framed a request (state["begin"]: the
        mark taken before the call; a mark takes a number of its own, the next one when nothing was
        framed since), else the first check at which the call still waits with nothing framed since
        round trips on every connection had every reply but the kept one come (the fakes answer a
        connection's requests in order, but the held one). The round trips' marks go to
        state["frames"]. After LATE_CHECKS checks at which the call framed another request since
        the last round trips, act() runs all the same, so that the call ends; state["collects"]
        tells which."""
        def handler(number, frame):
            if state.get("acted") or state.get("ended") or not waiting():
                return
            mark = hooks.RequestMarkGet()
            if "checks" not in state:
                state["checks"] = 0
                collecting = (mark - state["begin"]) % MARKS == 1
            else:
                state["checks"] += 1
                collecting = "ordered" in state and (mark - state["ordered"]) % MARKS == 1
            if not collecting and state["checks"] < LATE_CHECKS:
                if "ordered" not in state:
                    signal.setitimer(signal.ITIMER_REAL, TICK, TICK)
                round_trips(self.fixture)
                state["ordered"] = hooks.RequestMarkGet()
                state.setdefault("frames", []).append((mark, state["ordered"]))
                return
            signal.setitimer(signal.ITIMER_REAL, 0)
            state["acted"] = True
            state["collects"] = collecting
            act()
        return handler

    def probe(self, given):
        """Makes the call (object, method, arguments) on the state a cut left, its reply held:
        (whether it waits for the kept reply (collecting_wait()), outcome_of(), whether the kept
        reply was let come). Its first wait check runs as the jobs run it (entering())."""
        state = {}
        handler = self.collecting_wait(state, self.release_held)
        time.sleep(SLICE)
        previous = signal.signal(signal.SIGALRM, one_at_a_time(handler))
        state["begin"] = hooks.RequestMarkGet()
        try:
            outcome = outcome_of(marking_end(lambda: entering(given), state))
        finally:
            signal.setitimer(signal.ITIMER_REAL, 0)
            signal.signal(signal.SIGALRM, previous)
        return bool(state.get("collects")), outcome, bool(state.get("acted"))

    def survey_collecting(self, call, unit):
        """The calls that collect the reply a cut of `call` kept: of collecting_candidates(),
        those whose first wait check comes while the reply is held, before they framed a request
        (probe()); and for each, its reference (collect_run() with no handler's call). The state
        is made again after a call that let the reply come or changed it (any call but a getter of
        the cut object). Why there is none to try, or None."""
        candidates, why = self.collecting_candidates(call)
        if why:
            return why
        found, seen = None, set()
        for candidate in candidates:
            if found is None:
                found, why = self.left_held(call)
                if why:
                    return why
            try:
                given = candidate.give(found)
            except Uncallable:
                continue
            except Exception:
                found = None
                continue
            if given is None:
                continue
            same = (type(given[0]).__name__, given[1], plain(given[2]))
            if same in seen:
                continue  # the same call as one tried (the call again, made on the cut object)
            seen.add(same)
            unit.probed.append(candidate.label)
            collects, outcome, released = self.probe(given)
            if collects:
                unit.collectors.append(candidate)
            # A getter or a setter of the cut object that neither waited for the reply nor let it
            # come leaves it kept: the next call is tried on the same state.
            if released or collects or not candidate.label.startswith("the cut object's") or not (
                    is_getter(type(given[0]), given[1]) or given[1].endswith("Set")):
                self.release_held()
                settle(self.fixture)
                self.clean(candidate, outcome)
                found = None
        self.release_held()
        settle(self.fixture)
        for collector in list(unit.collectors):
            reference = self.collect_run(call, collector, None)
            if "skipped" in reference:
                # Made again, it did not wait for the reply (one whose wait follows the timing):
                # it has no jobs, and the report lists it.
                unit.collectors.remove(collector)
                unit.dropped.append("%s: %s" % (collector.label, reference["skipped"]))
                continue
            unit.references[collector.label] = reference
        return None

    def handler_targets(self, found, reads):
        """The handler's calls in a collecting wait: every method (with `reads`, every getter) of
        the cut object, its owner and the objects its owner's lister lists, as (label, object,
        method, arguments); and how many the table cannot call."""
        out, uncallable = [], 0
        targets = [found["object"]] + ([found["owner"]] if found["owner"] else []) + found["listed"]
        for target, index in targets:
            kind = type(target)
            for name in methods_of(kind):
                if CUT_SKIP.get(name) or static_reason(kind, name):
                    continue
                if reads and not is_getter(kind, name):
                    continue
                try:
                    if index is None:
                        raise Uncallable("no object of its class in the tree")
                    arguments = self.arguments(index, name)
                except Uncallable:
                    uncallable += 1
                    continue
                except Exception:
                    continue
                out.append(("%s.%s" % (kind.__name__, name), target, name, arguments))
        return out, uncallable

    def collect_run(self, call, collector, handler_calls):
        """The state a cut of `call` left, its reply held; then the collector, whose first wait
        check lets the reply come, makes a round trip on the connection it came on (it is then
        there to be taken) and makes the handler's calls: none (None: the reference), every getter
        ("reads") or every method ("every") of handler_targets(). What the collector ended with,
        sent (its own requests, the identifiers of objects left out) and what the owner's lister
        answers after it; the handler's calls, refused and admitted, told apart by their marks."""
        fixture, fakes = self.fixture, self.fixture.fakes
        found, why = self.left_held(call)
        if why:
            return {"skipped": why}
        try:
            given = collector.give(found)
        except Exception as error:  # noqa: B902 - what the arguments are taken from is gone
            self.release_held()
            return {"skipped": "not callable: %s" % str(error)[:100]}
        if given is None:
            self.release_held()
            return {"skipped": "nothing to call"}
        gone_before = set(fixture.dead())
        held_keys = sorted(set(key for key, _ in self.holding))
        took = self.took(call)
        for fake in fakes.values():
            fake.clear_log()
        state = {"frames": [], "calls": [], "violations": []}

        def act():
            begin = hooks.RequestMarkGet()
            self.release_held()
            round_trips(fixture, held_keys)
            state["frames"].append((begin, hooks.RequestMarkGet()))
            if handler_calls is None:
                return
            made, state["uncallable"] = self.handler_targets(found, handler_calls == "reads")
            for label, target, name, arguments in made:
                begin = hooks.RequestMarkGet()
                outcome = outcome_of(lambda: getattr(target, name)(*arguments))
                end = hooks.RequestMarkGet()
                state["frames"].append((begin, end))
                state["calls"].append((label, outcome, begin, end))

        handler = self.collecting_wait(state, act)
        time.sleep(SLICE)
        previous = signal.signal(signal.SIGALRM, one_at_a_time(handler))
        begin = state["begin"] = hooks.RequestMarkGet()
        try:
            waited = outcome_of(marking_end(lambda: kept(collector, entering(given)), state))
        finally:
            signal.setitimer(signal.ITIMER_REAL, 0)
            signal.signal(signal.SIGALRM, previous)
        end = hooks.RequestMarkGet()
        self.release_held()
        settle(fixture)
        if not state.get("collects"):
            self.clean(collector, waited)
            return {"skipped": "the wait where it collects the kept reply was not reached (%s)" % waited[0]}
        logs = {key: fake.log() for key, fake in sorted(fakes.items())}
        sent = ["%s:%s %s" % (self.named((key, entry.command), took) + (IDENTIFIER.sub("I64[.]", entry.arguments),))
                for key in logs for entry in framed_between(logs[key], begin, end)
                if entry.command not in BACKGROUND
                and not any(framed_between([entry], *frame) for frame in state["frames"])]
        lister = found["lister"]
        owner = fixture.objects[lister[0]] if lister else None
        listing = view_outcome(getattr(owner, lister[1])) if owner is not None else ["none", ""]
        if listing[0] == "returned" and " of " in listing[1]:
            # How many more it lists than on the state the cut left (what earlier units left on
            # the owner stays out).
            kind, _, count = listing[1].rpartition(" of ")
            listing = ["returned", "%s of %+d" % (kind, int(count) - found["count"])]
        record = {"waited": waited, "sent": sent, "listed": listing, "dead": [
            i for i in fixture.dead() if i not in gone_before]}
        if handler_calls is not None:
            record.update(self.judged_calls(state, logs))
        self.clean(collector, waited)
        return record

    def judged_calls(self, state, logs):
        """What the handler's calls of collect_run() did: how many, refused, the violations of
        those refused that sent requests and of those that raised what none raises, and whether
        each admitted one only read (a getter that sent nothing that changes)."""
        violations, refused, changing = [], 0, []
        for label, outcome, begin, end in state["calls"]:
            sent = ["%s:%s" % (key, entry.command) for key in logs for entry in framed_between(logs[key], begin, end)]
            if outcome[0] == "RuntimeError" and REFUSED in outcome[1]:
                refused += 1
                if sent:
                    violations.append(["refused call sent requests", "%s: %s" % (label, " ".join(sent))])
                continue
            if outcome[0] in RAISED:
                violations.append(["handler's call raised " + outcome[0], "%s: %s" % (label, outcome[1])])
            kind, _, name = label.rpartition(".")
            if not is_getter(getattr(pv, kind), name) or any(not reads_only(each.split(":", 1)[1]) for each in sent):
                changing.append(label)
        return {"calls": len(state["calls"]), "refused": refused, "changing": changing,
                "uncallable": state.get("uncallable", 0), "handler_violations": violations}

    def collect_job(self, call, unit, collector, handler_calls):
        """A collector made with the handler's calls (handler_calls: "reads" or "every") in the
        wait where it collects the kept reply, judged against its reference: where no admitted
        call of the handler changed anything, it ends the same (class and value), sends the same
        and leaves the owner's lister answering the same; else it ends with ReferenceError only
        when something it uses was destroyed. Its record."""
        reference = unit.references.get(collector.label)
        if not reference or "skipped" in reference:
            return {"skipped": "no reference: %s" % (reference or {}).get("skipped", "not made")}
        result = self.collect_run(call, collector, handler_calls)
        if "skipped" in result:
            result = self.collect_run(call, collector, handler_calls)  # once more: a job not made is a violation
        if "skipped" in result:
            return result
        violations = result["handler_violations"]
        waited = result["waited"]
        if waited[0] in ("SystemError", "MemoryError", "KeyboardInterrupt"):
            violations.append(["the waiting call raised " + waited[0], ": ".join(waited)[:200]])
        record = {"waited": waited[0], "violations": violations, "calls": result["calls"],
                  "refused": result["refused"], "compared": not result["changing"] and not result["dead"]}
        if record["compared"]:
            differ = ["%s: %s, without them %s" % (what, text(result[key]), text(reference[key]))
                      for what, key, text in (("ends with", "waited", ": ".join),
                                              ("sends", "sent", lambda sent: " ".join(sent) or "nothing"),
                                              ("the owner's lister answers", "listed", ": ".join))
                      if result[key] != reference[key]]
            if differ:
                violations.append(["the call that collects the kept reply ends otherwise than without the "
                                   "handler's calls", "; ".join(differ)])
        elif waited[0] == "ReferenceError" and not set(result["dead"]) & self.uses(call, collector):
            violations.append(["waiting call ended with ReferenceError, nothing it uses destroyed",
                               "destroyed: " + " ".join(self.fixture.name(i) for i in result["dead"])])
        else:
            record["admitted_changes"] = result["changing"][:5]
        return record


def leftover_calls(fixture):
    """The calls of LEFTOVER that the tree holds, as SequenceCall (the cut-short kind's calls)."""
    calls, _ = cut_calls(fixture)
    out = []
    for call in calls:
        if "%s.%s" % (type(fixture.objects[call.index]).__name__, call.name) in LEFTOVER:
            out.append(SequenceCall(call.index, call.name))
    return out


def collecting_unit(runner, call, unit, number, label, resumed):
    """The unit of the calls that collect the reply a cut of `call` kept (the sweep's only): its
    survey, then for each collector its jobs: the handler's getters, then every method, in the
    wait where it collects the reply. Jobs are numbered after the unit; `resumed`: the last made
    (the worker ended in the next)."""
    if not resumed:
        emit(kind="try", job=number * UNIT_JOBS, call=label, wait="leftover", on=unit.label)
    started = time.monotonic()
    why = runner.survey_collecting(call, unit)
    if not resumed:
        emit(kind="done", job=number * UNIT_JOBS, call=label, wait="leftover", on=unit.label, survey=True,
             why=why, held=runner.held_text(call), first=False, collecting=True,
             waits=[collector.label for collector in unit.collectors], probed=len(unit.probed), forgotten=[],
             expected="-", dropped=unit.dropped, references={key: ": ".join(value["waited"]) if "waited" in value else value["skipped"]
                                       for key, value in unit.references.items()},
             seconds=round(time.monotonic() - started, 3))
    if why:
        return
    jobs = [(collector, handler_calls) for collector in unit.collectors for handler_calls in ("reads", "every")]
    for step, (collector, handler_calls) in enumerate(jobs, 1):
        if step <= resumed:
            continue
        job = number * UNIT_JOBS + step
        on = "%s, %s in the wait where it collects the kept reply" % (
            collector.label, "every getter" if handler_calls == "reads" else "every method")
        emit(kind="try", job=job, call=label, wait="leftover", on=on, action="collect " + handler_calls)
        started = time.monotonic()
        result = runner.collect_job(call, unit, collector, handler_calls)
        result["seconds"] = round(time.monotonic() - started, 3)
        emit(kind="done", job=job, call=label, wait="leftover", on=on, action="collect " + handler_calls, **result)


def main_leftover(fixture, addresses, part, parts, start, began, task):
    """Makes the units whose number is `part` modulo `parts`, from `start` on: the calls of
    LEFTOVER, each cut short, then each call after it with its handlers ("sweep": the admission
    and the interruption; "destroy": the destructions)."""
    sweep = Sweep(fixture, addresses, {(f, c): v for f, c, v in CANNED + DESTRUCTION_CANNED + GROUP_CANNED})
    runner = LeftoverSweep(fixture, sweep, Destructions(fixture))
    calls = leftover_calls(fixture)
    units = []
    for call in calls:
        why = runner.survey_leftover(call)
        if why:
            units.append((call, None, why))
            continue
        for follow in runner.follow_ups(call):
            units.append((call, follow, None))
        units.append((call, Collecting(call), None))
    emit(kind="plan", jobs=len(units), calls=["%s.%s" % (type(fixture.objects[c.index]).__name__, c.name)
                                             for c in calls], seconds=round(time.monotonic() - began, 1))
    # The root's end (the worker starts again after it): in the call again of the first call of
    # each class.
    rooted, seen = set(), set()
    for number, (call, follow, _) in enumerate(units):
        kind = type(fixture.objects[call.index])
        if follow is not None and follow.label == "the call again" and kind not in seen:
            seen.add(kind)
            rooted.add(number)
    for number in range(start // UNIT_JOBS, len(units)):
        if number % parts != part:
            continue
        resumed = start % UNIT_JOBS if number == start // UNIT_JOBS else 0  # after a job that ended the worker
        call, follow, why = units[number]
        label = "%s.%s" % (type(fixture.objects[call.index]).__name__, call.name)
        if follow is None:
            emit(kind="done", job=number * UNIT_JOBS, call=label, wait="leftover", on="its cut", survey=True, why=why)
            continue
        if isinstance(follow, Collecting):
            if task == "sweep":
                collecting_unit(runner, call, follow, number, label, resumed)
            continue
        if not resumed:
            emit(kind="try", job=number * UNIT_JOBS, call=label, wait="leftover", on=follow.label)
        started = time.monotonic()
        why = runner.survey_follow(call, follow)
        if not resumed:
            emit(kind="done", job=number * UNIT_JOBS, call=label, wait="leftover", on=follow.label, survey=True,
                 why=why, held=runner.held_text(call), first=follow.first,
                 waits=["%s:%s" % w for w in follow.waits], forgotten=["%s:%s" % w for w in follow.forgotten],
                 expected=follow.expected, violations=follow.violations, seconds=round(time.monotonic() - started, 3))
        if why:
            continue
        # Only the waits the survey found: a call that never waits, or a request it sends and
        # forgets, has none to act in.
        waits = ([FIRST] if follow.first else []) + follow.waits
        if task == "destroy" and follow.index != call.index:
            waits = [FIRST] if follow.first else []  # the owner's calls: in their first wait check only
        jobs = []
        for position, wait in enumerate(waits):
            if task == "sweep":
                jobs += [(wait, "interrupt"), (wait, "admission")]
            else:
                jobs.append((wait, DESTROYED[(number + position) % len(DESTROYED)]))
        if task == "destroy" and number in rooted and follow.first:
            jobs.append((FIRST, "root"))
        if task == "sweep" and follow.label == "the call again":
            jobs.append((None, "refusal"))
        for step, (wait, action) in enumerate(jobs, 1):
            if step <= resumed:
                continue
            job = number * UNIT_JOBS + step
            on = "%s, %s" % (follow.label, REFUSED_REPLY if action == "refusal" else wait if wait == FIRST
                             else "%s:%s" % wait)
            emit(kind="try", job=job, call=label, wait="leftover", on=on, action=action)
            started = time.monotonic()
            if action == "refusal":
                result = runner.refusal_job(call, follow)
            else:
                result = runner.job(call, follow, wait, action)
            result["seconds"] = round(time.monotonic() - started, 3)
            emit(kind="done", job=job, call=label, wait="leftover", on=on, action=action, **result)
            if result.get("root_gone"):
                emit(kind="restart", job=job)
                return
    emit(kind="end")
