"""The worker of the container model test (test_container_model.py): runs seeded random sequences
of a container class's operations beside a Python list, dict or tuple that models it, and
compares the two after every step.

    python3 container_model.py PART PARTS START SEEDS STEPS

Every container class is run: the vector classes, the map and the pair (an operation of the
module may serve one class only), SEEDS jobs of each. A job is one class and one seed, which is
the job's index: job j runs class j modulo the number of classes, with seed j, so that the classes
share the seeds out. The worker makes the jobs whose index is PART modulo PARTS, from START on, and
writes one JSON object a line as the sweep's workers do (test_admission_sweep.run_part reads them):
"try" before each step (the job, the class, the seed and the step), "done" after a job with what
it found, "end". A step that crashes the process or hangs has a "try" and no "done"; the driver
starts the worker again after its job. The steps of a job depend on the seed and the model only,
never on what the container answered (a job stops at its first difference), so that
reproduction() gives the same steps in any process; it ends with the reads of the check after the
last step, where a crash may be too.

Each step is Python text, run as it is written in a namespace that holds the containers (c, d), the
iterators (i0 ... i5), a released container (R) and the elements of object lists (E); the same text
makes the reproduction. After every step each container is compared with its model, and each live
iterator's element (value()) with what the model's iterator gives. The model's iterators keep their
place as the interpreter's do: a list iterator (and those of begin, end, insert and erase) by its
index from the front, a reverse one as reversed() does, by its index from the front counting down;
a map's by its key. Where a class differs from Python's on purpose, the model follows the table
INTENDED of test_container_model.py; anything else that differs is a fault. After a job's last
step the script's variables are dropped, and every container and iterator a step bound must then
be freed, and so must their handles (the objects in their `this`, which the iterators hold): one
still alive is a leak (a reference counted once too often, as by a move that hands back its
iterator, or that takes the handle of the container once more)."""

import bisect
import ctypes
import gc
import json
import os
import random
import sys
import weakref

# Whether the process runs under the address sanitizer, whose allocator ends the process on a
# request beyond what it can map, where the C library's refuses it: a count the vector's maximum
# size lets through (a Buffer's, of bytes, is 2**63-1) is then not asked for.
SANITIZED = hasattr(ctypes.CDLL(None), "__asan_init")

SLOTS = 6           # iterator variables i0 ... i5
BOUND = ("c", "d", "R", "r") + tuple("i%d" % slot for slot in range(SLOTS))  # the variables steps bind
SMALL = 6           # the longest list a step builds, but for resize and insert counts
BAD_ELEMENT = (TypeError, OverflowError, NotImplementedError)
REFUSED_HUGE = (IndexError, OverflowError, TypeError, NotImplementedError)
COUNT_REFUSED = (OverflowError, MemoryError)
MIXED = (ValueError, TypeError, IndexError)
ANY_ERROR = Exception

# Indexes, counts and keys at the ends of the 64-bit range, and beyond it.
EDGE = [2 ** 62, -2 ** 62, 2 ** 63 - 1, -2 ** 63, 2 ** 63 - 2, -2 ** 63 + 1]
BEYOND = [2 ** 63, 2 ** 64, -2 ** 63 - 1, 2 ** 64 - 1]

# The proxy entries that are no operation of the class.
NOT_OPERATIONS = {"__dict__", "__weakref__", "__module__", "__doc__", "thisown", "__repr__",
                  "__swig_destroy__", "__init__"}

PRELUDE = '''import itertools
import packetvanell as pv, _packetvane as _pv
class Raising:
    """A sequence whose item at `bad` raises."""
    def __init__(self, items, bad): self.items, self.bad = items, bad
    def __len__(self): return len(self.items)
    def __getitem__(self, i):
        if i == self.bad: raise RuntimeError("item %d" % i)
        return self.items[i]
class Lying(dict):
    """A mapping whose items() is no sequence."""
    def items(self): return 5
class Shrinking:
    """A sequence that says it is longer than it is."""
    def __init__(self, items): self.items = items
    def __len__(self): return len(self.items) + 2
    def __getitem__(self, i): return self.items[i]
'''


def proxy_operations(kind):
    """The operations a proxy class offers: its own entries but the boilerplate."""
    return sorted(name for name, value in vars(kind).items() if name not in NOT_OPERATIONS and value is not None)


def container_classes(pv, module):
    """The vector classes, and the map and the pair, by name."""
    names = sorted(name for name, value in vars(pv).items()
                   if isinstance(value, type) and hasattr(module, name + "_swigregister")
                   and hasattr(module, name + "_iterator") and name != "Int64StringMap")
    return names, "Int64StringMap", "Int64Pair"


def element_kind(kind):
    """What a vector class holds: "object", "str", "int32", "int64" or "uint8"."""
    def takes(value):
        try:
            kind([value])
            return True
        except Exception:
            return False
    if takes(None):
        return "object"
    if takes("x"):
        return "str"
    if not takes(256):
        return "uint8"
    return "int32" if not takes(2 ** 31) else "int64"


POOLS = [("AsObject", "[root.ChildAdd('n%d' % i).AsObject() for i in range(4)]"),
         ("ResultAdd", "[root.ChildAdd('n%d' % i).ResultAdd() for i in range(4)]")]


def element_pool(kind, hooks):
    """The library objects an object list of the class takes, made on a tree of the test hooks
    (the elements of most object lists can only be had from a server: theirs are None), the tree,
    and the text that makes them."""
    root = hooks.TreeCreate("model")
    for _, text in POOLS:
        pool = eval(text, {"root": root})
        try:
            kind(pool)
            return pool, root, "import pvtesthooks\nroot = pvtesthooks.TreeCreate('model')\nE = %s\n" % text
        except Exception:
            continue
    hooks.TreeDestroy(root)
    return [], None, "E = []\n"


def every_class(pv, module):
    """Every container class: the vector classes by name, then the map and the pair."""
    vectors, map_class, pair_class = container_classes(pv, module)
    return vectors + [map_class, pair_class]


# ---------------------------------------------------------------------------------------------
# Model iterators

class ModelIterator:
    """An iterator of the model: over a container (its model's id), of a kind ("forward",
    "reverse", "map"; what a map's gives: "items", "keys", "values"), at a position (an index from
    the front; for a map a key, or None at the end)."""

    def __init__(self, owner, kind, position, gives=None):
        self.owner, self.kind, self.position, self.gives = owner, kind, position, gives
        self.retired = False  # a place the model does not follow (a reverse one beyond the end)

    def clone(self):
        other = ModelIterator(self.owner, self.kind, self.position, self.gives)
        other.retired = self.retired
        return other


class Failure(Exception):
    pass


def held_elsewhere(kept):
    """The references to a kept handle beyond the record's own (and getrefcount's argument)."""
    return sys.getrefcount(kept[0]) - 2


