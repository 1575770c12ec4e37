"""Transmit traffic from Python: streams with their settings, runtime status and timing modifiers,
frames given as hex text, and the counters of both. The module's fake traffic server keeps the
settings it is sent, reports 1000 frames of 64 bytes over one-second intervals for every stream
and frame, and an inactive status without error unless a test says otherwise."""

import pytest

import _packetvane
import packetvanell
from conftest import RequestLog, argument_text, cut_short, raises, start_fake

GROUP_COMMANDS = ("ScheduleGroup.Prepare", "ScheduleGroup.Start", "ScheduleGroup.Stop")


@pytest.fixture
def stream(port):
    return port.TxStreamAdd()


@pytest.fixture
def frame(stream):
    return stream.FrameAdd()


def identifier(request):
    """The identifier of the object a request is for ("I64[<n>]")."""
    return request[request.index("L[") + 2:request.index("]") + 1]


def stream_id(stream, requests):
    """The stream's identifier, read from a stop request."""
    requests.new()
    stream.Stop()
    (stop,) = requests.new()
    return identifier(stop)


def test_number_of_frames_travels_as_int64_and_is_read_back_from_the_cache(stream, requests):
    sid = stream_id(stream, requests)
    assert _packetvane.Stream_NumberOfFramesSet(stream, 1000) is None
    assert requests.new() == ["Stream.SetNumberOfFrames L[%s,I64[1000]]" % sid]
    assert _packetvane.Stream_NumberOfFramesGet(stream) == 1000
    _packetvane.Stream_NumberOfFramesSet(stream, True)
    _packetvane.Stream_InterFrameGapSet(stream, -1)
    assert requests.new() == ["Stream.SetNumberOfFrames L[%s,I64[1]]" % sid,
                              "Stream.SetInterFrameGap L[%s,I64[-1]]" % sid]
    assert (stream.NumberOfFramesGet(), stream.InterFrameGapGet(), stream.InitialTimeToWaitGet()) == (1, -1, 0)
    assert requests.new() == []


