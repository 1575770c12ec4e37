"""A test port from Python: created on a slot of the module's fake traffic server, its interface
data, its MDL, start and stop, its result objects, its capabilities, and what is left of it once it
is destroyed. The fake server (version 2.24.0, series "Fake") reports no capabilities of its own
unless a test says otherwise; its port MDL is 1514 of at most 9000."""

import re

import pytest

import _packetvane
import packetvanell
from conftest import argument_text, identifier_of, raises

# The capabilities of a port on a 2.24 server of another series than 2100, 2200 and 4100: the
# library's defaults, booleans first.
DEFAULT_CAPABILITIES = [
    "IPv4", "IPv6", "Tx.Latency", "Rx.Latency.Basic", "Rx.Latency.Distribution",
    "Rx.Latency.Distribution.OverTime", "Combine.L4Checksum.TxTimestamp", "Tx.OutOfSequence",
    "Rx.OutOfSequence.Basic", "PacketDump", "Scenario.Stop", "Scenario.LiveResultUpdates",
    "Http.Request.Duration", "Http.Request.Size", "Http.Request.Uri", "Tcp.L4S", "Vlan.Stacking"]

PORT_FUNCTIONS = ["ServerGet", "InterfaceNameGet", "InterfaceSpeedGet", "InterfaceSwitchIdGet", "MDLMaximumGet",
                  "MDLGet", "MDLSet", "CapabilityListGet", "CapabilityGetByName", "CapabilityIsSupported", "Start",
                  "Stop", "ResultGet", "ResultHistoryGet", "ResultClear"]


def test_a_port_is_created_on_its_slot_and_knows_its_interface(server, requests):
    port = server.PortCreate("trunk-1-2")
    try:
        created = requests.new()
        assert len(created) == 1 and re.fullmatch(r'Port\.Create L\[I64\[101\],S\["[^"]+@[^"]+"\]\]', created[0])
        assert isinstance(port, packetvanell.PacketvanePort) and isinstance(port, packetvanell.AbstractObject)
        assert port.InterfaceNameGet() == "trunk-1-2"
        assert port.InterfaceSpeedGet() == 10000000000 and port.InterfaceSwitchIdGet() == 1
        owner = port.ServerGet()
        assert isinstance(owner, packetvanell.PacketvaneServer) and owner.this == server.this
        # The description reads the MDL and its maximum from the server.
        description = port.DescriptionGet()
        assert all(line in description for line in ("Name: trunk-1-2", "MDL: 1514", "Maximum MDL: 9000"))
    finally:
        server.PortDestroy(port)


def test_mdl_is_asked_for_on_every_call_and_sent_as_a_signed_32_bit_number(port, fake, requests):
    port_id = identifier_of(port, requests)
    assert port.MDLGet() == 1514 and port.MDLMaximumGet() == 9000
    assert requests.new() == ["Port.GetMDL L[%s]" % port_id, "Port.GetMaximumMDL L[%s]" % port_id]

    for value in (1350, 4294967295, 0, True):
        port.MDLSet(value)
    assert requests.new() == ["Port.SetMDL L[%s,I32[%s]]" % (port_id, sent) for sent in (1350, -1, 0, 1)]
    # Nothing is cached: the getter answers what the server reports, read as unsigned.
    assert port.MDLGet() == 1514
    fake.reply("Port.GetMDL", "I32[-2]")
    try:
        assert port.MDLGet() == 4294967294
    finally:
        fake.reset("Port.GetMDL")

    requests.new()
    for value, kind in ((-1, OverflowError), (4294967296, OverflowError), ("1514", TypeError), (1514.0, TypeError),
                        (None, TypeError)):
        raises(kind, argument_text("PacketvanePort_MDLSet", 2, "u_int32"), _packetvane.PacketvanePort_MDLSet, port, value)
    assert requests.new() == []


def test_the_port_argument_is_named_as_each_function_declares_it(port, server, requests):
    plain = {"ServerGet", "MDLSet", "Start", "Stop", "ResultGet", "ResultHistoryGet", "ResultClear"}
    for name in PORT_FUNCTIONS:
        declared = "API::PacketvanePort *" if name in plain else "API::PacketvanePort const *"
        function = getattr(_packetvane, "PacketvanePort_" + name)
        arguments = {"MDLSet": (1,), "CapabilityGetByName": ("IPv4",), "CapabilityIsSupported": ("IPv4",)}.get(name, ())
        for wrong in (server, None):
            raises(TypeError, argument_text("PacketvanePort_" + name, 1, declared), function, wrong, *arguments)
    with pytest.raises(TypeError):
        _packetvane.PacketvanePort_MDLSet(port, 1, 2)
    assert requests.new() == []


def test_start_and_stop(port, requests):
    port_id = identifier_of(port, requests)
    port.Start()
    port.Stop()
    assert requests.new() == ["Port.Start L[%s]" % port_id, "Port.Stop L[%s]" % port_id]


