"""The worker of the hostile-value check (test_hostile_values.py): calls every function of the
module's method table that takes a scalar, string or count argument with each hostile value of
HOSTILE in each such position in turn, and where a number goes each of EDGES too, its other
arguments valid, and judges each call.

    FAKE_SERVER_PATH=... python3 hostile_values.py 0 1 0 plan PLAN
    FAKE_SERVER_PATH=... python3 hostile_values.py PART PARTS START tree|plain PLAN

"plan" reads the functions from the module's method table and their declared arguments from the
generated wrapper source the build keeps beside the module (one signature for each overload), and
writes the calls to the file PLAN: for each call the function, the recipe of each argument and the
position of the hostile value. "tree" makes the calls that need a library object, on the admission
sweep's tree (rule_sweep.Fixture, on a fake traffic server and a fake hub that this worker starts);
"plain" the others (lists, maps, pairs, iterators, values, exceptions, free functions), each on a
receiver made for the call. Each makes the calls whose index is PART modulo PARTS, from START on,
and writes one JSON object a line as rule_sweep.py does: "try" before a call, "done" after it with
its outcome and violations, "end". A call that crashes the process or hangs has a "try" and no
"done"; the driver starts the worker again after it.

Before it loads the module the worker limits its address space (ADDRESS_SPACE), so that a count
that would have the library allocate gigabytes fails at once, whatever memory the machine has; the
fakes are started before that, and keep no limit.

A call is judged by its outcome: refused at conversion (the wrapper's TypeError, OverflowError or
ValueError naming the function, the argument and its type, None where a reference is declared
included, or the dispatcher's error listing the prototypes), refused by the library (any other exception), or returned. Where it raised, it must
have framed no request (hooks.RequestMarkGet before and after it: one apart; unless it framed only
reads, X.GetY, as a size check that asks the port's largest frame size does, or the same call with
valid arguments raises too, having read a state that refuses it whatever the value) and left the
receiver's cached getters answering as before (those that send no request; for a list, map or
pair, its elements); its message must not be empty (StopIteration aside, which Python's own
iterators raise without one), and it must be an Exception that is no SystemError (a wrapper that
failed without setting an exception, or returned a value with one set)."""

import json
import os
import re
import resource
import sys

# The workers' own need is below a gigabyte (the peak of the one on the tree was 0.95 GiB, most of
# it what the library keeps of the 1 MB strings it took); two leave a gigabyte more to any call that
# is sound, and refuse a list of 2**31 elements at once, the smallest of them (a Buffer's 2 GiB)
# included, whatever memory the machine has.
ADDRESS_SPACE = 2 << 30

PYTHON_SOURCES = os.path.join(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))), "python")

# The hostile values: a label and the value; WRONG_KIND stands for a value of another kind than
# the position takes (a text where a number goes, a number where a text goes).
WRONG_KIND = "a value of the wrong kind"
HOSTILE = [
    ("None", None),
    (WRONG_KIND, None),
    ("a list", [1]),
    ("bytes", b"x"),
    ("-1", -1),
    ("-2**31-1", -2 ** 31 - 1),
    ("2**31", 2 ** 31),
    ("2**32", 2 ** 32),
    ("2**63", 2 ** 63),
    ("2**64", 2 ** 64),
    ("nan", float("nan")),
    ("inf", float("inf")),
    ("a 1 MB string", "x" * (1 << 20)),
    ("a string with an embedded NUL", "a\0b"),
    ("a lone surrogate", "\udc80"),
]
# The least and greatest values of each integer type the wrappers convert to (an int, a 64-bit
# integer and their unsigned forms): the conversion of that type lets both through to the library,
# which must take or refuse them. Tried where a number goes (a bool's conversion takes True and
# False only, a text's no number).
EDGES = [
    ("-2**31", -2 ** 31),
    ("2**31-1", 2 ** 31 - 1),
    ("2**32-1", 2 ** 32 - 1),
    ("-2**63", -2 ** 63),
    ("2**63-1", 2 ** 63 - 1),
    ("2**64-1", 2 ** 64 - 1),
]
NUMBERS = ("int", "count", "float")
HOSTILE_VALUES = dict(HOSTILE + EDGES)

