"""The rate value type, the enumerations' text conversions, time units, demangling, and the
operations every API object shares."""

import pytest

import _packetvane
import packetvanell
import pvtesthooks as hooks

GIB = 2**30


def rate(size, nanoseconds):
    return packetvanell.DataRate(hooks.DataSizeMake(size), hooks.DurationMake(nanoseconds))


@pytest.mark.parametrize("size, nanoseconds, text", [
    (100, 10**9, "100.00 B/s"),
    (1536, 10**9, "1.50 KiB/s"),
    (10 * 2**20, 10**9, "10.00 MiB/s"),
    (GIB, 10**9, "1.00 GiB/s"),
    (GIB, 2 * 10**9, "512.00 MiB/s"),
    (1, 0, "(unknown)"),
    (1, -1, "(unknown)"),
])
def test_rate_texts(size, nanoseconds, text):
    assert rate(size, nanoseconds).toString() == text
    assert _packetvane.DataRate_toString(rate(size, nanoseconds)) == text


def test_rate_getters():
    value = rate(1000, 2 * 10**9)
    assert value.ByteRateGet() == value.byterate() == 500.0
    assert value.BitRateGet() == value.bitrate() == 4000.0
    assert (value.KbpsGet(), value.MbpsGet(), value.GbpsGet()) == (4.0, 0.004, 0.000004)
    assert rate(1000, 0).ByteRateGet() == 1000.0  # no duration counts as one second
    assert value.thisown
    with pytest.raises(TypeError) as raised:
        _packetvane.DataRate_KbpsGet(packetvanell.ConfigError())
    assert str(raised.value) == "in method 'DataRate_KbpsGet', argument 1 of type 'API::DataRate const *'"


def test_demangle():
    assert _packetvane.Demangle("i") == "int"
    assert _packetvane.Demangle("N3API14AbstractStreamE") == "API::AbstractStream"
    assert _packetvane.Demangle("not a mangled name") == "not a mangled name"
    assert _packetvane.Demangle("") == ""
    with pytest.raises(TypeError) as raised:
        _packetvane.Demangle(None)
    assert str(raised.value) == "in method 'Demangle', argument 1 of type 'char const *'"


# Print function, parse function, (value, text) rows, declared type of the value.
ENUMERATIONS = [
    ("ConvertLinkStatusToString", "ParseLinkStatus",
     [(0, "Offline"), (1, "Online"), (2, "Unplugged"), (3, "Unknown")], "API::LinkStatus"),
    ("ConvertLinkTypeToString", "ParseLinkType", [(0, "Ethernet"), (1, "USB")], "API::LinkType"),
    ("ConvertPhysicalInterfaceTypeToString", "ParsePhysicalInterfaceType",
     [(0, "trunk"), (1, "nontrunk"), (2, "usb")], "API::PhysicalInterfaceType"),
    ("IGMPVersionToString", "ParseIGMPVersion", [(1, "1"), (2, "2"), (3, "3")], "API::IGMPVersion"),
    ("MLDVersionToString", "ParseMLDVersion", [(1, "1"), (2, "2")], "API::MLDVersion"),
    ("MulticastFilterToString", "ParseMulticastFilter", [(0, "exclude"), (1, "include")],
     "API::MulticastSourceFilter"),
    ("ConvertTimeUnitToString", "ParseTimeUnitFromString", [(0, "s"), (1, "ms"), (2, "us"), (3, "ns")],
     "API::TimeUnit"),
]


@pytest.mark.parametrize("print_name, parse_name, rows, declared", ENUMERATIONS)
def test_enumeration_texts(print_name, parse_name, rows, declared):
    to_text, parse = getattr(_packetvane, print_name), getattr(_packetvane, parse_name)
    for value, text in rows:
        assert to_text(value) == text
        assert parse(text) == value
    outside = max(value for value, _ in rows) + 1
    with pytest.raises(RuntimeError) as raised:
        to_text(outside)
    assert str(raised.value).startswith("API::InvalidEnumException<%s>: " % declared)
    with pytest.raises(packetvanell.ConfigError) as raised:
        parse("no such text")
    assert "no such text" in raised.value.getInfo()


