"""ICMP and ICMPv6 echo sessions from Python: their creation with the default settings, the
overloaded SessionAdd, the session lists, the references SessionDestroy takes, the argument checks
of the setters and the counters. The module's fake traffic server takes every setting and reports
1 echo request and 2 replies received and 3 requests and 4 replies sent."""

import pytest

import _packetvane
import packetvanell
from conftest import argument_text, destroy_ports, raises


@pytest.fixture
def icmp(port):
    port.Layer2EthIISet()
    return port.Layer3IPv4Set().ProtocolIcmpGet()


@pytest.fixture
def icmpv6(server):
    other = server.PortCreate("trunk-1-2")
    other.Layer2EthIISet()
    yield other.Layer3IPv6Set().ProtocolIcmpGet()
    destroy_ports(server, [other])


def prototypes(name, owner):
    return ("Wrong number or type of arguments for overloaded function '%s'.\n"
            "  Possible C/C++ prototypes are:\n"
            "    API::%s::SessionAdd()\n"
            "    API::%s::SessionAdd(int32_t)\n" % (name, owner, owner))


def test_sessions_are_made_with_their_defaults(icmp, icmpv6, requests):
    requests.new()
    session = _packetvane.ICMPProtocol_SessionAdd(icmp, 4660)
    created = requests.new()
    assert created[0].startswith("ICMPv4.CreateSession L[I64[") and created[0].endswith(",I32[4660]]")
    assert [request.split(" ")[0] for request in created[1:]] == [
        "ICMPv4.SetDataSize", "ICMPv4.SetEchoLoopCount", "ICMPv4.SetEchoLoopInterval", "ICMPv4.SetTTL"]
    assert isinstance(session, packetvanell.ICMPEchoSession)
    assert (session.IdentifierGet(), session.DataSizeGet(), session.TtlGet(), session.TypeOfServiceGet(),
            session.EchoLoopIntervalGet(), session.EchoLoopCountGet(), session.RemoteAddressGet()) == (
        4660, 56, 255, 0, 1000000000, 9223372036854775807, "")
    assert _packetvane.ICMPProtocol_SessionAdd(icmp, True).IdentifierGet() == 1
    v6 = icmpv6.SessionAdd()
    assert (v6.HopLimitGet(), v6.TrafficClassGet(), v6.DataSizeGet()) == (128, 0, 56)


def test_generated_identifiers_count_up_by_one(icmp, icmpv6):
    first, second = icmp.SessionAdd().IdentifierGet(), icmp.SessionAdd().IdentifierGet()
    assert second == (first + 1) % 65536
    first, second = icmpv6.SessionAdd().IdentifierGet(), icmpv6.SessionAdd().IdentifierGet()
    assert second == (first + 1) % 65536


def test_session_add_dispatches_on_its_prototypes(icmp, icmpv6, requests):
    requests.new()
    for arguments in [(icmp, 2 ** 31), (icmp, "7"), (icmp, 7, 8), (), (icmpv6,)]:
        raises(NotImplementedError, prototypes("ICMPProtocol_SessionAdd", "ICMPProtocol"),
               _packetvane.ICMPProtocol_SessionAdd, *arguments)
    raises(NotImplementedError, prototypes("ICMPv6Protocol_SessionAdd", "ICMPv6Protocol"),
           _packetvane.ICMPv6Protocol_SessionAdd, icmpv6, 2 ** 31)
    assert requests.new() == []


