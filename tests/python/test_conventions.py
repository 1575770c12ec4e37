"""Wrapper conventions: argument conversion and its errors, overload dispatch, results, handles
and their ownership. Conversions without a wrapper of their kind in _packetvane yet are shown
through the test hooks module, which follows the same rules."""

import gc
import os
import re

import pytest

import _packetvane
import manifest  # python/manifest.py, on the path through conftest.py
import packetvanell
import pvtesthooks as hooks
from conftest import PYTHON_SOURCES, generated_wrapper_source


def raises(kind, text, function, *arguments):
    with pytest.raises(kind) as raised:
        function(*arguments)
    assert type(raised.value) is kind
    assert str(raised.value) == text


def argument_text(name, position, declared):
    return "in method '%s', argument %d of type '%s'" % (name, position, declared)


def null_reference_text(name, position, declared):
    return "invalid null reference " + argument_text(name, position, declared)


# Integer kinds: (function, declared type, lowest, highest).
INTEGERS = [
    (hooks.EchoInt, "int", -2**31, 2**31 - 1),
    (hooks.EchoInt32, "int32_t", -2**31, 2**31 - 1),
    (hooks.EchoStdInt32, "std::int32_t", -2**31, 2**31 - 1),
    (hooks.EchoInt64, "int64_t", -2**63, 2**63 - 1),
    (hooks.EchoInt64Short, "int64", -2**63, 2**63 - 1),
    (hooks.EchoStdInt64, "std::int64_t", -2**63, 2**63 - 1),
    (hooks.EchoLongLong, "long long", -2**63, 2**63 - 1),
    (hooks.EchoSize, "size_t", 0, 2**64 - 1),
    (hooks.EchoStdSize, "std::size_t", 0, 2**64 - 1),
    (hooks.EchoUInt32, "u_int32", 0, 2**32 - 1),
    (_packetvane.IGMPVersionToString, "API::IGMPVersion", None, None),
]


@pytest.mark.parametrize("function, declared, lowest, highest", INTEGERS[:-1])
def test_integers_within_their_range_pass_and_others_are_refused(function, declared, lowest, highest):
    name = function.__name__
    assert function(lowest) == lowest and function(highest) == highest
    assert function(True) == 1 and function(False) == 0
    for outside in (lowest - 1, highest + 1):
        raises(OverflowError, argument_text(name, 1, declared), function, outside)
    for wrong in (1.0, "10", None, b"1", [1]):
        raises(TypeError, argument_text(name, 1, declared), function, wrong)


def test_enumerations_take_any_signed_32_bit_number():
    assert _packetvane.ToNanoseconds(_packetvane.TimeUnit_Milliseconds) == 1000000
    assert _packetvane.ToNanoseconds(True) == 1000000
    raises(TypeError, argument_text("ToNanoseconds", 1, "API::TimeUnit"), _packetvane.ToNanoseconds, "ms")
    raises(TypeError, argument_text("ToNanoseconds", 1, "API::TimeUnit"), _packetvane.ToNanoseconds, 1.0)
    raises(OverflowError, argument_text("ToNanoseconds", 1, "API::TimeUnit"), _packetvane.ToNanoseconds, 2**31)
    # Outside the enumeration: the number reaches the library, which refuses it.
    with pytest.raises(RuntimeError):
        _packetvane.ToNanoseconds(-2**31)
    # Enumerations stored in 8 bits receive the low byte.
    assert _packetvane.MulticastFilterToString(257) == "include"
    assert _packetvane.IGMPVersionToString(258) == "2"
    assert _packetvane.MLDVersionToString(2**31 - 255) == "1"


def test_bool_accepts_exactly_true_and_false():
    assert hooks.EchoBool(True) is True and hooks.EchoBool(False) is False
    for wrong in (1, 0, None, "True", 1.0):
        raises(TypeError, argument_text("EchoBool", 1, "bool"), hooks.EchoBool, wrong)


