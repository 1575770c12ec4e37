"""The manifest of the module's method table.

python/manifest.txt lists every function of the method table of _packetvane in the order the
table holds it, one function a line: its name, a tab, "doc" when it carries a documentation text
or "-" when it has none, a tab, and its entry rule. Lines starting with "#" are comments.
tests/python/test_manifest.py compares the built module against it and names the first
difference.

The entry rule is how the function's wrapper admits the library objects it is handed where a
script's call enters (python/EntryAdmission.h, chosen from the wrapper's name when the module is
compiled): "read" (checked for liveness, not admitted), "use", "release", or "release-root" (a
function that is handed no object and ends the root); "-" for a function that is handed no
library object as the object of its call (the list classes' operations, values, texts of
enumerations). It is read from the generated wrapper source that the build keeps beside the
module (which argument converts an object of which class), the library's headers (which classes
are library objects) and the test hooks module's EntryRuleOf (the rule RuleOf gives a name).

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
import glob
import importlib
import os
import re
import sys

DOCUMENTED = "doc"
UNDOCUMENTED = "-"
# The entry rules by the names the manifest shows them, and the mark of a function that admits no
# library object.
RULES = ("read", "use", "release", "release-root")
NO_RULE = "-"

MANIFEST_PATH = os.path.join(os.path.dirname(os.path.abspath(__file__)), "manifest.txt")

HEADER = """\
# The method table of _packetvane, in table order: the function's name, a tab, "doc" when it
# carries a documentation text or "-" when it has none, a tab, and its entry rule: how the
# wrapper admits the library objects it is handed where a script's call enters (read, use,
# release, release-root; "-" when it is handed none as the object of its call). Checked by
# tests/python/test_manifest.py. After a wrapper change, rewrite it with
# `/usr/bin/python3 python/manifest.py --write` (module built in build/) and review the diff.
"""

# One function: its name, whether it carries a documentation text, its entry rule, and where it
# stands (the line of the manifest, or the position in the module's table counted from 1).
Row = collections.namedtuple("Row", "name documented rule line")


def parse(text):
    """The rows of a manifest text. Raises ValueError naming the line of a malformed row or of a
    function listed twice."""
    rows = []
    seen = {}
    for number, line in enumerate(text.splitlines(), 1):
        if not line or line.startswith("#"):
            continue
        fields = line.split("\t")
        if (len(fields) != 3 or not fields[0] or fields[1] not in (DOCUMENTED, UNDOCUMENTED)
                or fields[2] not in RULES + (NO_RULE,)):
            raise ValueError('line %d: expected "<name>\\t<%s or %s>\\t<%s>", found %r'
                             % (number, DOCUMENTED, UNDOCUMENTED, ", ".join(RULES + (NO_RULE,)), line))
        name = fields[0]
        if name in seen:
            raise ValueError("line %d: %s is listed twice (first at line %d)" % (number, name, seen[name]))
        seen[name] = number
        rows.append(Row(name, fields[1] == DOCUMENTED, fields[2], number))
    return rows


def read(path=MANIFEST_PATH):
    with open(path, encoding="utf-8") as manifest:
        return parse(manifest.read())


def render(rows):
    """The manifest text of the rows, with its header."""
    return HEADER + "".join("%s\t%s\t%s\n" % (row.name, DOCUMENTED if row.documented else UNDOCUMENTED, row.rule)
                            for row in rows)


def module_rows(module, rules=None):
    """The rows of the module's method table, in table order, each with its entry rule from
    `rules` (by name, see entry_rules; NO_RULE for a name it lacks, and for every row without
    it)."""
    rules = rules or {}
    functions = [(name, value) for name, value in vars(module).items()
                 if type(value).__name__ == "builtin_function_or_method" and value.__self__ is module]
    return [Row(name, function.__doc__ is not None, rules.get(name, NO_RULE), position)
            for position, (name, function) in enumerate(functions, 1)]


# The generated wrapper source: where each wrapper admits what it converts.

def wrapper_source_path(module_directory):
    """Where the build keeps the module's generated wrapper source, beside the module."""
    return os.path.join(module_directory, "swig", "_packetvane_wrap.cxx")


