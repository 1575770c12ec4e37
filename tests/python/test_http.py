"""The single-session HTTP client and server of a port from Python, with the captured data and the
session information and its results. The module's fake traffic server keeps clients in the
configuration state with the server's TCP defaults, servers stopped and without clients, and
sessions of a finished GET request of 1000000 bytes with 300 header and 1000000 payload bytes
received, unless a test says otherwise."""

import pytest

import _packetvane
import packetvanell
from conftest import argument_text, cut_short, raises, wait_for_request
from http_support import check_setting, identifier

CLIENT = "API::HTTPClient *"
CLIENT_CONST = "API::HTTPClient const *"


@pytest.fixture
def client(port):
    return port.ProtocolHttpClientAdd()


@pytest.fixture
def http_server(port):
    return port.ProtocolHttpServerAdd()


# One row per setting: setter, getter, the setter's request, the getter's request (None: the getter
# never asks), the value set and its wire text, the getter's kind, and the getter's first answer.
# Kinds: "asks" every time, "cache" only, "once" then cached, "until set": asks until a value is
# set, then answers it.
CLIENT_SETTINGS = [
    ("RequestSizeSet", "RequestSizeGet", "SetRequestSize", None, 1000, "I64[1000]", "cache", 0),
    ("RequestRateLimitSet", "RequestRateLimitGet", "SetRateLimit", None, 125000, "I64[125000]", "cache", 0),
    ("RequestPageSet", "RequestPageGet", "SetRequestPage", None, "a.html", 'S["a.html"]', "cache", ""),
    ("HttpMethodSet", "HttpMethodGet", "SetMethod", None, "put", 'S["PUT"]', "cache", _packetvane.HTTPRequestMethod_Get),
    ("LocalPortSet", "LocalPortGet", "SetLocalPort", "GetLocalPort", 45000, "I32[45000]", "asks", 45780),
    ("RemoteAddressSet", "RemoteAddressGet", "SetRemoteAddress", "GetRemoteAddress", "10.9.9.9", 'S["10.9.9.9"]', "once",
     "10.0.0.1"),
    ("RemotePortSet", "RemotePortGet", "SetRemotePort", "GetRemotePort", 8080, "I32[8080]", "once", 80),
    ("MaximumSegmentSizeSet", "MaximumSegmentSizeGet", "SetMaximumSegmentSize", "GetMaximumSegmentSize", 1460,
     "I32[1460]", "once", 65535),
    ("ReceiveWindowInitialSizeSet", "ReceiveWindowInitialSizeGet", "SetInitialWindowSize", "GetInitialWindowSize", 8192,
     "I32[8192]", "asks", 65535),
    ("ReceiveWindowScalingEnable", "ReceiveWindowScalingIsEnabled", "SetWindowScaleEnabled", "IsWindowScaleEnabled",
     False, "I32[0]", "asks", True),
    ("ReceiveWindowScalingValueSet", "ReceiveWindowScalingValueGet", "SetReceiveWindowScale", "GetReceiveWindowScale", 7,
     "I32[7]", "once", 3),
    ("SlowStartThresholdSet", "SlowStartThresholdGet", "SetSlowStartThreshold", "GetSlowStartThreshold", 4096,
     "I32[4096]", "asks", 65535),
    ("TcpCongestionAvoidanceAlgorithmSet", "TcpCongestionAvoidanceAlgorithmGet", "SetCongestionAvoidanceAlgorithm",
     "GetCongestionAvoidanceAlgorithm", _packetvane.TCPCongestionAvoidanceAlgorithm_NewRenoWithCubic,
     'S["newreno-with-cubic"]', "asks", _packetvane.TCPCongestionAvoidanceAlgorithm__None),
    ("TcpPragueEnable", "TcpPragueIsEnabled", "SetPragueEnabled", "IsPragueEnabled", False, "I32[0]", "until set", False),
    ("TypeOfServiceSet", "TypeOfServiceGet", "SetTypeOfService", None, 184, "I32[184]", "cache", 0),
    ("FlowLabelSet", "FlowLabelGet", "SetFlowLabel", None, 12345, "I32[12345]", "cache", 0),
    ("LatencyEnable", "IsLatencyEnabled", "SetLatencyEnabled", None, True, "I32[1]", "cache", False),
    ("CaptureEnable", "IsCaptureEnabled", "SetCaptureEnabled", None, True, "I32[1]", "cache", False),
    ("HistorySamplingIntervalDurationSet", "HistorySamplingIntervalDurationGet", "SetHistoryIntervalDuration",
     "GetHistoryIntervalDuration", 500000000, "I64[500000000]", "once", 1000000000),
    ("HistorySamplingBufferLengthSet", "HistorySamplingBufferLengthGet", "SetHistoryIntervalBufferLength",
     "GetHistoryBufferLength", 20, "I64[20]", "once", 10),
    ("TcpHistorySamplingIntervalDurationSet", "TcpHistorySamplingIntervalDurationGet", "SetTcpHistoryIntervalDuration",
     "GetTcpHistoryIntervalDuration", 250000000, "I64[250000000]", "once", 1000000000),
    ("TcpHistorySamplingBufferLengthSet", "TcpHistorySamplingBufferLengthGet", "SetTcpHistoryIntervalBufferLength",
     "GetTcpHistoryBufferLength", 30, "I64[30]", "once", 10),
]

