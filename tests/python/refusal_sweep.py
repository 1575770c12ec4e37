"""The refusal kind of the admission sweep (test_admission_sweep.py), made by rule_sweep.py's
workers ("... refusal"): a request the server refuses changes nothing.

    FAKE_SERVER_PATH=... python3 rule_sweep.py PART PARTS START refusal

Each call of the cut-short kind (rule_sweep.cut_calls(), surveyed the same way: the calls that
change something and wait for a reply) has each of the changing requests it waits for refused in
turn, on its object made afresh, with fakes that remember what each set request sent:

- refused: the fake answers the request with an error reply (the type chain REFUSAL, which the
  library raises as ConfigError). The call ends with that exception, carrying the server's
  message; it does not return;
- refused late, for a request that creates (whose late reply the library acts on: it undoes what
  a cut creation made, drops a VLAN tag whose add was refused): the call is cut short
  (KeyboardInterrupt from a SIGALRM handler) in the wait for that request, and the reply held
  meanwhile is then the error. The call ends with KeyboardInterrupt. (A setting cut short after
  its request went out counts as taken; its late reply is not read.)

Then, once settle() had the fakes log what the library sent (the undo of a creation included):

- no object is left on the fakes that the library neither holds nor destroyed;
- the getters of the object (its results' and viewed children's) answer what they answered before
  the call, when the refused request was the first changing one the call sent (a list of children
  included: a creation refused lists nothing); when changing requests went out before it, a getter
  that only the refused request sets answers as before;
- when nothing changing was taken before the refused request (or what was, a creation, is undone),
  the object is as it was made: the calls that come next, its opposite when it has one
  (sequence_sweep.opposite()) and then the call again, and the setters of what the call again
  hands out (a tag added later: its index), end, send (arguments included, the identifiers the
  fakes handed out named by their order) and leave the getters as the same calls made on the
  object made afresh (the reference). Their requests are compared by command, those that name an
  index (…ByIndex) with their arguments too; their getters, those that answer the same on two
  objects made afresh.

The calls of DOCUMENTED change what they hold before their request goes: their getters are not
compared with those before them after a refusal; the report lists those that differ.

Not refused: NOT_REFUSED, and the destroy requests of a teardown (and the other requests of a
removal: a port's capture clear). The calls whose object is made again under its removal
(REMADE_WITH_OWNER) are made afresh with the object above it."""

import collections
import re
import time

import packetvanell as pv

from rule_sweep import (BACKGROUND, CANNED, CHILD_LIST, CUT_TICK, CUT_UNKNOWN, DESTRUCTION_CANNED, STAYING, CutSweep,
                        Destructions, Sweep, Uncallable, Wait, alarmed, arguments_for, creates, cut_each, cut_view,
                        cutting, emit, excused, made_alone, marking_end, methods_of, outcome_of, parameters_of, primed,
                        reads_only, refreshed, set_words, settle, torn, view_getters, view_snapshot)
from sequence_sweep import SequenceCall, opposite, listed, sequence_calls

REFUSAL = ["DomainError", "ConfigError"]  # the type chain of the refusal
REFUSAL_TEXT = "refused by the sweep"
REFUSED_CLASS = "ConfigError"  # what the library raises for it
MODES = ("refused", "refused late")
# Requests that are not refused, and why: an answer that is the server's error itself, and the
# requests of a teardown (its destroys, a capture's clear with them): the library lets the object
# go whatever the server answers them.
NOT_REFUSED = {"HTTP.Client.RethrowException": "its answer is the server's error"}
REMOVALS = ("Destroy", "Remove", "RemoveAll")
# The calls documented to change what they hold before their request goes, so that a refusal
# finds it changed ("Class.Method": what they change); their getters are not compared with those
# before the call once their request was refused. The report lists them.
DOCUMENTED = {
    "Frame.BytesSet": "holds the new content before it sends it",
    "FrameMobile.PayloadSet": "holds the new payload before it sends it",
    "CaptureResultSnapshot.Clear": "drops the frames before it sends the clear",
    "PacketvanePort.ResultClear": "empties the results held before it sends the reset",
    "LatencyBasic.ResultClear": "empties the results held before it sends the clear",
    "LatencyBasicMobile.ResultClear": "empties the results held before it sends the clear",
    "TriggerBasic.ResultClear": "empties the results held before it sends the clear",
    "TriggerBasicMobile.ResultClear": "empties the results held before it sends the clear",
}
# The classes whose removal leaves the object on the server (a VLAN tag stays stacked until its
# port goes): made afresh with the object above them, so that each is made on the same state.
REMADE_WITH_OWNER = ("VLANTag",)
# The values the setters of what the call again hands out are given, by parameter type.
FOLLOW_VALUES = {"int": 1, "bool": True}


