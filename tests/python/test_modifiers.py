"""Variation inside a stream from Python: size modifiers of frames and of a whole stream, field
modifiers, the counters per frame size, and transmit tags with their formats and metrics. The
module's fake traffic server allows frames up to 9000 bytes, starts a field modifier at offset 56,
length 2, values 0 to 65535 in steps of 1, counts 10 and 20 packets of 60 and 61 bytes for a size
modifier, and reports a time-stamp tag in 10 ns units, 8 bytes long, aligned to 1 byte."""

import pytest

import _packetvane
import packetvanell
from conftest import argument_text, cut_short, raises, start_fake, wait_for_request


@pytest.fixture
def stream(port):
    return port.TxStreamAdd()


@pytest.fixture
def frame(stream):
    return stream.FrameAdd()


def identifier(request):
    """The identifier of the object a request is for ("I64[<n>]")."""
    return request[request.index("L[") + 2:request.index("]") + 1]


def frame_id(frame, requests):
    """The frame's identifier, read from a content request."""
    requests.new()
    frame.BytesSet("00" * 60)
    (sent,) = requests.new()
    return identifier(sent)


def without_port_queries(requests):
    return [request for request in requests if not request.startswith("Port.GetMaximumMDL")]


def test_frame_size_modifiers_send_their_whole_rule(frame, requests):
    fid = frame_id(frame, requests)
    growing = frame.ModifierSizeGrowingSet()
    assert (growing.MinimumGet(), growing.MaximumGet(), growing.StepGet(), growing.IterationGet()) == (60, 1514, 1, 1)
    growing.StepSet(4)
    sent = requests.new()
    assert [request.split(" ")[0] for request in sent] == ["Port.GetMaximumMDL"] * 2 + ["Frame.SetGrowingSizeModifier"] \
        + ["Port.GetMaximumMDL"] * 2 + ["Frame.SetGrowingSizeModifier"]
    assert without_port_queries(sent) == [
        "Frame.SetGrowingSizeModifier L[%s,I64[60],I64[1514],I64[1],I64[1]]" % fid,
        "Frame.SetGrowingSizeModifier L[%s,I64[60],I64[1514],I64[4],I64[1]]" % fid]
    for size in (59, -5, 9001):
        with pytest.raises(packetvanell.ConfigError):
            growing.MinimumSet(size)
    assert without_port_queries(requests.new()) == []
    assert growing.MinimumGet() == 60

    random = frame.ModifierSizeRandomSet()
    assert (random.MinimumGet(), random.MaximumGet()) == (60, 1514)
    random.MaximumSet(9000)
    assert without_port_queries(requests.new()) == [
        "Frame.SetRandomSizeModifier L[%s,I64[60],I64[1514]]" % fid,
        "Frame.SetRandomSizeModifier L[%s,I64[60],I64[9000]]" % fid]
    assert frame.ModifierSizeGrowingGet() is None
    assert frame.ModifierSizeRandomGet().this == random.this
    base = frame.ModifierSizeGet()
    assert type(base) is packetvanell.FrameSizeModifier
    assert (_packetvane.FrameSizeModifierRandom_StreamGet(random).this, base.FrameGet().this) == \
        (frame.StreamGet().this, frame.this)
    assert (_packetvane.FrameSizeModifier_DEFAULT_MIN_SIZE, _packetvane.FrameSizeModifierGrowing_DEFAULT_STEP_SIZE) == (60, 1)
    frame.ModifierSizeRandomDestroy(random)
    assert frame.ModifierSizeGet() is None


