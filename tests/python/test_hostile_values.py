"""Every function of the module's method table that takes a scalar, string or count argument,
called with each hostile value in each such position in turn, its other arguments valid: None, a
value of the wrong kind, a list, bytes, -1, -2**31-1, 2**31, 2**32, 2**63, 2**64, nan, inf, a 1 MB
string, a string with an embedded NUL, a lone surrogate (hostile_values.HOSTILE), and where a number
goes each integer type's least and greatest values, -2**31, 2**31-1, 2**32-1, -2**63, 2**63-1 and
2**64-1 (hostile_values.EDGES), which the conversion lets through at each end. Functions are read
from the module itself and their arguments, an overload's each, from the generated wrapper source
the build keeps beside it, so that a new function is called without a change here. No call crashes
the process or hangs; one that raises framed no request (but reads), left its receiver's cached getters
answering as before, and says why (a message that is not empty).

The calls that need a library object are made on the admission sweep's tree (rule_sweep.Fixture:
an object of every class the module builds there, on a fake traffic server and a fake hub), by two
workers side by side; a third makes the others, each on a list, map, pair, iterator or value made
for it (hostile_values.py). A worker that crashes or hangs is reported against the call, and
started again after it (test_admission_sweep.run_part). The workers limit their address space, so
that a list of 2**31 elements is refused at once on any machine. The test prints the counts by
outcome, the functions it did not call and why, and every fault, grouped by kind."""

import collections
import os
import sys
import tempfile
import time

from test_admission_sweep import run_part, run_parts, side_by_side

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import hostile_values  # noqa: E402

WORKER = os.path.abspath(hostile_values.__file__)
TREE_PARTS = 2  # the workers of the calls on the tree: they wait for the fakes' replies
PLAIN_PARTS = 1
OUTCOMES = ("refused at conversion", "refused by the library", "succeeded", "crashed", "hung", "violation")


def outcome_of(record):
    """A record's outcome, one of OUTCOMES; None for a call not made."""
    if "skipped" in record:
        return None
    violations = record.get("violations") or []
    if "outcome" not in record:  # the driver's record of a call that ended its worker
        return "hung" if violations and violations[0][0] == "hang" else "crashed"
    return "violation" if violations else record["outcome"]


def report(plan, done, seconds):
    """The text the test prints, and the number of faults in it (each a call that crashed, hung
    or broke a rule, and each function that could not be called for a reason not structural)."""
    calls = collections.Counter(outcome_of(r) for r in done)
    driven = set(plan["driven"])
    lines = ["hostile values: %d functions of %d called, %d calls (%d on the tree), %.0f s"
             % (len(driven), plan["functions"], plan["calls"], plan["groups"]["tree"], seconds),
             "calls by outcome: " + ", ".join("%s %d" % (kind, calls[kind]) for kind in OUTCOMES)]
    structural = collections.Counter(why for why in plan["skipped"].values() if why in hostile_values.STRUCTURAL)
    lines.append("functions not called, each for a reason of its own: " + ", ".join(
        "%s %d" % item for item in sorted(structural.items())))
    unjudged = {name: why for name, why in plan["skipped"].items() if why not in hostile_values.STRUCTURAL}
    not_made = collections.defaultdict(collections.Counter)
    for record in done:
        if "skipped" in record:
            not_made[record["call"]][record["skipped"]] += 1
    made = set(r["call"] for r in done if "skipped" not in r)
    lines.append("functions it could not call (%d):" % (len(unjudged) + len(not_made)))
    for name, why in sorted(unjudged.items()):
        lines.append("  %s: %s" % (name, why))
    for name, reasons in sorted(not_made.items()):
        lines.append("  %s: %s%s" % (name, "; ".join("%s (%d calls)" % item for item in sorted(reasons.items())),
                                     "" if name not in made else ", the other calls made"))
    missing = sorted(driven - made - set(not_made))
    if missing:
        lines.append("functions planned and never called (%d): %s" % (len(missing), " ".join(missing)))
    faults = len(unjudged) + len(not_made) + len(missing)
    excused = collections.Counter((r["call"], r["excused"][1], r["excused"][0]) for r in done if r.get("excused"))
    lines.append("refused calls that framed only reads, or framed requests as the call with valid arguments "
                 "does, which refuses whatever the value (%d):" % sum(excused.values()))
    for (name, why, sent), count in sorted(excused.items()):
        lines.append("  %s: %s; %s (%d)" % (name, why, sent, count))
    # Faults by kind, then by function: the values, and the first call's details.
    groups = collections.defaultdict(lambda: collections.defaultdict(list))
    for record in done:
        for kind, detail in record.get("violations") or []:
            kind = "crash" if kind.startswith("crash") else kind
            groups[kind][record["call"]].append((record["position"], record["value"], detail))
    total = sum(len(found) for rows in groups.values() for found in rows.values())
    lines.append("faults (%d calls):" % total)
    for kind in sorted(groups):
        rows = groups[kind]
        lines.append("  %s: %d calls of %d functions" % (kind, sum(len(v) for v in rows.values()), len(rows)))
        for name, found in sorted(rows.items()):
            values = sorted(set("argument %d %s" % (position + 1, value) for position, value, _ in found))
            lines.append("    %s (%d): %s; %s" % (name, len(found), ", ".join(values), found[0][2][:200]))
    return "\n".join(lines), faults + total


def test_hostile_values_are_refused_or_taken_soundly_by_every_function(capsys):
    started = time.monotonic()
    with tempfile.TemporaryDirectory() as directory:
        path = os.path.join(directory, "calls.json")
        planned = {"plan": None, "done": [], "failures": [], "sanitizer": []}
        run_part(0, planned, 1, ["plan", path], worker=WORKER)
        assert not planned["failures"], "\n".join(planned["failures"])
        assert planned["plan"] is not None, "the planning worker wrote no plan"
        tree, plain = side_by_side(lambda: run_parts(TREE_PARTS, ["tree", path], WORKER),
                                   lambda: run_parts(PLAIN_PARTS, ["plain", path], WORKER))
    text, faults = report(planned["plan"], tree["done"] + plain["done"], time.monotonic() - started)
    with capsys.disabled():
        sys.stdout.write("\n" + text + "\n")
    assert faults == 0, "%d faults of calls with hostile values (listed above)" % faults


def test_the_report_names_each_fault_and_counts_outcomes():
    # What the driver records of a call that ended its worker (its "try" record with the fault),
    # a call the worker judged, and a call it could not make.
    plan = {"driven": ["new_FrameList", "Port_NameSet"], "functions": 3, "calls": 3, "groups": {"tree": 1},
            "skipped": {"delete_Port": hostile_values.NO_SCALAR}}
    done = [{"kind": "try", "job": 1, "call": "new_FrameList", "position": 0, "value": "2**63",
             "violations": [["crash (exit -6)", "File hostile_values.py, line 1"]]},
            {"kind": "done", "job": 2, "call": "Port_NameSet", "position": 1, "value": "None",
             "outcome": "refused at conversion", "violations": []},
            {"kind": "done", "job": 3, "call": "Port_NameSet", "position": 1, "value": "bytes",
             "skipped": "no object of class Port in the tree"}]
    text, faults = report(plan, done, 1.0)
    assert faults == 2
    assert "refused at conversion 1, refused by the library 0, succeeded 0, crashed 1, hung 0, violation 0" in text
    assert "new_FrameList (1): argument 1 2**63; File hostile_values.py" in text
    assert "Port_NameSet: no object of class Port in the tree (1 calls), the other calls made" in text