def refusals(port, stream, frame):
    """Calls the bindings refuse before the library is reached: (error, text, function, arguments)."""
    snapshot = frame.ResultGet()
    timing = stream.MultipleBurstModifierAdd()
    return [
        (TypeError, argument_text("Stream_NumberOfFramesSet", 2, "int64"),
         _packetvane.Stream_NumberOfFramesSet, (stream, 1.0)),
        (TypeError, argument_text("Stream_NumberOfFramesSet", 2, "int64"),
         _packetvane.Stream_NumberOfFramesSet, (stream, "5")),
        (OverflowError, argument_text("Stream_NumberOfFramesSet", 2, "int64"),
         _packetvane.Stream_NumberOfFramesSet, (stream, 2 ** 63)),
        (TypeError, argument_text("Stream_NumberOfFramesSet", 1, "API::Stream *"),
         _packetvane.Stream_NumberOfFramesSet, (None, 5)),
        (TypeError, argument_text("Stream_Start", 1, "API::Stream *"), _packetvane.Stream_Start, (port,)),
        (TypeError, argument_text("Stream_NumberOfFramesGet", 1, "API::Stream const *"),
         _packetvane.Stream_NumberOfFramesGet, (None,)),
        (ValueError, "invalid null reference " + argument_text("Stream_FrameDestroy", 2, "API::Frame &"),
         _packetvane.Stream_FrameDestroy, (stream, None)),
        (TypeError, argument_text("Stream_FrameDestroy", 2, "API::Frame &"),
         _packetvane.Stream_FrameDestroy, (stream, stream)),
        (TypeError, argument_text("PacketvanePort_TxStreamRemove", 2, "API::Stream &"),
         _packetvane.PacketvanePort_TxStreamRemove, (port, frame)),
        (ValueError, "invalid null reference " + argument_text("PacketvanePort_TxStreamRemove", 2, "API::Stream &"),
         _packetvane.PacketvanePort_TxStreamRemove, (port, None)),
        (TypeError, argument_text("Frame_L3AutoChecksumEnable", 2, "bool"),
         _packetvane.Frame_L3AutoChecksumEnable, (frame, 1)),
        (TypeError, argument_text("Frame_BytesSet", 2, "std::string const &"),
         _packetvane.Frame_BytesSet, (frame, b"00")),
        (ValueError, "invalid null reference " + argument_text("Frame_BytesSet", 2, "std::string const &"),
         _packetvane.Frame_BytesSet, (frame, None)),
        (TypeError, argument_text("Frame_StreamGet", 1, "API::Frame *"), _packetvane.Frame_StreamGet, (stream,)),
        (TypeError, argument_text("StreamResultSnapshot_PacketCountGet", 1, "API::StreamResultSnapshot const *"),
         _packetvane.StreamResultSnapshot_PacketCountGet, (snapshot,)),
        (TypeError, argument_text("MultipleBurstModifier_BurstSizeGet", 1, "API::MultipleBurstModifier const *"),
         _packetvane.MultipleBurstModifier_BurstSizeGet, (stream.ModifierTimingGet(),)),
        (OverflowError, argument_text("MultipleBurstModifier_BurstSizeSet", 2, "int64_t"),
         _packetvane.MultipleBurstModifier_BurstSizeSet, (timing, 2 ** 63)),
        (TypeError,
         argument_text("ConvertRuntimeTransmitErrorStatus", 1, "API::StreamRuntimeStatus::transmit_error_status"),
         _packetvane.ConvertRuntimeTransmitErrorStatus, ("None",)),
        (OverflowError, argument_text("ConvertRuntimeTransmitStatus", 1, "API::StreamRuntimeStatus::transmit_status"),
         _packetvane.ConvertRuntimeTransmitStatus, (2 ** 31,)),
    ]


def test_refused_arguments_send_nothing(port, stream, frame, requests):
    cases = refusals(port, stream, frame)
    requests.new()
    for kind, text, function, arguments in cases:
        raises(kind, text, function, *arguments)
    with pytest.raises(TypeError):
        _packetvane.Stream_NumberOfFramesGet(stream=stream)
    assert requests.new() == []


@pytest.mark.parametrize("text, held", [
    ("0x00 0x01\t0x02" + "00" * 57, "000102" + "0" * 114),
    ("AB" * 60, "ab" * 60),
    ("0x0a 0xFF", "0aff"),
    ("", ""),
])
def test_frame_bytes_are_normalised_and_read_back(frame, requests, text, held):
    assert frame.BytesGet() == "0" * 120
    requests.new()
    frame.BytesSet(text)
    assert frame.BytesGet() == held
    (sent,) = requests.new()
    assert sent.startswith("Frame.SetBytes L[")


@pytest.mark.parametrize("text, message", [
    ("001", "Invalid argument: Byte string length is not an even number: 001"),
    ("xyz", "Invalid argument: Byte string length is not an even number: xyz"),
    ("0X00" * 60, "Byte string contains non-hexadecimal characters: " + "0X00" * 60),
    ("zz", "Byte string contains non-hexadecimal characters: zz"),
])
def test_text_that_is_no_byte_string_is_a_config_error_and_changes_nothing(frame, requests, text, message):
    frame.BytesSet("abcd")
    requests.new()
    with pytest.raises(packetvanell.ConfigError) as raised:
        frame.BytesSet(text)
    assert message in raised.value.getMessage()
    assert frame.BytesGet() == "abcd"
    assert requests.new() == []