def test_a_stream_size_modifier_fans_out_to_its_frames_in_creation_order(stream, requests):
    frames = [stream.FrameAdd() for _ in range(3)]
    ids = [frame_id(frame, requests) for frame in frames]
    assert stream.ModifierFrameGet() is None
    modifier = stream.GrowingSizeModifierAdd()
    sent = without_port_queries(requests.new())
    assert [identifier(request) for request in sent] == [fid for fid in ids for _ in range(5)]
    assert isinstance(stream.ModifierFrameGet(), packetvanell.AbstractModifier)
    modifier.StepSet(2 ** 32 + 3)
    assert modifier.StepGet() == 2 ** 32 + 3
    assert [frame.ModifierSizeGrowingGet().StepGet() for frame in frames] == [3, 3, 3]
    assert without_port_queries(requests.new())[-1] == \
        "Frame.SetGrowingSizeModifier L[%s,I64[60],I64[1514],I64[3],I64[1]]" % ids[-1]
    with pytest.raises(packetvanell.ConfigError) as raised:
        modifier.MinimumSet(-1)  # read as unsigned: exceeds the largest frame size
    assert "18446744073709551615" in str(raised.value)
    late = stream.FrameAdd()
    assert late.ModifierSizeGet() is None
    modifier.ReCommitValues(late)
    assert late.ModifierSizeGrowingGet().StepGet() == 3
    raises(ValueError, "invalid null reference " + argument_text("StreamGrowingSizeModifier_ReCommitValues", 2,
                                                                 "API::Frame &"),
           _packetvane.StreamGrowingSizeModifier_ReCommitValues, modifier, None)

    random = stream.RandomSizeModifierAdd()
    assert all(frame.ModifierSizeRandomGet() is not None for frame in frames)
    assert (random.MinimumGet(), random.MaximumGet()) == (60, 1514)
    stream.ModifierFrameDestroy()
    stream.ModifierFrameDestroy()
    assert stream.ModifierFrameGet() is None
    assert frames[0].ModifierSizeRandomGet() is not None


def test_only_the_timing_modifiers_pass_for_objects(stream):
    """The stream's size modifiers are related to no other type: the object entry points refuse
    them as they refuse any other proxy that is no object, and only their own entry points take
    them. Each modifier replaces the stream's one of its kind before, so each is tried as it is
    made."""
    dispatch = ("Wrong number or type of arguments for overloaded function 'AbstractObject_DescriptionGet'.\n"
                "  Possible C/C++ prototypes are:\n"
                "    API::AbstractObject::DescriptionGet(API::DescriptionFormat)\n"
                "    API::AbstractObject::DescriptionGet()\n")
    refresh = argument_text("AbstractObject_Refresh", 1, "API::AbstractObject *")
    cases = ((stream.GrowingSizeModifierAdd, _packetvane.StreamGrowingSizeModifier_MinimumGet),
             (stream.RandomSizeModifierAdd, _packetvane.StreamRandomSizeModifier_MinimumGet),
             (packetvanell.StringList, None))
    for add, minimum in cases:
        refused = add()
        raises(NotImplementedError, dispatch, _packetvane.AbstractObject_DescriptionGet, refused)
        raises(NotImplementedError, dispatch, _packetvane.AbstractObject_DescriptionGet, refused, 0)
        raises(TypeError, refresh, _packetvane.AbstractObject_Refresh, refused)
        assert minimum is None or minimum(refused) == 60
    for add, name in ((stream.MultipleBurstModifierAdd, "MultipleBurstModifier"),
                      (stream.NormalDistributionTimingModifierAdd, "NormalDistributionTimingModifier")):
        timing = add()
        assert _packetvane.AbstractObject_DescriptionGet(timing).startswith(name + ": {")
        assert _packetvane.AbstractObject_Refresh(timing) is None


def kind(modifier):
    """The class name a held modifier describes itself with."""
    return _packetvane.AbstractObject_DescriptionGet(modifier).split(":")[0]


# A replacement whose set-up request went out before Ctrl-C: name, a getter of the modifier
# replaced, the replacing call, the request held back, and what the stream and its frame then hold.
REPLACEMENTS_CUT_SHORT = [
    ("a frame's size modifier", lambda stream, frame: frame.ModifierSizeRandomSet().MinimumGet,
     lambda stream, frame: frame.ModifierSizeGrowingSet(), "Frame.SetGrowingSizeModifier",
     lambda stream, frame: kind(frame.ModifierSizeGet()), "FrameSizeModifierGrowing"),
    ("a stream's size modifier", lambda stream, frame: stream.RandomSizeModifierAdd().MinimumGet,
     lambda stream, frame: stream.GrowingSizeModifierAdd(), "Frame.SetGrowingSizeModifier",
     lambda stream, frame: (kind(stream.ModifierFrameGet()), kind(frame.ModifierSizeGet())),
     ("StreamGrowingSizeModifier", "FrameSizeModifierGrowing")),
    ("a stream's timing modifier", lambda stream, frame: stream.MultipleBurstModifierAdd().BurstSizeGet,
     lambda stream, frame: stream.NormalDistributionTimingModifierAdd(), "Stream.SetNormalDistributionModifier",
     lambda stream, frame: kind(stream.ModifierTimingGet()), "NormalDistributionTimingModifier"),
]


