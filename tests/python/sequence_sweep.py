"""The sequence kind of the admission sweep (test_admission_sweep.py), made by rule_sweep.py's
workers ("... sequence"): what a call cut short leaves for the calls that come next on its object.

    FAKE_SERVER_PATH=... python3 rule_sweep.py PART PARTS START sequence

Each call of the cut-short kind (rule_sweep.cut_calls(), surveyed the same way: the calls that
change something and wait for a reply), and the few of EXTRA whose wait that survey does not find,
is cut short (KeyboardInterrupt from a SIGALRM handler) in each of its sampled waits, on its object
made afresh. Then the calls that end, undo or repeat it are made on the same object: its opposite
(opposite(): Stop after Start, Start after Stop, Terminate after a PPPoE Start, the flag's other
value after an Enable, the removal of what an Add made, a clear after a get...), when it has one,
then the same call again. The same sequence is made first with nothing cut short (the reference).
After each of the calls that follow the cut:

- it ends as in the reference (returns, or raises the same class of exception);
- when it returns, it sent the same commands as in the reference. The call again may also send
  what it sends from a fresh state (a call that makes what it makes on first use), or finish what
  the call cut short left (finishing()): every changing command that it sends from a fresh state
  but those the call cut short sent, when no opposite came between (all of them, when one did),
  and no changing command that it sends neither from a fresh state nor after the call that
  returned. One exception, which the endpoint prescribes: a wireless
  endpoint's scenario call (SCENARIO; a group's too, which makes it on each endpoint) cut short
  leaves its reply pending, and the next call of the same kind collects it without sending its
  request again, also after the opposite went out: the call again may lack those requests, and
  nothing else;
- the getters that the cut-short kind compares (those of the object, its results and its viewed
  children) answer what they answer in the reference; after the opposite, a getter that the cut
  call's unsent requests would have set (rule_sweep.excused()), or results that a clear the cut
  call would have sent later would have emptied, may also answer what it answered before the cut.

Before any log, store or getter is read, settle() has the fakes log everything the library
sent without waiting (the undo of a creation once a late reply came, a destroy, a stop)."""

import collections
import re
import time

import packetvanell as pv
import pvtesthooks as hooks

from rule_sweep import (BACKGROUND, CANNED, CUT_TICK, CUT_UNKNOWN, DESTRUCTION_CANNED, CutCall, CutSweep,
                        Destructions, Sweep, Uncallable, Wait, alarmed, arguments_for, cut_calls, cut_each,
                        cut_view, cutting, emit, excused, made_alone, marking_end, outcome_of, parameters_of, primed,
                        reads_only, refreshed, settle, view_getters, view_snapshot)

# Words that name opposite operations: a call whose name holds one has the method named with the
# other in its place as its opposite (EchoLoopStart, EchoLoopStop; PortsStartAll, PortsStopAll).
OPPOSITE_WORDS = {"Start": "Stop", "Stop": "Start", "Open": "Close", "Close": "Open", "Join": "Leave",
                  "Leave": "Join", "Enable": "Disable", "Disable": "Enable", "Perform": "Release",
                  "Release": "Perform", "Add": "Remove", "Remove": "Add"}
# Where the names do not tell: "Class.Method" -> the opposite method (made with the table's
# arguments).
OPPOSITES = {
    "PPPoEClient.Start": "Terminate",
    "PPPoEClient.Terminate": "Start",
    "WirelessEndpoint.ResultGet": "ResultClear",
}
# The removals of what an add made, where the names do not tell: method -> (the getter that lists
# what it made, the removal).
REMOVALS = {
    "SessionV1Add": ("SessionGet", "SessionDestroy"),
    "SessionV2Add": ("SessionGet", "SessionDestroy"),
    "SessionV3Add": ("SessionGet", "SessionDestroy"),
}
# The calls whose wait the cut-short kind's survey does not find: "Class.Method" -> the request
# held ((fake, command)), the request the call sends before that wait (the handler cuts the call
# once it is logged; None: the held request itself), and the call made first, which sets the state
# the call changes (with the table's arguments; its held request is deferred from before it on).
# A dump's Stop waits for the end of its download, whose part the server holds; a wireless
# endpoint's collection of results waits for the hub's heartbeat interval (its GetResult, sent
# first, only reads by its name, so that the survey leaves it out).
EXTRA = {
    "PacketDump.Stop": (("server", "PacketDump.DownloadPart"), "PacketDump.Stop", "Start"),
    "WirelessEndpoint.ResultGet": (("hub", "MobileDevice.GetHeartbeatInterval"), None, None),
}
# A wireless endpoint's scenario calls, which leave their reply pending when cut short, and the
# request of each: the next call of that kind collects the reply without sending it.
SCENARIO = {"Prepare": "MobileDevice.Prepare", "Start": "MobileDevice.Start", "Stop": "MobileDevice.Stop",
            "ResultGet": "MobileDevice.GetResult"}
