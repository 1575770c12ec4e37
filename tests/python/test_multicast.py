"""IGMP memberships and MLD listeners from Python: the engines with their sessions and counters,
the overloaded functions, the 8-bit filter modes, the source lists that cross only as StringList,
and the schedules that scripts make and own. The module's fake traffic server takes every request
and reports every counter of a reading, counter n at value n % 100 + 1."""

import pytest

import _packetvane
import packetvanell
from conftest import argument_text, destroy_ports, raises

STRINGS = "std::vector< std::string,std::allocator< std::string > >"
IPV4_PARSE_ERROR = "Korvanta::IPv4Address::ParseError: IPv4Address.ParseError"
IPV6_PARSE_ERROR = "Korvanta::IPv6Address::ParseError: IPv6Address.ParseError"


def raises_parse_error(text, function, *arguments):
    """An address parse error arrives as RuntimeError: the error's C++ type name, then its name."""
    raises(RuntimeError, text, function, *arguments)


@pytest.fixture
def igmp(port):
    port.Layer2EthIISet()
    return port.Layer3IPv4Set().ProtocolIgmpGet()


@pytest.fixture
def mld(server):
    other = server.PortCreate("trunk-1-2")
    other.Layer2EthIISet()
    yield other.Layer3IPv6Set().ProtocolMldGet()
    destroy_ports(server, [other])


def overloads(name, *prototypes):
    return ("Wrong number or type of arguments for overloaded function '%s'.\n  Possible C/C++ prototypes are:\n"
            % name + "".join("    %s\n" % prototype for prototype in prototypes))


def test_sessions_are_made_for_their_group_and_version(igmp, mld, requests):
    requests.new()
    session = igmp.SessionV2Add("235.0.0.1")
    (created,) = requests.new()
    assert created.startswith("IGMP.CreateSession L[") and created.endswith(',I32[2],S["235.0.0.1"]]')
    assert (session.VersionGet(), session.MulticastAddressGet()) == (_packetvane.IGMPVersion_IGMPv2, "235.0.0.1")
    for add in (igmp.SessionV2Add, igmp.SessionV3Add):
        for bad in ("235.0.0.300", "239.1.2"):
            raises_parse_error(IPV4_PARSE_ERROR, add, bad)
    listener = mld.SessionV1Add("ff02::1:3")
    assert (listener.VersionGet(), listener.MulticastAddressGet()) == (
        _packetvane.MLDVersion_MLDv1, "ff02:0000:0000:0000:0000:0000:0001:0003")
    raises_parse_error(IPV6_PARSE_ERROR, mld.SessionV2Add, "ff02::1::3")
    assert requests.new()[-1].startswith("MLD.CreateSession")
    raises(TypeError, argument_text("IGMPMemberSession_VersionGet", 1, "API::IGMPMemberSession const *"),
           _packetvane.IGMPMemberSession_VersionGet, igmp)
    raises(TypeError, argument_text("MLDMulticastListenerSession_VersionGet", 1,
                                    "API::MLDMulticastListenerSession const *"),
           _packetvane.MLDMulticastListenerSession_VersionGet, mld)


