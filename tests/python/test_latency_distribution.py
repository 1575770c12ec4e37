"""Latency distributions from Python: histograms on a port with their range and buckets, their
counters and the histories of them. The module's fake traffic server reports a range of [0, 1 s[
in 1000 buckets of 1 ms, 1000 frames with 2 untagged ones, 3 below and 4 above the range, and a
bucket list of 5 values, unless a test says otherwise."""

import pytest

import _packetvane
import packetvanell
from conftest import argument_text, raises
from test_transmit import identifier


@pytest.fixture
def distribution(port):
    return port.RxLatencyDistributionAdd()


def test_a_port_adds_lists_and_removes_its_distributions(port, requests):
    requests.new()
    distribution = port.RxLatencyDistributionAdd()
    (create, get_range, set_filter) = requests.new()
    did = identifier(get_range)
    assert create.startswith("Latency.Tracker.Create L[")
    assert (get_range, set_filter) == ("Latency.Tracker.GetRange L[%s]" % did,
                                       "Latency.Tracker.SetFilter L[%s,S[\"\"]]" % did)
    listed = port.RxLatencyDistributionGet()
    assert isinstance(listed, packetvanell.LatencyDistributionList)
    assert [item.this for item in listed] == [distribution.this]
    assert isinstance(distribution, packetvanell.Latency)
    snapshot = distribution.ResultGet()
    port.RxLatencyDistributionRemove(distribution)
    assert len(port.RxLatencyDistributionGet()) == 0
    for gone in (distribution, snapshot):
        with pytest.raises(ReferenceError):
            _packetvane.AbstractObject_Refresh(gone)


def test_the_range_is_held_and_the_buckets_are_asked_every_time(distribution, fake, requests):
    assert (distribution.RangeMinimumGet(), distribution.RangeMaximumGet()) == (0, 10 ** 9)
    requests.new()
    _packetvane.LatencyDistribution_RangeSet(distribution, 0, 750000000)
    held = distribution.RangeGet()
    assert isinstance(held, packetvanell.Int64Pair)
    assert (held.first, held.second) == (0, 750000000)
    assert (distribution.BucketWidthGet(), distribution.BucketCountGet()) == (1000000, 1000)
    did = identifier(requests.new()[0])
    assert requests.new() == []
    distribution.BucketCountGet()
    assert requests.new() == ["Latency.Tracker.GetBucketCount L[%s]" % did]

    with pytest.raises(TypeError):
        _packetvane.LatencyDistribution_RangeSet(distribution, (0, 750000000))
    raises(TypeError, argument_text("LatencyDistribution_RangeSet", 3, "int64_t"),
           _packetvane.LatencyDistribution_RangeSet, distribution, 0, 1.5)
    raises(OverflowError, argument_text("LatencyDistribution_RangeSet", 2, "int64_t"),
           _packetvane.LatencyDistribution_RangeSet, distribution, 2 ** 63, 0)
    fake.fail("Latency.Tracker.SetRange", ["ConfigError"], "bad range")
    try:
        with pytest.raises(packetvanell.ConfigError):
            distribution.RangeSet(750000000, 0)
    finally:
        fake.reset("Latency.Tracker.SetRange")
    assert (distribution.RangeGet().first, distribution.RangeGet().second) == (0, 750000000)


def test_a_short_range_reply_raises_and_leaves_no_distribution(port, fake, requests):
    fake.reply("Latency.Tracker.GetRange", "L[I64[5]]")
    try:
        with pytest.raises(RuntimeError) as raised:
            port.RxLatencyDistributionAdd()
    finally:
        fake.reset("Latency.Tracker.GetRange")
    assert "out_of_range" in str(raised.value)
    assert len(port.RxLatencyDistributionGet()) == 0