def wrapper_functions(source):
    """The wrapper functions of a generated wrapper source, as (table name, wrapper name, body):
    the table name is the function's name in the method table (an overload's wrapper,
    "<name>__SWIG_<n>", stands under its dispatcher's name)."""
    found = re.findall(r"^SWIGINTERN PyObject \*_wrap_(\w+)\(PyObject \*self, PyObject \*args\) \{\n(.*?)^\}\n",
                       source, re.MULTILINE | re.DOTALL)
    return [(re.sub(r"__SWIG_\d+$", "", wrapper), wrapper, body) for wrapper, body in found]


def type_names(source):
    """The C++ spelling of each type descriptor of the wrapper source ("p_API__Port": "API::Port *");
    of the spellings a descriptor lists, the last is the plain one."""
    return {descriptor: names.split("|")[-1] for descriptor, names in re.findall(
        r'^static swig_type_info _swigt__(\w+) = \{"\w+", "([^"]*)"', source, re.MULTILINE)}


def library_classes(top):
    """The classes of the library that are library objects: API::AbstractObject and every class
    that derives from it (and so from API::WithBackReference), read from the class heads of the
    headers under top/api. Names without namespace."""
    bases = collections.defaultdict(set)
    for path in glob.glob(os.path.join(top, "api", "*", "*.h")):
        with open(path, encoding="utf-8") as header:
            text = header.read()
        text = re.sub(r"//[^\n]*|/\*.*?\*/", "", text, flags=re.DOTALL)
        heads_of = re.findall(r"\b(?:class|struct)\s+(\w+)\s*(?:final\s*)?:(?!:)\s*([^{;]*?)\{", text, re.DOTALL)
        # An alias of a template's instance stands for the template.
        heads_of += re.findall(r"\busing\s+(\w+)\s*=\s*([\w:]+\s*<[^;]*);", text)
        for name, heads in heads_of:
            # The template arguments of a base name no base of it.
            while re.search(r"<[^<>]*>", heads):
                heads = re.sub(r"<[^<>]*>", "", heads)
            for base in heads.split(","):
                words = base.split()
                if words:
                    bases[name].add(words[-1].split("::")[-1])
    library = {"AbstractObject", "WithBackReference"}
    grown = True
    while grown:
        grown = False
        for name, of in bases.items():
            if name not in library and of & library:
                library.add(name)
                grown = True
    return library - {"WithBackReference"} | {"AbstractObject"}


def library_type(type_name, declared, classes):
    """What an argument converts to, from the type it converts (a descriptor's spelling) and the
    type the declaration gives it: "object" for a library object (API::<class> of `classes`),
    "list" for a vector of them that a reference hands over (the vector a list class's own
    operation works on is no list handed to the library), None otherwise."""
    match = re.match(r"API::(\w+) \*$", type_name)
    if match and match.group(1) in classes:
        return "object"
    match = re.match(r"std::vector< API::(\w+) \* > \*$", type_name)
    if match and match.group(1) in classes and declared.endswith("&"):
        return "list"
    return None


def conversions(body, types):
    """The object conversions of a wrapper's body, as (argument number, converted type, declared
    type, text from the conversion to the end of the body); the probes of an overload dispatcher
    (into vptr or nothing), which pass nothing on, are left out."""
    found = []
    for match in re.finditer(r"(?:SWIG_ConvertPtr(?:AndOwn)?|PvConvertHandle)\(([^;]*?),\s*SWIGTYPE_(\w+),", body):
        target = re.search(r"&argp(\d+)\s*$", match.group(1))
        if target is None:
            continue
        number = int(target.group(1))
        declared = re.search(r"""', argument " "%d"" of type '" "([^"]*)""" % number, body)
        found.append((number, types.get(match.group(2), match.group(2)), declared.group(1) if declared else "",
                      body[match.end():]))
    return found


# The class templates of the standard library whose instances are containers a wrapper can hand to
# the library.
CONTAINER_TEMPLATES = ("vector", "deque", "list", "forward_list", "array", "valarray", "set", "multiset", "map",
                       "multimap", "unordered_set", "unordered_multiset", "unordered_map", "unordered_multimap",
                       "pair", "tuple")


def type_aliases(source):
    """Every spelling the type table of a wrapper source gives a type, as the spellings of that
    type ("API::PortVec": ("API::PortVec", "std::vector< API::Port * >")), without the pointer
    the table's spellings carry."""
    aliases = {}
    for names in re.findall(r'^static swig_type_info _swigt__\w+ = \{"\w+", "([^"]*)"', source, re.MULTILINE):
        spellings = tuple(re.sub(r"\s*\*$", "", name) for name in names.split("|"))
        for spelling in spellings:
            aliases.setdefault(spelling, spellings)
    return aliases