ARRIVAL_SECONDS = 10  # the longest a request the call's thread sends by itself is waited for


def sent_since(fixture):
    """The commands the fakes logged since their logs were cleared, by count (a download's parts
    left out; settle() leaves out its own clock reads)."""
    sent = collections.Counter()
    for key, fake in fixture.fakes.items():
        sent.update("%s:%s" % (key, command) for command in fake.logged_commands() if command not in BACKGROUND)
    return sent


def words(name):
    """The words of a method's name: "EchoLoopStart" -> Echo, Loop, Start."""
    return re.findall(r"[A-Z][a-z0-9]*|[a-z0-9]+", name)


def address(obj):
    try:
        return hooks.AddressGet(obj)
    except Exception:
        return None


def flag(kind, name):
    """Whether the method's one parameter is a flag (an Enable's, a Lock's)."""
    params = parameters_of(kind, name) or []
    return len(params) == 1 and (params[0][1] == "bool" or params[0][0] in ("enable", "lock"))


def opposite(kind, name):
    """The call that ends or undoes a call of `name` on an object of the class: (how it was found,
    method, how its arguments are made: "table", "other flag", "same" (the call's own), "made"
    (what the call made, by the getter that lists it)) plus that getter; or None."""
    for base in kind.__mro__:
        if "%s.%s" % (base.__name__, name) in OPPOSITES:
            return ("table", OPPOSITES["%s.%s" % (base.__name__, name)], "table", None)
    if flag(kind, name):
        return ("the flag's other value", name, "other flag", None)
    if name in REMOVALS:
        lister, removal = REMOVALS[name]
        return ("removal by the table", removal, "made", lister)
    parts = words(name)
    for i in range(len(parts) - 1, -1, -1):
        other = OPPOSITE_WORDS.get(parts[i])
        if other is None:
            continue
        candidate = "".join(parts[:i] + [other] + parts[i + 1:])
        if not hasattr(kind, candidate):
            continue
        if parts[i] == "Add":
            continue  # below
        if parts[i] == "Remove":
            mine, theirs = parameters_of(kind, name) or [], parameters_of(kind, candidate) or []
            plain_one = len(mine) == 1 and mine[0][1] == "str"
            if plain_one and [t for _, t in mine] == [t for _, t in theirs]:
                return ("by name", candidate, "same", None)
            continue
        return ("by name", candidate, "table", None)
    if parts[-1] in ("Add", "Create"):
        stem = "".join(parts[:-1])
        mine = parameters_of(kind, name) or []
        for removal in (stem + "Remove", stem + "Destroy"):
            theirs = parameters_of(kind, removal) if hasattr(kind, removal) else None
            if theirs is None:
                continue
            if mine and [t for _, t in mine] == [t for _, t in theirs]:
                return ("removal by name", removal, "same", None)  # IpManualAdd(a), IpManualRemove(a)
            if not mine and len(theirs) == 1 and hasattr(kind, stem + "Get"):
                return ("removal by name", removal, "made", stem + "Get")
    return None


def listed(obj, lister):
    """The library objects the getter lists, by address (one object counts as a list of one)."""
    try:
        value = getattr(obj, lister)()
    except Exception:
        return {}
    items = [value] if isinstance(value, pv.AbstractObject) else list(value) if value is not None else []
    return collections.OrderedDict((address(item), item) for item in items if isinstance(item, pv.AbstractObject))


