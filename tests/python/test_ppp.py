"""PPP over Ethernet from Python: the PPPoE client with its starts, status and service name, its
PPP session with PAP, CHAP, IPCP and IPv6CP, the list classes they come back in, the overload
dispatchers, and the masking of the PAP password and the CHAP secret in descriptions. The
module's fake traffic server starts every session as 4660 and reports the status "Initial"
unless a test says otherwise."""

import pytest

import _packetvane
import packetvanell
from conftest import argument_text, cut_short, raises


@pytest.fixture
def port(port):
    """The port of the shared fixture with its Ethernet layer."""
    port.Layer2EthIISet()
    return port


@pytest.fixture
def client(port):
    return port.Layer25PPPoEAdd()


def identifier(text):
    """The identifier in a request's argument list "L[I64[<n>]...]" ("I64[<n>]")."""
    return text[text.index("L[") + 2:text.index("]") + 1]


def test_a_client_and_its_session_are_created_in_turn(port, client, server, requests):
    assert isinstance(client, packetvanell.PPPoEClient) and isinstance(client, packetvanell.Layer25Configuration)
    clients = port.Layer25PPPoEGet()
    assert isinstance(clients, packetvanell.Layer25PPPoEList) and [c.this for c in clients] == [client.this]
    requests.new()
    second = port.Layer25PPPoEAdd()
    create, on_top = requests.new()
    assert create.startswith("PPPoE.Client.Create L[I64[") and on_top.startswith("PPP.CreateOnTopOfPPPoE L[I64[")
    ppp = second.PppGet()
    assert isinstance(ppp, packetvanell.PPPProtocol) and second.PppGet().this == ppp.this
    assert ppp.PortGet().this == port.this and second.ServerGet().this == server.this
    assert second.SessionIdGet() == 0 and second.ServiceNameGet() == ""

    port.Layer25PPPoERemove(second)
    assert requests.new() == []
    assert [c.this for c in port.Layer25PPPoEGet()] == [client.this]
    with pytest.raises(ReferenceError):
        ppp.NcpIpcpGet()


def test_two_async_starts_and_a_start_send_one_request(client, fake, requests):
    requests.new()
    client.StartAsync()
    client.StartAsync()
    assert client.SessionIdGet() == 0
    assert client.Start() == 4660
    (start,) = requests.new()
    assert start.startswith("PPPoE.Client.Start L[I64[")
    assert client.SessionIdGet() == 4660

    fake.fail("PPPoE.Client.Start", ["DomainError", "InitializationError", "PPPoEDiscoveryTimeout"], "")
    try:
        with pytest.raises(packetvanell.InitializationError) as raised:
            client.Start()
        assert raised.value.getMessage() == "PPPoE discovery timed out"
    finally:
        fake.reset("PPPoE.Client.Start")
    assert client.SessionIdGet() == 4660


def start_made_async(fake, client):
    client.StartAsync()


def start_cut_short(fake, client):
    cut_short(fake, "PPPoE.Client.Start", client.Start)


def terminate(fake, client):
    client.Terminate()


def terminate_cut_short(fake, client):
    cut_short(fake, "PPPoE.Client.Terminate", client.Terminate)


def terminate_refused(fake, client):
    fake.fail("PPPoE.Client.Terminate", ["DomainError", "ConfigError"], "no session")
    try:
        with pytest.raises(packetvanell.ConfigError):
            client.Terminate()
    finally:
        fake.reset("PPPoE.Client.Terminate")


# How a start is left pending (by StartAsync, or by a Start cut short in its wait, which went out),
# how the Terminate after it goes, and whether the next Start sends a new start. A Terminate whose
# request went out (answered, or cut short in its wait) ends the pending start: its late reply, the
# ended session's 4660, is dropped, and the next Start returns the new session's 4661. One the
# server refused leaves the start pending for the next Start to collect.
PENDING_STARTS = [
    ("async start, terminate", start_made_async, terminate, True),
    ("start cut short, terminate", start_cut_short, terminate, True),
    ("start cut short, terminate cut short", start_cut_short, terminate_cut_short, True),
    ("start cut short, terminate refused", start_cut_short, terminate_refused, False),
]