@pytest.mark.parametrize("family", ["igmp", "mld"])
def test_listen_takes_a_string_list_and_an_8_bit_filter(igmp, mld, requests, family):
    if family == "igmp":
        session, name, sources = igmp.SessionV3Add("232.1.1.1"), "IGMPv3MemberSession_MulticastListen", [
            "10.0.0.1", "10.000.0.2"]
        bad, parse_error = "10.0.0", IPV4_PARSE_ERROR
    else:
        session, name, sources = mld.SessionV2Add("ff3e::8000:1"), "MLDv2MulticastListenerSession_MulticastListen", [
            "2001:db8::1", "2001:DB8::2"]
        bad, parse_error = "2001:db8::g", IPV6_PARSE_ERROR
    listen = getattr(_packetvane, name)
    assert session.SourceFilterModeGet() == _packetvane.MulticastSourceFilter_Include
    assert len(session.SourceListGet()) == 0
    requests.new()
    raises(TypeError, argument_text(name, 3, STRINGS + " const &"), listen, session,
           _packetvane.MulticastSourceFilter_Exclude, sources)
    raises(ValueError, "invalid null reference in method '%s', argument 3 of type '%s const &'" % (name, STRINGS),
           listen, session, _packetvane.MulticastSourceFilter_Exclude, None)
    raises(OverflowError, argument_text(name, 2, "API::MulticastSourceFilter"), listen, session, 2 ** 32,
           packetvanell.StringList(sources))
    with pytest.raises(packetvanell.ConfigError):
        listen(session, 2, packetvanell.StringList([bad]))  # the filter is checked before the sources
    raises_parse_error(parse_error, listen, session, 0, packetvanell.StringList(sources + [bad]))
    assert requests.new() == []
    listen(session, 256, packetvanell.StringList(sources))  # only the low byte of the filter counts
    (sent,) = requests.new()
    assert ",I32[0],L[S[" in sent
    assert session.SourceFilterModeGet() == _packetvane.MulticastSourceFilter_Exclude
    assert list(session.SourceListGet()) == sources


def test_session_destroy_dispatches_on_the_session_kinds(igmp, mld, requests):
    v1, v3 = igmp.SessionV1Add("239.1.1.1"), igmp.SessionV3Add("239.1.1.3")
    raises(ValueError, "invalid null reference in method 'IGMPProtocol_SessionDestroy', argument 2 of type "
           "'API::IGMPv1MemberSession &'", _packetvane.IGMPProtocol_SessionDestroy, igmp, None)
    igmp_prototypes = overloads("IGMPProtocol_SessionDestroy",
                                *("API::IGMPProtocol::SessionDestroy(API::IGMPv%d""MemberSession &)" % n
                                  for n in (1, 2, 3)))
    join = packetvanell.IGMPJoin(v1)
    for arguments in [(igmp, join), (igmp,), (igmp, mld.SessionV1Add("ff02::1"))]:
        raises(NotImplementedError, igmp_prototypes, _packetvane.IGMPProtocol_SessionDestroy, *arguments)
    raises(NotImplementedError, overloads("MLDProtocol_SessionDestroy",
                                          "API::MLDProtocol::SessionDestroy(API::MLDv1MulticastListenerSession &)",
                                          "API::MLDProtocol::SessionDestroy(API::MLDv2MulticastListenerSession &)"),
           _packetvane.MLDProtocol_SessionDestroy, mld, v1)
    del join
    requests.new()
    igmp.SessionDestroy(v3)
    (destroyed,) = requests.new()
    assert destroyed.startswith("IGMP.DestroySession")