# The scalar conversions of the generated wrappers (SWIG_AsVal_<type>), by the kind of value their
# position takes; a count (an index or a size of a list) is given 0 where it is valid, others 1.
SCALARS = {"int": "int", "long": "int", "long_SS_long": "int", "unsigned_SS_int": "int",
           "unsigned_SS_long": "int", "unsigned_SS_long_SS_long": "int", "unsigned_SS_char": "int",
           "unsigned_SS_short": "int", "short": "int", "size_t": "count", "ptrdiff_t": "count", "bool": "bool",
           "double": "float", "float": "float", "std_string": "str"}
SCALAR_KINDS = ("int", "count", "bool", "float", "str")
VALID = {"int": 1, "count": 0, "bool": False, "float": 1.0}

# Why a function is not driven, when the reason lies in the function itself.
NO_SCALAR = "takes no scalar, string or count argument"
# Argument types no script can make a value of.
UNMAKEABLE = {"std::ostream": "takes a std::ostream, which no script can make"}
STRUCTURAL = (NO_SCALAR,) + tuple(UNMAKEABLE.values())


RECORDS = sys.stdout  # main() gives the records a descriptor of their own


def emit(**fields):
    RECORDS.write(json.dumps(fields, sort_keys=True) + "\n")
    RECORDS.flush()


# ---------------------------------------------------------------------------------------------
# The plan: functions, signatures and argument recipes

def tried(kind):
    """The labels of the hostile values tried in a position of that kind (SCALAR_KINDS)."""
    return [label for label, _ in HOSTILE + (EDGES if kind in NUMBERS else [])]


def signature_of(body):
    """The declared arguments of one wrapper (an overload's own, not a dispatcher): a list of
    (kind, declared type), kind one of SCALAR_KINDS, "slice" or "object"; None for a body that
    unpacks no argument tuple."""
    unpacked = re.search(r'UnpackTuple\(args, "\w+", (\d+), (\d+)', body)
    if unpacked is None:
        return None
    arguments = []
    for number in range(int(unpacked.group(2))):
        declared = re.search(r"""', argument " "%d"" of type '" "([^"]*)""" % (number + 1), body)
        declared = declared.group(1) if declared else ""
        scalar = re.search(r"SWIG_As(?:Val|Ptr)_(\w+)\s*\(obj%d\b" % number, body)
        if scalar and scalar.group(1) in SCALARS:
            kind = SCALARS[scalar.group(1)]
        elif scalar:
            kind = "unknown conversion " + scalar.group(1)
        elif re.search(r"SWIG_AsCharPtrAndSize\s*\(obj%d\b" % number, body):
            kind = "str"
        elif re.search(r"PySlice_Check\(obj%d\)" % number, body):
            kind = "slice"
        else:
            kind = "object"
        arguments.append((kind, declared))
    return arguments


def plain_type(declared):
    """A declared type without const, pointer, reference, allocator and typedef spellings."""
    text = re.sub(r",std::allocator< [^<>]*(?:< [^<>]* >)?[^<>]* >", "", declared)
    text = re.sub(r"\bconst\b|[*&]\s*$", "", text).strip()
    text = re.sub(r"\s*[*&]$", "", text).strip()
    text = re.sub(r"\bint64\b", "long long", text)
    text = re.sub(r"\buint8_t\b", "unsigned char", text)
    return re.sub(r"\s+", " ", text)


def class_of_function(name, classes):
    """The proxy class a table function belongs to (the longest class name it starts with, or
    new_/delete_ of), or None for a free function."""
    best = None
    for cls in classes:
        if name.startswith(cls + "_") or name in ("new_" + cls, "delete_" + cls):
            if best is None or len(cls) > len(best):
                best = cls
    return best


