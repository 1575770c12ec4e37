"""The device and network information of a wireless endpoint from Python, against the fake traffic
server serving a hub's commands: device facts, interfaces and Wi-Fi links, network-information
monitors with their sample tuples and strict index arguments, and the handles of objects the
library drops."""

import pytest

import _packetvane
import packetvanell
from conftest import FAKE_SERVER_PROGRAM, RequestLog, argument_text, raises, run_isolated
from fake_server import FakeServer

EXTENDED = "MobileDevice.NetworkInfoExtendGet"
HISTORY = "MobileDevice.NetworkInfoMonitorHistoryGet"


def link_text(link_id, band, state):
    return ("L[I64[%d],L[I32[100,101,102,103,104,105,106],I64[-50,300,200,36,5180,%d,%d]],"
            'L[I32[100,101],S["sta","ap"]]]' % (link_id, band, state))


def interface_text(kind, name, ssid="", links=()):
    return ('L[I32[%d],S["%s"],S["display"],S["mac"],S["10.0.0.1"],S[],S["2001:db8::1"],L[],'
            'L[I32[100,101],S["%s","bssid"]],L[%s]]' % (kind, name, ssid, ",".join(links)))


def network_text(*interfaces):
    return "L[L[],L[],L[%s]]" % ",".join(interfaces)


def history_text(timestamp, *sample_times):
    samples = ",".join("L[I64[%d],I64[1000],%s]" % (t, network_text(interface_text(300, "en0"))) for t in sample_times)
    return "L[I64[%d],L[%s]]" % (timestamp, samples)


@pytest.fixture
def requests(hub_fake):
    return RequestLog(hub_fake)


@pytest.fixture
def device(hub, hub_fake):
    """The device information of an endpoint whose app reports a Wi-Fi interface with two links
    and a loopback interface; the endpoint is destroyed after the test."""
    hub_fake.reply(EXTENDED, network_text(interface_text(300, "wlan0", "lab", [link_text(1, 5000, 3),
                                                                               link_text(2, 2437, 9)]),
                                          interface_text(100, "lo0")))
    endpoint = hub.DeviceGet("netinfo-endpoint")
    yield endpoint.DeviceInfoGet()
    hub.DeviceDestroy(endpoint)
    hub_fake.reset(EXTENDED)
    hub_fake.reset(HISTORY)


def test_device_facts_are_asked_each_time(device, hub_fake, requests):
    assert device.BatteryLevelGet() == 80
    assert device.OsVersionGet() == "14"
    assert device.TypeGet() == "FakePhone"
    assert device.GivenNameGet() == "fake phone"
    assert device.OsTypeGet() == _packetvane.DeviceOsType_Android
    assert [r.split(" ")[0] for r in requests.new()] == [
        "MobileDevice.DeviceBatteryLevelGet", "MobileDevice.DeviceOsVersionGet", "MobileDevice.DeviceTypeGet",
        "MobileDevice.DeviceGivenNameGet", "MobileDevice.DeviceOsTypeGet"]
    hub_fake.reply("MobileDevice.DeviceOsTypeGet", "I32[100]")
    assert device.OsTypeGet() == _packetvane.DeviceOsType_iOS == 1
    hub_fake.reply("MobileDevice.DeviceOsTypeGet", "I32[600]")
    try:
        with pytest.raises(RuntimeError) as raised:
            device.OsTypeGet()
        assert str(raised.value).endswith(": 600")
    finally:
        hub_fake.reset("MobileDevice.DeviceOsTypeGet")


