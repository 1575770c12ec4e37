"""The HTTP client of a wireless endpoint from Python, against the fake traffic server serving a
hub's commands: the endpoint's list of clients, the client's settings and their argument rules,
its overloaded and defaulted functions, and handles of removed clients. The fake hub knows no
remote address, reports port 80, a device without TCP Prague and sessions by duration."""

import pytest

import _packetvane
import packetvanell
from conftest import argument_text, raises, wait_for_request
from http_support import check_setting, identifier
from test_hub import endpoint, requests  # noqa: F401 (the hub suite's fixtures; the hub is conftest's)

CLIENT = "API::HTTPClientMobile *"
CLIENT_REF = "API::HTTPClientMobile &"


@pytest.fixture
def client(endpoint):
    return endpoint.ProtocolHttpClientAdd()


# One row per setting, as for the port's client (see http_support.check_setting).
SETTINGS = [
    ("RequestSizeSet", "RequestSizeGet", "SetRequestSize", None, 1000, "I64[1000]", "cache", 0),
    ("RequestDurationSet", "RequestDurationGet", "SetRequestDuration", None, 3000000000, "I64[3000000000]", "cache", 0),
    ("RequestRateLimitSet", "RequestRateLimitGet", "SetRateLimit", None, 125000, "I64[125000]", "cache", 0),
    ("RequestInitialTimeToWaitSet", "RequestInitialTimeToWaitGet", "SetRequestInitialTimeToWait", None, 2 ** 40,
     "I64[1099511627776]", "cache", 0),
    ("HttpMethodSet", "HttpMethodGet", "SetMethod", None, "put", 'S["PUT"]', "cache", _packetvane.HTTPRequestMethod_Get),
    ("LocalPortSet", "LocalPortGet", "SetLocalPort", "GetLocalPort", 20000, "I32[20000]", "asks", 45780),
    ("RemoteAddressSet", "RemoteAddressGet", "SetRemoteAddress", "GetRemoteAddress", "10.9.9.9", 'S["10.9.9.9"]',
     "until set", ""),
    ("RemotePortSet", "RemotePortGet", "SetRemotePort", "GetRemotePort", 8080, "I32[8080]", "once", 80),
    ("RestartEnable", "RestartIsEnabled", "EnableTcpRestart", None, True, "I32[1]", "cache", False),
    ("TypeOfServiceSet", "TypeOfServiceGet", "SetTypeOfService", None, 184, "I32[184]", "cache", 0),
    ("HistorySamplingIntervalDurationSet", "HistorySamplingIntervalDurationGet", "SetHistoryIntervalDuration",
     "GetHistoryIntervalDuration", 500000000, "I64[500000000]", "once", 1000000000),
]


@pytest.mark.parametrize("row", SETTINGS, ids=[row[0] for row in SETTINGS])
def test_settings(endpoint, hub_fake, requests, row):
    def make():
        made = endpoint.ProtocolHttpClientAdd()
        return made, identifier(made.ClientIdGet, requests)
    check_setting(make, "Client", row, hub_fake, requests)


def test_the_endpoints_list_of_clients(endpoint, requests):
    before = endpoint.ProtocolHttpClientGet()
    assert isinstance(before, packetvanell.HTTPClientMobileList) and len(before) == 0
    first = endpoint.ProtocolHttpClientAdd()
    second = endpoint.ProtocolHttpClientAdd()
    assert isinstance(first, packetvanell.HTTPClientMobile)
    assert [r.split(" ")[0] for r in requests.new()] == ["HTTP.Client.Create"] * 2
    listed = endpoint.ProtocolHttpClientGet()
    assert [c.this for c in listed] == [first.this, second.this] and len(before) == 0

    # The list class keeps only the operations every list class has.
    assert sorted(name[len("HTTPClientMobileList_"):] for name in dir(_packetvane)
                  if name.startswith("HTTPClientMobileList_")) == sorted(
        ["iterator", "__nonzero__", "__bool__", "__len__", "__getslice__", "__setslice__", "__delslice__",
         "__delitem__", "__getitem__", "__setitem__", "swigregister"])

    ident = identifier(first.ClientIdGet, requests)
    endpoint.ProtocolHttpClientRemove(first)
    wait_for_request(requests.fake, "HTTP.Client.Destroy", requests.seen)
    assert requests.new() == ["HTTP.Client.Destroy L[%s]" % ident]
    assert [c.this for c in endpoint.ProtocolHttpClientGet()] == [second.this]
    with pytest.raises(ReferenceError):
        first.ClientIdGet()
    with pytest.raises(ReferenceError):
        endpoint.ProtocolHttpClientRemove(first)
    with pytest.raises(ReferenceError):
        listed[0].RequestSizeGet()
    assert listed[1].RequestSizeGet() == 0