def make_plan(module, pv, source, manifest):
    """The calls and what the plan could not call: (calls, functions, fresh, constructors), calls
    a list of [function, recipes, position, value label, group], functions {name: [calls, reason
    or None]}, fresh the classes whose objects are made for each call (CONSTRUCTIONS), constructors
    the recipes of each class's constructors."""
    classes = sorted(name for name, value in vars(pv).items()
                     if isinstance(value, type) and hasattr(module, name + "_swigregister"))
    wrappers = {}
    for table, _, body in manifest.wrapper_functions(source):
        wrappers.setdefault(table, []).append(signature_of(body))
    # The C++ type of each class: the receiver its functions declare.
    cxx = {}
    for table, signatures in wrappers.items():
        owner = class_of_function(table, classes)
        if owner is None or table.startswith(("new_", "delete_")):
            continue
        for signature in signatures:
            if signature and signature[0][0] == "object":
                cxx.setdefault(plain_type(signature[0][1]), owner)
    for cls in classes:
        cxx.setdefault("API::" + cls, cls)  # a class whose only function is its registration
    fresh = sorted(cls for cls in classes if cls == "SwigPyIterator" or constructed(getattr(pv, cls)) is not None)
    constructors = {}
    calls, functions = [], {}
    for row in manifest.module_rows(module):
        name = row.name
        owner = class_of_function(name, classes)
        signatures = wrappers.get(name)
        if not signatures:
            functions[name] = [0, NO_SCALAR if name.endswith("_swigregister") or name == "SWIG_PyInstanceMethod_New"
                               else "no wrapper in the generated source"]
            continue
        # A dispatcher of overloads unpacks no tuple of its own: its overloads' signatures stand for it.
        if len(signatures) > 1:
            signatures = [s for s in signatures if s is not None]
        if not signatures or None in signatures:
            functions[name] = [0, "a wrapper that unpacks no argument tuple"]
            continue
        unknown = [kind for s in signatures for kind, _ in s if kind.startswith("unknown")]
        if unknown:
            functions[name] = [0, unknown[0]]
            continue
        made, reason, seen = 0, None, set()
        names = parameter_names(pv, name, owner)
        for signature in signatures:
            positions = [i for i, (kind, _) in enumerate(signature) if kind in SCALAR_KINDS]
            if not positions:
                continue
            try:
                recipes = [recipe_of(kind, declared, i, signature, owner, name, cxx, names)
                           for i, (kind, declared) in enumerate(signature)]
            except LookupError as why:
                reason = str(why)
                continue
            if owner and name == "new_" + owner:
                constructors.setdefault(owner, []).append(recipes)
            group = "tree" if any(r[0] == "class" and r[1] not in fresh for r in recipes) else "plain"
            for position in positions:
                for label in tried(signature[position][0]):
                    key = json.dumps([recipes[:position], recipes[position + 1:], position, label])
                    if key in seen:
                        continue
                    seen.add(key)
                    calls.append([name, recipes, position, label, group])
                    made += 1
        functions[name] = [made, None if made else reason or NO_SCALAR]
    # The constructors of every class, for those whose objects are made of the tree's.
    for row in manifest.module_rows(module):
        owner = row.name[len("new_"):]
        if row.name.startswith("new_") and owner not in constructors and owner in classes:
            for signature in wrappers.get(row.name, []):
                try:
                    constructors.setdefault(owner, []).append(
                        [recipe_of(kind, declared, i, signature, owner, row.name, cxx, None)
                         for i, (kind, declared) in enumerate(signature)])
                except (LookupError, TypeError):
                    continue
    return calls, functions, fresh, constructors


# The arguments a class's constructor is tried with for an object made for each call, in order: a
# list of one element first (a text, a number or none, as the list takes), a map of one entry.
CONSTRUCTIONS = ((["x"],), ([1],), ([None],), ({1: "x"},), (), (1, 2), ("x",), (1,), ("x", "x"), ("x", 1))


def constructed(kind):
    """The arguments of CONSTRUCTIONS that the class's constructor takes, or None."""
    if not hasattr(kind, "__init__") or kind.__init__ is object.__init__:
        return None
    for arguments in CONSTRUCTIONS:
        try:
            kind(*arguments)
        except Exception:
            continue
        return arguments
    return None


