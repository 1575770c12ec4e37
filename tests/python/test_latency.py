"""Basic latency from Python: analysers on a port with their receive tag, their counters and the
histories of them, and a stream measured from one port to another. The module's fake traffic
server reports 1000 frames of 64 bytes with 2 untagged ones, a latency of 10 to 30 us averaging
20 us, and a time-stamp tag in 10 ns units, 8 bytes long, unless a test says otherwise."""

import pytest

import _packetvane
import packetvanell
from conftest import argument_text, cut_short, raises, start_fake
from test_transmit import history_text, identifier


@pytest.fixture
def latency(port):
    return port.RxLatencyBasicAdd()


@pytest.fixture
def frame(port):
    return port.TxStreamAdd().FrameAdd()


def test_a_stream_from_one_port_is_timed_on_another(server, port, requests):
    receiver = server.PortCreate("trunk-1-2")
    try:
        frame = port.TxStreamAdd().FrameAdd()
        tag = frame.FrameTagTimeGet()
        tag.Enable(True)
        requests.new()
        latency = receiver.RxLatencyBasicAdd()
        (create, set_filter, clear) = requests.new()
        lid = identifier(set_filter)
        assert create.startswith("Latency.Basic.Create L[")
        assert (set_filter, clear) == ("Latency.Basic.SetFilter L[%s,S[\"\"]]" % lid,
                                       "Latency.Basic.ClearCounters L[%s]" % lid)
        latency.FilterSet("udp")
        latency.FrameTagSet(tag)
        assert [request.split(" ")[0] for request in requests.new()] == [
            "Latency.Basic.SetFilter", "Latency.Basic.ClearCounters", "Frame.GetTagFormat", "Frame.GetTagMetrics",
            "Frame.GetTagPosition", "Latency.Basic.GetTagFormat", "Latency.Basic.SetTagMetrics",
            "Latency.Basic.SetTagPosition"]
        port.TxStreamGet()[0].Start()
        result = latency.ResultGet()
        result.Refresh()
        assert (result.PacketCountGet(), result.PacketCountValidGet(), result.PacketCountInvalidGet()) == (1000, 998, 2)
        assert (result.LatencyMinimumGet(), result.LatencyAverageGet(), result.LatencyMaximumGet(),
                result.JitterGet()) == (10000, 20000, 30000, 1000)
        assert (result.ByteCountGet(), result.IntervalDurationGet()) == (64000, 10 ** 9)
        assert [request.split(" ")[0] for request in requests.new()] == [
            "Stream.Start", "Latency.Basic.GetCounters", "Latency.Basic.GetCounters"]
    finally:
        server.PortDestroy(receiver)


def test_a_stream_is_counted_and_timed_on_another_port_in_one_refresh(server, port, requests):
    receiver = server.PortCreate("trunk-1-2")
    try:
        stream = port.TxStreamAdd()
        stream.NumberOfFramesSet(1000)
        tag = stream.FrameAdd().FrameTagTimeGet()
        tag.Enable(True)
        trigger = receiver.RxTriggerBasicAdd()
        latency = receiver.RxLatencyBasicAdd()
        trigger.FilterSet("udp")
        latency.FilterSet("udp")
        latency.FrameTagSet(tag)
        counted, timed = trigger.ResultGet(), latency.ResultGet()
        stream.Start()
        requests.new()
        packetvanell.PV().ResultsRefresh(packetvanell.AbstractRefreshableResultList([counted, timed]))
        assert sorted(request.split(" ")[0] for request in requests.new()) == ["Latency.Basic.GetCounters",
                                                                               "Trigger.GetCounters"]
        assert (counted.PacketCountGet(), counted.ByteCountGet()) == (1000, 64000)
        assert (timed.PacketCountValidGet(), timed.LatencyAverageGet(), timed.JitterGet()) == (998, 20000, 1000)
    finally:
        server.PortDestroy(receiver)

