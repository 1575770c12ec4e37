"""The container classes beside Python's list, dict and tuple: seeded random sequences of every
operation of each class (every vector class, the map and the pair; each job of a class has a seed
of its own), with iterators of every kind kept across the changes, compared with a model after
every step, and every container and iterator freed once the script drops them, their handles too
(container_model.py, the worker; run by the sweep's driver, which reports a step that crashes or
hangs and starts the worker again after its job). Every fault names its class, seed and step and carries the steps as
Python lines; a crash's end with the reads of the check after its step.

scripts/test.sh runs it in the release tree, and with fewer seeds (--model-seeds) in the
AddressSanitizer tree's sanitizer pass, where reads of freed memory and undefined behaviour show.
A second test repeats a few calls, refused ones among them, and asserts that they keep nothing."""

import collections
import ctypes
import gc
import os
import sys

import pytest

import _packetvane
import packetvanell
import pvtesthooks

from test_admission_sweep import run_parts

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import container_model  # noqa: E402

WORKER = os.path.abspath(container_model.__file__)
PARTS = 2
SEEDS = 16   # of each class; scripts/test.sh gives the sanitizer pass fewer
STEPS = 200  # of each seed

# Where a class differs from Python's list, dict or tuple on purpose. The model follows each row;
# anything else that differs is a fault.
INTENDED = [
    ("==", "compares identity: two containers (or pairs) with equal elements are not equal"),
    ("x in ObjectList", "False for an object the list holds: each read makes a new proxy, and proxies compare "
                        "by identity (None is found)"),
    ("map iterators", "keep their key; after it was removed they go on from the next key, where Python's dict "
                      "iterator raises RuntimeError"),
    ("list iterators at the end", "are not exhausted: after the list grew they go on with its new elements; one "
                                  "left beyond the end by a shrink stands at the end once used"),
    ("iterator moves", "incr, decr, advance, +, -, previous, distance and equal have no Python counterpart: a move "
                       "beyond either end raises StopIteration (TypeError from + and -) where it stops"),
    ("typed elements", "an element the class cannot hold is refused (TypeError, OverflowError) and the container "
                       "is left as it was"),
    ("numbers beyond 64 bits", "an index, key or count beyond the 64-bit range is refused at conversion "
                               "(OverflowError, TypeError or the overload dispatcher's NotImplementedError), where "
                               "Python's list raises IndexError"),
    ("Int64Pair", "is a sequence of two whose items can be set, as its first and second can"),
]


def steps_of(record):
    """The Python lines that reproduce a fault (without the prelude, which every one shares)."""
    steps = record.get("reproduction")
    if steps is None:  # a crash or a hang: the steps are made again from the seed
        steps = container_model.reproduction(packetvanell, _packetvane, pvtesthooks, record["cls"], record["seed"],
                                             record["step"])
    return steps[len(container_model.PRELUDE):]


def report(outcome, seeds):
    """The text the test prints and the number of faults. Each fault names its class, seed and
    step; the shortest of each class and kind carries its reproduction, after the lines every
    reproduction starts with."""
    plan = outcome["plan"]
    done = outcome["done"]
    faults = sorted((r for r in done if r.get("violations")), key=lambda r: (r["cls"], r["step"], r["seed"]))
    by_class = collections.Counter(r["cls"] for r in faults)
    lines = ["container model: %d classes (%d vector classes, %s), %d seeds of each (%d jobs) of %d steps"
             % (len(plan["classes"]), len(plan["classes"]) - 2, " and ".join(plan["classes"][-2:]), seeds,
                seeds * len(plan["classes"]), plan["steps"]),
             "operations without a model: %s" % (plan["skipped"] or "none"),
             "faults by class: %s" % (", ".join("%s %d" % item for item in sorted(by_class.items())) or "none"),
             "sanitizer reports (%d):" % len(outcome["sanitizer"])]
    lines += ["  " + line for line in outcome["sanitizer"]]
    if faults:
        lines.append("faults (%d); every reproduction starts with:" % len(faults))
        lines += ["      " + line for line in container_model.PRELUDE.splitlines()]
    shown = set()
    for record in faults:
        kind, detail = record["violations"][0]
        if record["step"] == 0 and kind != "difference":
            # The C library notices a corrupted heap at a later allocation: this job's start may
            # be where a fault of the worker's previous job (of the same part) shows.
            kind += " at the job's start, maybe left by the worker's previous job"
        lines.append("%s seed %d step %d: %s: %s" % (record["cls"], record["seed"], record["step"], kind,
                                                     detail[:600]))
        group = (record["cls"], kind.split(" ")[0])
        if group not in shown:
            shown.add(group)
            lines.append("    reproduction:")
            lines += ["      " + line for line in steps_of(record).splitlines()]
    return "\n".join(lines), len(faults) + len(outcome["sanitizer"]) + len(plan["skipped"])