def test_counters_are_made_once_and_destroyed_on_request(server, fake, igmp, mld, requests):
    info = igmp.ProtocolInfoGet()
    assert info.this == igmp.ProtocolInfoGet().this
    assert (info.RxGet(), info.TxVersion3ReportsGet(), info.RefreshTimestampGet()) == (1, 6, 1700000000000000000)
    session = igmp.SessionV2Add("239.1.1.2")
    session_info = _packetvane.IGMPMemberSession_SessionInfoGet(session)  # through the base class
    assert session_info.TxVersion2LeavesGet() == 4
    spare = server.PortCreate("nontrunk-1")
    try:
        spare.Layer2EthIISet()
        foreign = spare.Layer3IPv4Set().ProtocolIgmpGet()
        raises(RuntimeError, "std::runtime_error: IGMPProtocol: IGMPProtocolInfo not registered.",
               igmp.ProtocolInfoDestroy, foreign.ProtocolInfoGet())
        raises(RuntimeError, "std::runtime_error: IGMPMemberSession: IGMPMemberSessionInfo not registered.",
               session.SessionInfoDestroy, foreign.SessionV1Add("239.1.1.1").SessionInfoGet())
    finally:
        server.PortDestroy(spare)
    requests.new()
    igmp.ProtocolInfoDestroy(info)
    # (the spare port's engine is destroyed without waiting: its request may come in between)
    assert [r for r in requests.new() if r.startswith("IGMP.ProtocolInfo.")][0].startswith("IGMP.ProtocolInfo.Destroy")
    with pytest.raises(ReferenceError):
        info.RxGet()
    fake.reply("IGMP.ProtocolInfo.GetCumulativeSnapshot", "L[I64[1],L[I32[100],I64[5]]]")
    try:
        fresh = igmp.ProtocolInfoGet()
    finally:
        fake.reset("IGMP.ProtocolInfo.GetCumulativeSnapshot")
    assert fresh.RxGet() == 5
    raises(RuntimeError, "std::runtime_error: Key not found in stats: 107", fresh.RxVersion2LeavesGet)

    listener = mld.SessionV2Add("ff02::2")
    counters = _packetvane.MLDMulticastListenerSession_SessionInfoGet(listener)
    assert counters.TxVersion2ListenerReportsGet() == 4 and mld.ProtocolInfoGet().TxVersion1ListenerDonesGet() == 4
    listener.SessionInfoDestroy(counters)
    raises(RuntimeError, "std::runtime_error: API::ChildObject<API::MLDMulticastListenerSessionInfo>: value not set.",
           listener.SessionInfoDestroy, mld.SessionV1Add("ff02::3").SessionInfoGet())


def test_schedules_are_made_and_released_by_the_script(igmp, mld, requests):
    v1, v2, v3 = igmp.SessionV1Add("239.1.1.1"), igmp.SessionV2Add("239.1.1.2"), igmp.SessionV3Add("239.1.1.3")
    for session in (v1, v2):
        handle = _packetvane.new_IGMPJoin(session)
        assert type(handle).__name__ == "SwigPyObject" and "API::IGMPJoin *" in repr(handle)
        assert _packetvane.delete_IGMPJoin(handle) is None
        raises(TypeError, argument_text("delete_IGMPJoin", 1, "API::IGMPJoin *"), _packetvane.delete_IGMPJoin, handle)
    join_prototypes = overloads("new_IGMPJoin", "API::IGMPJoin::IGMPJoin(API::IGMPv1MemberSession &)",
                                "API::IGMPJoin::IGMPJoin(API::IGMPv2MemberSession &)")
    for arguments in [(v3,), (), (v1, v1)]:
        raises(NotImplementedError, join_prototypes, _packetvane.new_IGMPJoin, *arguments)
    raises(ValueError, "invalid null reference in method 'new_IGMPJoin', argument 1 of type "
           "'API::IGMPv1MemberSession &'", _packetvane.new_IGMPJoin, None)
    raises(TypeError, argument_text("new_IGMPIPMulticastListen", 1, "API::IGMPv3MemberSession &"),
           _packetvane.new_IGMPIPMulticastListen, v1)
    raises(TypeError, argument_text("new_MLDv1StartListening", 1, "API::MLDv1MulticastListenerSession &"),
           _packetvane.new_MLDv1StartListening, mld.SessionV2Add("ff02::2"))
    raises(ValueError, "invalid null reference in method 'new_MLDv1StopListening', argument 1 of type "
           "'API::MLDv1MulticastListenerSession &'", _packetvane.new_MLDv1StopListening, None)
    assert _packetvane.delete_IGMPJoin(None) is None
    raises(TypeError, argument_text("delete_IGMPJoin", 1, "API::IGMPJoin *"), _packetvane.delete_IGMPJoin, v1)

    leave = packetvanell.IGMPLeave(v2)
    listen = packetvanell.IGMPIPMulticastListen(v3)
    # The schedules convert to no other class (a dispatcher reports that as finding no prototype).
    with pytest.raises(TypeError):
        _packetvane.SchedulableObject_ScheduleGet(leave)
    with pytest.raises(TypeError):
        _packetvane.AbstractObject_Refresh(listen)
    with pytest.raises(NotImplementedError):
        _packetvane.AbstractObject_DescriptionGet(leave)
    assert listen.SourceFilterGet() == _packetvane.MulticastSourceFilter_Exclude
    assert len(listen.MulticastSourcesGet()) == 0
    raises(ValueError, "invalid null reference in method 'IGMPIPMulticastListen_MulticastSourcesSet', argument 2 "
           "of type '%s'" % STRINGS, _packetvane.IGMPIPMulticastListen_MulticastSourcesSet, listen, None)
    requests.new()
    raises_parse_error(IPV4_PARSE_ERROR, listen.MulticastSourcesSet, packetvanell.StringList(["10.0.0"]))
    with pytest.raises(packetvanell.ConfigError):
        listen.SourceFilterSet(2)
    assert requests.new() == []
    sources = packetvanell.StringList(["010.0.0.1"])
    listen.MulticastSourcesSet(sources)
    listen.SourceFilterSet(257)
    assert requests.new()[0].endswith(',L[S["10.0.0.1"]]]')
    assert (list(listen.MulticastSourcesGet()), listen.SourceFilterGet()) == (["010.0.0.1"], 1)
    mld_listen = packetvanell.MLDv2IPMulticastListen(mld.SessionV2Add("ff02::4"))
    mld_listen.MulticastSourcesSet(packetvanell.StringList(["2001:db8::5"]))
    assert list(mld_listen.MulticastSourcesGet()) == ["2001:db8::5"]
    del leave, listen, mld_listen