def test_the_receive_tag_and_its_exact_errors(latency, frame, fake, requests):
    tag = _packetvane.TaggedRx_FrameTagGet(latency)
    assert isinstance(tag, packetvanell.FrameTagRx)
    assert latency.FrameTagGet().this == tag.this
    assert tag.TypeGet() == _packetvane.FrameTagType_TimeStamp
    raises(TypeError, argument_text("TaggedRx_FrameTagGet", 1, "API::TaggedRx *"),
           _packetvane.TaggedRx_FrameTagGet, frame)
    raises(OverflowError, argument_text("FrameTagRx_PositionSet", 2, "API::FrameTag::frame_position_type"),
           _packetvane.FrameTagRx_PositionSet, tag, -1)
    raises(ValueError, "invalid null reference " + argument_text("TaggedRx_FrameTagSet", 2, "API::FrameTagTx &"),
           _packetvane.TaggedRx_FrameTagSet, latency, None)
    requests.new()

    raises(packetvanell.ConfigError, "Invalid argument: FrameTag is of incorrect Type",
           _packetvane.TaggedRx_FrameTagSet, latency, frame.FrameTagSequenceGet())
    fake.reply("Frame.GetTagFormat", "L[I32[1],I32[1]]")
    try:
        sequence_format = frame.FrameTagSequenceGet().FormatGet()
    finally:
        fake.reset("Frame.GetTagFormat")
    raises(packetvanell.ConfigError, "Invalid argument: FrameTagFormat is for different Frame Tag Type",
           _packetvane.FrameTagRx_FormatSet, tag, sequence_format)
    raises(packetvanell.ConfigError, "Failed to parse enum string: TimeStampFormat: SequenceNumber-0_CRC",
           _packetvane.FrameTagRx_FormatSetFromString, tag, "SequenceNumber-0_CRC")
    assert not [request for request in requests.new() if request.startswith("Latency.Basic.Set")]

    held = tag.FormatGet()
    tag.FormatSetFromString("timestamp-10nanoseconds")
    with pytest.raises(ReferenceError):
        held.FormatStringGet()
    tag.PositionSet(2 ** 32 - 1)
    assert tag.PositionGet() == 8
    sent = requests.new()
    lid = identifier(sent[0])
    assert sent == ["Latency.Basic.SetTagFormat L[%s,L[I32[0],I32[2]]]" % lid,
                    "Latency.Basic.SetTagPosition L[%s,I32[-1]]" % lid, "Latency.Basic.GetTagPosition L[%s]" % lid]
    latency.FrameTagDefaultSet()
    assert tag.FormatStringGet() == "TimeStamp-10Nanoseconds"
    assert requests.new() == ["Latency.Basic.%s L[%s]" % (command, lid) for command in (
        "SetDefaultTagFormat", "SetDefaultTagMetrics", "SetDefaultTagPosition", "GetTagFormat")]


# The tag's object of each kind, how it is replaced (and so destroyed), and a read of it.
CONST_REFERENCES = [
    ("Metrics", "API::FrameTagMetrics const &", lambda tag, held: tag.MetricsSet(held),
     lambda held: held.LengthGet()),
    ("Format", "API::FrameTagFormat const &", lambda tag, held: tag.FormatSetFromString("timestamp-10nanoseconds"),
     lambda held: held.FormatStringGet()),
]


@pytest.mark.parametrize("kind, declared, replace, read", CONST_REFERENCES, ids=["metrics", "format"])
def test_a_destroyed_object_passed_by_const_reference_is_refused(latency, requests, kind, declared, replace, read):
    # The replaced object, passed again by const reference, is refused before anything is sent.
    tag = latency.FrameTagGet()
    held = getattr(tag, kind + "Get")()
    replace(tag, held)
    with pytest.raises(ReferenceError):
        read(held)
    requests.new()
    raises(ReferenceError, argument_text("FrameTagRx_%sSet" % kind, 2, declared) + ": the object has been destroyed",
           getattr(tag, kind + "Set"), held)
    assert requests.new() == []