def test_every_container_class_does_what_its_python_model_does(request, capsys):
    seeds = request.config.getoption("--model-seeds") or SEEDS
    outcome = run_parts(PARTS, [str(seeds), str(STEPS)], WORKER)
    assert outcome["plan"] is not None, "the worker wrote no plan"
    text, faults = report(outcome, seeds)
    with capsys.disabled():
        sys.stdout.write("\n" + text + "\n")
    assert faults == 0, "%d faults of the container classes (listed above)" % faults


# ---------------------------------------------------------------------------------------------
# Calls that must keep nothing

class MallInfo2(ctypes.Structure):
    _fields_ = [(name, ctypes.c_size_t) for name in
                ("arena", "ordblks", "smblks", "hblks", "hblkhd", "usmblks", "fsmblks", "uordblks", "fordblks",
                 "keepcost")]


def heap_in_use():
    """The bytes the C library's allocator has handed out and not had back."""
    libc = ctypes.CDLL(None)
    libc.mallinfo2.restype = MallInfo2
    info = libc.mallinfo2()
    return info.uordblks + info.hblkhd


BIG = range(1000)  # each leaked list keeps 8 kB


def refused(kinds, call, *arguments):
    """Asserts that the call raises one of the kinds (without keeping the exception, whose
    traceback would hold the frames' references)."""
    try:
        call(*arguments)
    except kinds:
        return
    raise AssertionError("%r returned" % (call,))


def refused_sum(held):
    for values in (packetvanell.Int64List(BIG), held):
        position = values.iterator()
        refused(TypeError, lambda: position + 2000)
        refused(TypeError, lambda: position - 2000)


def moves_beyond_the_ends(held):
    for values in (packetvanell.Int64List(BIG), held):
        position = values.iterator()
        refused(StopIteration, position.__iadd__, 2000)
        refused(StopIteration, position.decr, 5000)
        assert (position + 3).value() == 3


def successful_moves(held):
    for values in (packetvanell.Int64List(BIG), held):
        position = values.iterator()
        position.incr(3)
        position.decr(1)
        position.advance(4)
        position += 2
        position -= 3
        assert position.value() == 5
        ends = packetvanell.Int64StringMap({1: "a", 2: "b", 3: "c"}).key_iterator()
        ends.incr(2)
        ends.decr()
        ends += 1
        assert ends.value() == 3


def refused_positions(held):
    other = packetvanell.PAPProtocolList([None] * 3)
    for values in (packetvanell.PAPProtocolList([None] * 1000), held):
        refused(IndexError, values.erase, other.begin())
        refused(IndexError, values.insert, other.end(), None)


class Raising:
    """A sequence of two whose second item raises."""

    def __init__(self, first):
        self.first = first

    def __len__(self):
        return 2

    def __getitem__(self, index):
        if index:
            raise RuntimeError("item")
        return self.first


def refused_constructions(held):
    for make in (packetvanell.Int64List, packetvanell.StringList, packetvanell.Int64Pair):
        refused(Exception, make, Raising(held))
    refused(TypeError, packetvanell.Int64List, [1] * 1000 + ["x"])


def self_assignments(held):
    values = packetvanell.StringList(["x" * 40] * 100)
    values[::-1] = values
    values[10:20] = values
    held[0:1] = held[0:1]


def map_refusals(held):
    refused(IndexError, held.__getitem__, -7)
    refused(IndexError, held.__delitem__, -7)
    found = held.find(-7)
    refused(StopIteration, found.value)
    refused(TypeError, lambda: found + 1)


LEAKS = [
    ("refused iterator sums and differences", refused_sum, lambda: packetvanell.Int64List(BIG)),
    ("iterator moves beyond either end", moves_beyond_the_ends, lambda: packetvanell.Int64List(BIG)),
    ("iterator moves that succeed", successful_moves, lambda: packetvanell.Int64List(BIG)),
    ("positions of another list refused", refused_positions, lambda: packetvanell.PAPProtocolList([None] * 5)),
    ("constructions from sequences that fail", refused_constructions, lambda: packetvanell.StringList(["y" * 40])),
    ("a list assigned into its own slices", self_assignments, lambda: packetvanell.StringList(["z" * 40] * 3)),
    ("missing keys of a map", map_refusals, lambda: packetvanell.Int64StringMap({i: "v" * 40 for i in range(100)})),
]
WARM_UP = 200
REPEATS = 5000
HEAP_BOUND = 256 << 10  # a list of BIG kept by each call keeps 40 MB


@pytest.mark.parametrize("case, held", [row[1:] for row in LEAKS], ids=[row[0] for row in LEAKS])
def test_repeated_calls_keep_nothing(case, held):
    # The container every call is handed keeps its references, and the heap stays within a bound
    # that a leak of one small block a call exceeds (the warm-up fills the allocator's caches).
    kept = held()
    for _ in range(WARM_UP):
        case(kept)
    gc.collect()
    references = sys.getrefcount(kept)
    heap = heap_in_use()
    for _ in range(REPEATS):
        case(kept)
    gc.collect()
    grown = heap_in_use() - heap
    assert sys.getrefcount(kept) == references, "calls keep references to the container they are handed"
    assert grown < HEAP_BOUND, "%d calls left %d bytes in use" % (REPEATS, grown)