def test_strings():
    # By const reference: None is a null reference; every character is kept, NUL included.
    assert hooks.EchoText("a\0b\u00e9") == "a\0b\u00e9"
    raises(ValueError, null_reference_text("ParseTimeUnitFromString", 1, "std::string const &"),
           _packetvane.ParseTimeUnitFromString, None)
    for wrong in (b"ms", 1, ["ms"]):
        raises(TypeError, argument_text("ParseTimeUnitFromString", 1, "std::string const &"),
               _packetvane.ParseTimeUnitFromString, wrong)
    # By value: None is just another wrong type.
    assert hooks.EchoTextValue("x\0y") == "x\0y"
    for wrong in (None, b"Online", 1):
        raises(TypeError, argument_text("ParseLinkStatus", 1, "std::string"), _packetvane.ParseLinkStatus, wrong)
    # A C text ends at the first NUL; None gives no text.
    assert hooks.EchoChars("a\0b") == "a"
    assert hooks.EchoChars(None) == "(none)"
    raises(TypeError, argument_text("EchoChars", 1, "char const *"), hooks.EchoChars, 1)
    # A str that has no UTF-8 form is refused.
    raises(TypeError, argument_text("EchoText", 1, "std::string const &"), hooks.EchoText, "\udcff")


def test_text_results_decode_invalid_utf8_with_surrogateescape(tree):
    assert hooks.RawBytesGet() == "\udcff\udcfe"
    root, first, _ = tree
    first.FailWithRawBytes()
    with pytest.raises(packetvanell.ConfigError) as raised:
        _packetvane.AbstractObject_Refresh(first.AsObject())
    assert _packetvane.PacketvaneAPIException_getInfo(raised.value) == "\udcff\udcfe"


def test_object_arguments(tree):
    root, first, _ = tree
    # A proxy, its handle, and an object leading to the handle through `this` attributes.
    class Holder:
        pass

    holder, outer = Holder(), Holder()
    holder.this = first.AsObject()
    outer.this = holder
    for argument in (first.AsObject(), first.AsObject().this, holder, outer):
        _packetvane.AbstractObject_Refresh(argument)
    assert first.RefreshCountGet() == 4
    # An object of an unrelated class, or anything else.
    text = argument_text("AbstractObject_Refresh", 1, "API::AbstractObject *")
    for wrong in (packetvanell.ConfigError(), packetvanell.StringList(), 1, "root"):
        raises(TypeError, text, _packetvane.AbstractObject_Refresh, wrong)
    error = packetvanell.PortNumberAlreadyUsed("x")
    raises(TypeError, argument_text("PacketvaneAPIException_getInfo", 1, "API::Exception const *"),
           _packetvane.PacketvaneAPIException_getInfo, packetvanell.StringList())
    assert _packetvane.PacketvaneAPIException_getInfo(error) == "x"


def test_references_and_values_refuse_none_with_a_null_reference_error():
    mapping = packetvanell.Int64StringMap()
    declared = "std::map< int64,std::string > &"
    raises(ValueError, null_reference_text("Int64StringMap_swap", 2, declared),
           _packetvane.Int64StringMap_swap, mapping, None)
    raises(TypeError, argument_text("Int64StringMap_swap", 2, declared),
           _packetvane.Int64StringMap_swap, mapping, {1: "a"})
    size = hooks.DataSizeMake(1)
    duration = hooks.DurationMake(1)
    raises(ValueError, null_reference_text("new_DataRate", 1, "API::DataSize"), _packetvane.new_DataRate, None,
           duration)
    raises(ValueError, null_reference_text("new_DataRate", 2, "API::Duration"), _packetvane.new_DataRate, size,
           None)
    # Only an object of exactly that class.
    raises(TypeError, argument_text("new_DataRate", 2, "API::Duration"), _packetvane.new_DataRate, size, size)
    raises(TypeError, argument_text("new_DataRate", 1, "API::DataSize"), _packetvane.new_DataRate, [1], duration)


