"""Latency analysers on a wireless endpoint from Python, against the fake traffic server serving a
hub's commands: the endpoint's lists of them, their settings with the library's range check, the
distribution's new snapshot per ResultGet, and the refusal of removed and replaced objects. The
hub reports source address 10.8.1.2, UDP ports 4096 and 4097, a listening time of 10 s and a
range of [0, 1 s[."""

import pytest

import _packetvane
import packetvanell
from conftest import argument_text, raises
from test_hub import endpoint, requests  # noqa: F401 (the hub suite's fixtures; the hub is conftest's)

FULL_LIST_OPERATIONS = ("pop", "append", "empty", "size", "swap", "begin", "end", "rbegin", "rend", "clear",
                        "get_allocator", "pop_back", "erase", "push_back", "front", "back", "assign", "resize",
                        "insert", "reserve", "capacity")


# The two kinds: the endpoint's three functions, the proxy class and the list class.
KINDS = [
    ("RxLatencyBasic", "LatencyBasicMobile", "Latency.Basic"),
    ("RxLatencyDistribution", "LatencyDistributionMobile", "Latency.Tracker"),
]


@pytest.mark.parametrize("family, cls, service", KINDS)
def test_the_endpoint_adds_lists_and_removes_its_analysers(endpoint, requests, family, cls, service):
    add, get, remove = (getattr(_packetvane, "WirelessEndpoint_%s%s" % (family, op)) for op in ("Add", "Get", "Remove"))
    requests.new()
    made = add(endpoint)
    assert isinstance(made, getattr(packetvanell, cls))
    assert isinstance(made, packetvanell.Latency)
    assert requests.new()[0].startswith(service + ".Create L[")
    listed = get(endpoint)
    assert isinstance(listed, getattr(packetvanell, cls + "List"))
    assert [item.this for item in listed] == [made.this]
    result = made.ResultGet()

    reference = "API::%s &" % cls
    name = "WirelessEndpoint_%sRemove" % family
    raises(ValueError, "invalid null reference " + argument_text(name, 2, reference), remove, endpoint, None)
    raises(TypeError, argument_text(name, 2, reference), remove, endpoint, endpoint)
    other = KINDS[1] if family == KINDS[0][0] else KINDS[0]
    stranger = getattr(_packetvane, "WirelessEndpoint_%sAdd" % other[0])(endpoint)
    raises(TypeError, argument_text(name, 2, reference), remove, endpoint, stranger)
    assert [item.this for item in get(endpoint)] == [made.this]

    remove(endpoint, made)
    assert len(get(endpoint)) == 0
    assert len(listed) == 1, "a list is a copy taken when it was asked for"
    for gone in (made, result):
        with pytest.raises(ReferenceError):
            _packetvane.AbstractObject_Refresh(gone)
    with pytest.raises(ReferenceError):
        made.DurationGet()


def test_the_list_classes_have_their_own_operations(endpoint):
    basic = endpoint.RxLatencyBasicGet()
    distributions = endpoint.RxLatencyDistributionGet()
    for operation in FULL_LIST_OPERATIONS:
        assert hasattr(basic, operation), operation
        assert not hasattr(distributions, operation), operation
    analyser = endpoint.RxLatencyBasicAdd()
    basic.append(analyser)
    assert basic.size() == 1 and basic.back().this == analyser.this
    assert basic.pop().this == analyser.this
    assert len(endpoint.RxLatencyBasicGet()) == 1


@pytest.mark.parametrize("cls", ["LatencyBasicMobile", "LatencyDistributionMobile"])
def test_settings_and_the_composed_filter(endpoint, requests, cls):
    analyser = (endpoint.RxLatencyBasicAdd if cls == "LatencyBasicMobile" else endpoint.RxLatencyDistributionAdd)()
    call = lambda operation, *arguments: getattr(_packetvane, "%s_%s" % (cls, operation))(analyser, *arguments)
    requests.new()
    text = " ip src 10.8.1.2 && udp src 4096 && udp dst 4097"
    assert call("FilterGet") == text
    assert len(requests.new()) == 3
    assert call("FilterSet", "udp") is None
    assert call("FilterGet") == text
    assert call("DurationGet") == 10 ** 10
    assert len(requests.new()) == 1

    # A value below 1 is the library's own error (not an API exception), raised before anything
    # is sent; its text is its type and the last name of its type chain.
    refused = "Korvanta::Communication::InvalidConfig: InvalidConfig"
    for setter in ("FilterUdpSourcePortSet", "FilterUdpDestinationPortSet", "DurationSet"):
        raises(RuntimeError, refused, call, setter, 0)
    raises(RuntimeError, refused, call, "FilterUdpSourcePortSet", -1)
    raises(OverflowError, argument_text(cls + "_FilterUdpSourcePortSet", 2, "int32_t"),
           call, "FilterUdpSourcePortSet", 2 ** 31)
    raises(OverflowError, argument_text(cls + "_DurationSet", 2, "std::int64_t"), call, "DurationSet", 2 ** 63)
    raises(TypeError, argument_text(cls + "_FilterSourceAddressSet", 2, "std::string const &"),
           call, "FilterSourceAddressSet", b"10.0.0.1")
    assert requests.new() == []

    call("FilterSourceAddressSet", "192.0.2.1")
    call("FilterUdpDestinationPortSet", 70000)
    assert call("FilterGet") == " ip src 192.0.2.1 && udp src 4096 && udp dst 70000"
    assert len(requests.new()) == 2
    raises(TypeError, argument_text("LatencyBasic_ResultGet", 1, "API::LatencyBasic *"),
           _packetvane.LatencyBasic_ResultGet, analyser)


def test_a_distribution_makes_a_new_snapshot_per_result_get(endpoint, requests):
    distribution = endpoint.RxLatencyDistributionAdd()
    held = distribution.RangeGet()
    assert isinstance(held, packetvanell.Int64Pair)
    assert (held.first, held.second) == (0, 10 ** 9)
    _packetvane.LatencyDistributionMobile_RangeSet(distribution, 0, 5000000000)
    assert (distribution.RangeMinimumGet(), distribution.RangeMaximumGet()) == (0, 5000000000)
    raises(TypeError, argument_text("LatencyDistributionMobile_RangeSet", 3, "int64_t"),
           _packetvane.LatencyDistributionMobile_RangeSet, distribution, 0, 1.5)

    first = distribution.ResultGet()
    assert first.PacketCountGet() == 1000
    history = distribution.ResultHistoryGet()
    second = distribution.ResultGet()
    assert second.this != first.this
    with pytest.raises(ReferenceError):
        first.PacketCountGet()
    requests.new()
    distribution.ResultClear()
    assert [r.split(" ")[0] for r in requests.new()] == ["Latency.Tracker.Reset"]
    assert second.PacketCountGet() == 1000
    assert history.SamplingIntervalDurationGet() == 10 ** 9
    assert not hasattr(_packetvane, "LatencyDistributionMobile_FrameTagSet")