@pytest.mark.parametrize("parse_name, text, info", [
    ("ParseTimeUnitFromString", "MS", "Failed to parse TimeUnit: MS. Valid units are: s, ms, us and ns."),
    ("ParseIGMPVersion", "IGMPv2", "Not a valid IGMP version: IGMPv2"),
    ("ParseMLDVersion", "3", "Not a valid MLD version: 3"),
    ("ParseMulticastFilter", " include", "Not a valid Multicast filter:  include"),
])
def test_parse_errors_name_the_text(parse_name, text, info):
    with pytest.raises(packetvanell.ConfigError) as raised:
        getattr(_packetvane, parse_name)(text)
    assert raised.value.getInfo() == info


def test_letter_case():
    assert _packetvane.ParseMulticastFilter("Include") == _packetvane.MulticastSourceFilter_Include
    assert _packetvane.ParseMulticastFilter("EXCLUDE") == _packetvane.MulticastSourceFilter_Exclude
    assert _packetvane.ParseLinkStatus("online") == _packetvane.LinkStatus_Online
    with pytest.raises(packetvanell.ConfigError):
        _packetvane.ParseTimeUnitFromString("Ms")


def test_eight_bit_enumerations_receive_the_low_byte():
    assert _packetvane.MulticastFilterToString(257) == "include"
    assert _packetvane.IGMPVersionToString(258) == "2"
    with pytest.raises(RuntimeError):
        _packetvane.MulticastFilterToString(2)


def test_time_units():
    assert [_packetvane.ToNanoseconds(unit) for unit in range(4)] == [10**9, 10**6, 10**3, 1]
    assert _packetvane.ToNanoseconds(_packetvane.TimeUnit_Milliseconds) == 1000000
    with pytest.raises(RuntimeError) as raised:
        _packetvane.ToNanoseconds(4)
    assert str(raised.value).startswith("API::InvalidEnumException<API::TimeUnit>: ")
    text_with_nul = "s\0"
    with pytest.raises(packetvanell.ConfigError) as raised:
        _packetvane.ParseTimeUnitFromString(text_with_nul)
    assert raised.value.getInfo() == "Failed to parse TimeUnit: s\0. Valid units are: s, ms, us and ns."


def test_description_ignores_the_format(tree):
    root, first, second = tree
    expected = "Node: {\n  Name: root\n  Node: {\n    Name: first\n  }\n  Node: {\n    Name: second\n  }\n}\n"
    obj = root.AsObject()
    for arguments in ((), (0,), (7,), (-2**31,)):
        assert _packetvane.AbstractObject_DescriptionGet(obj, *arguments) == expected
    assert obj.DescriptionGet() == expected
    assert second.RefreshCountGet() == 5  # the description refreshes the subtree first


def test_refresh_walks_the_subtree_and_returns_none(tree):
    root, first, second = tree
    assert _packetvane.AbstractObject_Refresh(first.AsObject()) is None
    assert (root.RefreshCountGet(), first.RefreshCountGet(), second.RefreshCountGet()) == (0, 1, 0)
    assert root.AsObject().Refresh() is None
    assert (root.RefreshCountGet(), first.RefreshCountGet(), second.RefreshCountGet()) == (1, 2, 1)


def test_results_are_api_objects_and_their_delete_leaves_the_tree_alone(tree):
    root = tree[0]
    result = root.ResultAdd()
    assert isinstance(result, packetvanell.AbstractRefreshableResult)
    assert isinstance(result, packetvanell.AbstractObject)
    assert _packetvane.AbstractObject_Refresh(result) is None
    assert not result.thisown
    assert _packetvane.delete_AbstractRefreshableResult(result) is None
    # Even a handle that claims the result does not destroy what its parent holds.
    result.thisown = True
    assert _packetvane.delete_AbstractRefreshableResult(result) is None
    assert "Result: {" in root.AsObject().DescriptionGet()
    assert _packetvane.delete_AbstractRefreshableResult(None) is None
    with pytest.raises(TypeError) as raised:
        _packetvane.delete_AbstractRefreshableResult(packetvanell.ConfigError())
    assert str(raised.value) == ("in method 'delete_AbstractRefreshableResult', argument 1 of type "
                                 "'API::AbstractRefreshableResult *'")