def test_failed_dispatch_raises_not_implemented_error_with_the_prototypes(tree):
    root = tree[0].AsObject()
    text = ("Wrong number or type of arguments for overloaded function 'AbstractObject_DescriptionGet'.\n"
            "  Possible C/C++ prototypes are:\n"
            "    API::AbstractObject::DescriptionGet(API::DescriptionFormat)\n"
            "    API::AbstractObject::DescriptionGet()\n")
    for arguments in ((root, "0"), (root, 2**31), (root, 0, 0), (), (1,)):
        raises(NotImplementedError, text, _packetvane.AbstractObject_DescriptionGet, *arguments)
    # None passes the object check: the prototype is chosen and its conversion refuses None.
    raises(TypeError, argument_text("AbstractObject_DescriptionGet", 1, "API::AbstractObject *"),
           _packetvane.AbstractObject_DescriptionGet, None)


def test_a_wrong_argument_count_fails_in_the_interpreter_and_names_the_wrapper():
    with pytest.raises(TypeError) as raised:
        _packetvane.DataRate_toString()
    assert "DataRate_toString" in str(raised.value)
    with pytest.raises(TypeError) as raised:
        _packetvane.Demangle("i", "j")
    assert "Demangle" in str(raised.value)


def test_object_results_are_new_proxies_that_do_not_own_the_object(tree):
    root = tree[0]
    objects = packetvanell.AbstractObjectList([root.AsObject()])
    first, second = objects[0], objects[0]
    assert first is not second and first.this == second.this
    assert isinstance(first, packetvanell.AbstractObject)
    assert not first.thisown
    del first
    assert "Name: root" in second.DescriptionGet()


def test_value_results_are_owned_copies():
    strings = packetvanell.StringList(["a", "b"])
    part = strings[0:1]
    assert part.thisown and list(part) == ["a"]
    part.append("c")
    assert list(strings) == ["a", "b"]
    rate = packetvanell.DataRate(hooks.DataSizeMake(1), hooks.DurationMake(1))
    assert rate.thisown


def test_delete_destroys_only_what_the_handle_owns():
    error = packetvanell.ConfigError("kept")
    error.this.disown()
    _packetvane.delete_ConfigError(error)
    assert error.getInfo() == "kept"  # not destroyed: the handle did not own it
    error.this.acquire()
    assert _packetvane.delete_ConfigError(None) is None


def raise_library_error(node):
    """A library error raised into Python and dropped once caught."""
    try:
        node.AsObject().Refresh()
    except packetvanell.ConfigError:
        pass


# What a call leaves behind in C++ once Python has collected its results: (case, call).
COLLECTED = [
    ("list returned by the library", lambda server, node: server.InterfaceNamesGet()),
    ("list of objects returned by the library", lambda server, node: packetvanell.PV().ServerGet()),
    ("list built by a script", lambda server, node: packetvanell.StringList(["x" * 1000])),
    ("iterator holding the only reference to its list",
     lambda server, node: packetvanell.StringList(["x" * 1000]).iterator()),
    ("raised library exception", lambda server, node: raise_library_error(node)),
    ("list deleted explicitly, then collected",
     lambda server, node: _packetvane.delete_StringList(packetvanell.StringList(["x" * 1000]))),
]


@pytest.mark.parametrize("case, call", COLLECTED, ids=[case for case, _ in COLLECTED])
def test_collecting_an_owning_handle_frees_what_deleting_it_frees(case, call, server, tree):
    node = tree[0]
    node.FailWith("ConfigError", "y" * 10000)  # the exception's copy holds that text twice
    for _ in range(20):  # caches and free lists settle
        call(server, node)
    gc.collect()
    before = hooks.AllocatedBytesGet()
    calls = 500
    for _ in range(calls):
        call(server, node)
    gc.collect()
    left = (hooks.AllocatedBytesGet() - before) / calls
    node.FailWith("", "")
    assert left < 32, "%.0f bytes per call left allocated" % left


