"""The multi-session HTTP client and server of a port from Python, with their result snapshots,
histories and samples. The module's fake traffic server keeps clients in the configuration state
with the server's TCP defaults, servers on port 80, and snapshots and histories as its defaults
say, unless a test says otherwise."""

import pytest

import _packetvane
import packetvanell
from conftest import argument_text, cut_short, raises
from http_support import check_setting, identifier

CLIENT = "API::HTTPMultiClient *"
CLIENT_CONST = "API::HTTPMultiClient const *"


@pytest.fixture
def client(port):
    return port.ProtocolHttpMultiClientAdd()


@pytest.fixture
def multi_server(port):
    return port.ProtocolHttpMultiServerAdd()


def counters(*pairs):
    """The wire text of a counter map of (identifier, value) pairs."""
    return "L[I32[%s],I64[%s]]" % (",".join(str(i) for i, _ in pairs), ",".join(str(v) for _, v in pairs))


def history_reply(timestamp, interval, cumulative):
    return "L[I64[%d],L[%s],L[%s]]" % (timestamp, ",".join(interval), ",".join(cumulative))


# One row per setting: setter, getter, the setter's request, the getter's request (None: the getter
# never asks), the value set and its wire text (bool, INT32, INT64, text), the getter's kind, and
# its first answer; check_setting checks a row. Kinds: "cache" only,
# answering the start value; "once", then cached (the maximum segment size asks while the answer is
# its sentinel 0); "asks" every time; "until set": asks until a value is set, then answers it. Each
# class has its own table: the same setting travels under other request names and is cached
# otherwise on the other class.
CLIENT_SETTINGS = [
    ("DurationSet", "DurationGet", "SetTotalDuration", None, 10 ** 10, "I64[10000000000]", "cache", 0),
    ("SizeSet", "SizeGet", "SetTotalSize", None, 10 ** 6, "I64[1000000]", "cache", 0),
    ("SessionDurationSet", "SessionDurationGet", "SetSessionDuration", None, 10 ** 9, "I64[1000000000]", "cache", 0),
    ("SessionSizeSet", "SessionSizeGet", "SetSessionSize", None, 4096, "I64[4096]", "cache", 0),
    ("SessionRateLimitSet", "SessionRateLimitGet", "SetSessionRateLimit", None, 125000, "I64[125000]", "cache", 0),
    ("MaximumConcurrentRequestsSet", "MaximumConcurrentRequestsGet", "SetMaximumConcurrentRequests", None, 25,
     "I32[25]", "cache", 1),
    ("CumulativeConnectionLimitSet", "CumulativeConnectionLimitGet", "SetCumulativeConnectionLimit", None, 100,
     "I32[100]", "cache", 0),
    ("MaximumConcurrentConnectionAttemptsSet", "MaximumConcurrentConnectionAttemptsGet",
     "SetMaximumConcurrentConnectionAttempts", "GetMaximumConcurrentConnectionAttempts", 4, "I32[4]", "once", 1),
    ("InitialTimeToWaitSet", "InitialTimeToWaitGet", "SetInitialTimeToWait", None, 5 * 10 ** 8, "I64[500000000]",
     "cache", 0),
    ("RemoteAddressSet", "RemoteAddressGet", "SetRemoteAddress", None, "10.0.0.2", 'S["10.0.0.2"]', "cache", ""),
    ("RemotePortSet", "RemotePortGet", "SetRemotePort", None, 8080, "I32[8080]", "cache", 0),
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
     "GetCongestionAvoidanceAlgorithm", _packetvane.TCPCongestionAvoidanceAlgorithm_SackWithCubic,
     'S["sack-with-cubic"]', "asks", _packetvane.TCPCongestionAvoidanceAlgorithm__None),
    ("TcpPragueEnable", "TcpPragueIsEnabled", "SetPragueEnabled", "IsPragueEnabled", False, "I32[0]", "until set", False),
    ("TypeOfServiceSet", "TypeOfServiceGet", "SetTypeOfService", None, 256, "I32[256]", "cache", 0),
    ("FlowLabelSet", "FlowLabelGet", "SetFlowLabel", None, 12345, "I32[12345]", "cache", 0),
    ("HttpMethodSet", "HttpMethodGet", "SetHTTPMethod", "GetHTTPMethod", "put", 'S["PUT"]', "once",
     _packetvane.HTTPRequestMethod_Get),
    ("SamplingIntervalDurationSet", "SamplingIntervalDurationGet", "SetSnapshotInterval", "GetSnapshotInterval",
     5 * 10 ** 8, "I64[500000000]", "once", 10 ** 9),
    ("SamplingBufferLengthSet", "SamplingBufferLengthGet", "SetSnapshotBufferLength", "GetSnapshotBufferLength", 20,
     "I64[20]", "once", 10),
]

