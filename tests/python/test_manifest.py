"""The module's method table against its manifest, python/manifest.txt: every function in table
order, each marked with whether it carries a documentation text and with the rule by which it
admits the library objects it is handed where a script's call enters. The test only compares;
after a wrapper change the rows are rewritten with python/manifest.py --write."""

import os
import re

import pytest

import _packetvane
import pvtesthooks as hooks

import manifest  # python/manifest.py, on the path through conftest.py
from conftest import PYTHON_SOURCES, generated_wrapper_source

LIBRARY_CLASSES = manifest.library_classes(os.path.dirname(PYTHON_SOURCES))


@pytest.fixture(scope="module")
def rules():
    """The entry rules the module compiles in, by function (manifest.entry_rules)."""
    return manifest.entry_rules(generated_wrapper_source(), hooks.EntryRuleOf, LIBRARY_CLASSES)


def test_the_module_matches_its_manifest(rules):
    listed, built = manifest.read(), manifest.module_rows(_packetvane, rules)
    difference = manifest.first_difference(listed, built)
    assert difference is None, ("the module against python/manifest.txt: %s; %s (after a wrapper change, rewrite "
                                "it with python/manifest.py --write and review the diff)"
                                % (difference, manifest.class_differences(listed, built) or "every class has its count"))


def test_every_function_takes_positional_arguments_only():
    # Entry 0 takes one object, every other function a tuple; none accepts keywords, which the
    # interpreter refuses before any wrapper runs.
    for row in manifest.module_rows(_packetvane):
        with pytest.raises(TypeError, match="takes no keyword arguments"):
            getattr(_packetvane, row.name)(keyword=None)


def test_the_totals_are_counted_by_kind():
    rows = [manifest.Row(name, False, "-", 0) for name in (
        "SWIG_PyInstanceMethod_New", "new_Port", "Port_NameGet", "ToNanoseconds", "new_PortList",
        "PortList_iterator", "PortList___len__", "Int64Pair_first_get", "new_Int64Pair", "SwigPyIterator_next")]
    assert list(manifest.kinds(rows).values()) == [1, 3, 5, 1]
    assert manifest.summary(rows) == ("10 functions (entry 0 1, library 3, list, map and pair 5, iterator 1); "
                                      "the reference table has 3,015 (entry 0 1, library 2,063, list, map and pair "
                                      "933, iterator 18): 3,005 fewer")
    assert manifest.class_differences(rows, rows[:5] + [manifest.Row("Port_NameSet", False, "-", 0)] + rows[6:]) == (
        "functions per class, listed/built: Port 2/3, PortList 3/2")
    assert manifest.class_differences(rows, rows) is None


def test_the_module_dictionary_keeps_the_method_table_order():
    # The rows are read from the module's dictionary; the generated table is the reference.
    text = generated_wrapper_source()
    table = text[text.index("static PyMethodDef SwigMethods[] = {"):]
    table = table[:table.index("{ NULL, NULL, 0, NULL }")]
    entries = re.findall(r'^\t \{ "(\w+)", \w+, METH_\w+, (NULL|")', table, re.MULTILINE)
    assert [(name, doc != "NULL") for name, doc in entries] == [
        (row.name, row.documented) for row in manifest.module_rows(_packetvane)]


def test_a_wifi_link_s_delete_follows_its_getters():
    # The handle's delete stands after the getters and before the registration, in the module and
    # in the manifest alike.
    expected = ["WiFiLink_" + getter for getter in (
        "LinkIdGet", "ApMacGet", "StaMacGet", "RssiGet", "ChannelGet", "FrequencyGet", "FrequencyBandGet",
        "RxLinkSpeedGet", "TxLinkSpeedGet", "StateGet")] + ["delete_WiFiLink", "WiFiLink_swigregister"]
    for rows in (manifest.module_rows(_packetvane), manifest.read()):
        names = [row.name for row in rows]
        assert [name for name in names if name.startswith("WiFiLink_") or name == "delete_WiFiLink"] == expected
        first = names.index(expected[0])
        assert names[first:first + len(expected)] == expected, "the class's rows stand together"


