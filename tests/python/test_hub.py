"""A wireless-endpoint hub and its endpoints from Python, against the fake traffic server serving a
hub's commands: the hub's registry, users and group start, the endpoint's strict arguments, and
the log-level texts."""

import signal

import pytest

import _packetvane
import packetvanell
from conftest import (FAKE_SERVER_PROGRAM, RequestLog, argument_text, finish, raises, read_line, start_isolated,
                      wait_for_request)
from fake_server import FakeServer

ENDPOINT_VECTOR = "std::vector< API::WirelessEndpoint *,std::allocator< API::WirelessEndpoint * > > const &"


@pytest.fixture
def requests(hub_fake):
    return RequestLog(hub_fake)


@pytest.fixture
def endpoint(hub):
    """An endpoint of the hub, destroyed after the test."""
    made = hub.DeviceGet("endpoint-under-test")
    yield made
    hub.DeviceDestroy(made)


def test_connecting_and_the_hub_clock(hub, requests):
    assert isinstance(hub, packetvanell.Trystwell)
    assert hub.TimestampGet() == 1700000000000000000
    assert requests.new() == ["TWDaemon.GetCurrentTimestamp L[]"]
    assert [h.this for h in packetvanell.PV().TrystwellGet()] == [hub.this]
    info = hub.ServiceInfoGet()
    assert _packetvane.ServiceInfo_VersionGet(info) == "2.24.0"
    assert "TrystwellServiceInfo" in _packetvane.AbstractObject_DescriptionGet(info)


def test_unreachable_hub(hub_fake):
    closing = FakeServer(program=FAKE_SERVER_PROGRAM, commands="hub")
    try:
        closing.control("CLOSE_ON RPC.Server.GetCommands")
        where = "%s:%d" % (closing.address, closing.port)
        with pytest.raises(packetvanell.TrystwellUnreachable) as raised:
            packetvanell.PV().TrystwellAdd(closing.address, closing.port)
        assert str(raised.value) == "Failed to connect with the Trystwell: " + where
    finally:
        closing.close()


def test_device_count_is_64_bits(hub, hub_fake):
    hub_fake.control("REPLY TWDaemon.GetDeviceListSize I64[1099511627776]")
    try:
        assert hub.DeviceListLengthGet() == 2 ** 40
    finally:
        hub_fake.control("RESET TWDaemon.GetDeviceListSize")


def test_destroyed_endpoint_and_old_users_are_refused(hub, hub_fake):
    gone = hub.DeviceGet("short-lived")
    assert gone.DeviceIdentifierGet() == "short-lived"
    hub.DeviceDestroy(gone)
    with pytest.raises(ReferenceError):
        gone.AppVersionGet()

    hub_fake.control('REPLY TWDaemon.GetUsers L[S["u1"],L[S["ann","bob"]]]')
    try:
        first = hub.UsersGet()
        assert [(u.UUIDGet(), u.NameGet()) for u in first] == [("u1", "ann"), ("u1", "bob")]
        old = first[0]
        second = hub.UsersGet()
        assert [u.NameGet() for u in second] == ["ann", "bob"]
        with pytest.raises(ReferenceError):
            old.NameGet()
    finally:
        hub_fake.control("RESET TWDaemon.GetUsers")
    raises(TypeError, argument_text("UserMobile_NameGet", 1, "API::UserMobile const *"),
           _packetvane.UserMobile_NameGet, hub)


@pytest.fixture(scope="module")
def other_hub():
    """A second fake hub, connected; yields the hub and its fake."""
    fake = FakeServer(program=FAKE_SERVER_PROGRAM, commands="hub")
    connected = packetvanell.PV().TrystwellAdd(fake.address, fake.port)
    yield connected, fake
    packetvanell.PV().TrystwellRemove(connected)
    fake.close()