def test_thisown_never_makes_a_handle_own_what_the_library_owns(isolated):
    """Handles of objects that the library tree owns do not take the ownership, and dropping them
    leaves the module's type table alone; a handle made owning may give it up and take it back."""
    finished = isolated("""
        import gc
        import packetvanell, pvtesthooks
        root = pvtesthooks.TreeCreate("root")
        result = root.ResultAdd()
        for _ in range(50):
            for handle in (root.AsObject(), root.ResultAdd(), packetvanell.PV()):
                handle.thisown = True
                if handle.thisown:
                    raise SystemExit("took the ownership of " + repr(handle))
                del handle
                gc.collect()
        result.Refresh()  # neither the results nor the root were destroyed
        strings = packetvanell.StringList(["a"])
        strings.thisown = False
        strings.thisown = True
        print(type(packetvanell.PV()).__name__, root.NameGet(), strings.thisown)
        pvtesthooks.TreeDestroy(root)
    """)
    assert finished.returncode == 0, finished.stdout + finished.stderr
    assert finished.stdout.split() == ["Packetvane", "root", "True"]


def test_none_as_the_object_is_refused_by_every_method(isolated):
    finished = isolated("""
        import re
        import _packetvane, packetvanell
        pattern = re.compile(r"in method '(\\w+)', argument 1 of type '[^']+'$")
        # Functions without an object: the static ones of the root and of the Ethernet layer, and
        # the output operator, whose argument 1 is a stream.
        objectless = ("Packetvane_InstanceGet", "Packetvane_DestroyInstance", "EthernetConfiguration_IsValidMacAddress",
                      "__lshift__")
        methods = [name for name in dir(_packetvane)
                   if callable(getattr(_packetvane, name)) and "_" in name and name not in objectless
                   and not name.startswith(("new_", "delete_", "SWIG_")) and not name.endswith("_swigregister")]
        refused = 0
        for name in methods:
            function = getattr(_packetvane, name)
            extras = [[], [0], [0, "x"], [0, 0], [slice(0, 1), []], ["x"], [None]]
            container = getattr(packetvanell, name.split("_")[0], None)
            if container is not None and hasattr(container, "iterator"):
                position = container().iterator()  # for the operations that take iterators
                extras += [[position], [position, position], [position, None], [position, 0, None]]
            for extra in extras:
                try:
                    function(None, *extra)
                except (TypeError, NotImplementedError) as error:
                    match = pattern.match(str(error))
                    if match and match.group(1) == name:
                        refused += 1
                        break
                else:
                    # Binary operators of the iterator class answer NotImplemented instead.
                    if function(None, *extra) is NotImplemented:
                        refused += 1
                        break
                    raise SystemExit(name + " accepted None")
            else:
                raise SystemExit(name + ": None never refused as the object")
        print(refused, len(methods))
    """)
    assert finished.returncode == 0, finished.stdout + finished.stderr
    refused, total = finished.stdout.split()
    assert refused == total and int(total) > 100