def test_every_result_get_replaces_the_snapshot_and_the_old_proxy_is_refused(distribution, fake):
    first = _packetvane.LatencyDistribution_ResultGet(distribution)
    buckets = first.PacketCountBucketsGet()
    assert isinstance(buckets, packetvanell.Int64List)
    assert list(buckets) == [0, 10, 980, 5, 0]
    buckets[0] = 7
    assert first.PacketCountBucketsGet()[0] == 0
    assert (first.PacketCountValidGet(), first.PacketCountBelowMinimumGet(),
            first.PacketCountAboveMaximumGet()) == (998, 3, 4)
    assert (first.RangeMaximumGet(), first.BucketWidthGet(), first.BucketCountGet()) == (10 ** 9, 10 ** 6, 1000)

    fake.reply("Latency.Tracker.GetCounters", "L[I64[7],L[I32[100,250],I64[5,4294967297]]]")
    try:
        second = distribution.ResultGet()
    finally:
        fake.reset("Latency.Tracker.GetCounters")
    assert second.this != first.this
    with pytest.raises(ReferenceError):
        first.PacketCountGet()
    with pytest.raises(ReferenceError):
        _packetvane.AbstractObject_Refresh(first)
    assert (second.RefreshTimestampGet(), second.BucketCountGet()) == (7, 1)
    assert list(second.PacketCountBucketsGet()) == []
    assert (second.PacketCountInvalidGet(), second.PacketCountAboveMaximumGet()) == (0, 0)
    raises(packetvanell.DomainError, "The counter FramesizeMinimum is unavailable",
           _packetvane.LatencyDistributionResultSnapshot_FramesizeMinimumGet, second)
    raises(TypeError, argument_text("LatencyDistribution_ResultGet", 1, "API::LatencyDistribution *"),
           _packetvane.LatencyDistribution_ResultGet, second)


def test_a_sequence_tag_is_copied_without_a_kind_check(port, distribution, requests):
    frame = port.TxStreamAdd().FrameAdd()
    sequence = frame.FrameTagSequenceGet()
    requests.new()
    _packetvane.LatencyDistribution_FrameTagSet(distribution, sequence)
    assert [request.split(" ")[0] for request in requests.new()] == [
        "Frame.GetTagFormat", "Latency.Tracker.SetTagFormat", "Frame.GetTagMetrics", "Latency.Tracker.SetTagMetrics",
        "Frame.GetTagPosition", "Latency.Tracker.SetTagPosition"]
    with pytest.raises(packetvanell.ConfigError):
        _packetvane.TaggedRx_FrameTagSet(distribution, sequence)


def test_history_samples_carry_their_buckets(distribution, fake):
    def sample(time, frames):
        return "L[I32[120,100,270],I64[%d,%d,9]]" % (time, frames)
    fake.reply("Latency.Tracker.GetHistoryCounters",
               "L[I64[3],L[%s,%s],L[%s],L[I64[1,2],I64[3]],L[I64[4]]]"
               % (sample(10, 1), sample(20, 2), sample(10, 5)))
    try:
        history = distribution.ResultHistoryGet()
    finally:
        fake.reset("Latency.Tracker.GetHistoryCounters")
    interval = history.IntervalGet()
    assert isinstance(interval, tuple)
    assert all(isinstance(item, packetvanell.LatencyDistributionResultData) for item in interval)
    assert [list(item.PacketCountBucketsGet()) for item in interval] == [[1, 2], [3]]
    assert [item.this for item in history.IntervalCompletedGet()] == [interval[0].this]
    assert history.CumulativeCompletedGet() == ()
    assert history.CumulativeLatestGet().PacketCountBelowMinimumGet() == 9
    raises(packetvanell.DomainError, "The counter PacketCountAboveMaximum is unavailable",
           _packetvane.LatencyDistributionResultData_PacketCountAboveMaximumGet, interval[0])
    raises(packetvanell.DomainError, "The counter IntervalDuration is unavailable",
           _packetvane.LatencyDistributionResultData_IntervalDurationGet, interval[0])