SERVER_SETTINGS = [
    ("PortSet", "PortGet", "SetPort", "GetPort", 8080, "I32[8080]", "asks", 80),
    ("SessionStorageEnable", "SessionStorageIsEnabled", "StoreSessions", None, False, "I32[0]", "cache", True),
    ("MaximumSegmentSizeSet", "MaximumSegmentSizeGet", "SetMaximumSegmentSize", "GetMaximumSegmentSize", 1460,
     "I32[1460]", "once", 65535),
    ("ReceiveWindowInitialSizeSet", "ReceiveWindowInitialSizeGet", "SetInitialWindowSize", "GetInitialWindowSize", 8192,
     "I32[8192]", "asks", 65535),
    ("ReceiveWindowScalingEnable", "ReceiveWindowScalingIsEnabled", "EnableWindowScaling", "GetWindowScaling", False,
     "I32[0]", "asks", True),
    ("ReceiveWindowScalingValueSet", "ReceiveWindowScalingValueGet", "SetReceiveWindowScale", "GetReceiveWindowScale", 7,
     "I32[7]", "asks", 3),
    ("SlowStartThresholdSet", "SlowStartThresholdGet", "SetSlowStartThreshold", "GetSlowStartThreshold", 4096,
     "I32[4096]", "asks", 65535),
    ("TcpCongestionAvoidanceAlgorithmSet", "TcpCongestionAvoidanceAlgorithmGet", "SetCongestionAvoidanceAlgorithm",
     "GetCongestionAvoidanceAlgorithm", _packetvane.TCPCongestionAvoidanceAlgorithm_Sack, 'S["sack"]', "asks",
     _packetvane.TCPCongestionAvoidanceAlgorithm__None),
    ("TcpPragueEnable", "TcpPragueIsEnabled", "SetPragueEnabled", "IsPragueEnabled", True, "I32[1]", "until set", False),
    ("HistorySamplingIntervalDurationSet", "HistorySamplingIntervalDurationGet", "SetHistoryIntervalDuration",
     "GetHistoryIntervalDuration", 500000000, "I64[500000000]", "once", 1000000000),
    ("HistorySamplingBufferLengthSet", "HistorySamplingBufferLengthGet", "SetHistoryIntervalBufferLength",
     "GetHistoryBufferLength", 20, "I64[20]", "once", 10),
    ("TcpHistorySamplingIntervalDurationSet", "TcpHistorySamplingIntervalDurationGet", "SetTcpHistoryIntervalDuration",
     "GetTcpHistoryIntervalDuration", 250000000, "I64[250000000]", "once", 1000000000),
    ("TcpHistorySamplingBufferLengthSet", "TcpHistorySamplingBufferLengthGet", "SetTcpHistoryIntervalBufferLength",
     "GetTcpHistoryBufferLength", 30, "I64[30]", "once", 10),
]

@pytest.mark.parametrize("row", CLIENT_SETTINGS, ids=[row[0] for row in CLIENT_SETTINGS])
def test_client_settings(port, fake, requests, row):
    def make():
        made = port.ProtocolHttpClientAdd()
        return made, identifier(made.ClientIdGet, requests)
    check_setting(make, "Client", row, fake, requests)