def container_type(spelling, aliases):
    """The standard container a type spelled so is ("std::vector< API::Port * >"), under its own
    name or under an alias the type table gives it; None for any other type (a container's
    nested type, such as its size_type, included)."""
    spelling = re.sub(r"^const\s+|\s+const$", "", spelling.strip())
    wrapped = re.match(r"SwigValueWrapper<\s*(.*?)\s*>$", spelling)
    if wrapped:
        spelling = wrapped.group(1)
    for name in (spelling,) + aliases.get(spelling, ()):
        if re.match(r"std::(?:%s)\s*<.*>$" % "|".join(CONTAINER_TEMPLATES), name) and not re.search(r">\s*::", name):
            return name
    return None


def container_classes(source):
    """The classes of the module that are proxies of a standard container (the list, map and pair
    classes), read from their registrations: the class's name and the type it registers."""
    types = type_names(source)
    aliases = type_aliases(source)
    found = re.findall(r"^SWIGINTERN PyObject \*(\w+)_swigregister\([^{]*\{[^{}]*?"
                       r"\bSWIG_TypeNewClientData\(SWIGTYPE_(\w+),", source, re.MULTILINE)
    return {cls: types.get(descriptor, descriptor) for cls, descriptor in found
            if container_type(re.sub(r"\s*\*$", "", types.get(descriptor, descriptor)), aliases)}


def without_comments(body):
    """The text of a wrapper's body without its comments."""
    return re.sub(r"/\*.*?\*/", "", body, flags=re.DOTALL)


# A container argument of a wrapper: the wrapper's name, the argument's number, the container type,
# the type the declaration gives it, whether the wrapper holds it by value, the places that
# produce it and the text after the last of them.
ContainerArgument = collections.namedtuple("ContainerArgument",
                                           "wrapper number container declared by_value productions rest")


def container_arguments(wrapper, body, aliases):
    """The arguments of a wrapper's body that are standard containers, whatever converts them (see
    ContainerArgument). The container type is read from the argument's local (an alias resolved
    through the type table), the declared type from the argument's error text. A local held by
    value is the wrapper's own container; one held by pointer (a container the library takes by
    reference or by pointer) is produced wherever the body assigns it or hands its address to a
    conversion ("&arg<n>"): the productions are the texts of these places, in order."""
    body = without_comments(body)
    found = []
    for declaration in re.finditer(r"^  ([\w:<>, \t*]+?)[ \t]*(\*?)[ \t]*\barg(\d+)\b[ \t]*(?:=[^;\n]*)?;[ \t]*$",
                                   body, re.MULTILINE):
        local, pointer, number = declaration.group(1), declaration.group(2), int(declaration.group(3))
        container = container_type(local, aliases)
        if container is None:
            continue
        rest = body[declaration.end():]
        places = list(re.finditer(r"(?<![\w.>*&])arg%d\s*=(?!=)\s*([^;]*);|(?<!&)&\s*arg%d\b" % (number, number),
                                  rest))
        declared = re.search(r"""', argument " "%d"" of type '" "([^"]*)""" % number, body)
        found.append(ContainerArgument(wrapper, number, container,
                                       declared.group(1) if declared else local + (" *" if pointer else ""),
                                       not pointer, [place.group(0) for place in places],
                                       rest[places[-1].end():] if places else rest))
    return found


def handed_containers(source):
    """The containers the wrappers of a source hand to the library (see ContainerArgument): every
    container argument of a wrapper, whatever converts it, except those of the container classes'
    own operations (a list class's methods, argument 1 the list, and its constructors), which
    hand nothing to the library."""
    aliases = type_aliases(source)
    own = set(container_classes(source))
    return [argument for name, wrapper, body in wrapper_functions(source) if class_of(name) not in own
            for argument in container_arguments(wrapper, body, aliases)]


