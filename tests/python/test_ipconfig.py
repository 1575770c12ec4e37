"""A port's layer 3 from Python: the IPv4 configuration with its address texts, its getters that
ask the server every time, and its resolutions started without waiting and collected by their
blocking twin. The module's fake traffic server holds every address as 0.0.0.0 and resolves every
address to 00:ff:00:00:00:09 unless a test says otherwise."""

import pytest

import _packetvane
import packetvanell
from conftest import argument_text, raises

RESOLUTION_FAILED = ["DomainError", "InitializationError", "AddressResolutionFailed"]


@pytest.fixture
def port(port):
    """The port of the shared fixture with its Ethernet layer."""
    port.Layer2EthIISet()
    return port


@pytest.fixture
def ipv4(port):
    return port.Layer3IPv4Set()


def identifier(text):
    """The identifier in a request's argument list "L[I64[<n>]...]" ("I64[<n>]")."""
    return text[text.index("L[") + 2:text.index("]") + 1]


def test_the_port_has_one_layer3(server, requests):
    bare = server.PortCreate("trunk-1-2")
    try:
        with pytest.raises(packetvanell.ConfigError) as raised:
            bare.Layer3IPv4Set()
        assert raised.value.getMessage() == "Layer 2 not set"
        with pytest.raises(packetvanell.ConfigError) as raised:
            bare.Layer3IPv4Get()
        assert raised.value.getMessage() == "Layer 3 not set"
        bare.Layer2EthIISet()
        requests.new()
        ipv4 = bare.Layer3IPv4Set()
        (created,) = requests.new()
        assert created.startswith("IPv4.AddIPv4Protocol L[I64[")
        assert isinstance(ipv4, packetvanell.IPv4Configuration)
        assert isinstance(ipv4, packetvanell.Layer3Configuration) and isinstance(ipv4, packetvanell.AbstractObject)
        assert bare.Layer3IPv4Get().this == ipv4.this
        with pytest.raises(packetvanell.ConfigError) as raised:
            bare.Layer3IPv4Set()
        assert raised.value.getMessage() == "Layer 3 already set"
    finally:
        server.PortDestroy(bare)


@pytest.mark.parametrize("text, sent", [
    ("10.1.1.2/24", ['IPv4.SetIP "10.1.1.2"', 'IPv4.SetNetmask "255.255.255.0"']),
    ("10.1.1.2/0", ['IPv4.SetIP "10.1.1.2"', 'IPv4.SetNetmask "0.0.0.0"']),
    ("10.1.1.2/32", ['IPv4.SetIP "10.1.1.2"', 'IPv4.SetNetmask "255.255.255.255"']),
    ("10.1.1.2/08", ['IPv4.SetIP "10.1.1.2"', 'IPv4.SetNetmask "255.0.0.0"']),
    ("010.1.1.2", ['IPv4.SetIP "010.1.1.2"']),
    ("10.1.1.2/33", None), ("10.1.1.2/024", None), ("010.1.1.2/24", None), ("256.1.1.1", None),
])
def test_address_texts(ipv4, requests, text, sent):
    requests.new()
    if sent is None:
        with pytest.raises(packetvanell.ConfigError) as raised:
            ipv4.IpSet(text)
        assert raised.value.getMessage() == "Bad IP address: " + text
        assert requests.new() == []
        return
    ipv4.IpSet(text)
    shapes = []
    for request in requests.new():
        command, arguments = request.split(" ", 1)
        shapes.append('%s %s' % (command, arguments[arguments.index('S[') + 2:-2]))
    assert shapes == sent


def test_getters_ask_the_server_and_setters_check_what_they_must(ipv4, fake, requests):
    fake.reply("IPv4.GetGateway", 'S[""]')
    try:
        assert (ipv4.IpGet(), ipv4.NetmaskGet(), ipv4.GatewayGet()) == ("0.0.0.0", "0.0.0.0", "")
        description = ipv4.DescriptionGet()
        assert "IP: 0.0.0.0" in description and "Netmask: 0.0.0.0" in description
    finally:
        fake.reset("IPv4.GetGateway")
    requests.new()
    for bad in ("", "10.1.1.1 "):
        with pytest.raises(packetvanell.ConfigError):
            ipv4.GatewaySet(bad)
    assert requests.new() == []
    ipv4.NetmaskSet("anything")
    ipv4.ProtocolGratuitousArpRequest()
    ipv4.ProtocolGratuitousArpReply()
    assert [r.split(" ")[0] for r in requests.new()] == [
        "IPv4.SetNetmask", "IPv4.SendGratuitousARPRequest", "IPv4.SendGratuitousARPReply"]


def test_resolve_async_twice_then_resolve_sends_once(ipv4, fake, requests):
    requests.new()
    ipv4.ResolveAsync("10.1.1.9")
    ipv4.ResolveAsync("10.1.1.9")
    assert ipv4.Resolve("10.1.1.9") == "00:ff:00:00:00:09"
    (resolve,) = requests.new()
    assert resolve == 'IPv4.ResolveIP L[%s,S["10.1.1.9"],I32[1]]' % identifier(resolve)
    # An uncached resolution is not collected by Resolve.
    ipv4.ProtocolArpAsync("10.1.1.9")
    ipv4.Resolve("10.1.1.9")
    assert ipv4.ProtocolArp("10.1.1.9") == "00:ff:00:00:00:09"
    assert [r[-7:] for r in requests.new()] == ["I32[0]]", "I32[1]]"]