class Program:
    """The steps of one job, and (with run=True) their making and checking."""

    def __init__(self, pv, module, class_name, seed, hooks=None, run=True):
        self.pv, self.module, self.name = pv, module, class_name
        self.kind = getattr(pv, class_name)
        self.random = random.Random("%s/%d" % (class_name, seed))
        self.run = run
        self.lines = []
        self.vector = class_name not in ("Int64StringMap", "Int64Pair")
        self.ops = proxy_operations(self.kind)
        self.holds = element_kind(self.kind) if self.vector else None
        self.hooks = hooks
        self.pool, self.tree, self.pool_text = element_pool(self.kind, hooks) \
            if self.vector and self.holds == "object" else ([], None, "")
        self.namespace = {}
        if run:
            exec(compile(PRELUDE, "<prelude>", "exec"), self.namespace)
            self.namespace["E"] = self.pool
        self.addresses = {int(e.this): i for i, e in enumerate(self.pool)}
        self.models = {}      # id -> list, dict or list of two
        self.released = set()  # the ids of released containers
        self.names = {}       # variable -> id
        self.next_id = 0
        self.iterators = {}   # slot -> ModelIterator
        self.iterator_ops = proxy_operations(pv.SwigPyIterator)
        # The containers and iterators the steps bound (weak references, by the object's id, with
        # the variable and the step), which must all be freed once the script drops them.
        self.handles = (self.kind, pv.SwigPyIterator)
        self.held = {}
        # And their handles, which take no weak reference: (the handle, the variable, the step, the
        # class) by the handle's id, each kept while anything else holds it; looked at again once
        # one of the objects died (its weak reference lands in `died`).
        self.kept = {}
        self.died = []
        self.leaked_handles = []  # (step, variable) of each handle drop() found held
        # Operations the model does not know: a class's or an iterator's new one is a failure.
        self.unknown = [op for op in self.ops if not hasattr(self, "op_" + op.strip("_"))] + \
            ["SwigPyIterator." + op for op in self.iterator_ops if op not in ITERATOR_OPERATIONS]

    # -- values ---------------------------------------------------------------------------------

    def element(self, bad=False):
        """(text, model value) of an element the class holds; with bad, one it refuses."""
        r = self.random
        kind = self.holds if self.vector else "str"
        if bad:
            return {"object": ("'x'", None), "str": ("5", None), "int32": (repr(r.choice(["x", 2 ** 31, -2 ** 31 - 1])), None),
                    "int64": (repr(r.choice(["x", 2 ** 63])), None), "uint8": (repr(r.choice([256, -1, "x"])), None)}[kind]
        if kind == "object":
            if self.pool and r.random() < 0.8:
                i = r.randrange(len(self.pool))
                return "E[%d]" % i, i
            return "None", None
        if kind == "str":
            value = r.choice(["", "a", "b", "x" * 30, "y" * 40, "\u00e9z"])
            return repr(value), value
        if kind == "int32":
            value = r.choice([0, 1, 2, 3, -1, 2 ** 31 - 1, -2 ** 31])
        elif kind == "int64":
            value = r.choice([0, 1, 2, 3, -5, 2 ** 63 - 1, -2 ** 63])
        else:
            value = r.choice([0, 1, 2, 255])
        return repr(value), value

    def elements(self, count=None):
        count = self.random.choice([0, 1, 1, 2, 3, SMALL]) if count is None else count
        made = [self.element() for _ in range(count)]
        return [t for t, _ in made], [v for _, v in made]

    def default(self):
        return {"object": None, "str": "", "int32": 0, "int64": 0, "uint8": 0}[self.holds]

    def index(self, n):
        """(text, value, beyond 64 bits) of an index for a container of n elements."""
        r = self.random.random()
        if r < 0.6 and n:
            i = self.random.randrange(-n, n)
        elif r < 0.75:
            i = self.random.choice([n, -n - 1, n + 1])
        elif r < 0.95:
            i = self.random.choice(EDGE)
        else:
            return None, self.random.choice(BEYOND), True
        return None, i, False

    def count(self):
        r = self.random.random()
        if r < 0.8:
            return self.random.choice([0, 1, 2, 3, 5])
        if r < 0.95 and not (SANITIZED and self.holds == "uint8"):
            return self.random.choice([2 ** 62, 2 ** 63 - 1, 2 ** 61])
        return self.random.choice([-1, 2 ** 64])

    def bound(self, n):
        return self.random.choice([None, 0, 1, -1, 2, -2, n, n + 3, -n - 3, 2 ** 63 - 1, -2 ** 63, 2 ** 70])

    def slice(self, n):
        step = self.random.choice([None, None, 1, -1, 2, -2, 3, 0, 2 ** 63 - 1, -2 ** 63, 2 ** 64])
        return slice(self.bound(n), self.bound(n), step)

    @staticmethod
    def slice_text(s):
        part = lambda v: "" if v is None else repr(v)
        return "%s:%s%s" % (part(s.start), part(s.stop), "" if s.step is None else ":" + repr(s.step))

    # -- containers -----------------------------------------------------------------------------

    def new_model(self, value):
        self.next_id += 1
        self.models[self.next_id] = value
        return self.next_id

    def model(self, var="c"):
        return self.models[self.names[var]]

    def target(self):
        return "c" if self.random.random() < 0.75 else "d"

    # -- steps ----------------------------------------------------------------------------------

    def step(self, text, expect, commit=None, bind=None):
        """Runs one step: the text, whose outcome (the value of `r` for a text that sets it, else
        None) must be `expect` (a value, or a tuple of exception classes); then commit() updates
        the model when the step succeeded. bind: the variable the step binds, when it succeeds."""
        refusal = isinstance(expect, tuple) and bool(expect) and isinstance(expect[0], type)
        self.lines.append((text, expect if refusal else None))
        if self.run:
            namespace = self.namespace
            namespace.pop("r", None)
            previous = namespace.get(bind) if bind else None
            try:
                exec(compile(text, "<step>", "exec"), namespace)
                outcome, raised = self.normal(namespace.get("r")), None
            except Exception as error:  # noqa: B902 - every outcome is compared
                # Its traceback (which would hold this frame and the proxies' frames, and with
                # them the containers and iterators, until a collection) is not kept.
                outcome, raised = None, error.with_traceback(None)
            self.follow_objects()
            if isinstance(expect, ANY_OF):
                if raised is None and outcome == expect.value or isinstance(raised, tuple(expect)):
                    return False
                raise Failure("%s where the model gives %s or raises %s" % (
                    "gave %s" % self.show(outcome) if raised is None else "raised %s: %s" % (
                        type(raised).__name__, str(raised)[:200]), self.show(expect.value),
                    "/".join(e.__name__ for e in expect)))
            if isinstance(expect, tuple) and expect and isinstance(expect[0], type):
                if raised is None:
                    raise Failure("returned %s where the model raises %s" % (
                        self.show(outcome), "/".join(e.__name__ for e in expect)))
                if not isinstance(raised, expect) or isinstance(raised, SystemError):
                    raise Failure("raised %s: %s where the model raises %s" % (
                        type(raised).__name__, str(raised)[:200], "/".join(e.__name__ for e in expect)))
                if bind and previous is not None:
                    namespace[bind] = previous
                return False
            if raised is not None:
                raise Failure("raised %s: %s where the model gives %s" % (
                    type(raised).__name__, str(raised)[:200], self.show(expect)))
            if expect is not ANY and outcome != expect:
                raise Failure("gave %s where the model gives %s" % (self.show(outcome), self.show(expect)))
        elif isinstance(expect, tuple) and expect and isinstance(expect[0], type):
            return False
        if commit:
            commit()
        return True

    @staticmethod
    def show(value):
        return repr(value)[:300]

    def follow_objects(self):
        """Takes a weak reference to each container and iterator the step left in a variable, and
        a reference to its handle; once one of them died, lets go of the handles that nothing else
        holds any more."""
        namespace = self.namespace
        for var in BOUND:
            value = namespace.get(var)
            if isinstance(value, self.handles):
                known = self.held.get(id(value))
                if known is None or known[0]() is not value:
                    self.held[id(value)] = (weakref.ref(value, self.died.append), var, len(self.lines) - 1)
                    handle = value.this
                    self.kept.setdefault(id(handle), (handle, var, len(self.lines) - 1, type(value).__name__))
        if self.died:
            self.let_go()

    def let_go(self):
        """Lets go of the kept handles that nothing else holds, and of those that this leaves so in
        turn (an iterator holds its container): they go where the script's last reference would
        have let them go, at the end of the step that dropped it."""
        while True:
            self.died.clear()
            free = [key for key, kept in self.kept.items() if not held_elsewhere(kept)]
            if not free:
                return
            for key in free:
                del self.kept[key]

    def drop(self):
        """Drops the script's variables; the containers and iterators that are still alive, as
        "variable (class, bound at step n, reference count k)" texts, and the handles still held
        of those that are not, as "the handle of variable (...)". A collection is made only when
        one outlives the drop: what it frees was kept by a cycle, not by a reference counted once
        too often."""
        self.namespace.clear()
        try:
            self.let_go()
            if all(ref() is None for ref, _, _ in self.held.values()) and not self.kept:
                return []
            gc.collect()
            self.let_go()
            alive = sorted((step, var, ref()) for ref, var, step in self.held.values() if ref() is not None)
            # Beside the script's: the tuple in `alive`, the loop's variable and getrefcount's argument.
            leaks = ["%s (%s, bound at step %d, %d references)" % (var, type(value).__name__, step,
                                                                  sys.getrefcount(value) - 3)
                     for step, var, value in alive]
            # The handle of an object still alive is held by it, and told with it.
            own = {id(value.this) for _, _, value in alive}
            held = sorted((kept for key, kept in self.kept.items() if key not in own and held_elsewhere(kept)),
                          key=lambda kept: (kept[2], kept[1]))
            self.leaked_handles = [(kept[2], kept[1]) for kept in held]
            return leaks + ["the handle of %s (%s, bound at step %d, %d references)"
                            % (kept[1], kept[3], kept[2], held_elsewhere(kept)) for kept in held]
        finally:
            self.kept.clear()

    def check_text(self):
        """The reads the check after the last step makes, as Python lines: each container's
        elements, then each followed iterator's value() (wrapped where the model's iterator
        raises, so that the script goes on to the next read)."""
        lines = ["# the check after the last step"]
        for var in ("c", "d"):
            if var not in self.names:
                continue
            if self.name == "Int64Pair":
                lines.append("%s.first, %s.second" % (var, var))
            elif not self.vector:
                lines.append("dict(%s.asdict()), list(%s.keys())" % (var, var))
            else:
                lines.append("[%s[i] for i in range(len(%s))]" % (var, var))
        for slot, it in sorted(self.iterators.items()):
            if not self.usable(it):
                continue
            expected = self.peek(it)
            if expected is StopIteration or expected is ReferenceError:
                lines.append("try:\n    i%d.value()\nexcept %s:\n    pass" % (slot, expected.__name__))
            else:
                lines.append("i%d.value()" % slot)
        return "\n".join(lines) + "\n"

    def normal(self, value):
        """A value read from the module in the model's terms: elements of object lists as their
        index in E, containers as lists, dicts or tuples."""
        pv = self.pv
        if value is None or isinstance(value, (bool, int, str)):
            return value
        if isinstance(value, (list, tuple)):
            return type(value)(self.normal(v) for v in value)
        if isinstance(value, dict):
            return {k: self.normal(v) for k, v in value.items()}
        if isinstance(value, pv.SwigPyIterator):
            return ITERATOR
        if isinstance(value, pv.Int64StringMap):
            return dict(value.asdict())
        if isinstance(value, pv.Int64Pair):
            return [value.first, value.second]
        if isinstance(value, self.kind) and self.vector:
            return [self.normal(value[i]) for i in range(len(value))]
        if hasattr(value, "this"):
            return self.addresses.get(int(value.this), "an object not in E")
        return ITERATOR if type(value).__name__ == "SwigPyObject" else value

    def check(self):
        """Compares each container with its model and each live iterator's element with the
        model's. Without run, only follows the model's iterators as the check does (its reads use
        the iterators), so that the steps made again from the seed are the steps that ran."""
        if not self.run:
            for _, it in sorted(self.iterators.items()):
                if self.usable(it):
                    self.peek(it)
            return
        namespace = self.namespace
        for var in ("c", "d"):
            if var not in self.names:
                continue
            expected = self.model(var)
            container = namespace[var]
            if self.name == "Int64Pair":
                got = [container.first, container.second]
            elif not self.vector:
                got = dict(container.asdict())
                if list(container.keys()) != sorted(expected):
                    raise Failure("%s.keys() is %s where the model's keys are %s" % (
                        var, self.show(list(container.keys())), sorted(expected)))
            else:
                got = [self.normal(container[i]) for i in range(len(container))]
            if got != expected:
                raise Failure("%s holds %s where the model holds %s" % (var, self.show(got), self.show(expected)))
        for slot, it in sorted(self.iterators.items()):
            if not self.usable(it):
                continue
            expected = self.peek(it)
            try:
                got = self.normal(namespace["i%d" % slot].value())
            except StopIteration:
                got = StopIteration
            except ReferenceError:
                got = ReferenceError
            except Exception as error:  # noqa: B902 - compared
                raise Failure("i%d.value() raised %s: %s" % (slot, type(error).__name__, str(error)[:200]))
            if got != expected:
                raise Failure("i%d.value() gives %s where the model's iterator gives %s" % (
                    slot, self.show(got), self.show(expected)))

    # -- the model's iterators -------------------------------------------------------------------

    def follow(self, it):
        """Takes the container's present bounds (a forward iterator beyond the end stands at the
        end; a reverse one beyond it is retired); False when the container was released."""
        if it.owner in self.released:
            return False
        m = self.models[it.owner]
        if it.kind == "forward":
            it.position = min(it.position, len(m))
        elif it.kind == "reverse" and it.position >= len(m):
            it.retired = True
        return True

    def rank(self, it):
        """The map iterator's place: the index of the first key not below its key."""
        keys = sorted(self.models[it.owner])
        return len(keys) if it.position is None else bisect.bisect_left(keys, it.position)

    def peek(self, it):
        if not self.follow(it):
            return ReferenceError
        m = self.models[it.owner]
        if it.kind == "forward":
            return m[it.position] if it.position < len(m) else StopIteration
        if it.kind == "reverse":
            return m[it.position] if it.position >= 0 else StopIteration
        keys = sorted(m)
        r = self.rank(it)
        if r == len(keys):
            return StopIteration
        key = keys[r]
        return {"items": (key, m[key]), "keys": key, "values": m[key]}[it.gives]

    def move(self, it, n):
        """Moves the iterator n places forward (backward for n < 0) as incr and decr do, one at a
        time; returns False when it met an end (StopIteration), where it stays."""
        self.follow(it)
        if it.kind == "map":
            keys = sorted(self.models[it.owner])
            r = self.rank(it)
            ok = n <= len(keys) - r if n >= 0 else -n <= r
            r = max(0, min(len(keys), r + n))
            it.position = None if r == len(keys) else keys[r]  # every move keeps the key it ends at
            return ok
        m = self.models[it.owner]
        if it.kind == "forward":
            low, high, target = 0, len(m), it.position + n
        else:
            low, high, target = -1, len(m) - 1, it.position - n
        it.position = max(low, min(high, target))
        return low <= target <= high

    def distance(self, a, b):
        """a.distance(b): the places from a to b."""
        if a.kind == "map":
            return self.rank(b) - self.rank(a)
        return (b.position - a.position) if a.kind == "forward" else (a.position - b.position)

    # -- iterator slots --------------------------------------------------------------------------

    def slot(self):
        return self.random.randrange(SLOTS)

    def live(self):
        """The slots of the iterators the model follows."""
        return [s for s in sorted(self.iterators) if self.usable(self.iterators[s])]

    def bind_iterator(self, slot, it):
        def commit():
            self.iterators[slot] = it
        return commit

    def usable(self, it):
        """Whether a step may use the iterator: not retired (the model cannot say where it is)."""
        if not it.retired:
            self.follow(it)
        return not it.retired

    # -- the sequence ----------------------------------------------------------------------------

    def start(self):
        """The first step: the containers c and d."""
        if self.name == "Int64Pair":
            a, b = self.random.choice([(0, 0), (1, 2), (2 ** 63 - 1, -2 ** 63)])
            self.names["c"] = self.new_model([a, b])
            self.names["d"] = self.new_model([3, 4])
            self.step("c = pv.Int64Pair(%d, %d)\nd = pv.Int64Pair(3, 4)" % (a, b), None)
            return
        if not self.vector:
            c, d = self.map_items(), self.map_items()
            self.names["c"], self.names["d"] = self.new_model(dict(c)), self.new_model(dict(d))
            self.step("c = pv.Int64StringMap(%r)\nd = pv.Int64StringMap(%r)" % (dict(c), dict(d)), None)
            return
        ct, cv = self.elements(self.random.choice([0, 1, 2, 4]))
        dt, dv = self.elements(self.random.choice([0, 1, 3]))
        self.names["c"], self.names["d"] = self.new_model(cv), self.new_model(dv)
        self.step("c = pv.%s([%s])\nd = pv.%s([%s])" % (self.name, ", ".join(ct), self.name, ", ".join(dt)), None)

    def make(self, number):
        """Makes step `number` (0: the containers); raises Failure at a difference."""
        if number == 0:
            self.start()
        else:
            ops = list(self.ops) + ["delete", "new", "reassign"]
            ops += ["iter"] * 3 if self.name == "Int64Pair" else ["iterator_step"] * 6
            getattr(self, "op_" + self.random.choice(ops).strip("_"))()
        self.check()

    def close(self):
        if self.tree is not None:
            self.hooks.TreeDestroy(self.tree)
            self.tree = None

    # == operations of every container ============================================================

    def op_new(self):
        """A container made anew: from nothing, a count, a count and an element, a Python
        sequence or mapping, another container, itself, a released one, or a misbehaving one."""
        var = self.target()
        r = self.random.random()
        if self.name == "Int64Pair":
            return self.pair_new(var)
        if not self.vector:
            return self.map_new(var)
        if r < 0.15:
            count = self.count()
            if count < 0 or count >= 2 ** 63:
                expect = REFUSED_HUGE
            elif count > SMALL:
                expect = COUNT_REFUSED
            else:
                expect = None
            value = [self.default()] * count if expect is None else None
            if self.random.random() < 0.5:
                et, ev = self.element()
                text = "%s = pv.%s(%d, %s)" % (var, self.name, count, et)
                value = [ev] * count if expect is None else None
            else:
                text = "%s = pv.%s(%d)" % (var, self.name, count)
            return self.rebind(var, text, expect, value)
        if r < 0.45:
            et, ev = self.elements()
            shape = self.random.choice(["[%s]", "(%s,)"]) if et else "[%s]"
            return self.rebind(var, "%s = pv.%s(%s)" % (var, self.name, shape % ", ".join(et)), None, ev)
        if r < 0.6:
            other = self.random.choice(["c", "d"])
            return self.rebind(var, "%s = pv.%s(%s)" % (var, self.name, other), None, list(self.model(other)))
        if r < 0.7 and "R" in self.names:
            return self.rebind(var, "%s = pv.%s(R)" % (var, self.name), (ANY_ERROR,), None)
        if r < 0.8:
            et, ev = self.elements(self.random.choice([1, 2, 3]))
            bad = self.random.randrange(len(et))
            return self.rebind(var, "%s = pv.%s(Raising([%s], %d))" % (var, self.name, ", ".join(et), bad),
                               (ANY_ERROR,), None)
        if r < 0.9:
            et, ev = self.elements(self.random.choice([0, 1, 2]))
            return self.rebind(var, "%s = pv.%s(Shrinking([%s]))" % (var, self.name, ", ".join(et)), (ANY_ERROR,), None)
        et, ev = self.elements(self.random.choice([1, 2]))
        bt, _ = self.element(bad=True)
        items = et + [bt]
        self.random.shuffle(items)
        return self.rebind(var, "%s = pv.%s([%s])" % (var, self.name, ", ".join(items)), (TypeError, OverflowError), None)

    def rebind(self, var, text, expect, value):
        def commit():
            self.names[var] = self.new_model(value)
        return self.step(text, expect if expect is not None else None, commit, bind=var)

    def op_delete(self):
        """The container d released by its delete_ function (its iterators then raise
        ReferenceError), kept as R, and d made anew."""
        if self.name == "Int64Pair":
            text = "R = d\n_pv.delete_Int64Pair(R)\nd = pv.Int64Pair(5, 6)"
            value = [5, 6]
        elif not self.vector:
            text = "R = d\n_pv.delete_Int64StringMap(R)\nd = pv.Int64StringMap({7: 'g'})"
            value = {7: "g"}
        else:
            et, value = self.elements(self.random.choice([0, 1, 2]))
            text = "R = d\n_pv.delete_%s(R)\nd = pv.%s([%s])" % (self.name, self.name, ", ".join(et))

        def commit():
            self.released.add(self.names["d"])
            self.names["R"] = self.names["d"]
            self.names["d"] = self.new_model(value)
        self.step(text, None, commit)

    def op_reassign(self):
        """c and d exchanged as variables (the iterators stay with their containers)."""
        def commit():
            self.names["c"], self.names["d"] = self.names["d"], self.names["c"]
        self.step("c, d = d, c", None, commit)

    def op_len(self):
        var = self.target()
        self.step("r = len(%s)" % var, len(self.model(var)))

    def op_bool(self):
        var = self.target()
        self.step("r = bool(%s)" % var, bool(self.model(var)))

    def op_nonzero(self):
        var = self.target()
        self.step("r = %s.__nonzero__()" % var, bool(self.model(var)))

    def op_iter(self):
        """Python's own iteration: for, list(), in, and ==."""
        var = self.target()
        m = self.model(var)
        r = self.random.random()
        if self.name == "Int64Pair":
            if r < 0.4:
                return self.step("r = list(itertools.islice(%s, 4))" % var, list(m))
            if r < 0.7:
                return self.step("a, b = %s\nr = [a, b]" % var, list(m))
            if r < 0.85:
                value = self.random.choice(m + [7, -1])
                return self.step("r = %d in %s" % (value, var), value in m)
            return self.step("r = %s == pv.Int64Pair(%s.first, %s.second)" % (var, var, var), False)
        if not self.vector:
            if r < 0.5:
                return self.step("r = list(itertools.islice(%s, 20))" % var, sorted(m)[:20])
            return self.step("r = %s == pv.Int64StringMap(%s)" % (var, var), False)
        if r < 0.4:
            return self.step("r = list(itertools.islice(%s, 20))" % var, m[:20])
        if r < 0.55:
            return self.step("r = [x for x in %s]" % var, list(m))
        if r < 0.85:
            et, ev = self.element()
            # Object proxies compare by identity: only None is found.
            found = (ev in m) if self.holds != "object" else (ev is None and None in m)
            return self.step("r = %s in %s" % (et, var), found)
        return self.step("r = %s == pv.%s(%s)" % (var, self.name, var), False)

    # == vectors ==================================================================================

    def op_getitem(self):
        var = self.target()
        if self.name == "Int64Pair":
            return self.pair_getitem(var)
        if not self.vector:
            return self.map_getitem(var)
        m = self.model(var)
        if self.random.random() < 0.6:
            _, i, beyond = self.index(len(m))
            if beyond:
                return self.step("r = %s[%d]" % (var, i), REFUSED_HUGE)
            if -len(m) <= i < len(m):
                return self.step("r = %s[%d]" % (var, i), m[i])
            return self.step("r = %s[%d]" % (var, i), (IndexError,))
        s = self.slice(len(m))
        try:
            expected = m[s]
        except ValueError:
            expected = (ValueError,)
        return self.step("r = %s[%s]" % (var, self.slice_text(s)), expected)

    def right_hand_side(self, var):
        """(text, elements or None for one refused) of a sequence given to a slice."""
        r = self.random.random()
        if r < 0.45:
            et, ev = self.elements(self.random.choice([0, 1, 2, 3]))
            shape = "[%s]" if self.random.random() < 0.7 or not et else "(%s,)"
            return shape % ", ".join(et), ev
        if r < 0.65:
            return var, list(self.model(var))
        if r < 0.75:
            other = "d" if var == "c" else "c"
            return other, list(self.model(other))
        if r < 0.85:
            s = self.slice(len(self.model(var)))
            try:
                return "%s[%s]" % (var, self.slice_text(s)), self.model(var)[s]
            except ValueError:
                pass
        if r < 0.92 and "R" in self.names:
            return "R", None
        et, ev = self.elements(self.random.choice([1, 2]))
        return "Raising([%s], %d)" % (", ".join(et), len(et) - 1), None

    def op_setitem(self):
        var = self.target()
        if self.name == "Int64Pair":
            return self.pair_setitem(var)
        if not self.vector:
            return self.map_setitem(var)
        m = self.model(var)
        r = self.random.random()
        if r < 0.35:
            _, i, beyond = self.index(len(m))
            bad = self.random.random() < 0.1
            et, ev = self.element(bad=bad)
            if beyond:
                return self.step("%s[%d] = %s" % (var, i, et), REFUSED_HUGE)
            if not -len(m) <= i < len(m):
                return self.step("%s[%d] = %s" % (var, i, et), (IndexError,) if not bad else (IndexError,) + BAD_ELEMENT)
            if bad:
                return self.step("%s[%d] = %s" % (var, i, et), BAD_ELEMENT)
            return self.step("%s[%d] = %s" % (var, i, et), None, lambda: m.__setitem__(i, ev))
        s = self.slice(len(m))
        if r < 0.45:
            after = list(m)
            try:
                del after[s]
            except ValueError:
                return self.step("%s.__setitem__(slice%r)" % (var, (s.start, s.stop, s.step)), (ValueError,))
            return self.step("%s.__setitem__(slice%r)" % (var, (s.start, s.stop, s.step)), None,
                             lambda: m.__setitem__(slice(None), after))
        text, values = self.right_hand_side(var)
        after = list(m)
        code = "%s[%s] = %s" % (var, self.slice_text(s), text)
        if values is None:
            return self.step(code, (ANY_ERROR,))
        try:
            after[s] = values
        except ValueError:
            return self.step(code, (ValueError,))
        return self.step(code, None, lambda: m.__setitem__(slice(None), after))

    def op_delitem(self):
        var = self.target()
        if not self.vector:
            return self.map_delitem(var)
        m = self.model(var)
        if self.random.random() < 0.5:
            _, i, beyond = self.index(len(m))
            if beyond:
                return self.step("del %s[%d]" % (var, i), REFUSED_HUGE)
            if -len(m) <= i < len(m):
                return self.step("del %s[%d]" % (var, i), None, lambda: m.__delitem__(i))
            return self.step("del %s[%d]" % (var, i), (IndexError,))
        s = self.slice(len(m))
        after = list(m)
        try:
            del after[s]
        except ValueError:
            return self.step("del %s[%s]" % (var, self.slice_text(s)), (ValueError,))
        return self.step("del %s[%s]" % (var, self.slice_text(s)), None, lambda: m.__setitem__(slice(None), after))

    def two_bounds(self, n):
        pick = lambda: self.random.choice([0, 1, 2, -1, -2, n, n + 2, -n - 2, 2 ** 63 - 1, -2 ** 63, 2 ** 64])
        return pick(), pick()

    def op_getslice(self):
        var = self.target()
        m = self.model(var)
        i, j = self.two_bounds(len(m))
        text = "r = %s.__getslice__(%d, %d)" % (var, i, j)
        if max(i, j) >= 2 ** 63:
            return self.step(text, REFUSED_HUGE)
        return self.step(text, m[i:j])

    def op_setslice(self):
        var = self.target()
        m = self.model(var)
        i, j = self.two_bounds(len(m))
        if self.random.random() < 0.3:
            text = "%s.__setslice__(%d, %d)" % (var, i, j)
            values, given = [], None
        else:
            given, values = self.right_hand_side(var)
            text = "%s.__setslice__(%d, %d, %s)" % (var, i, j, given)
        if max(i, j) >= 2 ** 63:
            return self.step(text, REFUSED_HUGE)
        if values is None:
            return self.step(text, (ANY_ERROR,))
        after = list(m)
        after[i:j] = values
        return self.step(text, None, lambda: m.__setitem__(slice(None), after))

    def op_delslice(self):
        var = self.target()
        m = self.model(var)
        i, j = self.two_bounds(len(m))
        text = "%s.__delslice__(%d, %d)" % (var, i, j)
        if max(i, j) >= 2 ** 63:
            return self.step(text, REFUSED_HUGE)
        after = list(m)
        del after[i:j]
        return self.step(text, None, lambda: m.__setitem__(slice(None), after))

    def op_append(self, name="append"):
        var = self.target()
        m = self.model(var)
        bad = self.random.random() < 0.1
        et, ev = self.element(bad=bad)
        if bad:
            return self.step("%s.%s(%s)" % (var, name, et), BAD_ELEMENT)
        return self.step("%s.%s(%s)" % (var, name, et), None, lambda: m.append(ev))

    def op_push_back(self):
        self.op_append("push_back")

    def op_pop(self):
        var = self.target()
        m = self.model(var)
        if not m:
            return self.step("r = %s.pop()" % var, (IndexError,))
        return self.step("r = %s.pop()" % var, m[-1], lambda: m.pop())

    def op_pop_back(self):
        var = self.target()
        m = self.model(var)
        if not m:
            return self.step("%s.pop_back()" % var, (IndexError,))
        return self.step("%s.pop_back()" % var, None, lambda: m.pop())

    def op_front(self, name="front", at=0):
        var = self.target()
        m = self.model(var)
        return self.step("r = %s.%s()" % (var, name), m[at] if m else (IndexError,))

    def op_back(self):
        self.op_front("back", -1)

    def op_size(self):
        var = self.target()
        self.step("r = %s.size()" % var, len(self.model(var)))

    def op_empty(self):
        var = self.target()
        self.step("r = %s.empty()" % var, not self.model(var))

    def op_clear(self):
        var = self.target()
        m = self.model(var)
        self.step("%s.clear()" % var, None, lambda: m.clear())

    def op_capacity(self):
        var = self.target()
        n = len(self.model(var))
        self.step("r = %s.capacity() >= %d" % (var, n), True)

    def op_get_allocator(self):
        var = self.target()
        self.step("r = %s.get_allocator() is not None" % var, True)

    def op_reserve(self):
        var = self.target()
        n = self.count()
        expect = REFUSED_HUGE if n < 0 or n >= 2 ** 63 else COUNT_REFUSED if n > SMALL else None
        self.step("%s.reserve(%d)" % (var, n), expect)

    def op_resize(self):
        var = self.target()
        m = self.model(var)
        n = self.count()
        expect = REFUSED_HUGE if n < 0 or n >= 2 ** 63 else COUNT_REFUSED if n > SMALL else None
        if self.random.random() < 0.5:
            et, ev = self.element()
            text = "%s.resize(%d, %s)" % (var, n, et)
        else:
            text, ev = "%s.resize(%d)" % (var, n), self.default()

        def commit():
            m[:] = m[:n] + [ev] * (n - len(m))
        self.step(text, expect, commit)

    def op_assign(self):
        var = self.target()
        m = self.model(var)
        n = self.count()
        expect = REFUSED_HUGE if n < 0 or n >= 2 ** 63 else COUNT_REFUSED if n > SMALL else None
        et, ev = self.element()
        self.step("%s.assign(%d, %s)" % (var, n, et), expect, lambda: m.__setitem__(slice(None), [ev] * n))

    def op_swap(self):
        var = self.target()
        r = self.random.random()
        other = "d" if var == "c" else "c"
        if r < 0.15:
            other = var
        elif r < 0.25 and "R" in self.names:
            return self.step("%s.swap(R)" % var, (ANY_ERROR,))
        elif r < 0.35:
            return self.step("%s.swap(%s)" % (var, "[]" if self.vector else "{}"), (TypeError,))
        a, b = self.names[var], self.names[other]

        def commit():
            self.models[a], self.models[b] = self.models[b], self.models[a]
        self.step("%s.swap(%s)" % (var, other), None, commit)

    # -- positions -------------------------------------------------------------------------------

    def op_iterator(self, name="iterator"):
        var = self.target()
        slot = self.slot()
        owner = self.names[var]
        m = self.models[owner]
        if self.vector:
            it = {"iterator": lambda: ModelIterator(owner, "forward", 0),
                  "begin": lambda: ModelIterator(owner, "forward", 0),
                  "end": lambda: ModelIterator(owner, "forward", len(m)),
                  "rbegin": lambda: ModelIterator(owner, "reverse", len(m) - 1),
                  "rend": lambda: ModelIterator(owner, "reverse", -1)}[name]()
        else:
            first = min(m) if m else None
            it = ModelIterator(owner, "map", first, {"iterator": "items", "key_iterator": "keys",
                                                     "value_iterator": "values", "iterkeys": "keys",
                                                     "itervalues": "values", "iteritems": "items",
                                                     "iter": "keys"}[name])
        if name == "iter":
            text = "i%d = iter(%s)" % (slot, var)
        else:
            text = "i%d = %s.%s()" % (slot, var, name)
        self.step(text, None, self.bind_iterator(slot, it))

    def op_begin(self):
        self.op_iterator("begin")

    def op_end(self):
        self.op_iterator("end")

    def op_rbegin(self):
        self.op_iterator("rbegin")

    def op_rend(self):
        self.op_iterator("rend")

    def position(self, var, end_allowed):
        """(text, state) of a position given to var's insert or erase: one of the live iterators
        (own, another container's, a released one's, a reverse one), or another class's; state is
        the model iterator, or a tuple of the exceptions the call must raise."""
        own = self.names[var]
        candidates = self.live()
        r = self.random.random()
        if r < 0.1 or not candidates:
            return "pv.StringList(['x']).iterator()", (TypeError, NotImplementedError)
        if r < 0.2:
            # Handed back by incr of a temporary.
            m = self.model(var)
            k = min(self.random.choice([0, 1, len(m)]), len(m))
            text = "%s.iterator().incr(%d)" % (var, k)
            return text, ModelIterator(own, "forward", k) if k < len(m) or end_allowed else (IndexError,)
        if r < 0.3:
            # A new empty list's: its storage and an empty list's are both none.
            return "pv.%s().%s()" % (self.name, "begin" if "begin" in self.ops else "iterator"), (IndexError,)
        slot = self.random.choice(candidates)
        it = self.iterators[slot]
        if it.kind == "reverse":
            return "i%d" % slot, (TypeError, NotImplementedError)
        if it.owner in self.released:
            return "i%d" % slot, (ReferenceError,)
        if it.owner != own:
            return "i%d" % slot, (IndexError,)
        n = len(self.models[own])
        if it.position > n or it.position == n and not end_allowed:
            return "i%d" % slot, (IndexError,)
        return "i%d" % slot, it

    def op_erase(self):
        var = self.target()
        m = self.model(var)
        slot = self.slot()
        if self.random.random() < 0.7:
            text, at = self.position(var, False)
            code = "i%d = %s.erase(%s)" % (slot, var, text)
            if isinstance(at, tuple):
                return self.step(code, at, bind="i%d" % slot)
            i = at.position

            def commit():
                del m[i]
                self.iterators[slot] = ModelIterator(at.owner, "forward", i)
            return self.step(code, None, commit, bind="i%d" % slot)
        text1, first = self.position(var, True)
        text2, last = self.position(var, True)
        code = "i%d = %s.erase(%s, %s)" % (slot, var, text1, text2)
        if isinstance(first, tuple) or isinstance(last, tuple):
            return self.refused_pair(code, first, last, slot)
        if first.position > last.position:
            return self.step(code, (IndexError,), bind="i%d" % slot)
        i, j = first.position, last.position

        def commit():
            del m[i:j]
            self.iterators[slot] = ModelIterator(first.owner, "forward", i)
        return self.step(code, None, commit, bind="i%d" % slot)

    def refused_pair(self, code, first, last, slot):
        """A range with a position the call refuses: what either would raise."""
        raised = tuple(set((first if isinstance(first, tuple) else ()) + (last if isinstance(last, tuple) else ())))
        return self.step(code, raised, bind="i%d" % slot)

    def op_insert(self):
        var = self.target()
        m = self.model(var)
        slot = self.slot()
        text, at = self.position(var, True)
        et, ev = self.element()
        if self.random.random() < 0.6:
            code = "i%d = %s.insert(%s, %s)" % (slot, var, text, et)
            if isinstance(at, tuple):
                return self.step(code, at, bind="i%d" % slot)
            i = at.position

            def commit():
                m.insert(i, ev)
                self.iterators[slot] = ModelIterator(at.owner, "forward", i)
            return self.step(code, None, commit, bind="i%d" % slot)
        n = self.count()
        code = "%s.insert(%s, %d, %s)" % (var, text, n, et)
        if isinstance(at, tuple):
            expect = at if 0 <= n < 2 ** 63 else at + REFUSED_HUGE
            return self.step(code, expect)
        if n < 0 or n >= 2 ** 63:
            return self.step(code, REFUSED_HUGE)
        if n > SMALL:
            return self.step(code, COUNT_REFUSED)
        i = at.position
        return self.step(code, None, lambda: m.__setitem__(slice(i, i), [ev] * n))

    # -- iterator steps --------------------------------------------------------------------------

    def op_iterator_step(self):
        """One operation of an iterator: read, moved (by huge counts too), copied, compared with
        another (of another container too), or handed back by incr or decr of a temporary."""
        slots = self.live()
        if not slots:
            if self.vector:
                return self.op_iterator(self.random.choice([n for n in ("iterator", "begin", "end", "rbegin", "rend")
                                                            if n in self.ops]))
            return self.op_iterator(self.random.choice(["iterator", "key_iterator", "value_iterator"]))
        slot = self.random.choice(slots)
        it = self.iterators[slot]
        name = "i%d" % slot
        op = self.random.choice(self.iterator_ops + ["temporary"])
        released = it.owner in self.released
        if released and op not in ("__iter__", "copy"):
            other = self.random.choice(slots)
            if op in ("__eq__", "__ne__"):
                # Refused, or (as the interpreter does when a comparison is not implemented) told
                # apart by identity.
                text = "r = %s %s i%d" % (name, "==" if op == "__eq__" else "!=", other)
                return self.step(text, ANY_OF((slot == other) == (op == "__eq__"), (ReferenceError, TypeError)))
            if op in ("equal", "distance", "__sub__"):
                text = {"__eq__": "r = %s == i%d", "__ne__": "r = %s != i%d", "equal": "r = %s.equal(i%d)",
                        "distance": "r = %s.distance(i%d)", "__sub__": "r = %s - i%d"}[op] % (name, other)
                return self.step(text, (ReferenceError, TypeError))
            text = {"value": "r = %s.value()", "next": "r = %s.next()", "__next__": "r = next(%s)",
                    "previous": "r = %s.previous()", "incr": "%s.incr(1)", "decr": "%s.decr(1)",
                    "advance": "%s.advance(1)", "__iadd__": "%s += 1", "__isub__": "%s -= 1",
                    "__add__": "r = %s + 1", "temporary": "r = %s.copy().incr(0)"}[op] % name
            return self.step(text, (ReferenceError, TypeError) if op in ("__add__",) else (ReferenceError,))
        if op == "__iter__":
            return self.step("r = iter(%s) is %s" % (name, name), True)
        if op == "value":
            return self.step("r = %s.value()" % name, self.expected_read(it))
        if op in ("next", "__next__"):
            text = "r = %s.next()" % name if op == "next" else "r = next(%s)" % name
            value = self.peek(it)
            if value is StopIteration:
                return self.step(text, (StopIteration,))
            return self.step(text, value, lambda: self.move(it, 1))
        if op == "previous":
            probe = it.clone()
            if not self.move(probe, -1):
                return self.step("r = %s.previous()" % name, (StopIteration,)) or self.settle(it, -1)
            return self.step("r = %s.previous()" % name, self.peek(probe), lambda: self.move(it, -1))
        if op in ("incr", "decr", "advance", "__iadd__", "__isub__"):
            n = self.random.choice([0, 1, 1, 2, 3, 2 ** 63 - 1, 2 ** 64 - 1, 2 ** 64, -1])
            if op in ("advance", "__iadd__", "__isub__"):
                n = self.random.choice([0, 1, -1, 2, -2, 2 ** 63 - 1, -2 ** 63, -2 ** 63 + 1, 2 ** 63])
            text = {"incr": "%s.incr(%d)", "decr": "%s.decr(%d)", "advance": "%s.advance(%d)",
                    "__iadd__": "%s += %d", "__isub__": "%s -= %d"}[op] % (name, n)
            signed = {"incr": n, "decr": -n, "advance": n, "__iadd__": n, "__isub__": -n}[op]
            unsigned = op in ("incr", "decr")
            if (unsigned and not 0 <= n < 2 ** 64) or (not unsigned and not -2 ** 63 <= n < 2 ** 63):
                return self.step(text, REFUSED_HUGE)
            if not unsigned and n == -2 ** 63:
                # The largest negative count, which no move can negate: it goes to the end it names
                # and raises StopIteration, or is refused; the model stops following the iterator.
                return self.step(text, (StopIteration, OverflowError, TypeError)) or self.retire(it)
            probe = it.clone()
            if self.move(probe, signed):
                return self.step(text, None, lambda: self.move(it, signed))
            return self.step(text, (StopIteration,)) or self.settle(it, signed)
        if op in ("__add__", "__sub__") and self.random.random() < 0.6:
            n = self.random.choice([0, 1, -1, 2, 3, 2000, 2 ** 63 - 1, -2 ** 63, -2 ** 63 + 1])
            signed = n if op == "__add__" else -n
            target = self.slot()
            text = "i%d = %s %s %d" % (target, name, "+" if op == "__add__" else "-", n)
            if n == -2 ** 63:
                return self.step(text, (TypeError, OverflowError), bind="i%d" % target)
            probe = it.clone()
            if self.move(probe, signed):
                return self.step(text, None, self.bind_iterator(target, probe), bind="i%d" % target)
            return self.step(text, (TypeError,), bind="i%d" % target)
        if op == "copy":
            target = self.slot()
            return self.step("i%d = %s.copy()" % (target, name), None, self.bind_iterator(target, it.clone()))
        if op == "temporary":
            target = self.slot()
            n = self.random.choice([0, 1, 2])
            way = self.random.choice(["incr", "decr"])
            probe = it.clone()
            text = "i%d = %s.copy().%s(%d)" % (target, name, way, n)
            if self.random.random() < 0.5:
                # A fresh iterator of the container, moved at once.
                var = [v for v in ("c", "d") if self.names.get(v) == it.owner]
                if var and it.kind != "map" and self.vector:
                    maker = "iterator" if way == "incr" else ("end" if "end" in self.ops else None)
                    if maker:
                        m = self.models[it.owner]
                        probe = ModelIterator(it.owner, "forward", 0 if maker == "iterator" else len(m))
                        text = "i%d = %s.%s().%s(%d)" % (target, var[0], maker, way, n)
            if self.move(probe, n if way == "incr" else -n):
                return self.step(text, None, self.bind_iterator(target, probe), bind="i%d" % target)
            return self.step(text, (StopIteration,), bind="i%d" % target)
        # Comparisons with another iterator: equal, distance, ==, !=, -.
        other_slot = self.random.choice(slots)
        other = self.iterators[other_slot]
        text = {"__eq__": "r = %s == i%d", "__ne__": "r = %s != i%d", "equal": "r = %s.equal(i%d)",
                "distance": "r = %s.distance(i%d)", "__sub__": "r = %s - i%d", "__add__": "r = %s - i%d"}[op] % (
            name, other_slot)
        if other.owner in self.released:
            if op in ("__eq__", "__ne__"):
                return self.step(text, ANY_OF(op == "__ne__", (ReferenceError, TypeError)))
            return self.step(text, (ReferenceError, TypeError) if op in ("__sub__", "__add__") else (ReferenceError,))
        if not self.usable(other):
            return None
        if other.kind != it.kind:
            if op in ("__eq__", "__ne__"):
                return self.step(text, op == "__ne__")
            return self.step(text, (ValueError,) if op in ("equal", "distance") else (TypeError, ValueError))
        if other.owner != it.owner:
            # Iterators of two containers: refused, or (==, !=) told apart.
            if op in ("__eq__", "__ne__", "equal"):
                return self.step(text, ANY_OF(op == "__ne__", MIXED))
            return self.step(text, MIXED)
        self.follow(it)
        self.follow(other)
        if op in ("__eq__", "equal"):
            return self.step(text, self.distance(it, other) == 0)
        if op == "__ne__":
            return self.step(text, self.distance(it, other) != 0)
        if op == "distance":
            return self.step(text, self.distance(it, other))
        return self.step(text, self.distance(other, it))

    @staticmethod
    def retire(it):
        it.retired = True
        return False

    def settle(self, it, n):
        """Moves the model's iterator as far as a refused move goes."""
        self.move(it, n)
        return False

    def expected_read(self, it):
        value = self.peek(it)
        return (StopIteration,) if value is StopIteration else (ReferenceError,) if value is ReferenceError else value

    # == the map ==================================================================================

    def key(self):
        r = self.random.random()
        if r < 0.8:
            return self.random.choice([0, 1, 2, 3, 5, 8, -1])
        if r < 0.95:
            return self.random.choice([2 ** 63 - 1, -2 ** 63])
        return self.random.choice([2 ** 63, -2 ** 63 - 1])

    def map_items(self):
        count = self.random.choice([0, 1, 1, 2, 4])
        return [(self.random.choice([0, 1, 2, 3, 5, 2 ** 63 - 1, -2 ** 63]), self.element()[1]) for _ in range(count)]

    def map_new(self, var):
        r = self.random.random()
        if r < 0.4:
            items = dict(self.map_items())
            return self.rebind(var, "%s = pv.Int64StringMap(%r)" % (var, items), None, items)
        if r < 0.55:
            other = self.random.choice(["c", "d"])
            return self.rebind(var, "%s = pv.Int64StringMap(%s)" % (var, other), None, dict(self.model(other)))
        if r < 0.6:
            return self.rebind(var, "%s = pv.Int64StringMap()" % var, None, {})
        if r < 0.7 and "R" in self.names:
            return self.rebind(var, "%s = pv.Int64StringMap(R)" % var, (ANY_ERROR,), None)
        if r < 0.8:
            return self.rebind(var, "%s = pv.Int64StringMap(Lying({1: 'a'}))" % var, (ANY_ERROR,), None)
        if r < 0.9:
            bad = self.random.choice(["{'a': 'x'}", "{1: 5}", "{2 ** 64: 'x'}", "[(1, 'a')]", "5"])
            return self.rebind(var, "%s = pv.Int64StringMap(%s)" % (var, bad), (ANY_ERROR,), None)
        return self.rebind(var, "%s = pv.Int64StringMap(Raising([(1, 'a'), (2, 'b')], 1))" % var, (ANY_ERROR,), None)

    def map_getitem(self, var):
        m = self.model(var)
        k = self.key()
        if abs(k) > 2 ** 63 or k == 2 ** 63:
            return self.step("r = %s[%d]" % (var, k), REFUSED_HUGE)
        return self.step("r = %s[%d]" % (var, k), m[k] if k in m else (IndexError,))

    def map_setitem(self, var):
        m = self.model(var)
        k = self.key()
        huge = k >= 2 ** 63 or k < -2 ** 63
        if self.random.random() < 0.3:
            return self.step("%s.__setitem__(%d)" % (var, k), REFUSED_HUGE if huge else None, lambda: m.pop(k, None))
        _, v = self.element()
        return self.step("%s[%d] = %r" % (var, k, v), REFUSED_HUGE if huge else None, lambda: m.__setitem__(k, v))

    def map_delitem(self, var):
        m = self.model(var)
        k = self.key()
        if k >= 2 ** 63 or k < -2 ** 63:
            return self.step("del %s[%d]" % (var, k), REFUSED_HUGE)
        if k not in m:
            return self.step("del %s[%d]" % (var, k), (IndexError,))
        return self.step("del %s[%d]" % (var, k), None, lambda: m.pop(k))

    def op_contains(self, name="__contains__"):
        var = self.target()
        k = self.key()
        if k >= 2 ** 63 or k < -2 ** 63:
            expect = REFUSED_HUGE if name == "has_key" else ANY_OF(False, REFUSED_HUGE)
        else:
            expect = k in self.model(var)
        text = "r = %s.has_key(%d)" % (var, k) if name == "has_key" else "r = %d in %s" % (k, var)
        self.step(text, expect)

    def op_has_key(self):
        self.op_contains("has_key")

    def op_keys(self):
        var = self.target()
        self.step("r = %s.keys()" % var, sorted(self.model(var)))

    def op_values(self):
        var = self.target()
        m = self.model(var)
        self.step("r = %s.values()" % var, [m[k] for k in sorted(m)])

    def op_items(self):
        var = self.target()
        m = self.model(var)
        self.step("r = %s.items()" % var, [(k, m[k]) for k in sorted(m)])

    def op_asdict(self):
        var = self.target()
        self.step("r = %s.asdict()" % var, dict(self.model(var)))

    def op_key_iterator(self):
        self.op_iterator("key_iterator")

    def op_value_iterator(self):
        self.op_iterator("value_iterator")

    def op_iterkeys(self):
        self.op_iterator("iterkeys")

    def op_itervalues(self):
        self.op_iterator("itervalues")

    def op_iteritems(self):
        self.op_iterator("iteritems")

    def op_find(self, name="find"):
        var = self.target()
        m = self.model(var)
        k = self.key()
        slot = self.slot()
        text = "i%d = %s.%s(%d)" % (slot, var, name, k)
        if k >= 2 ** 63 or k < -2 ** 63:
            return self.step(text, REFUSED_HUGE, bind="i%d" % slot)
        keys = sorted(m)
        if name == "find":
            at = k if k in m else None
        elif name == "lower_bound":
            r = bisect.bisect_left(keys, k)
            at = keys[r] if r < len(keys) else None
        else:
            r = bisect.bisect_right(keys, k)
            at = keys[r] if r < len(keys) else None
        self.step(text, None, self.bind_iterator(slot, ModelIterator(self.names[var], "map", at, "items")),
                  bind="i%d" % slot)

    def op_lower_bound(self):
        self.op_find("lower_bound")

    def op_upper_bound(self):
        self.op_find("upper_bound")

    # == the pair =================================================================================

    def op_first(self, name="first", at=0):
        var = self.target()
        m = self.model(var)
        if self.random.random() < 0.5:
            return self.step("r = %s.%s" % (var, name), m[at])
        v = self.random.choice([0, 7, -1, 2 ** 63 - 1, -2 ** 63, 2 ** 63, "x"])
        if not isinstance(v, int) or not -2 ** 63 <= v < 2 ** 63:
            return self.step("%s.%s = %r" % (var, name, v), (TypeError, OverflowError))
        return self.step("%s.%s = %r" % (var, name, v), None, lambda: m.__setitem__(at, v))

    def op_second(self):
        self.op_first("second", 1)

    def pair_index(self):
        return self.random.choice([0, 1, -1, -2, 2, -3, 3, 5, 2 ** 63])

    def pair_getitem(self, var):
        m = self.model(var)
        i = self.pair_index()
        return self.step("r = %s[%d]" % (var, i), m[i] if -2 <= i < 2 else (IndexError,))

    def pair_setitem(self, var):
        m = self.model(var)
        i = self.pair_index()
        v = self.random.choice([0, 9, -4])
        if -2 <= i < 2:
            return self.step("%s[%d] = %d" % (var, i, v), None, lambda: m.__setitem__(i, v))
        return self.step("%s[%d] = %d" % (var, i, v), (IndexError,))

    def pair_new(self, var):
        r = self.random.random()
        if r < 0.3:
            a, b = self.random.choice([0, 1, -2 ** 63]), self.random.choice([5, 2 ** 63 - 1])
            form = self.random.choice(["%s = pv.Int64Pair(%d, %d)", "%s = pv.Int64Pair((%d, %d))",
                                       "%s = pv.Int64Pair([%d, %d])"])
            return self.rebind(var, form % (var, a, b), None, [a, b])
        if r < 0.45:
            other = self.random.choice(["c", "d"])
            return self.rebind(var, "%s = pv.Int64Pair(%s)" % (var, other), None, list(self.model(other)))
        if r < 0.5:
            return self.rebind(var, "%s = pv.Int64Pair()" % var, None, [0, 0])
        if r < 0.65 and "R" in self.names:
            return self.rebind(var, "%s = pv.Int64Pair(R)" % var, (ANY_ERROR,), None)
        if r < 0.8:
            bad = self.random.choice([0, 1])
            return self.rebind(var, "%s = pv.Int64Pair(Raising([1, 2], %d))" % (var, bad), (ANY_ERROR,), None)
        bad = self.random.choice(["(1, 2, 3)", "(1,)", "(2 ** 63, 0)", "('a', 1)", "Shrinking([1])"])
        return self.rebind(var, "%s = pv.Int64Pair(%s)" % (var, bad), (ANY_ERROR,), None)