@pytest.mark.parametrize("row", SERVER_SETTINGS, ids=[row[0] for row in SERVER_SETTINGS])
def test_server_settings(port, fake, requests, row):
    def make():
        made = port.ProtocolHttpServerAdd()
        return made, identifier(made.StatusGet, requests)
    check_setting(make, "Server", row, fake, requests)


def test_ports_below_one_are_refused_before_sending(client, http_server, requests):
    requests.new()
    for setter, value in ((client.LocalPortSet, 0), (client.RemotePortSet, -1), (http_server.PortSet, 0),
                          (http_server.PortSet, -80)):
        with pytest.raises(packetvanell.ConfigError) as raised:
            setter(value)
        assert str(raised.value) == "Invalid config: %d" % value
        assert raised.value.getInfo() == str(value)
    assert requests.new() == []
    client.RemotePortSet(70000)
    assert [r.split(" ")[0] for r in requests.new()] == ["HTTP.Client.SetRemotePort"]
    assert client.RemotePortGet() == 70000


def test_a_scheduled_start_has_one_request_page_schedule(client, requests):
    ident = identifier(client.ClientIdGet, requests)
    client.RequestInitialTimeToWaitSet(60000000000)
    client.RequestStartTypeSet(_packetvane.HTTPClient_RequestStartType_Scheduled)
    (page,) = client.ScheduleGet()
    sent = requests.new()
    assert [r.split(" ")[0] for r in sent] == ["HTTP.Client.CreatePageRequestSchedule", "HTTP.Client.SetRequestStartType",
                                               "Schedule.SetInitialTimeToWait"]
    assert sent[1] == "HTTP.Client.SetRequestStartType L[%s,I32[2]]" % ident
    assert sent[2].endswith(",I64[60000000000]]")
    client.RequestStartTypeSet(_packetvane.HTTPClient_RequestStartType_Scheduled)
    assert requests.new() == []
    client.RequestStartTypeSet(_packetvane.HTTPClient_RequestStartType_Direct)
    assert [r.split(" ")[0] for r in requests.new()] == ["Schedule.Destroy", "HTTP.Client.SetRequestStartType"]
    assert list(client.ScheduleGet()) == []
    with pytest.raises(RuntimeError):
        client.RequestStartTypeSet(2)
    assert client.RequestStartTypeGet() == _packetvane.HTTPClient_RequestStartType_Direct


# A switch to the scheduled start cut short in one of its waits, with the held request, what the
# schedule and the client answer then, and what the same switch made again sends. The start type
# went out, so the client is scheduled; the schedule holds the initial time to wait only once its
# own request went out, and the client answers what its schedule holds until the schedule has it.
SCHEDULED_CUTS = [
    ("in the start type", "HTTP.Client.SetRequestStartType", 0, ["Schedule.SetInitialTimeToWait"]),
    ("in the schedule's wait", "Schedule.SetInitialTimeToWait", 5000000000, []),
]


@pytest.mark.parametrize("name,held,waits,again", SCHEDULED_CUTS, ids=[row[0] for row in SCHEDULED_CUTS])
def test_a_scheduled_start_cut_short_hands_the_wait_on_when_made_again(client, fake, requests, name, held, waits,
                                                                       again):
    scheduled = _packetvane.HTTPClient_RequestStartType_Scheduled
    client.RequestInitialTimeToWaitSet(5000000000)
    cut_short(fake, held, lambda: client.RequestStartTypeSet(scheduled))
    (page,) = client.ScheduleGet()
    assert client.RequestStartTypeGet() == scheduled
    assert (page.InitialTimeToWaitGet(), client.RequestInitialTimeToWaitGet()) == (waits, waits)
    requests.new()
    client.RequestStartTypeSet(scheduled)
    sent = requests.new()
    assert [r.split(" ")[0] for r in sent] == again
    assert all(r.endswith(",I64[5000000000]]") for r in sent)
    assert (page.InitialTimeToWaitGet(), client.RequestInitialTimeToWaitGet()) == (5000000000, 5000000000)
    client.RequestStartTypeSet(scheduled)
    assert requests.new() == []