def parameter_names(pv, name, owner):
    """The documented parameters of the proxy function the table function stands behind, as
    (name, type), or None."""
    from rule_sweep import parameters_of
    try:
        if owner is None:
            target, method = pv, name
        elif name == "new_" + owner:
            target, method = getattr(pv, owner), "__init__"
        else:
            target, method = getattr(pv, owner), name[len(owner) + 1:]
        if not hasattr(target, method):
            return None
        if target is pv:
            import inspect
            params = list(inspect.signature(getattr(pv, method)).parameters)
            doc = getattr(pv, method).__doc__ or ""
            types = dict(re.findall(r":type (\w+): ([^\n]*)", doc))
            return [(p, types.get(p, "")) for p in params]
        return parameters_of(target, method)
    except (TypeError, ValueError):
        return None


def recipe_of(kind, declared, number, signature, owner, name, cxx, names):
    """How to make the valid value of one argument at call time (JSON-able)."""
    if kind in SCALAR_KINDS:
        receiver = 1 if signature and signature[0][0] == "object" and owner and not name.startswith("new_") else 0
        params = names if names is not None and len(names) == len(signature) - receiver else None
        pname, ptype = params[number - receiver] if params and number >= receiver else ("", "")
        if kind == "str":
            return ["text", pname, owner or "", name]
        return ["scalar", VALID[kind], pname, owner or "", name]
    if kind == "slice":
        return ["slice"]
    text = plain_type(declared)
    if text.endswith("::iterator") or text.endswith("::reverse_iterator"):
        return ["begin"]
    element = re.match(r"std::vector< (.*) >::value_type$", text)
    if element:
        text = plain_type(element.group(1))
    if text in ("swig::SwigPyIterator",):
        return ["fresh", "SwigPyIterator"]
    cls = cxx.get(text)
    if text in UNMAKEABLE:
        raise LookupError(UNMAKEABLE[text])
    if cls is None:
        raise LookupError("no class of the module for argument %d of type '%s'" % (number + 1, declared))
    return ["class", cls]


# ---------------------------------------------------------------------------------------------
# Making the calls

class Maker:
    """Makes the values of recipes: objects of the tree, fresh lists, maps, pairs, iterators and
    values, and the valid scalars of the argument table."""

    def __init__(self, pv, fixture, addresses, fresh, constructors):
        self.pv = pv
        self.fixture = fixture
        self.addresses = addresses
        self.fresh_classes = set(fresh)
        self.constructors = constructors
        self.constructions = {}
        self.handing = {}

    def fresh(self, cls):
        if cls == "SwigPyIterator":
            return self.pv.StringList(["x", "y"]).iterator()
        kind = getattr(self.pv, cls)
        if cls not in self.constructions:
            self.constructions[cls] = constructed(kind)
        return kind(*self.constructions[cls])

    def of_tree(self, cls):
        """An object of the class made of the tree's, and its index in the tree (None when it is
        not the tree's own): the tree's (not a fresh one's port), one its constructor makes of
        the tree's objects, or one that an object of the tree hands out by index."""
        if self.fixture is None:
            raise LookupError("no tree")
        kind = getattr(self.pv, cls)
        found = [i for i in self.fixture.of_class(kind) if not self.fixture.steps[i].fresh]
        if found:
            return self.fixture.objects[found[0]], found[0]
        for recipes in self.constructors.get(cls, []):
            try:
                return kind(*self.values(recipes)[0]), None
            except Exception:
                continue
        if cls not in self.handing:
            self.handing[cls] = handed_by_index(self.fixture, kind)
        if self.handing[cls] is None:
            raise LookupError("no object of class %s in the tree" % cls)
        index, name = self.handing[cls]
        return getattr(self.fixture.objects[index], name)(0), None

    def values(self, recipes):
        """The arguments, and the tree index of the receiver (or None)."""
        from rule_sweep import OVERRIDES, override_key, typed_value
        arguments, index = [], None
        for number, recipe in enumerate(recipes):
            what = recipe[0]
            if what == "class":
                if recipe[1] in self.fresh_classes:
                    arguments.append(self.fresh(recipe[1]))
                else:
                    value, found = self.of_tree(recipe[1])
                    if number == 0:
                        index = found
                    arguments.append(value)
            elif what == "fresh":
                arguments.append(self.fresh(recipe[1]))
            elif what == "slice":
                arguments.append(slice(0, 1))
            elif what == "begin":
                arguments.append(arguments[0].begin())
            elif what in ("scalar", "text"):
                owner, name = recipe[-2], recipe[-1]
                key = override_key(getattr(self.pv, owner), name[len(owner) + 1:]) if owner else ""
                if key in OVERRIDES and number - 1 < len(OVERRIDES[key](self.addresses)) and number >= 1:
                    arguments.append(OVERRIDES[key](self.addresses)[number - 1])
                elif what == "scalar":
                    arguments.append(recipe[1] if "port" not in recipe[2].lower() or recipe[1] != 1 else 1234)
                elif index is not None:
                    arguments.append(typed_value(self.fixture, index, recipe[1], "str"))
                else:
                    arguments.append(typed_value_plain(recipe[1]))
            else:
                raise LookupError("no recipe %r" % (recipe,))
        return arguments, index