def test_a_destroyed_object_is_refused_instead_of_reached(isolated):
    finished = isolated("""
        import _packetvane, packetvanell, pvtesthooks
        root = pvtesthooks.TreeCreate("root")
        child = root.ChildAdd("child").AsObject()
        other = pvtesthooks.TreeCreate("other")
        _packetvane.AbstractObject_Refresh(child)
        root.ChildRemove(root.ChildAdd("spare"))
        kept = root.AsObject()
        _packetvane.AbstractObject_Refresh(kept)
        pvtesthooks.TreeDestroy(root)  # destroys root and child through the tree
        for call in (lambda: _packetvane.AbstractObject_Refresh(child),
                     lambda: _packetvane.AbstractObject_DescriptionGet(kept),
                     lambda: _packetvane.AbstractObject_DescriptionGet(child, 0),
                     lambda: child.Refresh()):
            try:
                call()
            except ReferenceError as error:
                print(error)
            else:
                raise SystemExit("a destroyed object was used")
        # Putting it into a list is harmless.
        objects = packetvanell.AbstractObjectList([child, None])
        print(len(objects))
        pvtesthooks.TreeDestroy(other)
    """)
    assert finished.returncode == 0, finished.stdout + finished.stderr
    lines = finished.stdout.splitlines()
    assert lines[:4] == [
        "in method 'AbstractObject_Refresh', argument 1 of type 'API::AbstractObject *': "
        "the object has been destroyed",
        "in method 'AbstractObject_DescriptionGet', argument 1 of type 'API::AbstractObject *': "
        "the object has been destroyed",
        "in method 'AbstractObject_DescriptionGet', argument 1 of type 'API::AbstractObject *': "
        "the object has been destroyed",
        "in method 'AbstractObject_Refresh', argument 1 of type 'API::AbstractObject *': "
        "the object has been destroyed",
    ]
    assert lines[4] == "2"


def test_every_library_object_a_wrapper_converts_is_checked_and_admitted_by_its_rule():
    # Over the generated wrapper source: every conversion of a library object (a class derived
    # from AbstractObject, passed by pointer, reference or const reference) and of a list of them
    # handed to a library operation is followed by the liveness check and the admission at entry
    # under the rule compiled for the wrapper's own name. A new wrapper cannot skip either.
    source = generated_wrapper_source()
    classes = manifest.library_classes(os.path.dirname(PYTHON_SOURCES))
    wrappers = manifest.wrapper_functions(source)
    assert len(wrappers) > 3000
    types = manifest.type_names(source)
    converted = [(number, type_name) for _, _, body in wrappers
                 for number, type_name, _, _ in manifest.conversions(body, types)]
    kinds = {manifest.library_type(type_name, "&", classes) for _, type_name in converted}
    assert {"object", "list"} <= kinds, "the scan finds the conversions it checks"
    # The containers handed to the library, whatever converts them: by reference (copied where
    # the call enters) and by value; none of a list class's own operations.
    handed = {(argument.wrapper, argument.number): argument.by_value for argument in manifest.handed_containers(source)}
    assert handed[("Packetvane_PortsStart", 2)] is False and handed[("IGMPIPMulticastListen_MulticastSourcesSet", 2)]
    assert not {wrapper for wrapper, _ in handed} & {"new_StringList__SWIG_1", "Int64StringMap_swap",
                                                     "PacketvanePortList___setitem____SWIG_0"}
    assert manifest.unchecked_conversions(source, classes) == []


def generated_wrapper(number, declared, local, conversion, production, checks="", name="Group_Listen"):
    """A wrapper in the shape SWIG generates it: argument <number>, held in the local `local` (a
    declaration ending in arg<n>), converted by `conversion` (its error text quotes `declared`),
    then produced by `production`, then `checks` and the call. "{n}" and "{m}" in the texts stand
    for the argument's number and its input's."""
    text = ("SWIGINTERN PyObject *_wrap_%s(PyObject *self, PyObject *args) {\n"
            "  PyObject *resultobj = 0;\n  %s ;\n  int res{n} = 0 ;\n  PyObject * obj{m} = 0 ;\n  \n%s"
            "  if (!SWIG_IsOK(res{n})) {\n"
            """    SWIG_exception_fail(SWIG_ArgError(res{n}), "in method '" "%s" "', argument " "{n}"" """
            """of type '" "%s""'");\n"""
            "  }\n%s%s  resultobj = SWIG_Py_Void();\n  return resultobj;\nfail:\n  return NULL;\n}\n"
            % (name, local, conversion, name, declared, production, checks))
    return text.replace("{n}", str(number)).replace("{m}", str(number - 1))