def test_schedules_outliving_their_session_port_or_first_delete_touch_nothing_freed(isolated, fake):
    finished = isolated("""
        import _packetvane, packetvanell
        server = packetvanell.PV().ServerAdd(%r, %d)
        port = server.PortCreate("trunk-1-1")
        port.Layer2EthIISet()
        igmp = port.Layer3IPv4Set().ProtocolIgmpGet()
        v1, v3 = igmp.SessionV1Add("239.1.1.1"), igmp.SessionV3Add("239.1.1.3")
        joined = packetvanell.IGMPJoin(v1)
        listen = packetvanell.IGMPIPMulticastListen(v3)
        twice = _packetvane.new_IGMPLeave(v1)
        other = server.PortCreate("trunk-1-2")
        other.Layer2EthIISet()
        mld = other.Layer3IPv6Set().ProtocolMldGet()
        started = packetvanell.MLDv1StartListening(mld.SessionV1Add("ff02::1"))
        kept = packetvanell.MLDv2IPMulticastListen(mld.SessionV2Add("ff02::2"))
        _packetvane.delete_IGMPLeave(twice)
        try:
            _packetvane.delete_IGMPLeave(twice)
        except TypeError as error:
            print(error)
        igmp.SessionDestroy(v1)
        _packetvane.delete_IGMPJoin(joined)   # after its session
        server.PortDestroy(port)              # takes the IGMPv3 session along
        try:
            listen.SourceFilterSet(_packetvane.MulticastSourceFilter_Include)
        except RuntimeError as error:
            print(error)
        print(listen.SourceFilterGet())
        del listen                            # after its port
        packetvanell.PV().ServerRemove(server)
        print("done")
        # started and kept are released by the interpreter's teardown, after their server
    """ % (fake.address, fake.port))
    assert finished.returncode == 0, finished.stdout + finished.stderr
    assert finished.stdout.splitlines() == [
        "in method 'delete_IGMPLeave', argument 1 of type 'API::IGMPLeave *'",
        "std::runtime_error: Schedule: its owner has been destroyed",
        "0",
        "done",
    ]