def test_results_are_made_once_and_cleared_on_the_server(port, server, requests):
    port_id = "L[%s]" % identifier_of(port, requests)
    # Never read: clearing sends only the reset and makes no result object.
    port.ResultClear()
    assert requests.new() == ["Port.ResetCounters " + port_id]

    first, second = port.ResultGet(), port.ResultGet()
    assert requests.new() == ["Port.GetCounters " + port_id]
    assert first is not second and first.this == second.this
    assert isinstance(first, packetvanell.PacketvanePortResultSnapshot)
    assert isinstance(first, packetvanell.AbstractRefreshableResult)
    history = port.ResultHistoryGet()
    assert port.ResultHistoryGet().this == history.this
    assert requests.new() == ["Port.GetHistoryCounters " + port_id]
    assert isinstance(history, packetvanell.PacketvanePortResultHistory)

    port.ResultClear()
    assert requests.new() == ["Port.ResetCounters " + port_id]
    assert first.RefreshTimestampGet() == 0 and history.CumulativeGet() == ()


def test_capabilities_are_the_servers_completed_by_defaults(port, server, fake, requests):
    # The server reports IPv4 switched off and one text capability.
    fake.reply("Port.CapabilitiesGet",
               'L[L[L[I32[1],I32[0],S["no IPv4 here"],S["2.1.0"]]],L[],L[L[I32[140],S["wlan0"],S["monitor"],S["2.6.0"]]]]')
    try:
        requests.new()
        capabilities = port.CapabilityListGet()
        assert "Port.CapabilitiesGet" in [request.split(" ")[0] for request in requests.new()]
    finally:
        fake.reset("Port.CapabilitiesGet")
    assert isinstance(capabilities, packetvanell.CapabilityList)
    assert [capability.NameGet() for capability in capabilities] == DEFAULT_CAPABILITIES + ["Monitor.NetworkInfo"]
    ipv4 = port.CapabilityGetByName("IPv4")
    assert isinstance(ipv4, packetvanell.Capability) and ipv4.this == capabilities[0].this
    assert [ipv4.CapabilityDescriptionGet(), ipv4.VersionAddedGet()] == ["no IPv4 here", "2.1.0"]
    assert port.CapabilityGetByName("Vlan.Stacking").ValueGet().IntegerGet() == 4
    supported = {name: port.CapabilityIsSupported(name) for name in ("IPv4", "IPv6", "Tcp.L4S", "Monitor.NetworkInfo",
                                                                       "Vlan.Stacking", "ipv6", "")}
    assert supported == {"IPv4": False, "IPv6": True, "Tcp.L4S": True, "Monitor.NetworkInfo": True,
                         "Vlan.Stacking": True, "ipv6": False, "": False}
    # Built once: later calls send nothing and give the same objects.
    assert [capability.this for capability in port.CapabilityListGet()] == [capability.this for capability in capabilities]
    assert requests.new() == []

    # A name the port does not have (names are case-sensitive).
    with pytest.raises(packetvanell.ConfigError) as raised:
        port.CapabilityGetByName("ipv6")
    assert type(raised.value) is packetvanell.ConfigError
    assert raised.value.getInfo() == "Capability ipv6 is not available!"

    for name in ("CapabilityGetByName", "CapabilityIsSupported"):
        function = getattr(_packetvane, "PacketvanePort_" + name)
        raises(TypeError, argument_text("PacketvanePort_" + name, 2, "std::string const &"), function, port, 1)
        raises(TypeError, argument_text("PacketvanePort_" + name, 2, "std::string const &"), function, port, b"IPv4")
        raises(ValueError, "invalid null reference " + argument_text("PacketvanePort_" + name, 2, "std::string const &"),
               function, port, None)


def test_a_destroyed_port_and_everything_it_owned_are_refused(server, fake, requests):
    port = server.PortCreate("nontrunk-1")
    snapshot = port.ResultGet()
    counters = snapshot.RxAllGet()
    history = port.ResultHistoryGet()
    capability = port.CapabilityGetByName("IPv6")
    (again,) = [held for held in server.PortGet() if held.this == port.this]
    requests.new()
    server.PortDestroy(port)
    fake.wait_log(requests.seen + 1)  # sent without waiting for the answer
    destroyed = requests.new()
    assert len(destroyed) == 1 and destroyed[0].startswith("Port.Destroy L[I64[")

    for call in (port.MDLGet, port.InterfaceNameGet, port.ResultClear, again.Start, snapshot.RxAllGet,
                 counters.PacketCountGet, history.CumulativeGet, capability.NameGet, port.DescriptionGet):
        with pytest.raises(ReferenceError):
            call()
    with pytest.raises(ReferenceError):
        server.PortDestroy(port)
    assert requests.new() == []


def test_documentation_texts():
    private = _packetvane.PacketvanePort_ServerGet.__doc__
    assert private and "private" in private
    for name in PORT_FUNCTIONS[1:]:
        text = getattr(_packetvane, "PacketvanePort_" + name).__doc__
        assert text and text != private, name
    # There is no constructor or delete function of a port.
    assert not hasattr(_packetvane, "new_PacketvanePort") and not hasattr(_packetvane, "delete_PacketvanePort")