def test_waits_take_real_time_only_up_to_their_timeout(client, fake, requests):
    fake.reply("HTTP.Client.GetRequestStatus", "I32[120]")
    try:
        requests.new()
        assert client.WaitUntilConnected(0) is False
        assert client.WaitUntilConnected(20000000) is False  # one sleep of the whole 20 ms, two polls
        assert [r.split(" ")[0] for r in requests.new()] == ["HTTP.Client.GetRequestStatus"] * 3
        fake.reply("HTTP.Client.GetRequestStatus", "I32[140]")
        assert client.WaitUntilConnected(0) is True and client.WaitUntilFinished(0) is True
        fake.reply("HTTP.Client.GetRequestStatus", "I32[160]")
        with pytest.raises(packetvanell.TechnicalError):
            client.WaitUntilFinished(1000000)
    finally:
        fake.reset("HTTP.Client.GetRequestStatus")


def test_error_messages(client, fake):
    cases = ((None, ""), (["TechnicalError"], "No error message available."),
             (["DomainError", "TCPConnectionResetByPeer"], "TCP connection was reset by peer"))
    try:
        for chain, text in cases:
            if chain:
                fake.fail("HTTP.Client.RethrowException", chain, "")
            assert client.ErrorMessageGet() == text
    finally:
        fake.reset("HTTP.Client.RethrowException")


def test_the_uri_reply_fills_address_port_and_page(client, fake, requests):
    fake.reply("HTTP.Client.SetRequestURI", 'L[I32[10,20,30],S["fd00::1","8080","x.html"]]')
    try:
        client.RequestUriSet("http://[fd00::1]:8080/x.html")
    finally:
        fake.reset("HTTP.Client.SetRequestURI")
    requests.new()
    assert (client.RemoteAddressGet(), client.RemotePortGet(), client.RequestPageGet()) == ("fd00::1", 8080, "x.html")
    assert requests.new() == []


PAYLOAD = b"HTTP/1.1 200 OK\r\n\r\n\x00\xff\xfe\x80body\x00"


def test_a_captured_payload_round_trips_and_saves_exactly(client, fake, tmp_path):
    # The fake answers with a text node holding the raw bytes, escaped as \xHH.
    fake.reply("HTTP.Client.GetCapture", 'S["%s"]' % "".join("\\x%02x" % b for b in PAYLOAD))
    try:
        first = client.CaptureGet()
        capture = client.CaptureGet()
    finally:
        fake.reset("HTTP.Client.GetCapture")
    assert capture.HttpSizeGet() == len(PAYLOAD)
    assert capture.HttpBytesGet().encode("utf-8", "surrogateescape") == PAYLOAD
    with pytest.raises(ReferenceError):
        first.HttpSizeGet()
    target = tmp_path / "payload.bin"
    target.write_bytes(b"an older and longer content than the payload" * 4)
    capture.HttpBytesSave(str(target))
    capture.HttpBytesSave(str(target))
    assert target.read_bytes() == PAYLOAD
    missing = tmp_path / "no-such-directory" / "payload.bin"
    with pytest.raises(packetvanell.ConfigError) as raised:
        capture.HttpBytesSave(str(missing))
    assert str(raised.value) == "System error: %s: No such file or directory" % missing
    assert not missing.parent.exists()
    client.CaptureClear()
    with pytest.raises(ReferenceError):
        capture.HttpSizeGet()


def test_server_status_and_sessions(http_server, fake, requests):
    for wire, status in ((100, _packetvane.HTTPServerStatus_Running), (110, _packetvane.HTTPServerStatus_Stopped),
                         (900, _packetvane.HTTPServerStatus_Error), (105, _packetvane.HTTPServerStatus_Unknown)):
        fake.reply("HTTP.Server.GetStatus", "I32[%d]" % wire)
        assert http_server.StatusGet() == status
    fake.reset("HTTP.Server.GetStatus")
    identifiers = http_server.ClientIdentifiersGet()
    assert isinstance(identifiers, packetvanell.StringList) and len(identifiers) == 0
    first = http_server.HttpSessionInfoGet("srv/cl")
    again = http_server.HttpSessionInfoGet("srv/cl")
    assert first is not again and first.this == again.this
    assert first.RoleGet() == _packetvane.HTTPSessionInfo_Role_Server and first.ServerClientIdGet() == "srv/cl"
    logged = len(fake.log())
    http_server.HttpSessionInfoDestroy("srv/cl")
    with pytest.raises(ReferenceError):
        first.RoleGet()
    wait_for_request(fake, "HTTP.SessionInfo.Destroy", logged)
    requests.new()
    http_server.HttpSessionInfoDestroy("srv/cl")
    assert requests.new() == []
    assert http_server.HttpSessionInfoGet("srv/cl").ServerClientIdGet() == "srv/cl"