SERVER_SETTINGS = [
    ("PortSet", "PortGet", "SetPort", "GetPort", 8080, "I32[8080]", "once", 80),
    ("MaximumSegmentSizeSet", "MaximumSegmentSizeGet", "SetMaximumSegmentSize", "GetMaximumSegmentSize", 1460,
     "I32[1460]", "once", 65535),
    ("ReceiveWindowInitialSizeSet", "ReceiveWindowInitialSizeGet", "SetInitialWindowSize", "GetInitialWindowSize", 8192,
     "I32[8192]", "once", 65535),
    ("ReceiveWindowScalingEnable", "ReceiveWindowScalingIsEnabled", "SetWindowScaleEnabled", "IsWindowScaleEnabled",
     False, "I32[0]", "once", True),
    ("ReceiveWindowScalingValueSet", "ReceiveWindowScalingValueGet", "SetWindowScaleFactor", "GetWindowScaleFactor", 7,
     "I32[7]", "once", 3),
    ("SlowStartThresholdSet", "SlowStartThresholdGet", "SetSlowStartThreshold", "GetSlowStartThreshold", 4096,
     "I32[4096]", "once", 65535),
    ("TcpCongestionAvoidanceAlgorithmSet", "TcpCongestionAvoidanceAlgorithmGet", "SetCongestionAvoidanceAlgorithm",
     "GetCongestionAvoidanceAlgorithm", _packetvane.TCPCongestionAvoidanceAlgorithm_Sack, 'S["sack"]', "once",
     _packetvane.TCPCongestionAvoidanceAlgorithm__None),
    ("TcpPragueEnable", "TcpPragueIsEnabled", "SetPragueEnabled", "IsPragueEnabled", True, "I32[1]", "until set", False),
    ("SamplingIntervalDurationSet", "SamplingIntervalDurationGet", "SetSnapshotInterval", "GetSnapshotInterval",
     5 * 10 ** 8, "I64[500000000]", "once", 10 ** 9),
    ("SamplingBufferLengthSet", "SamplingBufferLengthGet", "SetSnapshotBufferLength", "GetSnapshotBufferLength", 20,
     "I64[20]", "once", 10),
]

@pytest.mark.parametrize("row", CLIENT_SETTINGS, ids=[row[0] for row in CLIENT_SETTINGS])
def test_client_settings(port, fake, requests, row):
    def make():
        made = port.ProtocolHttpMultiClientAdd()
        return made, identifier(made.StatusGet, requests)
    check_setting(make, "MultiClient", row, fake, requests)


@pytest.mark.parametrize("row", SERVER_SETTINGS, ids=[row[0] for row in SERVER_SETTINGS])
def test_server_settings(port, fake, requests, row):
    def make():
        made = port.ProtocolHttpMultiServerAdd()
        return made, identifier(made.TcpPragueIsEnabled, requests)
    check_setting(make, "MultiServer", row, fake, requests)