class RefusalCall(SequenceCall):
    """A call of the kind: a call of the cut-short kind, the changing requests it waits for, its
    opposite and the reference of what comes after it."""

    def __init__(self, index, name):
        SequenceCall.__init__(self, index, name)
        self.refused = []   # the requests refused in turn ((fake, command))
        self.fresh_values = {}  # what the compared getters answer on the object made afresh
        self.compared = []  # the getters compared with those before the call


def entries(fixture):
    """The requests the fakes logged since their logs were cleared, as "fake:command arguments",
    each fake's in order (a download's parts left out), the integer identifiers renamed by their
    order of first appearance (#1, #2...)."""
    names = {}

    def rename(match):
        numbers = [n for n in re.split(r"[, ]+", match.group(1)) if n]
        return "I64[%s]" % ",".join(names.setdefault(n, "#%d" % (len(names) + 1)) for n in numbers)

    out = []
    for key in sorted(fixture.fakes):
        for entry in fixture.fakes[key].log():
            if entry.command not in BACKGROUND:
                out.append("%s:%s %s" % (key, entry.command, re.sub(r"I64\[([-0-9, ]*)\]", rename, entry.arguments)))
    return out


def follow_setters(value):
    """The setters of a library object that take one int or bool, with the value they are given."""
    if not isinstance(value, pv.AbstractObject):
        return []
    kind = type(value)
    found = []
    for name in methods_of(kind):
        params = parameters_of(kind, name) or []
        if name.endswith("Set") and len(params) == 1 and params[0][1] in FOLLOW_VALUES:
            found.append((name, FOLLOW_VALUES[params[0][1]]))
    return found


def compared_requests(sent):
    """entries() as compared after the refusal: the changing requests, by command, with their
    arguments where they name an index."""
    out = []
    for text in sent:
        command = text.split(" ", 1)[0]
        if not reads_only(command.split(":", 1)[1]):
            out.append(text if command.endswith("ByIndex") else command)
    return out


def unlike_before(name, compared, before, after, changed_before=(), created=False, unsent=()):
    """The getters of `compared` that answer otherwise `after` a call of `name` that the server
    did not take whole than `before` it, as "getter value (before: value)" texts. All of them when
    nothing changing went out before the part not taken (`changed_before`: the changing commands
    that went out); else only a list of children, when a creation went out (`created`: it is
    undone), and a getter that only the commands not taken (`unsent`) set."""
    own = set_words(unsent)
    taken = set_words(changed_before)
    differ = []
    for g in compared:
        if after.get(g) == before.get(g) or (name, g) in CUT_UNKNOWN:
            continue
        children = CHILD_LIST.match(before[g][1] if before[g][0] == "returned" else "")
        if changed_before and not (children and created) and not (excused(g, own) and not excused(g, taken)):
            continue  # set by what the server took
        differ.append("%s %s (before: %s)" % (g, ": ".join(after[g])[:60], ": ".join(before[g])[:60]))
    return differ