def test_session_results_from_python(client, fake, requests):
    info = client.HttpSessionInfoGet()
    assert info.RoleGet() == _packetvane.HTTPSessionInfo_Role_Client and info.ServerClientIdGet() == ""
    assert "Request.Status: Configuration" in info.DescriptionGet()
    assert (info.RequestTypeGet(), info.RequestSizeGet(), info.RequestDurationGet()) == (
        _packetvane.HTTPRequestType_Size, 1000000, 0)
    snapshot = client.ResultGet()
    assert isinstance(snapshot, packetvanell.HTTPResultSnapshot)
    assert snapshot.RxByteCountTotalGet() == 1000300
    rate = snapshot.RxByteCountRateGet()
    assert isinstance(rate, packetvanell.DataRate) and rate.ByteRateGet() == pytest.approx(1000300.0)
    assert snapshot.AverageDataSpeedGet().ByteRateGet() == rate.ByteRateGet()
    assert snapshot.LatencyMinimumGet(-1) == -1
    fake.reply("HTTP.SessionInfo.GetCumulativeSnapshot", "L[I64[3],L[I32[190],I64[4]]]")
    try:
        snapshot.Refresh()
    finally:
        fake.reset("HTTP.SessionInfo.GetCumulativeSnapshot")
    assert snapshot.RxByteCountPayloadGet() == 4
    with pytest.raises(packetvanell.DomainError) as raised:
        snapshot.TxByteCountTotalGet()
    assert str(raised.value) == "The counter TxHeaderBytes is unavailable"

    fake.reply("HTTP.SessionInfo.GetCombinedSnapshotHistory",
               "L[I64[9],L[L[I32[120,190],I64[1,5]],L[I32[120,190],I64[2,6]]],L[L[I32[120,190],I64[1,7]]]]")
    try:
        history = client.ResultHistoryGet()
    finally:
        fake.reset("HTTP.SessionInfo.GetCombinedSnapshotHistory")
    assert history.RefreshTimestampGet() == 9
    samples = history.IntervalGet()
    assert isinstance(samples, tuple) and len(samples) == 2
    assert [s.RxByteCountPayloadGet() for s in samples] == [5, 6]
    assert history.IntervalLatestGet().RxByteCountPayloadGet() == 5
    assert history.CumulativeGetByTime(1).RxByteCountPayloadGet() == 7
    with pytest.raises(packetvanell.ConfigError):
        history.CumulativeGetByTime(2)
    history.Clear()
    assert (history.CumulativeLengthGet(), history.IntervalLengthGet(), history.IntervalGet()) == (0, 0, ())
    with pytest.raises(ReferenceError):
        samples[0].TimestampGet()
    packetvanell.PV().ResultsRefresh(packetvanell.AbstractRefreshableResultList([snapshot, history]))
    client.HttpSessionInfoDestroy()
    with pytest.raises(ReferenceError):
        snapshot.RxByteCountTotalGet()


