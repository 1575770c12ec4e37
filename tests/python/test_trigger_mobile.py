"""Basic triggers on a wireless endpoint from Python, against the fake traffic server serving a
hub's commands: the endpoint's list of them, the settings' conversions and errors, the composed
filter and the results. The fake hub keeps the settings it is given and reports, for every
trigger, 1000 frames of 64 bytes over one-second intervals and an empty history."""

import pytest

import _packetvane
import packetvanell
from conftest import argument_text, raises, wait_for_request
from test_hub import endpoint, requests  # noqa: F401 (the hub suite's fixtures; the hub is conftest's)


@pytest.fixture
def trigger(endpoint):
    return endpoint.RxTriggerBasicAdd()


def commands(lines):
    return [line.split(" ")[0] for line in lines]


def test_the_endpoint_lists_its_triggers_and_removing_one_refuses_its_proxies(endpoint, trigger, hub_fake, requests):
    other = endpoint.RxTriggerBasicAdd()
    assert isinstance(other, packetvanell.TriggerBasicMobile)
    listed = endpoint.RxTriggerBasicGet()
    assert isinstance(listed, packetvanell.TriggerBasicMobileList)
    assert (listed.size(), listed.empty()) == (2, False)
    assert not any(hasattr(listed, name) for name in ("append", "clear", "push_back", "pop"))
    assert [made.this for made in listed] == [trigger.this, other.this]

    name = "WirelessEndpoint_RxTriggerBasicRemove"
    raises(ValueError, "invalid null reference " + argument_text(name, 2, "API::TriggerBasicMobile &"),
           _packetvane.WirelessEndpoint_RxTriggerBasicRemove, endpoint, None)
    raises(TypeError, argument_text(name, 2, "API::TriggerBasicMobile &"),
           _packetvane.WirelessEndpoint_RxTriggerBasicRemove, endpoint, endpoint)
    snapshot, history = trigger.ResultGet(), trigger.ResultHistoryGet()
    start = len(hub_fake.log())
    endpoint.RxTriggerBasicRemove(trigger)
    assert wait_for_request(hub_fake, "Trigger.Destroy", start)
    for gone in (trigger, snapshot, history):
        with pytest.raises(ReferenceError):
            _packetvane.AbstractObject_Refresh(gone)
    with pytest.raises(ReferenceError):
        endpoint.RxTriggerBasicRemove(trigger)
    assert [made.this for made in endpoint.RxTriggerBasicGet()] == [other.this]
    assert len(listed) == 2  # the copy taken before


def test_settings_convert_strictly_and_low_values_are_refused_unsent(trigger, requests):
    requests.new()
    for setter in ("FilterUdpSourcePortSet", "FilterUdpDestinationPortSet", "DurationSet"):
        with pytest.raises(RuntimeError):
            getattr(_packetvane, "TriggerBasicMobile_" + setter)(trigger, 0)
    assert requests.new() == []
    raises(OverflowError, argument_text("TriggerBasicMobile_FilterUdpSourcePortSet", 2, "int32_t"),
           _packetvane.TriggerBasicMobile_FilterUdpSourcePortSet, trigger, 2 ** 31)
    raises(TypeError, argument_text("TriggerBasicMobile_DurationSet", 2, "std::int64_t"),
           _packetvane.TriggerBasicMobile_DurationSet, trigger, 1.5)
    raises(TypeError, argument_text("TriggerBasicMobile_DurationGet", 1, "API::TriggerBasicMobile const *"),
           _packetvane.TriggerBasicMobile_DurationGet, None)
    raises(TypeError, argument_text("TriggerBasic_ResultGet", 1, "API::TriggerBasic *"),
           _packetvane.TriggerBasic_ResultGet, trigger)

    _packetvane.TriggerBasicMobile_DurationSet(trigger, 10 ** 9)
    _packetvane.TriggerBasicMobile_FilterSourceAddressSet(trigger, "10.0.0.2")
    _packetvane.TriggerBasicMobile_FilterUdpSourcePortSet(trigger, 4096)
    _packetvane.TriggerBasicMobile_FilterUdpDestinationPortSet(trigger, 4097)
    requests.new()
    assert _packetvane.TriggerBasicMobile_DurationGet(trigger) == 1000000000
    assert _packetvane.TriggerBasicMobile_FilterGet(trigger) == " ip src 10.0.0.2 && udp src 4096 && udp dst 4097"
    _packetvane.Rx_FilterSet(trigger, "udp")
    assert _packetvane.Rx_FilterGet(trigger) == " ip src 10.0.0.2 && udp src 4096 && udp dst 4097"
    assert requests.new() == []


def test_a_fresh_filter_asks_the_hub_for_its_three_fields(endpoint, hub_fake, requests):
    fresh = endpoint.RxTriggerBasicAdd()
    hub_fake.queue("Trigger.GetFilterSourceAddress", 'S["192.0.2.1"]')
    hub_fake.queue("Trigger.GetFilterSourceUdpPort", "I32[70000]")
    hub_fake.queue("Trigger.GetFilterDestinationUdpPort", "I32[53]")
    requests.new()
    assert fresh.FilterGet() == " ip src 192.0.2.1 && udp src 70000 && udp dst 53"
    assert commands(requests.new()) == ["Trigger.GetFilterSourceAddress", "Trigger.GetFilterSourceUdpPort",
                                        "Trigger.GetFilterDestinationUdpPort"]


def test_results_are_made_once_and_cleared(trigger, requests):
    requests.new()
    snapshot = _packetvane.TriggerBasicMobile_ResultGet(trigger)
    assert isinstance(snapshot, packetvanell.TriggerBasicResultSnapshot)
    assert trigger.ResultGet().this == snapshot.this
    assert commands(requests.new()) == ["Trigger.GetCounters"]
    assert snapshot.PacketCountGet() == 1000
    trigger.ResultClear()
    assert snapshot.RefreshTimestampGet() == 0
    with pytest.raises(packetvanell.DomainError):
        snapshot.PacketCountGet()
    assert commands(requests.new())[-1] == "Trigger.ClearCounters"