def handed_by_index(fixture, kind):
    """(index, method) of an object of the tree whose method hands out an object of the class by
    its index (a history's samples), or None."""
    from rule_sweep import methods_of, parameters_of
    for index in fixture.kept():
        obj = fixture.objects[index]
        for name in methods_of(type(obj)):
            if name.endswith("GetByIndex") and len(parameters_of(type(obj), name) or []) == 1:
                for refresh in (False, True):
                    try:
                        if refresh:
                            obj.Refresh()  # a history the library asks for only when refreshed
                        if isinstance(getattr(obj, name)(0), kind):
                            return index, name
                    except Exception:
                        continue
    return None


def typed_value_plain(pname):
    """The table's text for a parameter of this name, off the tree."""
    from rule_sweep import TEXTS
    for word, text in TEXTS:
        if word in pname.lower():
            return text
    return "x"


def hostile(label, kind):
    """The hostile value of the label for a position of that kind ("str" or other)."""
    if label == WRONG_KIND:
        return 1 if kind == "str" else "1"
    return HOSTILE_VALUES[label]


def conversion_refusal(function, text):
    """Whether an error's text is the wrapper's refusal of an argument it could not convert."""
    return (text.startswith(("in method '%s', argument " % function,
                             "invalid null reference in method '%s', argument " % function))
            or text.startswith("Wrong number or type of arguments for overloaded function '%s'" % function))


