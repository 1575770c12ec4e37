"""The DHCP clients of a port's layer 3 from Python, with their session information. The module's
fake traffic server lets every exchange succeed, holds RFC-suggested timing with one-second
timeouts and three retries, and reports four messages each way and one lease with two options,
unless a test says otherwise."""

import pytest

import _packetvane
import packetvanell
from conftest import argument_text, raises

DHCP_FAILED = ["DomainError", "InitializationError", "DHCPFailed"]


@pytest.fixture
def ipv4(port):
    port.Layer2EthIISet()
    return port.Layer3IPv4Set()


@pytest.fixture
def dhcp(ipv4):
    return ipv4.ProtocolDhcpGet()


def test_the_client_is_made_once_and_starts_are_collected(ipv4, dhcp, fake, requests):
    assert isinstance(dhcp, packetvanell.DHCPv4Protocol) and isinstance(dhcp, packetvanell.AbstractObject)
    requests.new()
    assert ipv4.ProtocolDhcpGet().this == dhcp.this
    dhcp.PerformAsync()
    dhcp.PerformAsync()
    dhcp.Perform()
    assert [r.split(" ")[0] for r in requests.new()] == ["DHCPv4.Perform"]
    fake.fail("DHCPv4.Perform", DHCP_FAILED, "")
    try:
        dhcp.PerformAsync()
        with pytest.raises(packetvanell.DHCPFailed):
            dhcp.Perform()
    finally:
        fake.reset("DHCPv4.Perform")
    dhcp.Perform()
    assert len(requests.new()) == 2


def test_settings_and_their_argument_types(dhcp, requests):
    requests.new()
    dhcp.DiscoverInitialTimeoutSet(-1)
    dhcp.RequestMaxRetriesSet(4)
    dhcp.RetransmissionPolicySet(_packetvane.RetransmissionPolicy_FixedTiming)
    assert [r.split(",", 1)[1] for r in requests.new()] == ["I64[-1]]", "I32[4]]", "I32[120]]"]
    assert dhcp.RetransmissionPolicyGet() == _packetvane.RetransmissionPolicy_RfcSuggested
    assert (dhcp.DiscoverMaxRetriesGet(), dhcp.RequestInitialTimeoutGet()) == (3, 1000000000)
    assert dhcp.BroadcastFlagIsEnabled() is True and dhcp.ReleaseIsEnabled() is False
    requests.new()
    for policy, info in ((_packetvane.RetransmissionPolicy_Unknown, "Unknown policy cannot be set"), (7, "Unknown policy!")):
        with pytest.raises(packetvanell.ConfigError) as raised:
            dhcp.RetransmissionPolicySet(policy)
        assert raised.value.getInfo() == info
    assert requests.new() == []

    for name, value, kind, declared in (
            ("DHCPv4Protocol_RequestMaxRetriesSet", 2147483648, OverflowError, "int"),
            ("DHCPv4Protocol_DiscoverMaxRetriesSet", 2147483648, OverflowError, "int32_t"),
            ("DHCPv4Protocol_DiscoverInitialTimeoutSet", 1.5, TypeError, "int64_t"),
            ("DHCPv4Protocol_ReleaseEnable", 1, TypeError, "bool"),
            ("DHCPv4Protocol_RetransmissionPolicySet", 2147483648, OverflowError, "API::RetransmissionPolicy")):
        raises(kind, argument_text(name, 2, declared), getattr(_packetvane, name), dhcp, value)


def test_session_information(dhcp, fake, requests):
    info = dhcp.DHCPv4SessionInfoGet()
    assert isinstance(info, packetvanell.DHCPv4SessionInfo) and dhcp.DHCPv4SessionInfoGet().this == info.this
    requests.new()
    assert (info.RxGet(), info.TxGet(), info.AckTimestampLastGet()) == (4, 4, 4)
    assert requests.new() == []
    options = info.DHCPOptionGet()
    assert isinstance(options, packetvanell.Int64StringMap) and dict(options) == {1: "255.255.255.0", 3: "10.0.0.1"}
    assert (info.SiAddrGet(), info.LeaseTimeGet(), info.TransactionIDGet()) == ("10.0.0.1", 3600000000000, 305419896)

    fake.reply("DHCPv4.SessionInfo.GetCurrentStats", 'L[I64[5],L[S["Rx","Tx"],I64[7,8]]]')
    try:
        dhcp.Refresh()
    finally:
        fake.reset("DHCPv4.SessionInfo.GetCurrentStats")
    assert (info.RefreshTimestampGet(), info.RxGet()) == (5, 7)
    with pytest.raises(packetvanell.DomainError) as raised:
        info.AckTimestampLastGet()
    assert raised.value.getInfo() == "Ack.Timestamp.Last"
    raises(TypeError, argument_text("DHCPv4Protocol_Perform", 1, "API::DHCPv4Protocol *"),
           _packetvane.DHCPv4Protocol_Perform, info)


PHASES = ("Solicit", "Request", "Confirm", "Renew", "Inform")
PARAMETERS = (("InitialTimeout", "int64_t", "I64"), ("MaxTimeout", "int64_t", "I64"), ("MaxRetries", "int32_t", "I32"),
              ("MaxDuration", "int64_t", "I64"))


@pytest.fixture
def dhcp6(port):
    port.Layer2EthIISet()
    return port.Layer3IPv6Set().ProtocolDhcpGet()


def test_dhcpv6_timings_use_their_wire_names_and_types(dhcp6, requests):
    assert isinstance(dhcp6, packetvanell.DHCPv6Protocol)
    requests.new()
    for phase in PHASES:
        for parameter, declared, node in PARAMETERS:
            name = "DHCPv6Protocol_%s%sSet" % (phase, parameter)
            getattr(_packetvane, name)(dhcp6, -5)
            (sent,) = requests.new()
            assert sent.startswith("DHCPv6.Set%s%s L[" % (phase, parameter)) and sent.endswith(",%s[-5]]" % node)
            raises(TypeError, argument_text(name, 2, declared), getattr(_packetvane, name), dhcp6, 1.5)
    assert requests.new() == []
    assert dhcp6.SolicitMaxTimeoutGet() == 120000000000 and dhcp6.InformMaxRetriesGet() == 0
    raises(TypeError, argument_text("DHCPv4Protocol_Perform", 1, "API::DHCPv4Protocol *"),
           _packetvane.DHCPv4Protocol_Perform, dhcp6)


def test_dhcpv6_starts_and_session_information(dhcp6, fake, requests):
    requests.new()
    dhcp6.PerformAsync()
    dhcp6.PerformAsync()
    dhcp6.Perform()
    assert len(requests.new()) == 1
    fake.fail("DHCPv6.Perform", DHCP_FAILED, "")
    try:
        with pytest.raises(packetvanell.DHCPFailed):
            dhcp6.Perform()
    finally:
        fake.reset("DHCPv6.Perform")
    with pytest.raises(packetvanell.ConfigError):
        dhcp6.RetransmissionPolicySet(_packetvane.RetransmissionPolicy_Unknown)
    info = dhcp6.DHCPv6SessionInfoGet()
    assert isinstance(info, packetvanell.DHCPv6SessionInfo)
    assert (info.TxGet(), info.SolicitTimestampLastGet(), info.ReplyTimestampLastGet()) == (2, 1, 4)
    assert "Solicit.Timestamp.Last: 1" in info.DescriptionGet()