def opposite_arguments(fixture, call, obj, lists, addresses):
    """The arguments of the call's opposite (call.opposite) on `obj`, the call's object: the
    flag's other value, the call's own, what the call made (the last of what the opposite's
    lister lists now and did not list in `lists`), or the table's; None when the call made
    nothing to remove."""
    _, name, how, lister = call.opposite
    if how == "other flag":
        return tuple(not value for value in call.fixed[0]) if call.fixed else (True,)
    if how == "same":
        return call.fixed[0] if call.fixed else ()
    if how == "made":
        made_now = [item for key, item in listed(obj, lister).items() if key not in lists]
        return (made_now[-1],) if made_now else None
    return arguments_for(fixture, call.index, name, addresses)


class SequenceCall(CutCall):
    """A call of the kind: a call of the cut-short kind, its opposite and its reference."""

    def __init__(self, index, name):
        CutCall.__init__(self, index, name)
        self.opposite = None   # opposite()
        self.extra = None      # EXTRA's entry
        self.reference = None  # the steps of the sequence with nothing cut short
        self.marker = None     # EXTRA's request sent before the wait, once logged the call is cut


class SequenceSweep(CutSweep):
    """Finds the waits of calls, makes each cut short and the calls after it, on the worker's tree."""

    def survey_sequence(self, call):
        """The call's waits (the cut-short kind's survey, or EXTRA's), its opposite and its
        reference; why it has none, or None."""
        kind = type(self.fixture.objects[call.index])
        label = "%s.%s" % (kind.__name__, call.name)
        call.extra = EXTRA.get(label)
        if call.extra is None:
            # What the calls before it sent is logged before the survey clears the logs.
            settle(self.fixture)
            why = self.survey(call)
            if why:
                return why
        else:
            held, call.marker, _ = call.extra
            call.waits, call.last = [held], held
            call.before, call.after, call.clears_after = {held: True}, {held: None}, {held: False}
            call.changed = False
        call.opposite = opposite(kind, call.name)
        try:
            if call.extra is not None:
                # The getters of the object, made from what the call is made from, that answer.
                self.start(call)
                call.getters = view_getters(cut_view(self.fixture.objects[call.index]))
            call.reference = self.reference(call)
        except Uncallable as why:
            return str(why)
        return None

    def start(self, call, defer=None):
        """The call on its object made afresh, ready to be made (a function without arguments),
        after what it is made from (rule_sweep.PRIMES, EXTRA's first call). With `defer`, the
        request (fake, command) is held from before EXTRA's first call on, until that call's
        thread has sent it."""
        fixture = self.fixture
        made = self.prepared(call, call.changed)[0]
        obj = fixture.objects[call.index]
        primed(obj, call.name)
        if call.extra is not None and call.extra[2] is not None:
            if defer is not None:
                fixture.fakes[defer[0]].defer(defer[1])
            first = call.extra[2]
            arguments = arguments_for(fixture, call.index, first, self.sweep.addresses)
            outcome = outcome_of(lambda: getattr(obj, first)(*arguments))
            if outcome[0] != "returned":
                raise Uncallable("%s ends with %s" % (first, ": ".join(outcome)[:100]))
            if defer is not None:
                # The request the call's wait holds, sent by the object's own thread.
                deadline = time.monotonic() + ARRIVAL_SECONDS
                while defer[1] not in fixture.fakes[defer[0]].logged_commands():
                    if time.monotonic() > deadline:
                        raise Uncallable("%s never sent %s" % (first, defer[1]))
                    time.sleep(0.002)
        refreshed(obj)
        return made

    def following(self, call, made, lists):
        """The calls after the one cut short, as (label, function giving the call or None when
        there is nothing to remove): its opposite, when it has one, then the call again."""
        fixture = self.fixture
        obj = fixture.objects[call.index]
        steps = []
        if call.opposite is not None:
            name = call.opposite[1]
            method = getattr(obj, name)

            def undo():
                arguments = opposite_arguments(fixture, call, obj, lists, self.sweep.addresses)
                if arguments is None:
                    return None
                return lambda: method(*arguments)

            steps.append(("its opposite " + name, undo))
        steps.append(("the call again", lambda: made))
        return steps

    def lists_of(self, call):
        """What the getter that lists what the call makes lists now (by address), when its opposite
        removes what it made."""
        if call.opposite is not None and call.opposite[2] == "made":
            return set(listed(self.fixture.objects[call.index], call.opposite[3]))
        return set()

    def reference(self, call):
        """The sequence with nothing cut short, on the object made afresh: for the call and each
        call after it, (outcome class, requests sent, getters)."""
        fixture = self.fixture
        made = self.start(call)
        lists = self.lists_of(call)
        settle(fixture)
        steps = [("the call", lambda: made)] + self.following(call, made, lists)
        out = []
        for label, give in steps:
            outcome = made_alone(fixture, give)
            out.append({"label": label, "outcome": outcome[0], "sent": sent_since(fixture),
                        "getters": self.getters_now(call)})
        return out

    def getters_now(self, call):
        """What the compared getters answer now."""
        if not call.getters:
            return {}
        return view_snapshot(cut_view(self.fixture.objects[call.index]), call.getters)

    def ready(self, call, held):
        """The call on its object made afresh (start()), to be cut short in the wait for `held`
        (fake, command), with the tree settled: (the call, lists_of()). Raises Uncallable, the
        reply of `held` let come, when the call cannot be made."""
        fixture = self.fixture
        settle(fixture)
        deferred = held if call.extra is not None and call.extra[2] is not None else None
        try:
            made = self.start(call, deferred)
        except Uncallable:
            self.sweep.release(Wait(None, None, held[1], held[0]))
            raise
        lists = self.lists_of(call)
        if deferred is None:
            settle(fixture)
        return made, lists

    def cut(self, call, held, made):
        """Makes `made` (ready()'s) with the fakes' logs cleared and the reply of `held` (fake,
        command) held, cuts it short in its wait once the fake logged the request (EXTRA's
        marker, when the call has one) and lets the held reply come; the tree settled when the
        wait was reached. (how the call ended, as alarmed() gives it; whether it was cut)."""
        fixture = self.fixture
        fake_name, command = held
        fake = fixture.fakes[fake_name]
        for each in fixture.fakes.values():
            each.clear_log()
        fake.defer(command)
        marker = call.marker or command
        state = {}

        def reached():
            logged = fake.logged_commands()
            return marker in logged and (call.marker is not None or command in logged)

        waited = alarmed(cutting(state, reached), marking_end(made, state), CUT_TICK)
        self.sweep.release(Wait(None, None, command, fake_name))
        if not state.get("cut"):
            return waited, False
        settle(fixture)
        return waited, True

    def run(self, call, held):
        """The call cut short in the wait for `held`, then the calls after it; its record."""
        fixture, fakes = self.fixture, self.fixture.fakes
        try:
            made, lists = self.ready(call, held)
        except Uncallable as why:
            return {"skipped": str(why)}
        before = self.getters_now(call)
        waited, cut = self.cut(call, held, made)
        if not cut:
            return {"skipped": "the wait was not reached (%s)" % waited[0]}
        # The scenario requests that the call sent: their replies are pending (an endpoint's own
        # call, or a group's, which makes that call on each endpoint).
        scenario = set("hub:" + request for request in SCENARIO.values())
        taken = set(sent_since(fixture))
        pending = set(request for request in taken if request in scenario)
        violations = []
        if call.extra is not None and waited[0] != "KeyboardInterrupt":
            violations.append(["the call cut short did not end with KeyboardInterrupt", ": ".join(waited)[:200]])
        steps = self.following(call, made, lists)
        between = False  # whether the opposite was made (it finds something to remove)
        collected = False  # whether the call again collected a scenario reply left pending
        for number, ((label, give), expected) in enumerate(zip(steps, call.reference[1:])):
            for each in fakes.values():
                each.clear_log()
            again = number == len(steps) - 1
            function = give()
            outcome = outcome_of(function) if function is not None else ["not made", ""]
            between = between or (function is not None and not again)
            settle(fixture)
            sent = sent_since(fixture)
            after = self.getters_now(call)
            where = "%s (%s)" % (label, outcome[0])
            if outcome[0] != expected["outcome"] and "not made" not in (outcome[0], expected["outcome"]):
                violations.append(["a call after the cut ends otherwise than after the call that returned",
                                   "%s: %s (there: %s)" % (label, ": ".join(outcome)[:120], expected["outcome"])])
            elif outcome[0] == "returned" == expected["outcome"]:
                # The commands it sent in the reference; the call again: or from a fresh state (a
                # call that made what it makes on first use there), or what finishes the call cut
                # short.
                wanted = [set(expected["sent"])] + ([set(call.reference[0]["sent"])] if again else [])
                if again and pending & set(call.reference[0]["sent"]) - set(sent):
                    collected = True
                if set(sent) not in wanted and not (again and finishing(call, set(sent), taken, pending, between)):
                    violations.append(["a call after the cut returns, having sent other commands than after the "
                                       "call that returned", "%s sent %s (there: %s)" % (
                                           label, counted(sent), "; or ".join(counted(dict.fromkeys(w, 1))
                                                                              for w in wanted))])
            differ = []
            for g in call.getters:
                if g not in after or g not in expected["getters"]:
                    continue
                if after[g] == expected["getters"][g]:
                    continue
                if not again:
                    result = g.split(".", 1)[0].endswith("ResultGet") and "." in g
                    either = excused(g, call.after[held]) or (result and call.clears_after[held])
                    if (either and after[g] == before.get(g)) or (call.name, g) in CUT_UNKNOWN:
                        continue
                differ.append("%s %s (there: %s)" % (g, ": ".join(after[g])[:60],
                                                    ": ".join(expected["getters"][g])[:60]))
            if differ:
                violations.append(["getters after a call after the cut differ from those after the call that "
                                   "returned", "after %s: %s" % (where, "; ".join(differ))])
        if fixture.dead():
            fixture.rebuild()
        return {"violations": violations, "waited": waited[0], "steps": len(steps), "collected": collected,
                "opposite_made": between if call.opposite is not None else None}