# Calls of the module's hub handed the other hub's endpoint of the same identifier (and the
# hub's own, for the list call): the text of what the call raises (None: it returns).
@pytest.mark.parametrize("call, raised", [
    (lambda hub, own, foreign: hub.DeviceDestroy(foreign), None),
    (lambda hub, own, foreign: hub.DevicesStart(packetvanell.WirelessEndpointList([own, foreign])),
     "Not implemented: Unable to start Wireless Endpoints across multiple Trystwells"),
], ids=["DeviceDestroy", "DevicesStart"])
def test_a_hub_call_handed_another_hubs_endpoint_sends_nothing(hub, hub_fake, other_hub, call, raised):
    other, other_fake = other_hub
    own, foreign = hub.DeviceGet("shared-device"), other.DeviceGet("shared-device")
    logs = [RequestLog(hub_fake), RequestLog(other_fake)]
    try:
        if raised is None:
            assert call(hub, own, foreign) is None
        else:
            with pytest.raises(packetvanell.TechnicalError) as error:
                call(hub, own, foreign)
            assert str(error.value) == raised
        # A round trip on each connection orders a destroy sent without waiting.
        hub.TimestampGet()
        other.TimestampGet()
        assert [log.new() for log in logs] == [["TWDaemon.GetCurrentTimestamp L[]"]] * 2
        # Each hub still holds its own endpoint.
        assert [hub.DeviceGet("shared-device").this, other.DeviceGet("shared-device").this] == [own.this, foreign.this]
    finally:
        for each in (hub, other):
            each.DeviceDestroy(each.DeviceGet("shared-device"))


def test_endpoint_lists_are_strict(hub, endpoint, requests):
    name = "Trystwell_DevicesStart"
    raises(TypeError, argument_text(name, 2, ENDPOINT_VECTOR), _packetvane.Trystwell_DevicesStart, hub, [endpoint])
    raises(ValueError, "invalid null reference " + argument_text(name, 2, ENDPOINT_VECTOR),
           _packetvane.Trystwell_DevicesStart, hub, None)
    assert requests.new() == []
    assert hub.DevicesStart(packetvanell.WirelessEndpointList([endpoint])) == 1700000005000000000
    assert [r.split(" ")[0] for r in requests.new()] == ["TWDaemon.StartMobileDevices"]
    hub.DevicesPrepare(packetvanell.WirelessEndpointList())
    assert requests.new() == []
    raises(TypeError, argument_text("Trystwell_DeviceGet", 2, "std::string"), _packetvane.Trystwell_DeviceGet, hub, 5)
    raises(ValueError, "invalid null reference " + argument_text("Trystwell_DeviceDestroy", 2, "API::WirelessEndpoint &"),
           _packetvane.Trystwell_DeviceDestroy, hub, None)


def test_endpoint_arguments_are_strict(endpoint, requests):
    raises(TypeError, argument_text("WirelessEndpoint_Lock", 2, "bool"), _packetvane.WirelessEndpoint_Lock, endpoint, 1)
    raises(TypeError, argument_text("WirelessEndpoint_LockTry", 3, "bool"),
           _packetvane.WirelessEndpoint_LockTry, endpoint, True, 0)
    raises(TypeError, argument_text("WirelessEndpoint_LockTry", 2, "bool"),
           _packetvane.WirelessEndpoint_LockTry, endpoint, 0, 0)
    raises(OverflowError, argument_text("WirelessEndpoint_LogLevelSet", 2, "API::LogLevel"),
           _packetvane.WirelessEndpoint_LogLevelSet, endpoint, 2 ** 31)
    raises(TypeError, argument_text("WirelessEndpoint_HeartbeatIntervalSet", 2, "int64_t"),
           _packetvane.WirelessEndpoint_HeartbeatIntervalSet, endpoint, 1.5)
    raises(OverflowError, argument_text("WirelessEndpoint_ScenarioDurationSet", 2, "std::int64_t"),
           _packetvane.WirelessEndpoint_ScenarioDurationSet, endpoint, 2 ** 63)
    raises(TypeError, argument_text("WirelessEndpoint_Start", 1, "API::WirelessEndpoint *"),
           _packetvane.WirelessEndpoint_Start, packetvanell.WirelessEndpointList())
    assert requests.new() == []

    handle = handle_of(endpoint, requests)
    endpoint.Lock(True)
    assert endpoint.LockTry(True, False) is True
    endpoint.LogLevelSet(7)
    assert requests.new() == ["MobileDevice.Lock L[%s,I32[1]]" % handle,
                              "MobileDevice.TryLock L[%s,I32[1],I32[0]]" % handle,
                              "MobileDevice.LogLevelSet L[%s,I32[100]]" % handle]
    assert endpoint.StatusGet() == _packetvane.DeviceStatus_Available
    assert endpoint.LogLevelGet() == _packetvane.LogLevel_Info
    assert endpoint.CapabilityIsSupported("IPv4") is True
    with pytest.raises(packetvanell.ConfigError):
        endpoint.CapabilityGetByName("Tcp.Restart")
    assert endpoint.TrystwellGet().TimestampGet() == 1700000000000000000