def test_interfaces_links_and_their_values(device):
    info = device.NetworkInfoGet()
    assert info.SSIDGet() == "lab" and info.BSSIDGet() == "bssid"
    interfaces = info.InterfaceGet()
    assert type(interfaces).__name__ == "NetworkInterfaceList"
    assert [i.NameGet() for i in interfaces] == ["wlan0", "lo0"]
    assert [i.TypeGet() for i in interfaces] == [_packetvane.NetworkInterfaceType_WiFi,
                                                 _packetvane.NetworkInterfaceType_Loopback]
    wlan0 = interfaces[0]
    assert list(wlan0.IPv4Get()) == ["10.0.0.1"]
    assert list(info.IPv6GlobalGet()) == ["2001:db8::1", "2001:db8::1"]
    assert wlan0.WiFiRssiGet() == -1 and wlan0.SpeedGet() == wlan0.WiFiTxRateGet() == -1
    links = wlan0.WiFiLinkGet()
    assert type(links).__name__ == "WiFiLinkList"
    assert [(l.LinkIdGet(), l.FrequencyBandGet(), l.StateGet()) for l in links] == [
        (1, _packetvane.WiFiBand_Band_5_GHz, _packetvane.WiFiLinkState_Active),
        (2, _packetvane.WiFiBand_Unknown, _packetvane.WiFiLinkState_Unknown)]
    assert (links[0].ApMacGet(), links[0].StaMacGet(), links[0].RxLinkSpeedGet(), links[0].ChannelGet()) == \
        ("ap", "sta", 200, 36)


def test_interface_type_texts():
    for value, text in [(0, "Unknown"), (1, "Loopback"), (2, "Ethernet"), (3, "WiFi"), (9, "unknown"),
                        (-1, "unknown")]:
        assert _packetvane.NetworkInterfaceTypeToString(value) == text
    expected = argument_text("NetworkInterfaceTypeToString", 1, "API::NetworkInterfaceType")
    raises(OverflowError, expected, _packetvane.NetworkInterfaceTypeToString, 2 ** 31)
    raises(TypeError, expected, _packetvane.NetworkInterfaceTypeToString, "WiFi")


def test_history_samples_and_index_arguments(device, hub_fake):
    history = device.NetworkInfoMonitorAdd().ResultHistoryGet()
    assert _packetvane.NetworkInfoMonitorResultHistory_IntervalGet(history) == ()
    with pytest.raises(packetvanell.ConfigError):
        history.IntervalLatestGet()
    hub_fake.reply(HISTORY, history_text(99, 10, 20, 30))
    _packetvane.AbstractObject_Refresh(history)
    samples = history.IntervalGet()
    assert type(samples) is tuple and len(samples) == 3
    assert [s.TimestampGet() for s in samples] == [history.IntervalGetByIndex(i).TimestampGet() for i in range(3)]
    assert history.IntervalLatestGet().TimestampGet() == 20
    assert history.IntervalGetByIndex(True).TimestampGet() == 20
    assert [i.NameGet() for i in samples[0].InterfaceGet()] == ["en0"]
    assert history.RefreshTimestampGet() == 99

    by_index = "NetworkInfoMonitorResultHistory_IntervalGetByIndex"
    raises(OverflowError, argument_text(by_index, 2, "size_t"), _packetvane.__dict__[by_index], history, -1)
    raises(TypeError, argument_text(by_index, 2, "size_t"), _packetvane.__dict__[by_index], history, "0")
    for index in (3, 2 ** 32, 2 ** 32 + 1):
        with pytest.raises(packetvanell.ConfigError):
            history.IntervalGetByIndex(index)
    by_time = "NetworkInfoMonitorResultHistory_IntervalGetByTime"
    raises(OverflowError, argument_text(by_time, 2, "std::int64_t"), _packetvane.__dict__[by_time], history, 2 ** 63)
    with pytest.raises(packetvanell.ConfigError):
        history.IntervalGetByTime(11)
    interval_set = "NetworkInfoMonitorResultHistory_SamplingIntervalDurationSet"
    raises(TypeError, argument_text(interval_set, 2, "int64_t"), _packetvane.__dict__[interval_set], history, 1.0)

    # Dropped samples: their handles raise instead of reaching freed memory.
    history.SamplingIntervalDurationSet(2000000000)
    assert history.IntervalGet() == ()
    with pytest.raises(ReferenceError):
        samples[0].TimestampGet()