def test_switches_have_two_names_each(frame, requests):
    frame.L3AutoChecksumEnable(True)
    assert frame.IsL3AutoChecksumEnabled() is True
    frame.SetL3AutoChecksum(False)
    assert frame.L3AutoChecksumGet() is False
    frame.SetL4AutoLength(True)
    assert frame.L4AutoLengthGet() is True and frame.IsL4AutoLengthEnabled() is True
    assert [request.split(" ")[0] for request in requests.new()][-3:] == [
        "Frame.SetL3AutoChecksumEnabled", "Frame.SetL3AutoChecksumEnabled", "Frame.SetL4AutoLengthEnabled"]


def test_snapshot_counters_and_their_clearing(stream, frame, fake, requests):
    snapshot = stream.ResultGet()
    assert snapshot.this == stream.ResultGet().this
    assert (snapshot.PacketCountGet(), snapshot.ByteCountGet(), snapshot.IntervalDurationGet()) == (1000, 64000, 10 ** 9)
    assert snapshot.RefreshTimestampGet() == 1700000000500000000
    assert snapshot.TimestampGet() == 1700000000000000000
    with pytest.raises(packetvanell.DomainError):
        snapshot.TimestampFirstGet()

    # A reply without the interval duration takes the stream history's sampling interval.
    fake.reply("Frame.GetCumulativeSnapshot", "L[I64[5],L[I32[100,160],I64[7,4294967297]]]")
    try:
        frame_snapshot = frame.ResultGet()
        assert frame_snapshot.IntervalDurationGet() == 10 ** 9
        assert frame_snapshot.FramesizeMaximumGet() == 1
        assert "Frame.GetIntervalDuration" in [request.split(" ")[0] for request in requests.new()]
    finally:
        fake.reset("Frame.GetCumulativeSnapshot")

    stream.ResultClear()
    assert snapshot.RefreshTimestampGet() == 0
    with pytest.raises(packetvanell.DomainError):
        snapshot.PacketCountGet()
    _packetvane.AbstractObject_Refresh(snapshot)
    assert snapshot.PacketCountGet() == 1000


def results_emptied_when_cut_short(fake, owner, service):
    """Cuts the owner's ResultClear in the wait of its request (<service>.ClearCounters), after
    its snapshot and, where it has one, its history with one sample were read; checks that they
    read as after a clear that returned: the snapshot's counters unavailable and its refresh
    timestamp 0, the history without samples and the sample dropped. Shared by the suites of the
    other owners of results."""
    snapshot = owner.ResultGet()
    sample = None
    if hasattr(owner, "ResultHistoryGet"):
        fake.reply(service + ".GetHistoryCounters", history_text(3, [], [[(120, 7), (100, 9)]]))
        try:
            history = owner.ResultHistoryGet()
        finally:
            fake.reset(service + ".GetHistoryCounters")
        (sample,) = history.CumulativeGet()
    assert snapshot.RefreshTimestampGet() != 0
    snapshot.PacketCountGet()
    cut_short(fake, service + ".ClearCounters", owner.ResultClear)
    assert snapshot.RefreshTimestampGet() == 0
    with pytest.raises(packetvanell.DomainError):
        snapshot.PacketCountGet()
    if sample is not None:
        assert history.CumulativeGet() == ()
        with pytest.raises(ReferenceError):
            sample.TimestampGet()


@pytest.mark.parametrize("owner", [lambda stream, frame: stream, lambda stream, frame: frame], ids=["stream", "frame"])
def test_a_results_clear_cut_short_leaves_the_results_empty(stream, frame, fake, owner):
    cleared = owner(stream, frame)
    results_emptied_when_cut_short(fake, cleared, type(cleared).__name__)


def test_runtime_status(stream, fake):
    fake.reply("Stream.GetRuntimeStatus", "L[I64[9],L[I32[1,100,101],I32[2,1,-1]]]")
    try:
        status = stream.StatusGet()
    finally:
        fake.reset("Stream.GetRuntimeStatus")
    assert status.this == stream.StatusGet().this
    assert (status.StatusGet(), status.ErrorStatusGet(), status.ErrorSourceGet(), status.RefreshTimestampGet()) == (
        _packetvane.StreamRuntimeStatus_transmit_status_ACTIVE,
        _packetvane.StreamRuntimeStatus_transmit_error_status_OUT_OF_RESOURCES,
        _packetvane.StreamRuntimeStatus_transmit_error_source_UNKNOWN, 9)
    status.Refresh()
    assert status.StatusGet() == _packetvane.StreamRuntimeStatus_transmit_status_INACTIVE