def test_a_new_client_is_described_from_its_cache(port, requests):
    requests.new()
    client = port.ProtocolHttpMultiClientAdd()
    assert [r.split(" ")[0] for r in requests.new()] == ["HTTP.MultiClient.Create"]
    text = client.DescriptionGet()
    assert requests.new() == []
    assert text.startswith("HTTPMultiClient: {")
    assert "NumberOfConnections" in text and "CumulativeConnectionLimit" in text
    assert len(port.ProtocolHttpMultiClientGet()) == 1


def test_client_status_and_method_dispatch(client, fake, requests):
    m = _packetvane
    ident = identifier(client.FinishedGet, requests)
    for wire, status in ((100, m.HTTPMultiClientStatus_Configuration), (110, m.HTTPMultiClientStatus_Scheduled),
                         (120, m.HTTPMultiClientStatus_Running), (130, m.HTTPMultiClientStatus_Finished),
                         (140, m.HTTPMultiClientStatus_Stopped)):
        fake.reply("HTTP.MultiClient.GetStatus", "I32[%d]" % wire)
        assert client.StatusGet() == status
    fake.reply("HTTP.MultiClient.GetStatus", "I32[105]")
    try:
        with pytest.raises(RuntimeError):
            client.StatusGet()
    finally:
        fake.reset("HTTP.MultiClient.GetStatus")
    assert m.ConvertHTTPMultiClientStatusToString(3) == "Finished"
    with pytest.raises(RuntimeError):
        m.ConvertHTTPMultiClientStatusToString(5)
    converter = argument_text("ConvertHTTPMultiClientStatusToString", 1, "API::HTTPMultiClientStatus")
    raises(TypeError, converter, m.ConvertHTTPMultiClientStatusToString, "Running")
    raises(OverflowError, converter, m.ConvertHTTPMultiClientStatusToString, 2 ** 31)

    requests.new()
    m.HTTPMultiClient_HttpMethodSet(client, 5)
    assert client.HttpMethodGet() == m.HTTPRequestMethod_Put
    m.HTTPMultiClient_HttpMethodSet(client, "head")
    m.HTTPMultiClient_HttpMethodSet(client, True)
    assert client.HttpMethodGet() == m.HTTPRequestMethod_Options
    assert requests.new() == ['HTTP.MultiClient.SetHTTPMethod L[%s,S["%s"]]' % (ident, text)
                              for text in ("PUT", "HEAD", "OPTIONS")]
    with pytest.raises(RuntimeError):
        m.HTTPMultiClient_HttpMethodSet(client, 8)
    with pytest.raises(packetvanell.ConfigError):
        m.HTTPMultiClient_HttpMethodSet(client, "patch")
    assert requests.new() == [] and client.HttpMethodGet() == m.HTTPRequestMethod_Options

    prototypes = ("Wrong number or type of arguments for overloaded function 'HTTPMultiClient_HttpMethodSet'.\n"
                  "  Possible C/C++ prototypes are:\n"
                  "    API::HTTPMultiClient::HttpMethodSet(API::HTTPRequestMethod)\n"
                  "    API::HTTPMultiClient::HttpMethodSet(std::string const &)\n")
    for arguments in ((client, 2 ** 40), (client, 2.0), (client,)):
        raises(NotImplementedError, prototypes, m.HTTPMultiClient_HttpMethodSet, *arguments)
    raises(ValueError, "invalid null reference " + argument_text("HTTPMultiClient_HttpMethodSet", 2,
                                                                 "std::string const &"),
           m.HTTPMultiClient_HttpMethodSet, client, None)