def test_binding_errors_and_dispatchers(client, http_server, requests):
    m = _packetvane
    prototypes = ("Wrong number or type of arguments for overloaded function '%s'.\n"
                  "  Possible C/C++ prototypes are:\n%s")
    method = prototypes % ("HTTPClient_HttpMethodSet", "    API::HTTPClient::HttpMethodSet(API::HTTPRequestMethod)\n"
                                                       "    API::HTTPClient::HttpMethodSet(std::string const &)\n")
    capture = prototypes % ("HTTPClient_CaptureEnable", "    API::HTTPClient::CaptureEnable(bool)\n"
                                                        "    API::HTTPClient::CaptureEnable()\n")
    latency = prototypes % ("HTTPClient_LatencyEnable", "    API::HTTPClient::LatencyEnable(bool)\n"
                                                        "    API::HTTPClient::LatencyEnable()\n")
    for value in (2.0, 2 ** 40):
        raises(NotImplementedError, method, m.HTTPClient_HttpMethodSet, client, value)
    raises(NotImplementedError, method, m.HTTPClient_HttpMethodSet, client)
    raises(ValueError, "invalid null reference " + argument_text("HTTPClient_HttpMethodSet", 2, "std::string const &"),
           m.HTTPClient_HttpMethodSet, client, None)
    m.HTTPClient_HttpMethodSet(client, True)
    assert client.HttpMethodGet() == m.HTTPRequestMethod_Options
    raises(NotImplementedError, capture, m.HTTPClient_CaptureEnable, client, 1)
    raises(NotImplementedError, latency, m.HTTPClient_LatencyEnable, client, 1)
    m.HTTPClient_CaptureEnable(client)
    m.HTTPClient_LatencyEnable(client)
    assert client.IsCaptureEnabled() and client.IsLatencyEnabled()

    for kind, function, arguments, position, declared in (
            (TypeError, "HTTPClient_ReceiveWindowScalingEnable", (client, 1), 2, "bool"),
            (OverflowError, "HTTPClient_LocalPortSet", (client, 2 ** 31), 2, "int32_t"),
            (TypeError, "HTTPClient_LocalPortSet", (client, "80"), 2, "int32_t"),
            (OverflowError, "HTTPClient_RequestSizeSet", (client, 2 ** 63), 2, "int64_t"),
            (TypeError, "HTTPClient_RequestPageSet", (client, b"x"), 2, "std::string const &"),
            (TypeError, "ParseHTTPRequestTypeFromString", (None,), 1, "std::string"),
            (TypeError, "HTTPServer_PortSet", (http_server, 80.0), 2, "int32_t"),
            (TypeError, "HTTPServer_SessionStorageEnable", (http_server, 0), 2, "bool"),
            (TypeError, "HTTPServer_HttpSessionInfoDestroy", (http_server, 5), 2, "std::string const &"),
            (TypeError, "HTTPServer_SessionStorageIsEnabled", (client,), 1, "API::HTTPServer *"),
            (TypeError, "HTTPClient_RequestStatusGet", (http_server,), 1, CLIENT_CONST),
            (TypeError, "HTTPClient_RequestStart", (http_server,), 1, CLIENT)):
        raises(kind, argument_text(function, position, declared), getattr(m, function), *arguments)
    raises(ValueError, "invalid null reference " + argument_text("HTTPClient_RequestPageSet", 2, "std::string const &"),
           m.HTTPClient_RequestPageSet, client, None)
    raises(ValueError, "invalid null reference " + argument_text("HTTPServer_HasSession", 2, "std::string const &"),
           m.HTTPServer_HasSession, http_server, None)
    assert m.HTTPServer_HasSession(http_server, "") is False

    assert m.ParseHTTPRequestTypeFromString("DURATION") == 1 and m.ParseRequestStartType("Scheduled") == 1
    assert m.ConvertHTTPRequestStatusToString(6) == "Error" and m.ConvertRequestStartTypeToString(0) == "direct"
    with pytest.raises(packetvanell.ConfigError):
        m.ParseHTTPRequestMethodFromString("patch")
    with pytest.raises(RuntimeError):
        m.ConvertHTTPRequestMethodToString(8)
    assert m.AbstractObject_DescriptionGet(client).startswith("HTTPClient: {")
    assert list(m.SchedulableObject_ScheduleGet(client)) == []

    history = client.ResultHistoryGet()
    raises(OverflowError, argument_text("HTTPResultHistory_CumulativeGetByIndex", 2, "std::size_t"),
           m.HTTPResultHistory_CumulativeGetByIndex, history, -1)
    raises(TypeError, argument_text("HTTPResultHistory_CumulativeGetByIndex", 2, "std::size_t"),
           m.HTTPResultHistory_CumulativeGetByIndex, history, 1.0)
    raises(TypeError, argument_text("HTTPResultHistory_CumulativeGetByTime", 2, "std::int64_t"),
           m.HTTPResultHistory_CumulativeGetByTime, history, 1.0)
    raises(TypeError, argument_text("HTTPResultData_TimestampGet", 1, "API::HTTPResultData const *"),
           m.HTTPResultData_TimestampGet, client.ResultGet())
    with pytest.raises(TypeError):
        m.HTTPResultSnapshot_LatencyMinimumGet(client.ResultGet())
    raises(OverflowError, argument_text("HTTPResultSnapshot_JitterGet", 2, "int64_t"),
           m.HTTPResultSnapshot_JitterGet, client.ResultGet(), 2 ** 63)