@pytest.mark.parametrize("convert, texts", [
    (_packetvane.ConvertRuntimeTransmitStatus, ["UnknownTransmitStatus", "Inactive", "Active"]),
    (_packetvane.ConvertRuntimeTransmitErrorStatus, ["UnknownErrorStatus", "None", "OutOfResources"]),
    (_packetvane.ConvertRuntimeTransmitErrorSource,
     ["UnknownErrorSource", "None", "Interface", "SchedulingConflict", "TxUser"]),
])
def test_status_texts(convert, texts):
    assert [convert(value) for value in range(-1, len(texts) - 1)] == texts
    for outside in (-2, len(texts) - 1):
        with pytest.raises(RuntimeError) as raised:
            convert(outside)
        assert str(raised.value).startswith("API::InvalidEnumException<API::StreamRuntimeStatus::")


def test_timing_modifiers(stream, requests):
    with pytest.raises(RuntimeError) as raised:
        stream.ModifierTimingGet()
    assert str(raised.value) == "std::runtime_error: API::ChildObject<API::AbstractModifier>: value not set."
    burst = stream.MultipleBurstModifierAdd()
    assert (burst.InterBurstGapGet(), burst.BurstSizeGet()) == (10 ** 9, 100)
    burst.BurstSizeSet(5)
    assert requests.new()[-1].endswith(",I64[1000000000],I64[5]]")
    assert isinstance(stream.ModifierTimingGet(), packetvanell.AbstractModifier)
    normal = stream.NormalDistributionTimingModifierAdd()
    assert normal.VarianceGet() == 10000000
    with pytest.raises(ReferenceError):
        burst.BurstSizeGet()  # replaced
    stream.ModifierTimingDestroy()
    with pytest.raises(ReferenceError):
        normal.VarianceGet()


def test_the_port_lists_its_streams_and_removed_objects_are_refused(port, stream, requests):
    other = port.TxStreamAdd()
    assert [listed.this for listed in port.TxStreamGet()] == [stream.this, other.this]
    assert len(port.TxStreamGet()) == port.TxStreamGet().size() == 2
    frames = [stream.FrameAdd() for _ in range(3)]
    assert [listed.this for listed in stream.FrameGet()] == [made.this for made in frames]
    stream.FrameDestroy(frames[1])
    assert [listed.this for listed in stream.FrameGet()] == [frames[0].this, frames[2].this]
    with pytest.raises(ReferenceError):
        frames[1].BytesGet()
    snapshot = frames[0].ResultGet()
    port.TxStreamRemove(stream)
    for gone in (stream, frames[0], snapshot):
        with pytest.raises(ReferenceError):
            _packetvane.AbstractObject_Refresh(gone)
    assert [listed.this for listed in port.TxStreamGet()] == [other.this]


# A frame's destroy of each modifier kind: how the kind is made, and the modifiers of it a frame
# holds.
FRAME_MODIFIER_KINDS = {
    "ModifierFieldIncrementalDestroy": (lambda f: f.ModifierFieldIncrementalAdd(),
                                        lambda f: [m.this for m in f.ModifierFieldIncrementalGet()]),
    "ModifierFieldRandomDestroy": (lambda f: f.ModifierFieldRandomAdd(),
                                   lambda f: [m.this for m in f.ModifierFieldRandomGet()]),
    "ModifierSizeGrowingDestroy": (lambda f: f.ModifierSizeGrowingSet(),
                                   lambda f: [m.this for m in [f.ModifierSizeGrowingGet()] if m is not None]),
    "ModifierSizeRandomDestroy": (lambda f: f.ModifierSizeRandomSet(),
                                  lambda f: [m.this for m in [f.ModifierSizeRandomGet()] if m is not None]),
}