# A setting of the receive tag cut short once its request went out: the call on the tag or its
# analyser (given the tag and a transmit tag whose format and metrics differ from the analyser's),
# the request held, and what the server then holds anew, which the tag must no longer answer from
# the objects it held: the format (with the metrics) or the metrics alone.
NEW_FORMAT, NEW_METRICS = "L[I32[0],I32[0]]", "L[I32[4],I32[1]]"
TAG_SETTINGS_CUT_SHORT = [
    ("FormatSetFromString", lambda latency, tag, sent: tag.FormatSetFromString("TimeStamp-Microseconds"),
     "SetTagFormat", ("Format", "Metrics")),
    ("FormatSet", lambda latency, tag, sent: tag.FormatSet(sent.FormatGet()), "SetTagFormat", ("Format", "Metrics")),
    ("FormatDefaultSet", lambda latency, tag, sent: tag.FormatDefaultSet(), "SetDefaultTagFormat",
     ("Format", "Metrics")),
    ("MetricsSet", lambda latency, tag, sent: tag.MetricsSet(sent.MetricsGet()), "SetTagMetrics", ("Metrics",)),
    ("MetricsDefaultSet", lambda latency, tag, sent: tag.MetricsDefaultSet(), "SetDefaultTagMetrics", ("Metrics",)),
    ("analyser FrameTagSet", lambda latency, tag, sent: latency.FrameTagSet(sent), "SetTagFormat",
     ("Format", "Metrics")),
    ("analyser FrameTagDefaultSet", lambda latency, tag, sent: latency.FrameTagDefaultSet(), "SetDefaultTagFormat",
     ("Format", "Metrics")),
    ("analyser FrameTagDefaultSet, its metrics", lambda latency, tag, sent: latency.FrameTagDefaultSet(),
     "SetDefaultTagMetrics", ("Format", "Metrics")),
]


@pytest.mark.parametrize("call, held, changed", [row[1:] for row in TAG_SETTINGS_CUT_SHORT],
                         ids=[row[0] for row in TAG_SETTINGS_CUT_SHORT])
def test_a_tag_setting_cut_short_drops_what_the_tag_held_of_it(latency, frame, fake, call, held, changed):
    sent = frame.FrameTagTimeGet()
    fake.reply("Frame.GetTagFormat", NEW_FORMAT)
    fake.reply("Frame.GetTagMetrics", NEW_METRICS)
    try:
        sent.FormatGet(), sent.MetricsGet()
    finally:
        fake.reset("Frame.GetTagFormat", "Frame.GetTagMetrics")
    tag = latency.FrameTagGet()
    before = {"Format": tag.FormatGet(), "Metrics": tag.MetricsGet()}
    assert (before["Format"].FormatStringGet(), before["Metrics"].LengthGet()) == ("TimeStamp-10Nanoseconds", 8)
    cut_short(fake, "Latency.Basic." + held, lambda: call(latency, tag, sent))
    fake.reply("Latency.Basic.GetTagFormat", NEW_FORMAT)
    fake.reply("Latency.Basic.GetTagMetrics", NEW_METRICS)
    try:
        for kind, old in before.items():
            if kind in changed:
                with pytest.raises(ReferenceError):
                    old.LengthGet() if kind == "Metrics" else old.FormatStringGet()
            else:
                assert getattr(tag, kind + "Get")().this == old.this
        assert tag.FormatStringGet() == ("TimeStamp-Microseconds" if "Format" in changed else "TimeStamp-10Nanoseconds")
        assert tag.MetricsGet().LengthGet() == (4 if "Metrics" in changed else 8)
    finally:
        fake.reset("Latency.Basic.GetTagFormat", "Latency.Basic.GetTagMetrics")


def test_analyser_wrappers_results_and_clearing(port, latency, frame, requests):
    assert [listed.this for listed in port.RxLatencyBasicGet()] == [latency.this]
    assert isinstance(port.RxLatencyBasicGet(), packetvanell.LatencyBasicList)
    requests.new()
    snapshot = _packetvane.LatencyBasic_ResultGet(latency)
    assert _packetvane.LatencyBasic_ResultGet(latency).this == snapshot.this
    assert [request.split(" ")[0] for request in requests.new()] == ["Latency.Basic.GetCounters"]
    raises(TypeError, argument_text("LatencyBasic_ResultGet", 1, "API::LatencyBasic *"),
           _packetvane.LatencyBasic_ResultGet, frame)
    assert snapshot.RefreshTimestampGet() == 1700000000500000000

    latency.ResultClear()
    assert snapshot.RefreshTimestampGet() == 0
    raises(packetvanell.DomainError, "The counter MinimumLatency is unavailable",
           _packetvane.LatencyBasicResultSnapshot_LatencyMinimumGet, snapshot)
    snapshot.Refresh()
    assert snapshot.LatencyMinimumGet() == 10000

    _packetvane.Rx_FilterSet(latency, "ip")
    assert (_packetvane.Rx_FilterGet(latency), latency.FilterGet()) == ("ip", "ip")
    with pytest.raises(packetvanell.DomainError):
        snapshot.PacketCountGet()

    history = latency.ResultHistoryGet()
    tag = latency.FrameTagGet()
    port.RxLatencyBasicRemove(latency)
    for gone in (latency, snapshot, history, tag):
        with pytest.raises(ReferenceError):
            _packetvane.AbstractObject_Refresh(gone)
    assert len(port.RxLatencyBasicGet()) == 0