@pytest.mark.parametrize("row", REPLACEMENTS_CUT_SHORT, ids=[row[0] for row in REPLACEMENTS_CUT_SHORT])
def test_a_replacement_cut_short_after_its_rule_went_out_holds_the_new_modifier(stream, frame, fake, row):
    _, make_old, replace, command, held, expected = row
    old = make_old(stream, frame)
    cut_short(fake, command, lambda: replace(stream, frame))
    assert held(stream, frame) == expected
    with pytest.raises(ReferenceError):
        old()


def test_field_modifiers_read_the_server_and_a_frame_takes_one(frame, requests, fake):
    fid = frame_id(frame, requests)
    counter = frame.ModifierFieldIncrementalAdd()
    reads = ["Offset", "Length", "InitialValue", "MinimumValue", "MaximumValue", "ValueStep"]
    assert requests.new() == ["FrameModifier.AddIncrementalFieldModifier L[%s]" % fid] + \
        ["FrameModifier.GetFieldModifier%s L[I64[501]]" % name for name in reads]
    assert (counter.OffsetGet(), counter.LengthGet(), counter.InitialValueGet(), counter.MinimumGet(),
            counter.MaximumGet(), counter.StepGet()) == (56, 2, 0, 0, 65535, 1)
    assert _packetvane.FrameFieldModifier_OffsetGet(counter) == 56
    raises(RuntimeError, "Korvanta::Communication::UnsupportedConfig: UnsupportedConfig", frame.ModifierFieldRandomAdd)
    assert requests.new() == []
    assert [listed.this for listed in frame.ModifierFieldIncrementalGet()] == [counter.this]
    assert len(frame.ModifierFieldRandomGet()) == 0

    fake.reply("FrameModifier.GetFieldModifierMinimumValue", "I64[7]")
    try:
        counter.MinimumSet(5)
    finally:
        fake.reset("FrameModifier.GetFieldModifierMinimumValue")
    counter.StepSet(-1)
    assert requests.new() == [
        "FrameModifier.SetFieldModifierMinimumValue L[I64[501],I64[5]]",
        "FrameModifier.GetFieldModifierInitialValue L[I64[501]]",
        "FrameModifier.GetFieldModifierMinimumValue L[I64[501]]",
        "FrameModifier.GetFieldModifierMaximumValue L[I64[501]]",
        "FrameModifier.SetFieldModifierValueStep L[I64[501],I64[-1]]"]
    assert (counter.MinimumGet(), counter.StepGet()) == (7, -1)

    start = len(fake.log())
    frame.ModifierFieldIncrementalDestroy(counter)
    assert wait_for_request(fake, "FrameModifier.DestroyFieldModifier", start)  # not awaited
    assert requests.new() == ["FrameModifier.DestroyFieldModifier L[I64[501]]"]
    random = frame.ModifierFieldRandomAdd()
    random.OffsetSet(12)
    assert requests.new()[-1] == "FrameModifier.SetFieldModifierOffset L[I64[502],I32[12]]"
    assert [listed.this for listed in frame.ModifierFieldRandomGet()] == [random.this]
    raises(TypeError, argument_text("FrameFieldModifierIncremental_OffsetGet", 1,
                                    "API::FrameFieldModifierIncremental const *"),
           _packetvane.FrameFieldModifierIncremental_OffsetGet, random)
    raises(OverflowError, argument_text("FrameFieldModifier_LengthSet", 2, "std::int32_t"),
           _packetvane.FrameFieldModifier_LengthSet, random, 2 ** 31)


# A field modifier's setter that reads the range back, cut short in the request held (the setting
# itself or the read-back of the same value): its kind, the setter and getter, and that request.
READ_BACK_CUT_SHORT = [
    ("Incremental", "InitialValue", "SetFieldModifierInitialValue"),
    ("Incremental", "InitialValue", "GetFieldModifierInitialValue"),
    ("Incremental", "Minimum", "SetFieldModifierMinimumValue"),
    ("Incremental", "Minimum", "GetFieldModifierMinimumValue"),
    ("Incremental", "Maximum", "SetFieldModifierMaximumValue"),
    ("Random", "Minimum", "SetFieldModifierMinimumValue"),
    ("Random", "Maximum", "SetFieldModifierMaximumValue"),
    ("Random", "Maximum", "GetFieldModifierMaximumValue"),
]


@pytest.mark.parametrize("kind, value, held", READ_BACK_CUT_SHORT,
                         ids=["%s-%s-%s" % row for row in READ_BACK_CUT_SHORT])