def test_remove_refuses_none_and_other_classes(endpoint, hub, requests):
    name = "WirelessEndpoint_ProtocolHttpClientRemove"
    raises(ValueError, "invalid null reference " + argument_text(name, 2, CLIENT_REF),
           _packetvane.WirelessEndpoint_ProtocolHttpClientRemove, endpoint, None)
    raises(TypeError, argument_text(name, 2, CLIENT_REF),
           _packetvane.WirelessEndpoint_ProtocolHttpClientRemove, endpoint, hub)
    raises(TypeError, argument_text("WirelessEndpoint_ProtocolHttpClientAdd", 1, "API::WirelessEndpoint *"),
           _packetvane.WirelessEndpoint_ProtocolHttpClientAdd, hub)
    assert requests.new() == []


def test_overloaded_and_defaulted_functions(client, requests):
    ident = identifier(client.ClientIdGet, requests)
    _packetvane.HTTPClientMobile_HttpMethodSet(client, "Put")
    _packetvane.HTTPClientMobile_HttpMethodSet(client, _packetvane.HTTPRequestMethod_Get)
    _packetvane.HTTPClientMobile_HttpMethodSet(client, 5)
    assert client.HttpMethodGet() == _packetvane.HTTPRequestMethod_Put
    _packetvane.HTTPClientMobile_LatencyEnable(client)
    _packetvane.HTTPClientMobile_LatencyEnable(client, False)
    assert requests.new() == ["HTTP.Client.SetMethod L[%s,%s]" % (ident, wire)
                              for wire in ('S["PUT"]', 'S["GET"]', 'S["PUT"]')] + [
        "HTTP.Client.SetLatencyEnabled L[%s,I32[1]]" % ident, "HTTP.Client.SetLatencyEnabled L[%s,I32[0]]" % ident]

    method_text = ("Wrong number or type of arguments for overloaded function 'HTTPClientMobile_HttpMethodSet'.\n"
                   "  Possible C/C++ prototypes are:\n"
                   "    API::HTTPClientMobile::HttpMethodSet(API::HTTPRequestMethod)\n"
                   "    API::HTTPClientMobile::HttpMethodSet(std::string const &)\n")
    for argument in ([], 2.0, 2 ** 40):
        raises(NotImplementedError, method_text, _packetvane.HTTPClientMobile_HttpMethodSet, client, argument)
    raises(ValueError, "invalid null reference " + argument_text("HTTPClientMobile_HttpMethodSet", 2,
                                                                 "std::string const &"),
           _packetvane.HTTPClientMobile_HttpMethodSet, client, None)
    with pytest.raises(packetvanell.ConfigError):
        client.HttpMethodSet("fetch")
    with pytest.raises(RuntimeError):
        client.HttpMethodSet(8)

    latency_text = ("Wrong number or type of arguments for overloaded function 'HTTPClientMobile_LatencyEnable'.\n"
                    "  Possible C/C++ prototypes are:\n"
                    "    API::HTTPClientMobile::LatencyEnable(bool)\n"
                    "    API::HTTPClientMobile::LatencyEnable()\n")
    for arguments in ((client, 0), (client, True, True), ()):
        raises(NotImplementedError, latency_text, _packetvane.HTTPClientMobile_LatencyEnable, *arguments)
    assert requests.new() == []