def test_the_local_port_range_is_a_copy(client, fake, requests):
    ident = identifier(client.FinishedGet, requests)
    first = client.LocalPortRangeGet()
    assert isinstance(first, packetvanell.IntegerList) and list(first) == [1024, 65535]
    assert list(client.LocalPortRangeGet()) == [1024, 65535]
    assert requests.new() == ["HTTP.MultiClient.GetLocalPortRange L[%s]" % ident]
    client.LocalPortRangeSet(20000, 30000)
    assert requests.new() == ["HTTP.MultiClient.SetLocalPortRange L[%s,I32[20000],I32[30000]]" % ident]
    got = client.LocalPortRangeGet()
    got[0] = 1
    assert list(client.LocalPortRangeGet()) == [20000, 30000]
    assert requests.new() == []
    m = _packetvane
    raises(TypeError, argument_text("HTTPMultiClient_LocalPortRangeSet", 3, "int32_t"),
           m.HTTPMultiClient_LocalPortRangeSet, client, 20000, "x")
    raises(TypeError, argument_text("HTTPMultiClient_LocalPortRangeSet", 2, "int32_t"),
           m.HTTPMultiClient_LocalPortRangeSet, client, "x", 2 ** 40)


def test_server_status_port_check_and_argument_errors(multi_server, client, fake, requests):
    m = _packetvane
    requests.new()
    assert multi_server.StatusGet() == m.HTTPMultiServerStatus_Stopped
    multi_server.Start()
    assert multi_server.StatusGet() == m.HTTPMultiServerStatus_Started
    fake.fail("HTTP.MultiServer.Stop", ["DomainError", "ConfigError"], "busy")
    try:
        with pytest.raises(packetvanell.ConfigError):
            multi_server.Stop()
    finally:
        fake.reset("HTTP.MultiServer.Stop")
    assert multi_server.StatusGet() == m.HTTPMultiServerStatus_Started
    multi_server.Stop()
    assert multi_server.StatusGet() == m.HTTPMultiServerStatus_Stopped
    assert [r.split(" ")[0] for r in requests.new()] == ["HTTP.MultiServer.Start", "HTTP.MultiServer.Stop",
                                                          "HTTP.MultiServer.Stop"]
    with pytest.raises(packetvanell.ConfigError):
        multi_server.PortSet(0)
    assert requests.new() == []

    for kind, function, arguments, position, declared in (
            (OverflowError, "HTTPMultiServer_PortSet", (multi_server, 2 ** 31), 2, "int32_t"),
            (TypeError, "HTTPMultiServer_TcpPragueEnable", (multi_server, 1), 2, "bool"),
            (OverflowError, "HTTPMultiClient_DurationSet", (client, 2 ** 63), 2, "int64_t"),
            (TypeError, "HTTPMultiClient_DurationSet", (client, "1"), 2, "int64_t"),
            (TypeError, "HTTPMultiClient_StatusGet", (multi_server,), 1, CLIENT_CONST),
            (TypeError, "HTTPMultiClient_DurationGet", (multi_server,), 1, CLIENT)):
        raises(kind, argument_text(function, position, declared), getattr(m, function), *arguments)
    assert m.AbstractObject_DescriptionGet(client).startswith("HTTPMultiClient: {")
    assert m.AbstractObject_DescriptionGet(multi_server).startswith("HTTPMultiServer: {")


def test_a_server_start_or_stop_cut_short_after_it_went_out_keeps_its_status(multi_server, fake):
    cut_short(fake, "HTTP.MultiServer.Start", multi_server.Start)
    assert multi_server.StatusGet() == _packetvane.HTTPMultiServerStatus_Started
    cut_short(fake, "HTTP.MultiServer.Stop", multi_server.Stop)
    assert multi_server.StatusGet() == _packetvane.HTTPMultiServerStatus_Stopped