# Classes whose functions' order the table must keep, each function named after its class prefix.
CLASS_ORDERS = {
    "PacketvanePort": """
        ServerGet InterfaceNameGet InterfaceSpeedGet InterfaceSwitchIdGet MDLMaximumGet MDLGet MDLSet
        CapabilityListGet CapabilityGetByName CapabilityIsSupported Layer2EthIISet Layer2EthIIGet
        Layer25VlanAdd Layer25VlanGet Layer25VlanRemove Layer25PPPoEAdd Layer25PPPoEGet Layer25PPPoERemove
        Layer3IPv4Set Layer3IPv4Get Layer3IPv6Set Layer3IPv6Get
        ProtocolHttpServerAdd ProtocolHttpServerGet ProtocolHttpServerRemove
        ProtocolHttpClientAdd ProtocolHttpClientGet ProtocolHttpClientRemove
        ProtocolHttpMultiServerAdd ProtocolHttpMultiServerGet ProtocolHttpMultiServerRemove
        ProtocolHttpMultiClientAdd ProtocolHttpMultiClientGet ProtocolHttpMultiClientRemove
        TunnelTcpAdd TunnelTcpGet TunnelTcpRemove
        ProtocolTelnetClientAdd ProtocolTelnetClientGet ProtocolTelnetClientRemove
        TxStreamAdd TxStreamRemove TxStreamGet
        RxTriggerBasicAdd RxTriggerBasicGet RxTriggerBasicRemove
        RxTriggerSizeDistributionAdd RxTriggerSizeDistributionGet RxTriggerSizeDistributionRemove
        RxLatencyBasicAdd RxLatencyBasicRemove RxLatencyBasicGet
        RxLatencyDistributionAdd RxLatencyDistributionRemove RxLatencyDistributionGet
        RxOutOfSequenceBasicAdd RxOutOfSequenceBasicRemove RxOutOfSequenceBasicGet
        Start Stop ResultGet ResultHistoryGet ResultClear
        RxCaptureBasicAdd RxCaptureBasicRemove RxCaptureBasicGet swigregister""",
    "TCPResultHistory": """
        CumulativeGet CumulativeGetByIndex CumulativeLengthGet IntervalGet IntervalGetByIndex IntervalLengthGet
        CumulativeGetByTime IntervalGetByTime CumulativeLatestGet IntervalLatestGet
        SamplingIntervalDurationGet SamplingBufferLengthGet SamplingIntervalDurationSet SamplingBufferLengthSet
        RefreshTimestampGet Clear swigregister""",
}


@pytest.mark.parametrize("cls", sorted(CLASS_ORDERS))
def test_a_class_s_functions_stand_together_in_their_order(cls):
    # In the module and in the manifest alike; a constructor or delete function of the class
    # would count among them.
    expected = ["%s_%s" % (cls, operation) for operation in CLASS_ORDERS[cls].split()]
    for rows in (manifest.module_rows(_packetvane), manifest.read()):
        names = [row.name for row in rows]
        assert [name for name in names if manifest.class_of(name) == cls] == expected
        first = names.index(expected[0])
        assert names[first:first + len(expected)] == expected


def test_the_module_holds_the_reference_table_s_functions():
    rows = manifest.module_rows(_packetvane)
    assert manifest.kinds(rows) == manifest.REFERENCE and len(rows) == 3015
    # The session information owns its results: no delete function frees one.
    for cls in ("HTTPResultSnapshot", "HTTPResultHistory", "TCPResultSnapshot", "TCPResultHistory"):
        assert not hasattr(_packetvane, "delete_" + cls) and not hasattr(_packetvane, "new_" + cls)


def moved(rows, source, target):
    rows = list(rows)
    rows.insert(target, rows.pop(source))
    return rows


def line(index):
    """The line of the row at `index` in a manifest that --write made."""
    return len(manifest.HEADER.splitlines()) + 1 + index


UNLISTED = manifest.Row("Unlisted_Get", False, "-", 0)

# Alterations of the list the module matches (n: its names), each with the first difference
# it must be reported as.
ALTERATIONS = [
    ("extra", lambda rows: rows[:40] + rows[41:], lambda n: "extra %s after %s" % (n[40], n[39])),
    ("extra first", lambda rows: rows[1:], lambda n: "extra %s at the start of the table" % n[0]),
    ("extra last", lambda rows: rows[:-1], lambda n: "extra %s after %s" % (n[-1], n[-2])),
    ("missing", lambda rows: rows[:40] + [UNLISTED] + rows[40:],
     lambda n: "missing Unlisted_Get after %s (manifest line %d)" % (n[39], line(40))),
    ("missing last", lambda rows: rows + [UNLISTED],
     lambda n: "missing Unlisted_Get after %s (manifest line %d)" % (n[-1], line(len(n)))),
    ("moved later", lambda rows: moved(rows, 40, 60),
     lambda n: "%s out of order: expected at line %d, found after %s" % (n[40], line(60), n[39])),
    ("moved earlier", lambda rows: moved(rows, 60, 40),
     lambda n: "%s out of order: expected at line %d, found after %s" % (n[60], line(40), n[59])),
    ("swapped", lambda rows: moved(rows, 41, 40),
     lambda n: "%s out of order: expected at line %d, found after %s" % (n[40], line(41), n[39])),
    ("documentation dropped", lambda rows: [row._replace(documented=False) for row in rows],
     lambda n: "%s carries a documentation text; line %d marks it '-'" % (
         n[DOCUMENTED_FIRST], line(DOCUMENTED_FIRST))),
    ("documentation added", lambda rows: [row._replace(documented=True) for row in rows],
     lambda n: "%s carries no documentation text; line %d marks it 'doc'" % (n[0], line(0))),
    ("rule changed", lambda rows: [row._replace(rule="read") if row.rule == "use" else row for row in rows],
     lambda n: "%s has the entry rule 'use'; line %d shows 'read'" % (n[USE_FIRST], line(USE_FIRST))),
]
# The module's rows with the manifest's rules (the alterations try the comparison, not the rules).
BUILT = manifest.module_rows(_packetvane, {row.name: row.rule for row in manifest.read()})
DOCUMENTED_FIRST = next(index for index, row in enumerate(BUILT) if row.documented)
USE_FIRST = next(index for index, row in enumerate(BUILT) if row.rule == "use")