class Judge:
    """Makes one call and judges it (run)."""

    def __init__(self, pv, hooks, maker, fixture):
        self.pv = pv
        self.hooks = hooks
        self.maker = maker
        self.fixture = fixture
        self.getters = {}
        self.valid = {}

    def state(self, receiver, index):
        """What the receiver answers from what the library holds: the tree object's getters that
        send no request, a list's, map's or pair's elements, a value's getters."""
        from rule_sweep import plain, quiet_ones, snapshot, stable_getters
        if receiver is None:
            return None
        if index is not None:
            if index not in self.getters:
                self.getters[index] = quiet_ones(self.fixture, receiver, stable_getters(receiver))
            return snapshot(receiver, self.getters[index])
        if isinstance(receiver, self.pv.SwigPyIterator):
            return None
        text = plain(receiver)
        if text is not None:
            return text
        kind = type(receiver)
        if kind not in self.getters:
            self.getters[kind] = stable_getters(receiver)
        return snapshot(receiver, self.getters[kind])

    def run(self, call):
        """One call: its record's fields."""
        import _packetvane
        from rule_sweep import framed_between, round_trips
        name, recipes, position, label, group = call
        try:
            arguments, index = self.maker.values(recipes)
        except LookupError as why:
            return {"skipped": str(why)}
        kind = recipes[position][0]
        arguments[position] = hostile(label, "str" if kind == "text" else "int")
        receiver = arguments[0] if recipes and recipes[0][0] == "class" and position != 0 else None
        before = self.state(receiver, index)
        function = getattr(_packetvane, name)
        begin = self.hooks.RequestMarkGet()
        sound = True
        try:
            function(*arguments)
            outcome, text = "returned", ""
        except BaseException as error:  # noqa: B902 - every outcome is judged
            outcome, text = type(error).__name__, str(error)
            sound = isinstance(error, Exception) and not isinstance(error, SystemError)
        end = self.hooks.RequestMarkGet()
        del arguments
        violations, excused = [], None
        if outcome == "returned":
            judged = "succeeded"
            if self.fixture is not None and self.fixture.dead():
                self.fixture.rebuild()
        else:
            judged = "refused at conversion" if conversion_refusal(name, text) else "refused by the library"
            if (end - begin) % (1 << 32) != 1:
                sent = []
                if self.fixture is not None:
                    round_trips(self.fixture)
                    sent = [key + ":" + entry.command for key, fake in sorted(self.fixture.fakes.items())
                            for entry in framed_between(fake.log(), begin, end)]
                    for fake in self.fixture.fakes.values():
                        fake.clear_log()
                # A check that asks the server before it refuses (a size against the port's largest
                # frame size) reads and changes nothing.
                reads = bool(sent) and all(command.rsplit(".", 1)[-1].startswith("Get") for command in sent)
                sent = " ".join(sent)[:300] or "%d requests" % ((end - begin - 1) % (1 << 32))
                valid = "reads only" if reads else self.valid_outcome(call)
                if valid == "returned":
                    violations.append(["a refused call framed requests", sent])
                else:
                    # The call refuses whatever the value (a state it reads first): not the value's.
                    excused = [sent, valid]
            after = self.state(receiver, index)
            if after != before:
                violations.append(["a refused call changed the receiver's getters",
                                   changed_text(before, after)])
            if not text and outcome != "StopIteration":
                violations.append(["an empty message", outcome])
            if not sound:
                violations.append(["raised " + outcome, text[:200]])
        record = {"outcome": judged, "raised": outcome, "text": text[:160], "violations": violations}
        if excused:
            record["excused"] = excused
        return record

    def valid_outcome(self, call):
        """The outcome (class name, or "returned") of the call with valid arguments only, made
        once."""
        import _packetvane
        from rule_sweep import Uncallable, paired_value, plain
        key = json.dumps(call[:2])
        if key not in self.valid:
            arguments = self.maker.values(call[1])[0]
            owner = call[1][call[2]][-2]
            if len(arguments) == 2 and owner and call[2] == 1:
                # A setter's own value is what its getter answers (a size within the port's MDL, say).
                try:
                    value = paired_value(arguments[0], call[0][len(owner) + 1:])
                    if plain(value) is not None:
                        arguments[1] = value
                except Uncallable:
                    pass
            try:
                getattr(_packetvane, call[0])(*arguments)
                self.valid[key] = "returned"
            except Exception as error:  # noqa: B902 - the outcome is what is kept
                self.valid[key] = type(error).__name__
            if self.fixture is not None and self.fixture.dead():
                self.fixture.rebuild()
        return self.valid[key]


def changed_text(before, after):
    if isinstance(before, dict) and isinstance(after, dict):
        return "; ".join("%s %s -> %s" % (g, before[g][1][:60], after.get(g, ["", "?"])[1][:60])
                         for g in before if after.get(g) != before[g])[:300]
    return ("%s -> %s" % (before, after))[:300]


# ---------------------------------------------------------------------------------------------
# The worker

# Histories with one sample each, so that a sample of every kind can be had by its index.
SAMPLE = "L[I64[5],L[L[I32[%s],I64[10]]],L[L[I32[%s],I64[10,0]]]]"
INTERFACE = ('L[I32[300],S["en0"],S["display"],S["mac"],S["10.0.0.1"],S[],S["2001:db8::1"],L[],'
             'L[I32[100,101],S["","bssid"]],L[]]')