def test_a_field_modifier_setter_cut_short_keeps_the_value_it_sent(frame, fake, kind, value, held):
    modifier = getattr(frame, "ModifierField%sAdd" % kind)()
    getters = {name: getattr(modifier, name + "Get") for name in ("InitialValue", "Minimum", "Maximum")
               if hasattr(modifier, name + "Get")}
    before = {name: getter() for name, getter in getters.items()}
    cut_short(fake, "FrameModifier." + held, lambda: getattr(modifier, value + "Set")(109))
    assert {name: getter() for name, getter in getters.items()} == dict(before, **{value: 109})


def test_the_size_modifier_counts_packets_per_size_behind_one_dispatcher(frame, requests):
    fid = frame_id(frame, requests)
    snapshot = frame.ModifierSizeRandomSet().ResultGet()
    assert frame.ModifierSizeGet().ResultGet().this == snapshot.this
    assert without_port_queries(requests.new())[-1] == "Frame.GetFrameSizeModifierResult L[%s]" % fid
    assert (snapshot.PacketCountGet(), snapshot.PacketCountGet(60), snapshot.PacketCountGet(61),
            snapshot.PacketCountGet(64)) == (30, 10, 20, 0)
    assert (snapshot.PacketCountBelowMinimumGet(), snapshot.PacketCountAboveMaximumGet()) == (0, 0)
    assert (snapshot.ByteCountGet(), snapshot.IntervalDurationGet()) == (1900, 10 ** 9)
    with pytest.raises(packetvanell.DomainError):
        snapshot.FramesizeMaximumGet()
    prototypes = ("Wrong number or type of arguments for overloaded function "
                  "'FrameSizeModifierResultSnapshot_PacketCountGet'.\n"
                  "  Possible C/C++ prototypes are:\n"
                  "    API::FrameSizeModifierResultSnapshot::PacketCountGet() const\n"
                  "    API::FrameSizeModifierResultSnapshot::PacketCountGet(int32_t) const\n")
    for arguments in ((snapshot, 2 ** 31), (snapshot, "64"), (snapshot, 60, 61), ()):
        raises(NotImplementedError, prototypes, _packetvane.FrameSizeModifierResultSnapshot_PacketCountGet, *arguments)
    frame.ResultClear()
    assert snapshot.PacketCountGet(60) == 0
    assert snapshot.RefreshTimestampGet() == 0


TIME_FORMATS = [(0, "TimeStamp-Microseconds"), (1, "TimeStamp-Microseconds_CRC"), (2, "TimeStamp-10Nanoseconds")]
SEQUENCE_FORMATS = [(0, "SequenceNumber-0"), (1, "SequenceNumber-0_CRC")]


@pytest.mark.parametrize("kind, code, text", [(0, code, text) for code, text in TIME_FORMATS] +
                         [(1, code, text) for code, text in SEQUENCE_FORMATS] +
                         [(0, 3, None), (0, 7, None), (0, -1, None), (0, -2 ** 31, None), (1, 2, None),
                          (1, -1, None)])
def test_tag_formats_over_every_code(frame, fake, kind, code, text):
    tag = frame.FrameTagTimeGet() if kind == 0 else frame.FrameTagSequenceGet()
    fake.reply("Frame.GetTagFormat", "L[I32[%d],I32[%d]]" % (kind, code))
    try:
        format = tag.FormatGet()
    finally:
        fake.reset("Frame.GetTagFormat")
    assert format.TypeGet() == tag.TypeGet() == kind
    typed = format.TimeStampFormatGet if kind == 0 else format.SequenceNumberFormatGet
    other = format.SequenceNumberFormatGet if kind == 0 else format.TimeStampFormatGet
    if text is None:
        # The error names the enumeration by its own type name.
        enumeration = "packet::TagFormat::" + ("TimeStampFormat" if kind == 0 else "SequenceNumberFormat")
        for call in (typed, format.FormatStringGet, tag.FormatStringGet):
            raises(RuntimeError, "API::InvalidEnumException<%s>: localhost\tInvalidEnumException\t%s: %d" % (
                enumeration, enumeration, code), call)
    else:
        assert (typed(), format.FormatStringGet(), tag.FormatStringGet()) == (code, text, text)
    # Asking a format for the other kind's encoding is a tag-type mismatch.
    with pytest.raises(packetvanell.TechnicalError) as raised:
        other()
    assert "PacketvanePacketTagFormat::" in str(raised.value)