def test_monitor_list_and_removal(device, requests):
    first = device.NetworkInfoMonitorAdd()
    second = device.NetworkInfoMonitorAdd()
    monitors = device.NetworkInfoMonitorGet()
    assert type(monitors).__name__ == "NetworkInfoMonitorList"
    assert [m.this for m in monitors] == [first.this, second.this]
    history = first.ResultHistoryGet()
    requests.new()
    device.NetworkInfoMonitorRemove(first)
    assert [m.this for m in device.NetworkInfoMonitorGet()] == [second.this]
    with pytest.raises(ReferenceError):
        first.ResultHistoryGet()
    with pytest.raises(ReferenceError):
        history.IntervalLengthGet()
    remove = "DeviceInfo_NetworkInfoMonitorRemove"
    raises(ValueError, "invalid null reference " + argument_text(remove, 2, "API::NetworkInfoMonitor &"),
           _packetvane.DeviceInfo_NetworkInfoMonitorRemove, device, None)
    raises(TypeError, argument_text(remove, 2, "API::NetworkInfoMonitor &"),
           _packetvane.DeviceInfo_NetworkInfoMonitorRemove, device, history)


def test_links_are_never_deleted_through_their_handles(device, hub_fake):
    interface = device.NetworkInfoGet().InterfaceGet()[0]
    assert _packetvane.delete_WiFiLink(None) is None
    raises(TypeError, argument_text("delete_WiFiLink", 1, "API::WiFiLink *"), _packetvane.delete_WiFiLink, interface)
    raises(TypeError, argument_text("WiFiLink_RssiGet", 1, "API::WiFiLink const *"), _packetvane.WiFiLink_RssiGet,
           interface)
    link = interface.WiFiLinkGet()[0]
    assert _packetvane.delete_WiFiLink(link) is None
    assert link.RssiGet() == -50
    # A refresh replaces the links: the old handle raises.
    _packetvane.AbstractObject_Refresh(device.NetworkInfoGet())
    with pytest.raises(ReferenceError):
        link.RssiGet()


def test_deleting_a_link_leaves_it_to_its_interface(hub_fake):
    """In a process of its own: the link given to delete_WiFiLink stays readable and is freed once,
    when the hub goes (a second free would abort the process)."""
    hub_fake.reply(EXTENDED, network_text(interface_text(300, "wlan0", "lab", [link_text(1, 5000, 3)])))
    try:
        finished = run_isolated("""
        import _packetvane
        import packetvanell
        hub = packetvanell.PV().TrystwellAdd("%s", %d)
        device = hub.DeviceGet("link-owner").DeviceInfoGet()
        interface = device.NetworkInfoGet().InterfaceGet()[0]
        link = interface.WiFiLinkGet()[0]
        _packetvane.delete_WiFiLink(link)
        _packetvane.delete_WiFiLink(link)
        print(link.LinkIdGet(), flush=True)
        packetvanell.PV().TrystwellRemove(hub)
        print("removed", flush=True)
    """ % (hub_fake.address, hub_fake.port))
    finally:
        hub_fake.reset(EXTENDED)
    assert finished.returncode == 0, finished.stdout + finished.stderr
    assert finished.stdout.split() == ["1", "removed"]


def test_hub_refresh_batches_monitor_histories_when_listed():
    for listed, expected in ((True, ["%s/Batch" % HISTORY]), (False, [HISTORY, HISTORY])):
        fake = FakeServer(program=FAKE_SERVER_PROGRAM, commands="hub")
        try:
            if listed:
                fake.advertise("%s/Batch" % HISTORY)
                fake.reply("%s/Batch" % HISTORY, "L[%s,%s]" % (history_text(5, 1), history_text(6)))
            hub = packetvanell.PV().TrystwellAdd(fake.address, fake.port)
            try:
                device = hub.DeviceGet("batched").DeviceInfoGet()
                first = device.NetworkInfoMonitorAdd().ResultHistoryGet()
                second = device.NetworkInfoMonitorAdd().ResultHistoryGet()
                seen = len(fake.log())
                hub.ResultsRefreshAll()
                assert fake.logged_commands(seen) == expected
                if listed:
                    assert (first.IntervalLengthGet(), second.RefreshTimestampGet()) == (1, 6)
            finally:
                packetvanell.PV().TrystwellRemove(hub)
        finally:
            fake.close()