HISTORIES = [
    ("server", "Port.GetHistoryCounters", "L[I64[5],L[L[%s,%s]],L[L[%s,%s]]]" % (
        ("L[I32[100,110,120,170],I64[1,64,10,1000]]",) * 4)),
    ("server", "HTTP.SessionInfo.GetCombinedSnapshotHistory", SAMPLE % (120, "120,190")),
    ("server", "TCP.SessionInfo.GetCombinedSnapshotHistory", SAMPLE % (100, "100,130")),
    ("server", "HTTP.MultiServer.GetHistory", SAMPLE % (100, "100,410")),
    ("server", "HTTP.MultiClient.GetHistory", SAMPLE % (100, "100,410")),
    ("hub", "MobileDevice.NetworkInfoMonitorHistoryGet",
     "L[I64[5],L[L[I64[5],I64[1000],L[L[],L[],L[%s]]]]]" % INTERFACE),
]


def start_fakes(program):
    from fake_server import FakeServer
    return {"server": FakeServer(program=program), "hub": FakeServer(program=program, commands="hub")}


def main():
    import faulthandler

    global RECORDS
    faulthandler.enable()  # a crash, or the SIGABRT the driver sends to a call that hangs, writes where
    # What the library or a call writes to the standard output goes to the error output: the
    # records keep the descriptor the driver reads.
    sys.stdout.flush()
    RECORDS = os.fdopen(os.dup(1), "w")
    os.dup2(2, 1)
    part, parts, start, task, path = int(sys.argv[1]), int(sys.argv[2]), int(sys.argv[3]), sys.argv[4], sys.argv[5]
    fakes = start_fakes(os.environ["FAKE_SERVER_PATH"]) if task == "tree" else {}
    soft, hard = resource.getrlimit(resource.RLIMIT_AS)
    if soft == resource.RLIM_INFINITY or soft > ADDRESS_SPACE:
        resource.setrlimit(resource.RLIMIT_AS, (ADDRESS_SPACE, hard))
    sys.path.append(PYTHON_SOURCES)
    import _packetvane
    import packetvanell as pv
    import pvtesthooks as hooks
    import rule_sweep
    if task == "plan":
        import manifest
        with open(manifest.wrapper_source_path(os.path.dirname(_packetvane.__file__)), encoding="utf-8") as text:
            source = text.read()
        calls, functions, fresh, constructors = make_plan(_packetvane, pv, source, manifest)
        with open(path, "w", encoding="utf-8") as out:
            json.dump({"calls": calls, "functions": functions, "fresh": fresh, "constructors": constructors}, out)
        skipped = {name: why for name, (made, why) in functions.items() if not made}
        emit(kind="plan", calls=len(calls), functions=len(functions), skipped=skipped,
             driven=sorted(name for name, (made, _) in functions.items() if made),
             groups={g: sum(1 for c in calls if c[4] == g) for g in ("tree", "plain")})
        emit(kind="end")
        return
    with open(path, encoding="utf-8") as text:
        plan = json.load(text)
    calls = plan["calls"]
    fixture = None
    try:
        addresses = {}
        if task == "tree":
            for fake_name, names in rule_sweep.ADVERTISED:
                fakes[fake_name].advertise(*names)
            rule_sweep.advertise_batches(fakes)
            for fake_name, command, value in rule_sweep.CANNED + HISTORIES:
                fakes[fake_name].reply(command, value)
            addresses = {"SERVER_HOST": fakes["server"].address, "SERVER_PORT": fakes["server"].port,
                         "HUB_HOST": fakes["hub"].address, "HUB_PORT": fakes["hub"].port}
            fixture = rule_sweep.Fixture(fakes)
            # Made after the sweep's tree: the size modifiers of two more streams, each with a frame, as
            # the destruction pass makes them.
            fixture.crawl(addresses, rule_sweep.DESTRUCTION_STEPS[:6])
        judge = Judge(pv, hooks, Maker(pv, fixture, addresses, plan["fresh"], plan["constructors"]), fixture)
        emit(kind="plan", seconds=0)
        for number in range(start, len(calls)):
            call = calls[number]
            if call[4] != task or number % parts != part:
                continue
            fields = {"job": number, "call": call[0], "position": call[2], "value": call[3]}
            emit(kind="try", **fields)
            emit(kind="done", **dict(fields, **judge.run(call)))
        emit(kind="end")
    finally:
        rule_sweep.close_worker(fixture, fakes)


if __name__ == "__main__":
    main()