ITERATOR_OPERATIONS = {"value", "incr", "decr", "distance", "equal", "copy", "next", "__next__", "previous",
                       "advance", "__eq__", "__ne__", "__iadd__", "__isub__", "__add__", "__sub__", "__iter__"}


class ANY_OF(tuple):
    """An outcome that may be a value or one of some exceptions."""

    def __new__(cls, value, errors):
        made = tuple.__new__(cls, errors)
        made.value = value
        return made


class _Any:
    def __repr__(self):
        return "anything"


ANY = _Any()
ITERATOR = "an iterator"


def steps_text(program, after="", handles=()):
    """The lines of the program's steps as a script: a step the model refuses is wrapped so that
    the script goes on after it, but for the last one, where the fault showed, unless lines
    `after` it follow. `handles`: the (step, variable) of handles the script keeps in H from that
    step on, for the lines `after` to look at."""
    out = ["H = []  # handles that must go with their objects"] if handles else []
    for number, (text, refused) in enumerate(program.lines):
        if refused is None or number == len(program.lines) - 1 and not after:
            out.append(text)
        else:
            kinds = "/".join(sorted(set(kind.__name__ for kind in refused)))
            out.append("try:\n%s\nexcept Exception:  # the model raises %s\n    pass"
                       % ("\n".join("    " + line for line in text.splitlines()), kinds))
        out += ["H.append(%s.this)" % var for step, var in handles if step == number]
    return PRELUDE + program.pool_text + "\n".join(out) + "\n" + after