def test_an_asynchronous_failure_is_raised_by_its_collector(ipv4, fake, requests):
    fake.fail("IPv4.ResolveIP", RESOLUTION_FAILED, "10.1.1.9")
    try:
        requests.new()
        ipv4.ResolveAsync("10.1.1.9")
        with pytest.raises(packetvanell.AddressResolutionFailed) as raised:
            ipv4.Resolve("10.1.1.9")
        assert raised.value.getMessage() == "Address resolution failed: 10.1.1.9"
    finally:
        fake.reset("IPv4.ResolveIP")
    assert ipv4.Resolve("10.1.1.9") == "00:ff:00:00:00:09"
    assert len(requests.new()) == 2


def test_argument_texts(ipv4, port):
    raises(TypeError, argument_text("IPv4Configuration_IpSet", 2, "std::string const &"),
           _packetvane.IPv4Configuration_IpSet, ipv4, 5)
    raises(ValueError, "invalid null reference " + argument_text("IPv4Configuration_IpSet", 2, "std::string const &"),
           _packetvane.IPv4Configuration_IpSet, ipv4, None)
    raises(TypeError, argument_text("IPv4Configuration_IpGet", 1, "API::IPv4Configuration const *"),
           _packetvane.IPv4Configuration_IpGet, port)
    raises(TypeError, argument_text("IPv4Configuration_Resolve", 1, "API::IPv4Configuration *"),
           _packetvane.IPv4Configuration_Resolve, port, "10.1.1.1")


@pytest.fixture
def ipv6(port):
    return port.Layer3IPv6Set()


def test_either_family_holds_the_layer3(port, ipv6):
    assert isinstance(ipv6, packetvanell.IPv6Configuration) and isinstance(ipv6, packetvanell.Layer3Configuration)
    assert port.Layer3IPv6Get().this == ipv6.this
    assert port.Layer3IPv4Get() is None
    with pytest.raises(packetvanell.ConfigError):
        port.Layer3IPv4Set()
    raises(TypeError, argument_text("IPv4Configuration_IpGet", 1, "API::IPv4Configuration const *"),
           _packetvane.IPv4Configuration_IpGet, ipv6)
    raises(TypeError, argument_text("IPv6Configuration_IpManualAdd", 1, "API::IPv6Configuration *"),
           _packetvane.IPv6Configuration_IpManualAdd, port, "::1")
    raises(TypeError, argument_text("IPv6Configuration_IpManualGet", 1, "API::IPv6Configuration const *"),
           _packetvane.IPv6Configuration_IpManualGet, port)


@pytest.mark.parametrize("text, address, prefix", [
    ("2001:db8::1", "2001:db8::1", 64), ("2001:db8::1/48", "2001:db8::1", 48), ("2001:db8::1/064", "2001:db8::1", 64),
    ("2001:db8::1/0", "2001:db8::1", 0), ("2001:db8::1/200", "2001:db8::1", 200),
    ("2001:db8::1/1000", "2001:db8::1/1000", 64), ("::ffff:192.0.2.1/96", "::ffff:192.0.2.1/96", 64), ("/64", "", 64),
])
def test_manual_addresses_split_into_address_and_int32_prefix(ipv6, requests, text, address, prefix):
    requests.new()
    ipv6.IpManualAdd(text)
    (added,) = requests.new()
    assert added.endswith(',S["%s"],I32[%d]]' % (address, prefix))


def test_lists_gateway_and_autoconfiguration(ipv6, fake, requests):
    for lister in (ipv6.IpManualGet, ipv6.IpStatelessGet, ipv6.IpDhcpGet, ipv6.GatewayAdvertisedGet):
        listed = lister()
        assert isinstance(listed, packetvanell.StringList) and len(listed) == 0
    zero = "0000:0000:0000:0000:0000:0000:0000:0000"
    assert ipv6.GatewayManualGet() == zero and ipv6.GatewayGet() == zero
    assert "ManualGateway: " + zero in ipv6.DescriptionGet()
    requests.new()
    with pytest.raises(packetvanell.ConfigError):
        ipv6.GatewaySet("fe80::1/64")
    assert requests.new() == []
    ipv6.GatewayManualSet("fe80::1")
    assert requests.new()[0].endswith(',S["fe80::1"]]')

    ipv6.StatelessAutoconfigurationAsync()
    ipv6.StatelessAutoconfigurationAsync()
    ipv6.StatelessAutoconfiguration()
    assert len(requests.new()) == 1
    fake.fail("IPv6.StatelessAutoconfiguration", ["DomainError", "InitializationError", "RouterSolicitationFailed"], "")
    try:
        ipv6.StatelessAutoconfigurationAsync()
        with pytest.raises(packetvanell.RouterSolicitationFailed):
            ipv6.StatelessAutoconfiguration()
    finally:
        fake.reset("IPv6.StatelessAutoconfiguration")
    ipv6.StatelessAutoconfiguration()
    assert len(requests.new()) == 2
    assert (ipv6.Resolve("fe80::9"), ipv6.NeighborDiscovery("fe80::9")) == ("00:ff:00:00:00:0a",) * 2
    assert ipv6.SelectSourceAddressFor("2001:db8::9") == "fe80::5"