def test_histories_merge_in_time_order_and_dropped_samples_are_refused(latency, fake):
    fake.reply("Latency.Basic.GetHistoryCounters",
               history_text(1, [[(120, 10), (180, 1)], [(120, 20), (180, 2)]], [[(120, 10), (180, 1)]]))
    try:
        history = latency.ResultHistoryGet()
        fake.reply("Latency.Basic.GetHistoryCounters",
                   history_text(2, [[(120, 20), (180, 3)], [(120, 30), (180, 4)]], [[(120, 30), (180, 5)]]))
        history.Refresh()
    finally:
        fake.reset("Latency.Basic.GetHistoryCounters")
    interval = history.IntervalGet()
    assert all(isinstance(sample, packetvanell.LatencyBasicResultData) for sample in interval)
    assert [(sample.TimestampGet(), sample.LatencyAverageGet()) for sample in interval] == [(10, 1), (20, 3), (30, 4)]
    assert history.IntervalLatestGet().this == interval[1].this
    assert [sample.LatencyAverageGet() for sample in history.CumulativeGet()] == [1, 5]
    assert interval[0].IntervalDurationGet() == 10 ** 9
    with pytest.raises(packetvanell.DomainError):
        interval[0].JitterGet()

    history.Clear()
    assert history.IntervalGet() == ()
    for dropped in interval:
        with pytest.raises(ReferenceError):
            dropped.LatencyAverageGet()


def test_results_of_a_server_refresh_by_one_batch_per_type():
    fake = start_fake()
    root = packetvanell.PV()
    try:
        fake.advertise("Latency.Basic.GetCounters/Batch", "Latency.Basic.GetHistoryCounters/Batch")
        server = root.ServerAdd(fake.address, fake.port)
        try:
            port = server.PortCreate("trunk-1-1")
            analysers = [port.RxLatencyBasicAdd(), port.RxLatencyBasicAdd()]
            snapshots = [analyser.ResultGet() for analyser in analysers]
            histories = [analyser.ResultHistoryGet() for analyser in analysers]
            fake.reply("Latency.Basic.GetCounters/Batch",
                       "L[L[I64[1],L[I32[100],I64[11]]],L[I64[2],L[I32[100],I64[22]]]]")
            fake.reply("Latency.Basic.GetHistoryCounters/Batch",
                       "L[%s,%s]" % (history_text(3, [], [[(120, 7), (100, 1)]]), history_text(3, [], [])))
            start = len(fake.log())
            root.ResultsRefresh(packetvanell.AbstractRefreshableResultList(snapshots + histories))
            assert sorted(entry.command for entry in fake.log(start)) == [
                "Latency.Basic.GetCounters/Batch", "Latency.Basic.GetHistoryCounters/Batch"]
            assert [snapshot.PacketCountGet() for snapshot in snapshots] == [11, 22]
            assert histories[0].CumulativeLatestGet().TimestampGet() == 7

            # A reply longer than the group: the earlier results are taken, then it raises.
            fake.reply("Latency.Basic.GetCounters/Batch",
                       "L[L[I64[1],L[I32[100],I64[5]]],L[I64[2],L[I32[100],I64[6]]],L[I64[3],L[I32[100],I64[7]]]]")
            with pytest.raises(RuntimeError) as raised:
                root.ResultsRefresh(packetvanell.AbstractRefreshableResultList(snapshots))
            assert "out_of_range" in str(raised.value)
            assert [snapshot.PacketCountGet() for snapshot in snapshots] == [5, 6]
        finally:
            root.ServerRemove(server)
    finally:
        fake.close()