def unchecked_conversions(source, classes):
    """Every conversion of a library object that does not pass the liveness check and the
    admission at entry under the wrapper's own rule, and every container handed to the library
    that is not the wrapper's copy: as texts "<wrapper> argument <n> (<type>)". A checked object
    passes PvAdmitArgument(arg<n>, handle<n>, ...) with the rule PV_ENTRY_RULE compiles for the
    wrapper's name. A container (a list of objects or of values, a map, a pair; see
    handed_containers), whichever path converts it (SWIG_ConvertPtr, swig::asptr, swig::asval, a
    typemap of its own), is handed as a copy: held by value, or, held by pointer, produced only by
    arg<n> = PvHandedContainer(...), the copy made where the call enters. A list of objects held by
    pointer also passes, after the copy, CheckElements(arg<n>) and PvAdmitElementsAtEntry(arg<n>,
    ...) under the wrapper's rule."""
    types = type_names(source)
    functions = wrapper_functions(source)
    found = collections.defaultdict(list)
    for name, wrapper, body in functions:
        rule = r'EntryAdmission::RuleOf\("%s"\)' % re.escape(name)
        for number, type_name, declared, rest in conversions(body, types):
            check = r'PvAdmitArgument\(arg%d, handle%d, "%s", %d, [^;]*%s' % (number, number, re.escape(name), number,
                                                                            rule)
            if library_type(type_name, declared, classes) == "object" and not re.search(check, rest):
                found[wrapper].append((number, declared or type_name))
    for argument in handed_containers(source):
        if argument.by_value:
            continue
        number = argument.number
        rule = r'EntryAdmission::RuleOf\("%s"\)' % re.escape(re.sub(r"__SWIG_\d+$", "", argument.wrapper))
        copied = argument.productions and all(re.match(r"arg%d\s*=\s*PvHandedContainer\(" % number, production)
                                              for production in argument.productions)
        element = re.match(r"std::vector< API::(\w+) \*\s*[,>]", argument.container)
        if copied and element and element.group(1) in classes:
            copied = (re.search(r"PythonBinding::CheckElements\(arg%d\)" % number, argument.rest)
                      and re.search(r"PvAdmitElementsAtEntry\(arg%d, PvLibraryCall\(arg1\), [^;]*%s" % (number, rule),
                                    argument.rest))
        if not copied:
            found[argument.wrapper].append((number, argument.declared))
    return ["%s argument %d (%s)" % (wrapper, number, declared) for _, wrapper, _ in functions
            for number, declared in sorted(set(found.get(wrapper, ())))]


def entry_rules(source, rule_of, classes):
    """The entry rule of each function of the method table, by name: rule_of(name) (the module's
    RuleOf, by the manifest's name of the rule) for a function whose wrappers convert a library
    object as the object of their call (argument 1) and for one that is handed no object and
    admits as what it destroys (release-root, PV_ADMIT_WITHOUT_OBJECT); NO_RULE for the others,
    and for the delete functions, which release a handle and admit nothing."""
    types = type_names(source)
    rules = {}
    for name, _, body in wrapper_functions(source):
        if name.startswith("delete_"):
            rules[name] = NO_RULE
            continue
        rule = rule_of(name)
        admits = any(number == 1 and library_type(type_name, declared, classes) == "object"
                     for number, type_name, declared, _ in conversions(body, types))
        if rule == "release-root" and "EntryAdmission::AdmitWithoutObjectOrRaise(" in body:
            admits = True
        if admits:
            rules[name] = rule
        else:
            rules.setdefault(name, NO_RULE)
    return rules


def built_rules(module, top):
    """The entry rules of the built module (see entry_rules), read beside it; the test hooks
    module is looked for in the module's testing/ directory."""
    directory = os.path.dirname(module.__file__)
    testing = os.path.join(directory, "testing")
    if testing not in sys.path:
        sys.path.insert(0, testing)
    hooks = importlib.import_module("pvtesthooks")
    with open(wrapper_source_path(directory), encoding="utf-8") as wrapper:
        source = wrapper.read()
    return entry_rules(source, hooks.EntryRuleOf, library_classes(top))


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
    marks only once every name stands in its place, the entry rules last."""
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
    for expected, found in zip(listed, built):
        if expected.rule != found.rule:
            return "%s has the entry rule %r; line %d shows %r" % (found.name, found.rule, expected.line, expected.rule)
    return None


def main(arguments):
    parser = argparse.ArgumentParser(description="Compares or rewrites the manifest of _packetvane.")
    parser.add_argument("--write", action="store_true", help="rewrite the manifest from the built module")
    parser.add_argument("--build", default="build", help="the build tree whose python/ holds the module")
    parser.add_argument("--manifest", default=MANIFEST_PATH, help="the manifest file")
    options = parser.parse_args(arguments)
    top = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    sys.path.insert(0, os.path.join(top, options.build, "python"))
    module = importlib.import_module("_packetvane")
    built = module_rows(module, built_rules(module, top))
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