def through_pointer(conversion, container):
    """A conversion into a pointer `ptr` (swig::asptr, swig::asval)."""
    return "  %s *ptr = 0;\n  res{n} = %s(obj{m}, &ptr);\n" % (container, conversion)


NAMES = "std::vector< std::string >"
MAP = "std::map< int64,std::string >"
PAIR = "std::pair< long long,long long >"
PORTS = "std::vector< API::PacketvanePort * >"
CONVERT_PTR = "  res{n} = SWIG_ConvertPtr(obj{m}, &argp{n}, SWIGTYPE_p_container, 0);\n"
COPIED = "  arg{n} = PvHandedContainer(ptr, handed{n});\n"
NOT_COPIED = "  arg{n} = ptr;\n"


def elements_checked(name):
    """The checks of a list of objects' elements under the rule of the wrapper `name`."""
    return ("  check = PythonBinding::CheckElements(arg{n});\n"
            "  if (!PvAdmitElementsAtEntry(arg{n}, PvLibraryCall(arg1), "
            "PV_RULE(EntryAdmission::RuleOf(\"%s\")), call1))\n    SWIG_fail;\n" % name)


# The type table's entries of the list of texts (the descriptor SWIG_ConvertPtr is given) and of a
# container known under an alias, and a list class's registration.
NAMES_TYPE = 'static swig_type_info _swigt__p_container = {"_p_container", "%s *", 0, 0, (void*)0, 0};\n' % NAMES
ALIAS = ('static swig_type_info _swigt__p_API__Names = {"_p_API__Names", "API::Names *|%s *", 0, 0, (void*)0, 0};\n'
         % NAMES)
REGISTRATION = NAMES_TYPE + (
    "SWIGINTERN PyObject *StringList_swigregister(PyObject *SWIGUNUSEDPARM(self), PyObject *args) {\n"
    "  PyObject *obj;\n  SWIG_TypeNewClientData(SWIGTYPE_p_container, SWIG_NewClientData(obj));\n"
    "  return SWIG_Py_Void();\n}\n")