@pytest.mark.parametrize("destroy", sorted(FRAME_MODIFIER_KINDS))
def test_a_frame_ignores_another_frames_modifier(server, port, stream, frame, fake, destroy):
    """Handed another frame's modifier, the destroy returns and sends nothing; both frames keep
    their modifiers."""
    add, held = FRAME_MODIFIER_KINDS[destroy]
    other = port.TxStreamAdd().FrameAdd()
    own, foreign = add(frame), add(other)
    log = RequestLog(fake)
    assert getattr(frame, destroy)(foreign) is None
    server.TimestampGet()  # orders a destroy sent without waiting before the log is read
    assert log.new() == ["Server.GetCurrentTimestamp L[]"]
    assert [held(frame), held(other)] == [[own.this], [foreign.this]]


def test_stream_results_of_a_server_are_refreshed_by_one_batch():
    fake = start_fake()
    root = packetvanell.PV()
    try:
        fake.advertise("Stream.GetCounters/Batch")
        server = root.ServerAdd(fake.address, fake.port)
        try:
            port = server.PortCreate("trunk-1-1")
            streams = [port.TxStreamAdd(), port.TxStreamAdd()]
            snapshots = [made.ResultGet() for made in streams]
            fake.reply("Stream.GetCounters/Batch",
                       "L[L[I64[1],L[I32[100,170],I64[11,1]]],L[I64[2],L[I32[100,170],I64[22,1]]]]")
            start = len(fake.log())
            root.ResultsRefresh(packetvanell.AbstractRefreshableResultList(snapshots))
            (batch,) = fake.log(start)
            assert batch.command == "Stream.GetCounters/Batch"
            assert [snapshot.PacketCountGet() for snapshot in snapshots] == [11, 22]
        finally:
            root.ServerRemove(server)
    finally:
        fake.close()


def test_a_group_of_streams_on_two_servers():
    fakes = [start_fake(), start_fake()]
    root = packetvanell.PV()
    servers = []
    try:
        for fake in fakes:
            fake.advertise(*GROUP_COMMANDS)
            for command in GROUP_COMMANDS:
                fake.reply(command, "L[]")
            servers.append(root.ServerAdd(fake.address, fake.port))
        ports = [server.PortCreate("trunk-1-1") for server in servers]
        first, second, third = ports[0].TxStreamAdd(), ports[0].TxStreamAdd(), ports[1].TxStreamAdd()
        ids = {}
        for made, fake in ((first, fakes[0]), (second, fakes[0]), (third, fakes[1])):
            start = len(fake.log())
            made.Stop()
            ids[made.this.__int__()] = identifier("%s %s" % (fake.log(start)[0].command, fake.log(start)[0].arguments))
        group = root.ScheduleGroupCreate()
        for made in (first, second, third):
            group.MembersAdd(made)
        assert group.MembersLengthGet() == 3

        def sent():
            lines = []
            for fake in fakes:
                lines.append([(entry.command, entry.arguments) for entry in fake.log(marks[fake])
                              if entry.command.startswith("ScheduleGroup.")])
                marks[fake] = len(fake.log())
            return lines

        marks = {fake: len(fake.log()) for fake in fakes}
        group.Prepare()
        (on_first,), (on_second,) = sent()
        assert on_first[0] == "ScheduleGroup.Prepare"
        assert sorted(on_first[1][len("L[I64["):-2].split(",")) == sorted(
            ids[made.this.__int__()][4:-1] for made in (first, second))
        assert on_second == ("ScheduleGroup.Prepare", "L[%s]" % ids[third.this.__int__()])

        # A stream removed from its port leaves the group: the next requests leave it out.
        ports[0].TxStreamRemove(second)
        assert group.MembersLengthGet() == 2
        group.Start()
        group.Stop()
        first_requests, second_requests = sent()
        assert first_requests == [("ScheduleGroup.Start", "L[%s]" % ids[first.this.__int__()]),
                                  ("ScheduleGroup.Stop", "L[%s]" % ids[first.this.__int__()])]
        assert [command for command, _ in second_requests] == ["ScheduleGroup.Start", "ScheduleGroup.Stop"]
        group.MembersClear()
    finally:
        for server in servers:
            root.ServerRemove(server)
        for fake in fakes:
            fake.close()