def test_session_lists_are_copies_and_destroy_takes_references(icmp, icmpv6, requests):
    assert len(icmp.SessionGet()) == 0 and isinstance(icmp.SessionGet(), packetvanell.ICMPEchoSessionList)
    first, second = icmp.SessionAdd(), icmp.SessionAdd()
    listed = icmp.SessionGet()
    assert [s.this for s in listed] == [first.this, second.this]
    del listed[0]
    assert len(icmp.SessionGet()) == 2
    v6 = icmpv6.SessionAdd()
    raises(ValueError, "invalid null reference in method 'ICMPProtocol_SessionDestroy', argument 2 of type "
           "'API::ICMPEchoSession &'", _packetvane.ICMPProtocol_SessionDestroy, icmp, None)
    raises(TypeError, argument_text("ICMPProtocol_SessionDestroy", 2, "API::ICMPEchoSession &"),
           _packetvane.ICMPProtocol_SessionDestroy, icmp, v6)
    raises(ValueError, "invalid null reference in method 'ICMPv6Protocol_SessionDestroy', argument 2 of type "
           "'API::ICMPv6EchoSession &'", _packetvane.ICMPv6Protocol_SessionDestroy, icmpv6, None)
    icmp.SessionDestroy(first)
    assert [s.this for s in icmp.SessionGet()] == [second.this]
    with pytest.raises(ReferenceError):
        first.TtlGet()


def test_setters_check_their_arguments_before_sending(icmp, port, requests):
    session = icmp.SessionAdd()
    requests.new()
    raises(OverflowError, argument_text("ICMPEchoSession_TtlSet", 2, "int32_t"),
           _packetvane.ICMPEchoSession_TtlSet, session, 2 ** 31)
    raises(TypeError, argument_text("ICMPEchoSession_TtlSet", 2, "int32_t"), _packetvane.ICMPEchoSession_TtlSet,
           session, "64")
    raises(OverflowError, argument_text("ICMPEchoSession_EchoLoopCountSet", 2, "int64_t"),
           _packetvane.ICMPEchoSession_EchoLoopCountSet, session, 2 ** 63)
    raises(TypeError, argument_text("ICMPEchoSession_TypeOfServiceSet", 1, "API::ICMPEchoSession const *"),
           _packetvane.ICMPEchoSession_TypeOfServiceSet, port, 16)
    raises(ValueError, "invalid null reference in method 'ICMPEchoSession_RemoteAddressSet', argument 2 of type "
           "'std::string const &'", _packetvane.ICMPEchoSession_RemoteAddressSet, session, None)
    with pytest.raises(packetvanell.ConfigError) as raised:
        session.RemoteAddressSet("10.0.0.256")
    assert raised.value.getMessage() == "Bad IP address: 10.0.0.256"
    assert requests.new() == []
    session.RemoteAddressSet("10.8.254.69")
    session.TypeOfServiceSet(16)
    assert (session.RemoteAddressGet(), session.TypeOfServiceGet()) == ("10.8.254.69", 16)


def test_a_refused_data_size_keeps_the_cached_one(icmp, fake):
    session = icmp.SessionAdd()
    fake.fail("ICMPv4.SetDataSize", ["TechnicalError"], "too large")
    try:
        with pytest.raises(packetvanell.TechnicalError):
            session.DataSizeSet(9000)
    finally:
        fake.reset("ICMPv4.SetDataSize")
    assert session.DataSizeGet() == 56


def test_counters_are_read_once_and_refreshed_on_request(icmp, fake, requests):
    session = icmp.SessionAdd()
    info = session.SessionInfoGet()
    assert info.this == session.SessionInfoGet().this and info is not session.SessionInfoGet()
    assert (info.RxEchoRequestsGet(), info.RxEchoRepliesGet(), info.TxEchoRequestsGet(),
            info.TxEchoRepliesGet(), info.RefreshTimestampGet()) == (1, 2, 3, 4, 1700000000000000000)
    fake.reply("ICMPv4.SessionInfo.GetCumulativeSnapshot", "L[I64[5],L[I64[9],I64[9],I64[9],I64[9]]]")
    try:
        requests.new()
        assert info.TxEchoRepliesGet() == 4 and requests.new() == []
        _packetvane.AbstractObject_Refresh(info)
        assert (info.TxEchoRepliesGet(), info.RefreshTimestampGet()) == (9, 5)
    finally:
        fake.reset("ICMPv4.SessionInfo.GetCumulativeSnapshot")
    packetvanell.PV().ResultsRefresh(packetvanell.AbstractRefreshableResultList([info]))
    assert info.TxEchoRepliesGet() == 4