def test_transmit_tags_are_made_once_and_ask_the_server(frame, requests):
    fid = frame_id(frame, requests)
    time = frame.FrameTagTimeGet()
    assert frame.FrameTagTimeGet().this == time.this
    sequence = frame.FrameTagSequenceGet()
    assert requests.new() == ["Frame.EnableTag L[%s,I32[0],I32[0]]" % fid, "Frame.EnableTag L[%s,I32[1],I32[0]]" % fid]
    assert (time.TypeGet(), sequence.TypeGet(), time.IsEnabled()) == (
        _packetvane.FrameTagType_TimeStamp, _packetvane.FrameTagType_SequenceNumber, False)
    time.Enable(True)
    time.PositionSet(3000000000)
    time.PositionAutomaticSet()
    assert time.IsEnabled() is True
    metrics = time.MetricsGet()
    assert time.MetricsGet().this == metrics.this
    assert (metrics.LengthGet(), metrics.AlignmentGet()) == (8, 1)
    assert metrics.FrameTagGet().this == time.this
    assert time.FormatStringGet() == "TimeStamp-10Nanoseconds"
    assert requests.new() == ["Frame.EnableTag L[%s,I32[0],I32[1]]" % fid,
                              "Frame.SetTagPosition L[%s,I32[0],I32[-1294967296]]" % fid,
                              "Frame.SetAutomaticTagPosition L[%s,I32[0]]" % fid,
                              "Frame.GetTagMetrics L[%s,I32[0]]" % fid,
                              "Frame.GetTagFormat L[%s,I32[0]]" % fid]
    assert _packetvane.FrameTag_PositionGet(sequence) == 0
    time.MetricsDestroy()
    with pytest.raises(ReferenceError):
        metrics.LengthGet()


def test_proxies_of_replaced_or_removed_modifiers_raise_instead_of_crashing(isolated):
    finished = isolated("""
        import os
        import packetvanell
        from fake_server import FakeServer
        fake = FakeServer(address="127.0.0.1", port=0, program=os.environ["FAKE_SERVER_PATH"])
        server = packetvanell.PV().ServerAdd(fake.address, fake.port)
        stream = server.PortCreate("trunk-1-1").TxStreamAdd()
        frame = stream.FrameAdd()
        growing = frame.ModifierSizeGrowingSet()
        snapshot = growing.ResultGet()
        frame.ModifierSizeRandomSet()
        field = frame.ModifierFieldIncrementalAdd()
        frame.ModifierFieldIncrementalDestroy(field)
        stream_size = stream.GrowingSizeModifierAdd()
        stream.RandomSizeModifierAdd()
        tag = frame.FrameTagTimeGet()
        format = tag.FormatGet()
        tag.FormatDestroy()
        for call in (growing.MinimumGet, snapshot.PacketCountGet, field.OffsetGet, stream_size.StepGet,
                     format.FormatStringGet):
            try:
                call()
            except ReferenceError:
                print("refused")
        packetvanell.PV().ServerRemove(server)
        fake.close()
    """)
    assert finished.returncode == 0, finished.stdout + finished.stderr
    assert finished.stdout.splitlines() == ["refused"] * 5


def test_size_modifier_counters_of_a_server_are_refreshed_by_one_batch():
    fake = start_fake()
    root = packetvanell.PV()
    try:
        fake.advertise("Frame.GetFrameSizeModifierResult/Batch")
        server = root.ServerAdd(fake.address, fake.port)
        try:
            stream = server.PortCreate("trunk-1-1").TxStreamAdd()
            snapshots = [stream.FrameAdd().ModifierSizeGrowingSet().ResultGet() for _ in range(2)]
            fake.reply("Frame.GetFrameSizeModifierResult/Batch",
                       "L[L[I64[1],L[I32[100,170],I64[11,1]],L[I32[64],I64[11]]],"
                       "L[I64[2],L[I32[100,170],I64[22,1]],L[I32[65],I64[22]]]]")
            start = len(fake.log())
            root.ResultsRefresh(packetvanell.AbstractRefreshableResultList(snapshots))
            (batch,) = fake.log(start)
            assert batch.command == "Frame.GetFrameSizeModifierResult/Batch"
            assert [(snapshot.PacketCountGet(), snapshot.PacketCountGet(64), snapshot.PacketCountGet(65))
                    for snapshot in snapshots] == [(11, 11, 0), (22, 0, 22)]
        finally:
            root.ServerRemove(server)
    finally:
        fake.close()