@pytest.mark.parametrize("name,pending,ending,new_start", PENDING_STARTS, ids=[row[0] for row in PENDING_STARTS])
def test_a_terminate_that_went_out_ends_a_pending_start(client, fake, requests, name, pending, ending, new_start):
    pending(fake, client)
    ending(fake, client)
    # Every reply of the first start and the Terminate is in; the next start has a new session.
    client.StatusGet()
    fake.reply("PPPoE.Client.Start", "I32[4661]")
    try:
        requests.new()
        session = client.Start()
        sent = [r.split(" ")[0] for r in requests.new()]
    finally:
        fake.reset("PPPoE.Client.Start")
    if new_start:
        assert (sent, session) == (["PPPoE.Client.Start"], 4661)
    else:
        assert (sent, session) == ([], 4660)
    assert client.SessionIdGet() == session
    client.StartAsync()
    client.Start()  # its reply came, so the fake has logged the start
    assert [r.split(" ")[0] for r in requests.new()] == ["PPPoE.Client.Start"]  # none was pending


@pytest.mark.parametrize("number", [5, -1])
def test_a_status_outside_the_table_is_refused(client, fake, number):
    fake.reply("PPPoE.Client.GetStatus", "I32[%d]" % number)
    try:
        with pytest.raises(RuntimeError) as raised:
            client.StatusGet()
    finally:
        fake.reset("PPPoE.Client.GetStatus")
    status = "Korvanta::Communication::PPPoE::Client::Status"
    assert str(raised.value) == ("API::InvalidEnumException<%s>: localhost\tInvalidEnumException\t%s: %d"
                                 % (status, status, number))
    assert client.StatusGet() == _packetvane.PPPoEStatus_Initial


def test_status_texts():
    assert [_packetvane.ConvertPPPoEStatusToString(n) for n in range(5)] == [
        "Initial", "Discovering", "Requesting", "SessionActive", "Terminated"]
    with pytest.raises(RuntimeError):
        _packetvane.ConvertPPPoEStatusToString(5)
    raises(OverflowError, argument_text("ConvertPPPoEStatusToString", 1, "API::PPPoEStatus"),
           _packetvane.ConvertPPPoEStatusToString, 2 ** 31)


def test_pap_waits_for_the_peer_and_descriptions_mask_the_secrets(port, client, requests):
    ppp = client.PppGet()
    assert isinstance(ppp.AuthProtocolPapGet(), packetvanell.PAPProtocolList) and len(ppp.AuthProtocolPapGet()) == 0
    pap = ppp.AuthProtocolPapAdd()
    chap = ppp.AuthProtocolChapAdd()
    assert pap.PasswordGet() == "" and pap.PeerIDGet() == "" and chap.SecretGet() == ""
    requests.new()
    pap.PasswordSet("Pa55word")
    assert requests.new() == []
    pap.PeerIDSet("alice")
    (pair,) = requests.new()
    assert pair == 'PPP.PAP.SetConfig L[%s,S["alice"],S["Pa55word"]]' % identifier(pair)
    chap.SecretSet("S3cret")
    assert requests.new() == ['PPP.CHAP.SetSecret L[%s,S["S3cret"]]' % identifier(pair)]
    assert pap.PasswordGet() == "Pa55word" and chap.SecretGet() == "S3cret"

    description = port.DescriptionGet()
    assert "PeerID: alice" in description and "Password: ********" in description and "Secret: ********" in description
    for text in (description, pap.DescriptionGet(), chap.DescriptionGet(), client.DescriptionGet()):
        assert "Pa55word" not in text and "S3cret" not in text


def test_protocol_lists_and_network_control(client, requests):
    ppp = client.PppGet()
    first, second = ppp.NcpIpcpAdd(), ppp.NcpIpcpAdd()
    ipv6cp = ppp.NcpIpv6cpAdd()
    lists = (ppp.NcpIpcpGet(), ppp.NcpIpv6cpGet(), ppp.AuthProtocolChapGet())
    assert [type(found).__name__ for found in lists] == ["IPCPProtocolList", "IPv6CPProtocolList", "CHAPProtocolList"]
    assert [p.this for p in lists[0]] == [first.this, second.this] and len(lists[2]) == 0
    assert isinstance(first, packetvanell.PPPNetworkControlProtocol)
    requests.new()
    assert first.IpAddressGet() == "10.0.0.2" and second.IpAddressRemoteGet() == "10.0.0.1"
    first.IpAddressSet("not an address")
    first.IpAddressPeerProvided()
    assert ipv6cp.InterfaceIdentifierGet() == "0211:22ff:fe33:4455"
    sent = requests.new()
    session = identifier(sent[0])
    assert sent == ["PPP.IPv4CP.GetLocalIPAddress L[%s]" % session, "PPP.IPv4CP.GetRemoteIPAddress L[%s]" % session,
                    'PPP.IPv4CP.SetLocalIPAddress L[%s,S["not an address"]]' % session,
                    "PPP.IPv4CP.SetLocalIPAddressPeerProvided L[%s]" % session,
                    "PPP.IPv6CP.GetLocalInterfaceId L[%s]" % session]