def reproduction(pv, module, hooks, class_name, seed, step):
    """The Python lines of a job's steps up to `step`, made again from the seed and the model, and
    the reads of the check after it (a crash or a hang of that step may be in either)."""
    program = Program(pv, module, class_name, seed, hooks, run=False)
    try:
        for number in range(step + 1):
            program.make(number)
        after = program.check_text()
    finally:
        program.close()
    return steps_text(program, after)


def leak_text(class_name, handles=False):
    """The lines that end the reproduction of a leak: the script drops its containers and
    iterators, and looks for those still alive (proxies are followed by the collector, so that
    those that were bound to another variable before are found too); with `handles`, first for
    the handles kept in H that something else still holds (an iterator's, kept, holds its
    container: H goes before the look for objects alive)."""
    text = ("# the script drops its containers and iterators\n"
            "import gc\n"
            "kinds = (pv.%s, pv.SwigPyIterator)\n"
            "for name in [n for n, v in globals().items() if isinstance(v, kinds)]:\n"
            "    del globals()[name]\n"
            "gc.collect()\n" % class_name)
    if handles:
        text += ("import sys\n"
                 "held = [h for h in H if sys.getrefcount(h) > 3]  # H's, h's and the argument\n"
                 "assert not held, 'handles held after the drop: %s' % held\n"
                 "del H[:]\n"
                 "gc.collect()\n")
    return text + ("alive = [v for v in gc.get_objects() if isinstance(v, kinds)]\n"
                   "assert not alive, 'alive after the drop: %s' % alive\n")


