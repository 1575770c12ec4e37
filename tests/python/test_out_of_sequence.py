"""Out-of-sequence detection from Python: detectors on a port that read the sequence-number tag
the transmitting side puts into its frames, their counters and the histories of them. The
module's fake traffic server reports 1000 frames, 3 out of sequence, 2 with an invalid tag, 5
missing with a biggest gap of 4, over one-second intervals, unless a test says otherwise."""

import pytest

import _packetvane
import packetvanell
from conftest import argument_text, raises
from test_transmit import history_text, identifier, results_emptied_when_cut_short


@pytest.fixture
def detector(port):
    return port.RxOutOfSequenceBasicAdd()


def test_a_stream_from_one_port_is_checked_on_another_with_the_transmit_tag(server, port, fake, requests):
    receiver = server.PortCreate("trunk-1-2")
    try:
        stream = port.TxStreamAdd()
        tag = stream.FrameAdd().FrameTagSequenceGet()
        tag.Enable(True)
        requests.new()
        detector = receiver.RxOutOfSequenceBasicAdd()
        (create, set_filter, clear) = requests.new()
        did = identifier(set_filter)
        assert create.startswith("OutOfSequence.Create L[")
        assert (set_filter, clear) == ("OutOfSequence.SetFilter L[%s,S[\"\"]]" % did,
                                       "OutOfSequence.ClearCounters L[%s]" % did)
        fake.reply("Frame.GetTagFormat", "L[I32[1],I32[1]]")
        try:
            detector.FrameTagSet(tag)
        finally:
            fake.reset("Frame.GetTagFormat")
        sent = [request.split(" ")[0] for request in requests.new()]
        assert sent[:3] == ["Frame.GetTagFormat", "Frame.GetTagMetrics", "Frame.GetTagPosition"]
        assert "OutOfSequence.SetTagPosition" in sent
        with pytest.raises(packetvanell.ConfigError):
            detector.FrameTagSet(stream.FrameGet()[0].FrameTagTimeGet())
        stream.Start()
        result = detector.ResultGet()
        assert isinstance(result, packetvanell.OutOfSequenceResultSnapshot)
        assert (result.PacketCountGet(), result.PacketCountOutOfSequenceGet(), result.PacketCountValidGet(),
                result.PacketCountInvalidGet(), result.PacketCountMissingGet(),
                result.BiggestSequenceNumberGapGet(), result.IntervalDurationGet()) == (1000, 3, 998, 2, 5, 4, 10 ** 9)
        assert isinstance(receiver.RxOutOfSequenceBasicGet(), packetvanell.OutOfSequenceList)
    finally:
        server.PortDestroy(receiver)


def test_a_results_clear_cut_short_leaves_the_results_empty(detector, fake):
    results_emptied_when_cut_short(fake, detector, "OutOfSequence")


def test_clearing_empties_the_results_in_place_and_removal_refuses_them(port, detector, fake, requests):
    requests.new()
    snapshot = _packetvane.OutOfSequence_ResultGet(detector)
    assert _packetvane.OutOfSequence_ResultGet(detector).this == snapshot.this
    assert [request.split(" ")[0] for request in requests.new()] == ["OutOfSequence.GetCounters"]
    fake.reply("OutOfSequence.GetHistoryCounters", history_text(1, [[(120, 10), (170, 1)]], []))
    try:
        history = detector.ResultHistoryGet()
    finally:
        fake.reset("OutOfSequence.GetHistoryCounters")
    (sample,) = history.IntervalGet()
    assert sample.IntervalDurationGet() == 10 ** 9, "from the history's sampling interval"
    raises(TypeError, argument_text("OutOfSequenceResultData_TimestampGet", 1, "API::OutOfSequenceResultData const *"),
           _packetvane.OutOfSequenceResultData_TimestampGet, snapshot)
    raises(ValueError, "invalid null reference " + argument_text("OutOfSequence_FilterSet", 2, "std::string const &"),
           _packetvane.OutOfSequence_FilterSet, detector, None)

    _packetvane.OutOfSequence_ResultClear(detector)
    assert snapshot.RefreshTimestampGet() == 0
    raises(packetvanell.DomainError, "The counter PacketCount is unavailable",
           _packetvane.OutOfSequenceResultSnapshot_PacketCountGet, snapshot)
    with pytest.raises(ReferenceError):
        sample.PacketCountGet()
    snapshot.Refresh()
    assert snapshot.PacketCountGet() == 1000

    port.RxOutOfSequenceBasicRemove(detector)
    for gone in (detector, snapshot, history):
        with pytest.raises(ReferenceError):
            _packetvane.AbstractObject_Refresh(gone)