@pytest.mark.parametrize("alter, expected", [case[1:] for case in ALTERATIONS], ids=[case[0] for case in ALTERATIONS])
def test_a_changed_list_is_reported_by_its_first_difference(alter, expected):
    # The list as --write makes it agrees with the module; altered and written out again, it
    # must be reported by its first difference.
    assert manifest.first_difference(manifest.parse(manifest.render(BUILT)), BUILT) is None
    altered = manifest.parse(manifest.render(alter(BUILT)))
    assert manifest.first_difference(altered, BUILT) == expected([row.name for row in BUILT])


@pytest.mark.parametrize("text, error", [
    ("# comment\nA\tdoc\tuse\nB\tyes\tuse\n", "line 3: expected"),
    ("A doc use\n", "line 1: expected"),
    ("A\tdoc\n", "line 1: expected"),
    ("A\tdoc\tchange\n", "line 1: expected"),
    ("A\tdoc\tread\n\nB\t-\t-\nA\t-\trelease\n", "line 4: A is listed twice (first at line 1)"),
])
def test_a_malformed_manifest_names_its_line(text, error):
    with pytest.raises(ValueError) as raised:
        manifest.parse(text)
    assert str(raised.value).startswith(error)


# Functions with the rule the manifest must show for them: calls on a library object by their
# names, the end of the root, and functions handed no library object as the object of their call
# (a list class's operation, a value's, a text of an enumeration, a handle's release).
RULE_EXAMPLES = [
    ("PacketvanePort_MDLGet", "read"), ("PacketvanePort_CapabilityIsSupported", "read"),
    ("PacketvanePort_MDLSet", "use"), ("FrameTagRx_MetricsSet", "use"), ("Packetvane_PortsStart", "use"),
    ("StreamGrowingSizeModifier_MaximumSet", "use"), ("ScheduleGroup_MembersRemove", "use"),
    ("PacketvaneServer_PortDestroy", "release"), ("Packetvane_ServerRemove", "release"),
    ("Packetvane_DestroyInstance", "release-root"),
    ("PacketvanePortList_append", "-"), ("DataRate_BitRateGet", "-"), ("ConvertTimeUnitToString", "-"),
    ("Packetvane_InstanceGet", "-"), ("delete_IGMPJoin", "-"),
]


@pytest.mark.parametrize("name, rule", RULE_EXAMPLES, ids=[example[0] for example in RULE_EXAMPLES])
def test_the_rule_column_shows_how_a_function_admits_at_entry(rules, name, rule):
    assert hasattr(_packetvane, name)
    assert rules[name] == rule
    assert {row.name: row.rule for row in manifest.read()}[name] == rule


def test_the_rules_are_the_ones_the_module_compiles_in():
    # Each wrapper of a library call names its own rule (PV_ENTRY_RULE with the wrapper's name),
    # which the test hooks evaluate with the module's RuleOf; the end of the root is admitted
    # before its action.
    source = generated_wrapper_source()
    named = compiled_rules(source)
    assert named and all(symbol == name for name, symbol in named), [pair for pair in named if pair[0] != pair[1]][:5]
    assert {hooks.EntryRuleOf(name) for name, _ in named} == set(manifest.RULES)
    (body,) = [body for name, _, body in manifest.wrapper_functions(source) if name == "Packetvane_DestroyInstance"]
    admission = body.index("EntryAdmission::AdmitWithoutObjectOrRaise(")
    assert admission < body.index("API::Packetvane::DestroyInstance()")
    assert hooks.EntryRuleOf("Packetvane_DestroyInstance") == "release-root"


def compiled_rules(source):
    """(wrapper's table name, name its rule is compiled for) for every rule a wrapper compiles."""
    return [(name, symbol) for name, _, body in manifest.wrapper_functions(source)
            for symbol in re.findall(r'EntryAdmission::RuleOf\("(\w+)"\)', body)]


def test_the_library_classes_are_the_ones_the_type_table_knows_and_more():
    # Read from the headers: every class the wrappers can cast to AbstractObject, and the library
    # objects whose declaration in the module names no base (the schedules of a multicast session,
    # a stream's size modifiers); no value class.
    source = generated_wrapper_source()
    table = re.search(r"^static swig_cast_info _swigc__p_API__AbstractObject\[\] = \{(.*?)\};", source, re.MULTILINE)
    types = manifest.type_names(source)
    castable = {types[descriptor][len("API::"):-len(" *")] for descriptor in re.findall(r"\{&_swigt__(\w+),",
                                                                                          table.group(1))}
    assert castable <= LIBRARY_CLASSES
    assert {"IGMPJoin", "MLDv2IPMulticastListen", "StreamGrowingSizeModifier"} <= LIBRARY_CLASSES - castable
    assert not {"DataSize", "Duration", "DataRate", "Exception", "GroupSchedulableObject"} & LIBRARY_CLASSES