# A container handed to the library by each conversion path, without and with the copy: (case,
# wrapper source, what the check reports: the argument's declared type, or None).
HANDED = [
    ("SWIG_ConvertPtr without the copy",
     NAMES_TYPE + generated_wrapper(2, NAMES + " const &", NAMES + " *arg2 = 0", CONVERT_PTR,
                                    "  arg{n} = reinterpret_cast< %s * >(argp{n});\n" % NAMES), NAMES + " const &"),
    ("SWIG_ConvertPtr with the copy (the conventions' typemap)",
     NAMES_TYPE + generated_wrapper(
         2, NAMES + " const &", NAMES + " *arg2 = 0", CONVERT_PTR,
         "  arg{n} = PvHandedContainer(reinterpret_cast< %s * >(argp{n}), handed{n});\n" % NAMES), None),
    ("swig::asptr without the copy",
     generated_wrapper(2, MAP + " const &", MAP + " *arg2 = 0", through_pointer("swig::asptr", MAP), NOT_COPIED),
     MAP + " const &"),
    ("swig::asptr with the copy",
     generated_wrapper(2, MAP + " const &", MAP + " *arg2 = 0", through_pointer("swig::asptr", MAP), COPIED), None),
    ("swig::asval without the copy",
     generated_wrapper(2, PAIR + " const &", PAIR + " *arg2 = 0", through_pointer("swig::asval", PAIR), NOT_COPIED),
     PAIR + " const &"),
    ("swig::asval with the copy",
     generated_wrapper(2, PAIR + " const &", PAIR + " *arg2 = 0", through_pointer("swig::asval", PAIR), COPIED), None),
    ("the argument's address handed to the conversion",
     NAMES_TYPE + generated_wrapper(
         2, NAMES + " *", NAMES + " *arg2 = 0",
         "  res{n} = SWIG_ConvertPtr(obj{m}, (void **)&arg{n}, SWIGTYPE_p_container, 0);\n", ""),
     NAMES + " *"),
    ("a typemap of its own without the copy",
     generated_wrapper(2, NAMES + " const &", NAMES + " *arg2 = 0", "", "  arg{n} = PvNamesOf(obj{m}, &res{n});\n"),
     NAMES + " const &"),
    ("a container under an alias, without the copy",
     ALIAS + generated_wrapper(2, "API::Names const &", "API::Names *arg2 = 0",
                               through_pointer("swig::asptr", NAMES), NOT_COPIED), "API::Names const &"),
    ("a container held by value, the wrapper's own",
     generated_wrapper(2, NAMES, NAMES + " arg2", through_pointer("swig::asptr", NAMES),
                       "  arg{n} = *ptr;\n  if (SWIG_IsNewObj(res{n})) delete ptr;\n"), None),
    ("a list of objects copied, its elements unchecked",
     generated_wrapper(2, PORTS + " const &", PORTS + " *arg2 = 0", through_pointer("swig::asptr", PORTS), COPIED),
     PORTS + " const &"),
    ("a list of objects copied, its elements checked under another wrapper's rule",
     generated_wrapper(2, PORTS + " const &", PORTS + " *arg2 = 0", through_pointer("swig::asptr", PORTS), COPIED,
                       elements_checked("Group_Start")), PORTS + " const &"),
    ("a list of objects copied, its elements checked",
     generated_wrapper(2, PORTS + " const &", PORTS + " *arg2 = 0", through_pointer("swig::asptr", PORTS), COPIED,
                       elements_checked("Group_Listen")), None),
    ("a free function's argument 1 without the copy",
     generated_wrapper(1, NAMES + " const &", NAMES + " *arg1 = 0", through_pointer("swig::asptr", NAMES), NOT_COPIED,
                       name="NamesListen"), NAMES + " const &"),
    ("a list class's own constructor",
     REGISTRATION + generated_wrapper(1, NAMES + " const &", NAMES + " *arg1 = 0",
                                      through_pointer("swig::asptr", NAMES), NOT_COPIED, name="new_StringList"), None),
]


@pytest.mark.parametrize("source, reported", [case[1:] for case in HANDED], ids=[case[0] for case in HANDED])
def test_every_container_handed_to_the_library_is_the_wrapper_s_copy(source, reported):
    # Whichever path converts a container the library is handed (SWIG_ConvertPtr, swig::asptr,
    # swig::asval, a typemap of its own), only the copy made where the call enters passes; a
    # list class's own operations hand nothing to the library.
    ((name, _, body),) = manifest.wrapper_functions(source)
    number = int(re.search(r"argument \" \"(\d)", body).group(1))
    unchecked = manifest.unchecked_conversions(source, {"PacketvanePort"})
    assert unchecked == ([] if reported is None else ["%s argument %d (%s)" % (name, number, reported)])


def test_a_released_value_is_refused_instead_of_reached(isolated):
    finished = isolated("""
        import _packetvane, packetvanell, pvtesthooks
        rate = packetvanell.DataRate(pvtesthooks.DataSizeMake(2048), pvtesthooks.DurationMake(10**9))
        _packetvane.delete_DataRate(rate)
        _packetvane.delete_DataRate(rate)  # a second release does nothing
        try:
            rate.toString()
        except TypeError as error:
            print(error)
        strings = packetvanell.StringList(["a"])
        _packetvane.delete_StringList(strings)
        try:
            len(strings)
        except TypeError as error:
            print(error)
    """)
    assert finished.returncode == 0, finished.stdout + finished.stderr
    assert finished.stdout.splitlines() == [
        "in method 'DataRate_toString', argument 1 of type 'API::DataRate const *'",
        "in method 'StringList___len__', argument 1 of type 'std::vector< std::string > const *'",
    ]
