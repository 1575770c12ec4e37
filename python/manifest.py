"""The manifest of the module's method table.

python/manifest.txt lists every function of the method table of _packetvane in the order the
table holds it, one function a line: its name, a tab, and "doc" when it carries a documentation
text or "-" when it has none. Lines starting with "#" are comments. tests/python/test_manifest.py
compares the built module against it and names the first difference.

The order is read from the module itself: the interpreter adds the functions of a module's method
table to the module's dictionary in table order, and the initialiser adds nothing else that is a
function of the module (the constants, the build flags and cvar are plain values).

Usage, from the top of the work tree with the module built in build/:
  /usr/bin/python3 python/manifest.py           compare; prints the first difference, exits 1 on one
  /usr/bin/python3 python/manifest.py --write   rewrite the manifest from the module
After a wrapper change, rewrite it and review the diff: it shows the rows the change adds, drops
or moves.
"""

import argparse
import collections
import importlib
import os
import sys

DOCUMENTED = "doc"
UNDOCUMENTED = "-"

MANIFEST_PATH = os.path.join(os.path.dirname(os.path.abspath(__file__)), "manifest.txt")

HEADER = """\
# The method table of _packetvane, in table order: the function's name, a tab, and "doc" when it
# carries a documentation text or "-" when it has none. Checked by tests/python/test_manifest.py.
# After a wrapper change, rewrite it with `/usr/bin/python3 python/manifest.py --write` (module
# built in build/) and review the diff.
"""

# One function: its name, whether it carries a documentation text, and where it stands (the line
# of the manifest, or the position in the module's table counted from 1).
Row = collections.namedtuple("Row", "name documented line")


def parse(text):
    """The rows of a manifest text. Raises ValueError naming the line of a malformed row or of a
    function listed twice."""
    rows = []
    seen = {}
    for number, line in enumerate(text.splitlines(), 1):
        if not line or line.startswith("#"):
            continue
        fields = line.split("\t")
        if len(fields) != 2 or not fields[0] or fields[1] not in (DOCUMENTED, UNDOCUMENTED):
            raise ValueError('line %d: expected "<name>\\t%s" or "<name>\\t%s", found %r'
                             % (number, DOCUMENTED, UNDOCUMENTED, line))
        name = fields[0]
        if name in seen:
            raise ValueError("line %d: %s is listed twice (first at line %d)" % (number, name, seen[name]))
        seen[name] = number
        rows.append(Row(name, fields[1] == DOCUMENTED, number))
    return rows


def read(path=MANIFEST_PATH):
    with open(path, encoding="utf-8") as manifest:
        return parse(manifest.read())


def render(rows):
    """The manifest text of the rows, with its header."""
    return HEADER + "".join("%s\t%s\n" % (row.name, DOCUMENTED if row.documented else UNDOCUMENTED)
                            for row in rows)


def module_rows(module):
    """The rows of the module's method table, in table order."""
    functions = [(name, value) for name, value in vars(module).items()
                 if type(value).__name__ == "builtin_function_or_method" and value.__self__ is module]
    return [Row(name, function.__doc__ is not None, position)
            for position, (name, function) in enumerate(functions, 1)]


# The reference method table by kind: its entry 0 (SWIG_PyInstanceMethod_New), the library's
# classes and free functions, the list, map and pair classes, and the sequence iterator class.
# The manifest follows the wrapper tables and is never padded to this total; summary() states the
# difference.
REFERENCE = collections.OrderedDict([("entry 0", 1), ("library", 2063), ("list, map and pair", 933),
                                     ("iterator", 18)])
ITERATOR_CLASS = "SwigPyIterator"


def class_of(name):
    """The class a function belongs to (the free functions each stand for themselves): its name
    without new_/delete_, up to the first underscore."""
    for prefix in ("new_", "delete_"):
        if name.startswith(prefix):
            name = name[len(prefix):]
    return name.split("_", 1)[0]