class RefusalSweep(CutSweep):
    """Surveys the calls, has the server refuse each of their changing requests, and compares."""

    def __init__(self, fixture, sweep, destructions):
        CutSweep.__init__(self, fixture, sweep, destructions)
        self.sequences = None

    def survey_refusal(self, call):
        """The requests refused in turn, the getters compared and the reference; why the call has
        none, or None."""
        why = self.survey(call)
        if why:
            return why
        removal = call.name.endswith(REMOVALS)
        call.refused = [held for held in call.waits if not reads_only(held[1]) and held[1] not in NOT_REFUSED
                        and not torn(held[1]) and not removal]
        if not call.refused:
            return "a removal" if removal else "waits for no changing request the library acts on"
        kind = type(self.fixture.objects[call.index])
        call.opposite = opposite(kind, call.name)
        try:
            made = self.prepared(call, call.changed)[0]
        except Uncallable as why:
            return str(why)
        obj = self.fixture.objects[call.index]
        primed(obj, call.name)
        call.compared = view_getters(refreshed(obj))
        call.fresh_values = self.getters_now(call)
        try:
            call.reference = self.after(call, None, None)
        except Uncallable as why:
            return str(why)
        del made
        return None

    def afresh(self, index):
        """As the cut kind's, an object of REMADE_WITH_OWNER made again with the object above it."""
        while type(self.fixture.objects[index]).__name__ in REMADE_WITH_OWNER and self.fixture.steps[index].owner:
            index = self.fixture.steps[index].owner
        CutSweep.afresh(self, index)

    def getters_now(self, call):
        return view_snapshot(cut_view(self.fixture.objects[call.index]), call.compared)

    def after(self, call, made, lists):
        """The calls after the refused one (with `made`: the call, ready; else on the object made
        afresh, the reference): its opposite, the call again, the setters of what it handed out;
        for each, (label, outcome class, entries(), getters)."""
        fixture = self.fixture
        if made is None:
            made = self.prepared(call, call.changed)[0]
            primed(fixture.objects[call.index], call.name)
            refreshed(fixture.objects[call.index])
            lists = self.lists_of(call)
        obj = fixture.objects[call.index]
        steps = []
        if call.opposite is not None:
            _, name, how, lister = call.opposite
            method = getattr(obj, name)
            if how == "other flag":
                arguments = tuple(not v for v in call.fixed[0]) if call.fixed else (True,)
                steps.append(("its opposite " + name, lambda: (lambda: method(*arguments))))
            elif how == "same":
                arguments = call.fixed[0] if call.fixed else ()
                steps.append(("its opposite " + name, lambda: (lambda: method(*arguments))))
            elif how == "made":
                def undo():
                    made_now = [item for key, item in listed(obj, lister).items() if key not in lists]
                    return (lambda: method(made_now[-1])) if made_now else None
                steps.append(("its opposite " + name, undo))
            else:
                arguments = arguments_for(fixture, call.index, name, self.sweep.addresses)
                steps.append(("its opposite " + name, lambda: (lambda: method(*arguments))))
        box = {}

        def again():
            box["value"] = made()
            return box["value"]

        steps.append(("the call again", lambda: again))
        out = []
        settle(fixture)
        for label, give in steps:
            outcome = made_alone(fixture, give)
            out.append([label, outcome[0], entries(fixture), self.getters_now(call)])
        for name, value in follow_setters(box.get("value")):
            for fake in fixture.fakes.values():
                fake.clear_log()
            outcome = outcome_of(lambda: getattr(box["value"], name)(value))
            settle(fixture)
            out.append(["%s(%r) on what the call again handed out" % (name, value), outcome[0], entries(fixture),
                        self.getters_now(call)])
        box.clear()
        return out

    def lists_of(self, call):
        if call.opposite is not None and call.opposite[2] == "made":
            return set(listed(self.fixture.objects[call.index], call.opposite[3]))
        return set()

    def run(self, call, job):
        """One request refused in one mode; its record."""
        held, mode = job
        fixture, fakes = self.fixture, self.fixture.fakes
        fake_name, command = held
        fake = fakes[fake_name]
        try:
            made = self.prepared(call, call.changed)[0]
        except Uncallable as why:
            return {"skipped": str(why)}
        obj = fixture.objects[call.index]
        primed(obj, call.name)
        before = view_snapshot(refreshed(obj), call.compared)
        lists = self.lists_of(call)
        settle(fixture)
        stored = self.listed()
        for each in fakes.values():
            each.clear_log()
        fake.fail(command, REFUSAL, REFUSAL_TEXT)
        state = {}
        try:
            if mode == "refused":
                outcome = outcome_of(made)
            else:
                fake.defer(command)
                outcome = alarmed(cutting(state, lambda: command in fake.logged_commands()),
                                  marking_end(made, state), CUT_TICK)
        finally:
            self.sweep.release(Wait(None, None, command, fake_name))  # a held refusal goes out
        settle(fixture)
        log = collections.OrderedDict((key, [e.command for e in each.log() if e.command not in BACKGROUND])
                                      for key, each in sorted(fakes.items()))
        if command not in log[fake_name]:
            return {"skipped": "the request was not sent (%s)" % outcome[0]}
        if mode == "refused late" and not state.get("cut"):
            return {"skipped": "its wait was not reached (%s)" % outcome[0]}
        violations = []
        if mode == "refused":
            if outcome[0] == "returned":
                violations.append(["a call whose request the server refused returns", outcome[1][:200]])
            elif outcome[0] != REFUSED_CLASS or REFUSAL_TEXT not in outcome[1]:
                violations.append(["a refusal reaches the script otherwise than as %s with the server's message"
                                   % REFUSED_CLASS, ": ".join(outcome)[:200]])
        elif outcome[0] != "KeyboardInterrupt":
            violations.append(["the call cut short did not end with KeyboardInterrupt", ": ".join(outcome)[:200]])
        # What went out before the refused request, on its fake, and to the other fakes.
        mine = log[fake_name]
        earlier = mine[:mine.index(command)] + [c for key, cs in log.items() if key != fake_name for c in cs]
        changed_before = [c for c in earlier if not reads_only(c)]
        created = any(c.rsplit(".", 1)[-1].startswith(("Create", "Add")) or c.endswith("Create") for c in earlier)
        left = self.left_over(stored)
        if left:
            violations += self.left_afresh(call.index, stored, left)
            return {"violations": violations, "waited": outcome[0], "first": not changed_before}
        if not fixture.alive(call.index):
            fixture.rebuild()
            return {"violations": violations + [["the call's object is gone after the refusal", ""]],
                    "waited": outcome[0]}
        differ = unlike_before(call.name, call.compared, before, self.getters_now(call), changed_before, created,
                               [command])
        documented = "%s.%s" % (type(obj).__name__, call.name) in DOCUMENTED
        if differ and not documented:
            violations.append(["getters after a refused request answer otherwise than before the call",
                               "; ".join(differ)])
        compared = not changed_before or (created and not any(c in STAYING for c in earlier))
        if compared:
            steps = self.after(call, made, lists)
            stable = [g for g in call.compared if before.get(g) == call.fresh_values.get(g)]
            for (label, ended, sent, getters), (_, ended_ref, sent_ref, getters_ref) in zip(steps, call.reference):
                sent, sent_ref = compared_requests(sent), compared_requests(sent_ref)
                if ended != ended_ref:
                    violations.append(["a call after the refusal ends otherwise than on the object made afresh",
                                       "%s: %s (there: %s)" % (label, ended, ended_ref)])
                    break
                if collections.Counter(sent) != collections.Counter(sent_ref):
                    violations.append(["a call after the refusal sends otherwise than on the object made afresh",
                                       "%s sent %s (there: %s)" % (label, " ".join(sent)[:300],
                                                                   " ".join(sent_ref)[:300])])
                    break
                unlike = ["%s %s (there: %s)" % (g, ": ".join(getters[g])[:60], ": ".join(getters_ref[g])[:60])
                          for g in stable if getters.get(g) != getters_ref.get(g)]
                if unlike:
                    violations.append(["getters after a call after the refusal differ from those on the object "
                                       "made afresh", "after %s: %s" % (label, "; ".join(unlike))])
                    break
            if len(steps) != len(call.reference):
                violations.append(["the call again hands out otherwise than on the object made afresh",
                                   "%d steps (there: %d)" % (len(steps), len(call.reference))])
        del made
        if fixture.dead():
            fixture.rebuild()
        return {"violations": violations, "waited": outcome[0], "first": not changed_before, "followed": compared,
                "documented": bool(differ) and documented}

    def jobs(self, call):
        """The jobs of a call: each request refused, and refused late when it creates."""
        return [(held, mode) for held in call.refused for mode in MODES if mode == "refused" or creates(held[1])]


def main_refusal(fixture, addresses, part, parts, start, began):
    """Makes the calls whose number is `part` modulo `parts`, from `start` on: each changing
    request each waits for, refused and refused late."""
    sweep = Sweep(fixture, addresses, {(f, c): v for f, c, v in CANNED + DESTRUCTION_CANNED})
    runner = RefusalSweep(fixture, sweep, Destructions(fixture))
    calls, skipped = sequence_calls(fixture)
    calls = [RefusalCall(call.index, call.name) for call in calls]
    emit(kind="plan", jobs=len(calls), skipped=skipped if part == 0 else {}, seconds=round(time.monotonic() - began, 1))

    cut_each(fixture, calls, part, parts, start, runner.survey_refusal, runner.run,
             lambda call, why: {"refused": len(call.refused) if not why else 0,
                                "opposite": call.opposite[:2] if call.opposite and not why else None},
             jobs=runner.jobs, label=lambda job: "%s:%s (%s)" % (job[0] + (job[1],)))