def handle_of(endpoint, requests):
    """The hub's handle of the endpoint as the log shows it, read from one request that carries it."""
    endpoint.AppVersionGet()
    (query,) = requests.new()
    assert query.startswith("MobileDevice.AppVersionGet L[") and query.endswith("]")
    return query[len("MobileDevice.AppVersionGet L["):-1]


def test_log_level_texts():
    assert _packetvane.ConvertLogLevelFromString("WARNING") == _packetvane.LogLevel_Warning
    assert _packetvane.ConvertToString(4) == "Critical"
    with pytest.raises(RuntimeError) as raised:
        _packetvane.ConvertToString(5)
    assert str(raised.value).startswith("API::InvalidEnumException<API::LogLevel>: ")
    with pytest.raises(packetvanell.ConfigError) as raised:
        _packetvane.ConvertLogLevelFromString("warn")
    assert raised.value.getInfo() == "warn"


def test_a_held_prepare_ends_on_ctrl_c_and_is_collected_later(hub_fake):
    """Ctrl-C during the wait for a prepare the hub holds back raises KeyboardInterrupt, not the
    wait limit's ResponseTimeout; the prepare stays pending and the next wait collects its late
    reply without asking again."""
    seen = len(hub_fake.log())
    hub_fake.defer("MobileDevice.Prepare")
    script = start_isolated("""
        import signal
        # A suite started from a background job hands SIGINT down ignored.
        signal.signal(signal.SIGINT, signal.default_int_handler)
        import sys
        import packetvanell
        endpoint = packetvanell.PV().TrystwellAdd("%s", %d).DeviceGet("interrupted")
        print("ready", flush=True)
        try:
            endpoint.Prepare()
        except KeyboardInterrupt:
            print("interrupted", flush=True)
        except Exception as error:
            print("failed", type(error).__name__, flush=True)
        sys.stdin.readline()
        endpoint.Prepare()
        print("prepared", flush=True)
    """ % (hub_fake.address, hub_fake.port), interactive=True)
    try:
        assert read_line(script) == "ready"
        assert wait_for_request(hub_fake, "MobileDevice.GetScenarioHeartbeatInterval", seen)
        script.send_signal(signal.SIGINT)
        assert read_line(script, 30) == "interrupted"
        assert hub_fake.release("MobileDevice.Prepare") == 1
        script.stdin.write("\n")
        script.stdin.flush()
        finished = finish(script, 60)
    finally:
        script.kill()
        hub_fake.reset("MobileDevice.Prepare")
    assert finished.returncode == 0, finished.stdout + finished.stderr
    assert finished.stdout.split()[-1] == "prepared"
    assert hub_fake.logged_commands(seen).count("MobileDevice.Prepare") == 1