def kinds(rows):
    """The number of rows of each kind of REFERENCE. A container class is one with an iterator
    (the vectors and the map) or with a first and a second (the pair)."""
    names = {row.name for row in rows}
    counts = collections.OrderedDict((kind, 0) for kind in REFERENCE)
    for index, row in enumerate(rows):
        cls = class_of(row.name)
        if index == 0:
            kind = "entry 0"
        elif cls == ITERATOR_CLASS:
            kind = "iterator"
        elif cls + "_iterator" in names or cls + "_first_get" in names:
            kind = "list, map and pair"
        else:
            kind = "library"
        counts[kind] += 1
    return counts


def summary(rows):
    """The total of the rows by kind, against the reference table."""
    counts = kinds(rows)
    total = sum(REFERENCE.values())
    difference = total - len(rows)
    return "%s functions (%s); the reference table has %s (%s): %s" % (
        format(len(rows), ","), ", ".join("%s %s" % (kind, format(n, ",")) for kind, n in counts.items()),
        format(total, ","), ", ".join("%s %s" % (kind, format(n, ",")) for kind, n in REFERENCE.items()),
        "%s fewer" % format(difference, ",") if difference >= 0 else "%s more" % format(-difference, ","))


def class_differences(listed, built):
    """The classes whose number of functions differs between the listed and the built rows, as
    "<class> <listed>/<built>" in the order they first appear; None when every class agrees."""
    listed_counts = collections.Counter(class_of(row.name) for row in listed)
    built_counts = collections.Counter(class_of(row.name) for row in built)
    order = list(collections.OrderedDict.fromkeys(class_of(row.name) for row in list(listed) + list(built)))
    differing = ["%s %d/%d" % (cls, listed_counts[cls], built_counts[cls]) for cls in order
                 if listed_counts[cls] != built_counts[cls]]
    return "functions per class, listed/built: " + ", ".join(differing) if differing else None


def first_difference(listed, built):
    """The first difference between the listed rows (the manifest's) and the built ones (the
    module's), as a sentence; None when they agree. Names are compared first, the documentation
    marks only once every name stands in its place."""
    listed_at = {row.name: index for index, row in enumerate(listed)}
    built_at = {row.name: index for index, row in enumerate(built)}

    def after(rows, index):
        return "after " + rows[index - 1].name if index > 0 else "at the start of the table"

    for index in range(max(len(listed), len(built))):
        expected = listed[index] if index < len(listed) else None
        found = built[index] if index < len(built) else None
        if expected and found and expected.name == found.name:
            continue
        if expected and expected.name not in built_at:
            return "missing %s %s (manifest line %d)" % (expected.name, after(listed, index), expected.line)
        if found and found.name not in listed_at:
            return "extra %s %s" % (found.name, after(built, index))
        # Both stand elsewhere in the other list (every row before this one agrees, so both
        # exist); name the one that moved farther.
        if built_at[expected.name] - index > listed_at[found.name] - index:
            moved = expected
        else:
            moved = found
        return "%s out of order: expected at line %d, found %s" % (
            moved.name, listed[listed_at[moved.name]].line, after(built, built_at[moved.name]))
    for expected, found in zip(listed, built):
        if expected.documented != found.documented:
            if found.documented:
                return "%s carries a documentation text; line %d marks it %r" % (
                    found.name, expected.line, UNDOCUMENTED)
            return "%s carries no documentation text; line %d marks it %r" % (
                found.name, expected.line, DOCUMENTED)
    return None


def main(arguments):
    parser = argparse.ArgumentParser(description="Compares or rewrites the manifest of _packetvane.")
    parser.add_argument("--write", action="store_true", help="rewrite the manifest from the built module")
    parser.add_argument("--build", default="build", help="the build tree whose python/ holds the module")
    parser.add_argument("--manifest", default=MANIFEST_PATH, help="the manifest file")
    options = parser.parse_args(arguments)
    top = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    sys.path.insert(0, os.path.join(top, options.build, "python"))
    built = module_rows(importlib.import_module("_packetvane"))
    if options.write:
        with open(options.manifest, "w", encoding="utf-8") as manifest:
            manifest.write(render(built))
        print("%s: %s" % (options.manifest, summary(built)))
        return 0
    listed = read(options.manifest)
    difference = first_difference(listed, built)
    if difference:
        print("%s: %s" % (options.manifest, difference))
        counts = class_differences(listed, built)
        if counts:
            print(counts)
        return 1
    print("%s: %s" % (options.manifest, summary(built)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