def history_text(timestamp, interval, cumulative):
    """A history reply; each sample a list of (counter, value) pairs."""
    def samples(items):
        return "L[%s]" % ",".join("L[I32[%s],I64[%s]]" % (",".join(str(key) for key, _ in sample),
                                                        ",".join(str(value) for _, value in sample))
                                  for sample in items)
    return "L[I64[%d],%s,%s]" % (timestamp, samples(interval), samples(cumulative))


def test_history_samples_merge_by_time_and_dropped_ones_are_refused(stream, fake):
    fake.reply("Stream.GetHistoryCounters",
               history_text(1, [[(120, 10), (100, 1)], [(120, 20), (100, 2)]], [[(120, 10), (100, 1)]]))
    try:
        history = stream.ResultHistoryGet()
        assert history.this == stream.ResultHistoryGet().this
        # The running sample is updated in place, a new time appended.
        fake.reply("Stream.GetHistoryCounters",
                   history_text(2, [[(120, 20), (100, 3)], [(120, 30), (100, 4)]], [[(120, 10), (100, 5)]]))
        history.Refresh()
    finally:
        fake.reset("Stream.GetHistoryCounters")
    interval = history.IntervalGet()
    assert isinstance(interval, tuple) and all(isinstance(sample, packetvanell.StreamResultData) for sample in interval)
    assert [sample.PacketCountGet() for sample in interval] == [1, 3, 4]
    assert [sample.TimestampGet() for sample in interval] == [10, 20, 30]
    assert history.IntervalLatestGet().PacketCountGet() == 3
    assert history.CumulativeLengthGet() == 1 and history.CumulativeLatestGet().PacketCountGet() == 5
    assert history.IntervalGetByTime(20).this == interval[1].this
    assert interval[0].IntervalDurationGet() == 10 ** 9  # the history's sampling interval
    assert history.RefreshTimestampGet() == 2
    with pytest.raises(packetvanell.ConfigError):
        history.IntervalGetByIndex(3)
    raises(OverflowError, argument_text("StreamResultHistory_IntervalGetByIndex", 2, "size_t"),
           _packetvane.StreamResultHistory_IntervalGetByIndex, history, -1)

    history.Clear()
    assert history.IntervalGet() == ()
    for dropped in interval:
        with pytest.raises(ReferenceError):
            dropped.PacketCountGet()


def test_frame_histories_and_their_samples(frame, fake):
    fake.reply("Frame.GetHistoryCounters", history_text(3, [], [[(120, 7), (100, 9)]]))
    try:
        history = frame.ResultHistoryGet()
    finally:
        fake.reset("Frame.GetHistoryCounters")
    (sample,) = history.CumulativeGet()
    assert isinstance(sample, packetvanell.FrameResultData)
    assert (sample.TimestampGet(), sample.PacketCountGet()) == (7, 9)
    raises(TypeError, argument_text("StreamResultData_PacketCountGet", 1, "API::StreamResultData const *"),
           _packetvane.StreamResultData_PacketCountGet, sample)
    history.SamplingIntervalDurationSet(500)
    assert history.CumulativeGet() == ()
    with pytest.raises(ReferenceError):
        sample.TimestampGet()
    assert history.SamplingIntervalDurationGet() == 500