def changes(commands):
    """The commands ("fake:command") that change something on the server."""
    return set(command for command in commands if not reads_only(command.split(":", 1)[1]))


def finishing(call, sent, taken, pending, between):
    """Whether the call again, having sent `sent`, finished what the call cut short (which sent
    `taken`) left: it sent every changing command that the call sends from a fresh state, but
    those the call cut short sent (when no opposite came `between` them) and the scenario requests
    whose replies it collected (`pending`); and no changing command that the call sends neither
    from a fresh state nor after the call that returned. Reads it may send or not."""
    fresh, returned = set(call.reference[0]["sent"]), set(call.reference[-1]["sent"])
    needed = changes(fresh) - pending - (set() if between else taken)
    return needed <= sent and changes(sent) <= fresh | returned


def counted(sent):
    """Commands by count, as text."""
    return " ".join(sorted("%s%s" % (command, " x%d" % n if n > 1 else "") for command, n in sent.items())) or "nothing"


def sequence_calls(fixture):
    """The calls of the cut-short kind, as SequenceCall, and why the others are not made."""
    calls, skipped = cut_calls(fixture)
    return [SequenceCall(call.index, call.name) for call in calls], skipped


def main_sequence(fixture, addresses, part, parts, start, began):
    """Makes the calls whose number is `part` modulo `parts`, from `start` on: each cut short in
    each of its sampled waits, then the calls after it."""
    sweep = Sweep(fixture, addresses, {(f, c): v for f, c, v in CANNED + DESTRUCTION_CANNED})
    runner = SequenceSweep(fixture, sweep, Destructions(fixture))
    calls, skipped = sequence_calls(fixture)
    emit(kind="plan", jobs=len(calls), skipped=skipped if part == 0 else {}, seconds=round(time.monotonic() - began, 1))
    cut_each(fixture, calls, part, parts, start, runner.survey_sequence, runner.run,
             lambda call, why: {"opposite": call.opposite[:2] if call.opposite and not why else None,
                                "extra": call.extra is not None})