def test_dispatchers_and_argument_errors(client, port):
    ppp = client.PppGet()
    pap, chap = ppp.AuthProtocolPapAdd(), ppp.AuthProtocolChapAdd()
    assert _packetvane.PAPProtocol_GetPPPProtocol(pap).this == ppp.this
    assert _packetvane.CHAPProtocol_GetPPPProtocol(chap).this == ppp.this
    assert _packetvane.PPPProtocol_PortGet(ppp).this == port.this
    for name, klass, wrong in (("PAPProtocol_GetPPPProtocol", "API::PAPProtocol", chap),
                               ("CHAPProtocol_GetPPPProtocol", "API::CHAPProtocol", pap),
                               ("PPPProtocol_PortGet", "API::PPPProtocol", pap)):
        method = name.split("_")[1]
        text = ("Wrong number or type of arguments for overloaded function '%s'.\n"
                "  Possible C/C++ prototypes are:\n"
                "    %s::%s() const\n"
                "    %s::%s()\n" % (name, klass, method, klass, method))
        function = getattr(_packetvane, name)
        for arguments in ((), (wrong,), (wrong, wrong)):
            raises(NotImplementedError, text, function, *arguments)

    raises(ValueError, "invalid null reference " + argument_text("CHAPProtocol_SecretSet", 2, "std::string const &"),
           _packetvane.CHAPProtocol_SecretSet, chap, None)
    raises(TypeError, argument_text("PPPoEClient_StatusGet", 1, "API::PPPoEClient const *"),
           _packetvane.PPPoEClient_StatusGet, pap)
    raises(TypeError, argument_text("PPPoEClient_Start", 1, "API::PPPoEClient *"), _packetvane.PPPoEClient_Start, ppp)
    raises(TypeError, argument_text("PacketvanePort_Layer25PPPoERemove", 2, "API::PPPoEClient &"),
           _packetvane.PacketvanePort_Layer25PPPoERemove, port, pap)
    assert _packetvane.delete_PPPAuthProtocol(None) is None
    assert _packetvane.delete_PPPNetworkControlProtocol(None) is None
    # A proxy that does not own its object leaves it to the session.
    assert _packetvane.delete_PPPAuthProtocol(pap) is None
    assert pap.PeerIDGet() == ""

    pop = packetvanell.PAPProtocolList()
    with pytest.raises(IndexError) as raised:
        pop.pop()
    assert str(raised.value) == "pop from empty container"


def test_documentation_texts():
    undocumented = ["PPPAuthProtocol_swigregister", "PAPProtocol_swigregister", "CHAPProtocol_swigregister",
                    "PPPNetworkControlProtocol_swigregister", "IPv4CPProtocol_swigregister",
                    "IPv6CPProtocol_swigregister", "PPPProtocol_swigregister", "PPPoEClient_swigregister",
                    "delete_PPPAuthProtocol", "delete_PPPNetworkControlProtocol", "PAPProtocol_GetPPPProtocol",
                    "CHAPProtocol_GetPPPProtocol", "PPPProtocol_PortGet", "ConvertPPPoEStatusToString",
                    "PPPoEClient_ServerGet"]
    for name in undocumented:
        assert getattr(_packetvane, name).__doc__ is None, name
    names = [name for name in dir(_packetvane) if name.split("_")[0] in (
        "PAPProtocol", "CHAPProtocol", "IPv4CPProtocol", "IPv6CPProtocol", "PPPProtocol", "PPPoEClient")]
    documented = [name for name in names if name not in undocumented]
    assert len(documented) == 32
    for name in documented:
        assert getattr(_packetvane, name).__doc__, name
    assert "private" in _packetvane.PacketvanePort_Layer25PPPoERemove.__doc__