def test_results_from_python(client, multi_server, fake, requests):
    m = _packetvane
    fake.reply("HTTP.MultiClient.GetCumulativeSnapshot", counters((200, 0), (210, 5), (250, 300), (260, 2),
                                                                  (400, 0), (604, 1)))
    try:
        snapshot = client.ResultGet()
    finally:
        fake.reset("HTTP.MultiClient.GetCumulativeSnapshot")
    assert isinstance(snapshot, packetvanell.HTTPMultiResultSnapshot)
    assert snapshot.RxTimestampFirstGet(-1) == -1
    assert snapshot.RoundTripTimeAverageGet(0) == 0
    first, second = snapshot.TxSpeedGet(), snapshot.TxSpeedGet()
    assert isinstance(first, packetvanell.DataRate) and first.ByteRateGet() == pytest.approx(150000000000.0)
    del first
    assert second.ByteRateGet() == pytest.approx(150000000000.0)
    names = snapshot.DebugCountersNamesGet()
    assert isinstance(names, packetvanell.StringList) and "State_Established" in list(names)
    assert all(snapshot.DebugCountersGetByName(name) is not None for name in names)
    with pytest.raises(packetvanell.DomainError):
        snapshot.DebugCountersGetByName("state_established")
    raises(ValueError, "invalid null reference " + argument_text("HTTPMultiResultSnapshot_DebugCountersGetByName", 2,
                                                                 "std::string const &"),
           m.HTTPMultiResultSnapshot_DebugCountersGetByName, snapshot, None)
    with pytest.raises(TypeError):
        m.HTTPMultiResultSnapshot_RxTimestampFirstGet(snapshot)
    raises(OverflowError, argument_text("HTTPMultiResultSnapshot_RxTimestampFirstGet", 2, "int64_t"),
           m.HTTPMultiResultSnapshot_RxTimestampFirstGet, snapshot, 2 ** 63)
    raises(TypeError, argument_text("HTTPMultiResultData_TxByteCountGet", 1, "API::HTTPMultiResultData const *"),
           m.HTTPMultiResultData_TxByteCountGet, snapshot)

    fake.reply("HTTP.MultiServer.GetHistory", history_reply(9, [counters((100, 1)), counters((100, 2))],
                                                            [counters((100, 1), (410, 0))]))
    try:
        history = multi_server.ResultHistoryGet()
    finally:
        fake.reset("HTTP.MultiServer.GetHistory")
    assert history.RefreshTimestampGet() == 9
    samples = history.IntervalGet()
    assert isinstance(samples, packetvanell.HTTPMultiDataList) and len(samples) == 2
    assert [s.TimestampGet() for s in samples] == [1, 2]
    assert history.IntervalLatestGet().TimestampGet() == 2
    assert history.IntervalGetByIndex(history.IntervalLengthGet() - 1).TimestampGet() == 2
    assert history.CumulativeGetByTime(1).RoundTripTimeMinimumGet(7) == 7
    cumulative = history.CumulativeGet()
    history.Refresh()
    assert len(cumulative) == 1 and history.CumulativeLengthGet() == 1  # the default reply holds none
    index = argument_text("HTTPMultiResultHistory_IntervalGetByIndex", 2, "std::size_t")
    raises(OverflowError, index, m.HTTPMultiResultHistory_IntervalGetByIndex, history, -1)
    raises(TypeError, index, m.HTTPMultiResultHistory_IntervalGetByIndex, history, "0")
    with pytest.raises(packetvanell.ConfigError):
        history.IntervalGetByIndex(2)
    history.Clear()
    assert (history.CumulativeLengthGet(), history.IntervalLengthGet(), len(history.CumulativeGet())) == (0, 0, 0)
    with pytest.raises(packetvanell.ConfigError):
        history.CumulativeLatestGet()
    with pytest.raises(ReferenceError):
        samples[0].TimestampGet()
    assert history.RefreshTimestampGet() == 1700000002000000000

    requests.new()
    packetvanell.PV().ResultsRefresh(packetvanell.AbstractRefreshableResultList([snapshot, history]))
    assert sorted(r.split(" ")[0] for r in requests.new()) == ["HTTP.MultiClient.GetCumulativeSnapshot",
                                                                "HTTP.MultiServer.GetHistory"]