RECORDS = sys.stdout


def emit(**fields):
    RECORDS.write(json.dumps(fields, sort_keys=True) + "\n")
    RECORDS.flush()


def main():
    import faulthandler
    import traceback

    global RECORDS
    faulthandler.enable()  # a crash, or the SIGABRT the driver sends to a step that hangs, writes where
    sys.stdout.flush()
    RECORDS = os.fdopen(os.dup(1), "w")
    os.dup2(2, 1)
    part, parts, start, seeds, steps = (int(a) for a in sys.argv[1:6])
    import _packetvane
    import packetvanell as pv
    import pvtesthooks as hooks
    classes = every_class(pv, _packetvane)
    unknown = {}
    for name in classes:
        program = Program(pv, _packetvane, name, 0, hooks, run=False)
        program.close()
        if program.unknown:
            unknown[name] = program.unknown
    emit(kind="plan", skipped=unknown, classes=classes, seeds=seeds, steps=steps)
    for job in range(start, len(classes) * seeds):
        if job % parts != part:
            continue
        # Each class has `seeds` jobs; every job has its own seed.
        name, seed = classes[job % len(classes)], job
        # A fault that a job's steps left behind may show while the next one starts: it is
        # reported against that one's first step.
        emit(kind="try", job=job, cls=name, seed=seed, step=0)
        program = Program(pv, _packetvane, name, seed, hooks)
        found = []
        number = 0
        try:
            for number in range(steps + 1):
                emit(kind="try", job=job, cls=name, seed=seed, step=number)
                program.make(number)
        except Failure as failure:
            found.append(["difference", str(failure)])
        except Exception:  # noqa: B902 - the model's own fault, reported as one
            found.append(["model error", traceback.format_exc()[-1500:]])
        finally:
            leaks = program.drop()
            program.close()
        fields = {"reproduction": steps_text(program)} if found else {}
        if leaks and not found:
            found.append(["leak", "alive once the script dropped them: " + ", ".join(leaks)])
            fields = {"reproduction": steps_text(program, leak_text(name, bool(program.leaked_handles)),
                                                 program.leaked_handles)}
        emit(kind="done", job=job, cls=name, seed=seed, step=number, violations=found, **fields)
    emit(kind="end")


if __name__ == "__main__":
    main()