def test_argument_and_port_errors(client, requests):
    requests.new()
    for setter, value in ((_packetvane.HTTPClientMobile_LocalPortSet, 0),
                          (_packetvane.HTTPClientMobile_RemotePortSet, -1)):
        with pytest.raises(RuntimeError) as raised:
            setter(client, value)
        assert type(raised.value) is RuntimeError
        assert str(raised.value).startswith("Korvanta::Communication::InvalidConfig")
    raises(OverflowError, argument_text("HTTPClientMobile_LocalPortSet", 2, "int32_t"),
           _packetvane.HTTPClientMobile_LocalPortSet, client, 2 ** 31)
    raises(TypeError, argument_text("HTTPClientMobile_LocalPortSet", 2, "int32_t"),
           _packetvane.HTTPClientMobile_LocalPortSet, client, "80")
    raises(OverflowError, argument_text("HTTPClientMobile_RequestSizeSet", 2, "int64_t"),
           _packetvane.HTTPClientMobile_RequestSizeSet, client, 2 ** 63)
    raises(TypeError, argument_text("HTTPClientMobile_RestartEnable", 2, "bool"),
           _packetvane.HTTPClientMobile_RestartEnable, client, 1)
    raises(TypeError, argument_text("HTTPClientMobile_RequestInitialTimeToWaitGet", 1, CLIENT),
           _packetvane.HTTPClientMobile_RequestInitialTimeToWaitGet, packetvanell.HTTPClientMobileList())
    raises(TypeError, argument_text("HTTPClientMobile_ErrorMessageGet", 1, "API::HTTPClientMobile const *"),
           _packetvane.HTTPClientMobile_ErrorMessageGet, packetvanell.HTTPClientMobileList())
    # The port's client and the endpoint's do not convert to each other.
    raises(TypeError, argument_text("HTTPClient_RequestStart", 1, "API::HTTPClient *"),
           _packetvane.HTTPClient_RequestStart, client)
    assert requests.new() == []
    client.RemotePortSet(70000)
    assert client.RemotePortGet() == 70000


def test_size_duration_prague_status_and_error_text(client, hub_fake, requests):
    client.RequestSizeSet(1000)
    assert client.RequestDurationGet() == 0
    client.RequestDurationSet(3000000000)
    assert (client.RequestSizeGet(), client.RequestDurationGet()) == (0, 3000000000)

    ident = identifier(client.ClientIdGet, requests)
    assert client.TcpPragueEnable(True) is None
    assert client.TcpPragueIsEnabled() is False
    assert requests.new() == ["HTTP.Client.SetPragueEnabled L[%s,I32[1]]" % ident,
                              "HTTP.Client.IsPragueEnabled L[%s]" % ident, "HTTP.Client.IsPragueEnabled L[%s]" % ident]

    hub_fake.reply("HTTP.Client.GetRequestStatus", "I32[160]")
    try:
        assert client.RequestStatusGet() == _packetvane.HTTPRequestStatus_Error
        assert client.ErrorMessageGet() == ""
        hub_fake.reply("HTTP.Client.GetRequestStatus", "I32[105]")
        with pytest.raises(RuntimeError):
            client.RequestStatusGet()
    finally:
        hub_fake.reset("HTTP.Client.GetRequestStatus")
    assert "HTTPClientMobile" in _packetvane.AbstractObject_DescriptionGet(client)


def test_the_session_has_no_tcp_view_and_no_status_attribute(client, requests):
    session = client.HttpSessionInfoGet()
    requests.new()
    for _ in range(2):
        with pytest.raises(packetvanell.ConfigError) as raised:
            _packetvane.HTTPSessionInfo_TcpSessionInfoGet(session)
        assert type(raised.value) is packetvanell.ConfigError
        assert (str(raised.value), raised.value.getInfo()) == ("Unsupported config", "")
    assert requests.new() == []
    attributes = [line.split(":")[0].strip() for line in session.DescriptionGet().splitlines()]
    assert "Request.Method" in attributes and "Request.Status" not in attributes


def test_results_and_the_session_after_it_is_dropped(client):
    session = client.HttpSessionInfoGet()
    assert session.RequestDurationGet() == 10000000000
    snapshot = client.ResultGet()
    history = client.ResultHistoryGet()
    assert snapshot.RxByteCountPayloadGet() == 1000000
    assert history.IntervalLengthGet() == 0
    assert client.HttpSessionInfoGet().this == session.this
    client.HttpSessionInfoDestroy()
    for gone in (session.RequestTypeGet, snapshot.RxByteCountPayloadGet, history.IntervalLengthGet):
        with pytest.raises(ReferenceError):
            gone()
    assert client.ResultGet().RxByteCountPayloadGet() == 1000000
