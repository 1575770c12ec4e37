"""Triggers from Python: basic triggers with their snapshot and history, frame-size distributions,
the port's lists of them, and a stream counted on another port. The module's fake traffic server
keeps the filters it is sent and reports, for every trigger, 1000 frames of 64 bytes over
one-second intervals, an empty history, and all 1000 frames at 64 bytes per size distribution,
unless a test says otherwise."""

import pytest

import _packetvane
import packetvanell
from conftest import argument_text, raises, start_fake
from test_transmit import results_emptied_when_cut_short

TRIGGER_COMMANDS = ("Trigger.GetCounters", "Trigger.GetHistoryCounters", "Trigger.SetFilter",
                    "Trigger.GetIntervalDuration", "SizeDistribution.GetCounters")


@pytest.fixture
def canned(fake):
    """Canned replies of the trigger commands made by the test are dropped after it."""
    yield fake
    fake.reset(*TRIGGER_COMMANDS)


@pytest.fixture
def trigger(port):
    return port.RxTriggerBasicAdd()


def counters(timestamp, pairs):
    """A counters reply: L[I64[timestamp], L[I32[ids], I64[values]]]."""
    return "L[I64[%d],%s]" % (timestamp, counter_map(pairs))


def counter_map(pairs):
    return "L[I32[%s],I64[%s]]" % (",".join(str(i) for i, _ in pairs), ",".join(str(v) for _, v in pairs))


def history(timestamp, intervals, cumulatives):
    return "L[I64[%d],L[%s],L[%s]]" % (timestamp, ",".join(intervals), ",".join(cumulatives))


def trigger_id(requests_logged):
    """The identifier of the trigger that the first logged request names ("I64[<n>]")."""
    first = requests_logged[0]
    return first[first.index("L[") + 2:first.index("]") + 1]


def test_a_stream_from_one_port_is_counted_by_a_trigger_on_another(server, canned, requests):
    sender = server.PortCreate("trunk-1-1")
    receiver = server.PortCreate("trunk-1-2")
    try:
        stream = sender.TxStreamAdd()
        stream.FrameAdd().BytesSet("ff" * 6 + "00ff00000001" + "0800" + "00" * 46)
        stream.NumberOfFramesSet(1000)
        trigger = receiver.RxTriggerBasicAdd()
        trigger.FilterSet("ether src 00:ff:00:00:00:01")
        sizes = receiver.RxTriggerSizeDistributionAdd()
        snapshot, distribution = trigger.ResultGet(), sizes.ResultGet()
        stream.Start()
        canned.reply("Trigger.GetCounters", counters(7, [(100, 1000), (110, 64000), (150, 64), (160, 64),
                                                         (170, 1000000000)]))
        requests.new()
        packetvanell.PV().ResultsRefresh(packetvanell.AbstractRefreshableResultList([snapshot, distribution]))
        assert sorted(line.split(" ")[0] for line in requests.new()) == ["SizeDistribution.GetCounters",
                                                                         "Trigger.GetCounters"]
        assert (snapshot.PacketCountGet(), snapshot.ByteCountGet(), snapshot.RefreshTimestampGet()) == (1000, 64000, 7)
        assert (snapshot.FramesizeMinimumGet(), snapshot.FramesizeMaximumGet()) == (64, 64)
        assert (distribution.PacketCountGet(), distribution.PacketCountGet(64), distribution.PacketCountGet(65)) == (
            1000, 1000, 0)
        assert stream.ResultGet().PacketCountGet() == 1000
    finally:
        server.PortDestroy(receiver)
        server.PortDestroy(sender)


def test_a_new_filter_is_sent_then_the_counters_cleared_and_the_held_snapshot_emptied(trigger, requests):
    requests.new()
    first, second = trigger.ResultGet(), trigger.ResultGet()
    assert first.this == second.this
    assert trigger.FilterGet() == ""
    (fetch,) = requests.new()
    tid = trigger_id([fetch])
    assert _packetvane.TriggerBasic_FilterSet(trigger, "udp") is None
    assert requests.new() == [
        "Trigger.SetFilter L[%s,S[\"udp\"]]" % tid,
        "Trigger.GetHistoryCounters L[%s]" % tid,
        "Trigger.GetIntervalDuration L[%s]" % tid,
        "Trigger.ClearCounters L[%s]" % tid,
    ]
    assert _packetvane.TriggerBasic_FilterGet(trigger) == "udp"
    for snapshot in (first, second):
        with pytest.raises(packetvanell.DomainError):
            _packetvane.TriggerBasicResultSnapshot_PacketCountGet(snapshot)
        assert snapshot.RefreshTimestampGet() == 0
        assert snapshot.IntervalDurationGet() == 1000000000
    _packetvane.AbstractObject_Refresh(first)
    assert second.PacketCountGet() == 1000


def test_a_refused_filter_keeps_the_filter_and_the_counters(trigger, canned, requests):
    snapshot = trigger.ResultGet()
    canned.fail("Trigger.SetFilter", ["ConfigError"], "syntax error")
    requests.new()
    with pytest.raises(packetvanell.ConfigError):
        trigger.FilterSet("((")
    assert [line.split(" ")[0] for line in requests.new()] == ["Trigger.SetFilter"]
    assert trigger.FilterGet() == ""
    assert snapshot.PacketCountGet() == 1000


def test_the_history_merges_in_time_order_and_drops_samples_that_scripts_then_cannot_use(trigger, canned):
    canned.reply("Trigger.GetHistoryCounters", history(10, [counter_map([(120, 1), (100, 1)])],
                                                      [counter_map([(120, 1), (100, 1)])]))
    h = trigger.ResultHistoryGet()
    assert h.this == _packetvane.TriggerBasic_ResultHistoryGet(trigger).this
    running = h.CumulativeLatestGet()
    assert (running.PacketCountGet(), running.IntervalDurationGet(), running.TypeGet()) == (1, 1000000000, 0)
    assert h.IntervalLatestGet().TypeGet() == _packetvane.ResultDataType_Interval
    canned.reply("Trigger.GetHistoryCounters", history(20, [], [counter_map([(120, 1), (100, 5)]),
                                                               counter_map([(120, 3), (100, 9)]),
                                                               counter_map([(120, 2), (100, 8)])]))
    _packetvane.AbstractObject_Refresh(h)
    samples = _packetvane.TriggerBasicResultHistory_CumulativeGet(h)
    assert [sample.TimestampGet() for sample in samples] == [1, 3, 2]
    assert running.PacketCountGet() == 5  # the running sample renewed in place
    # A new sample completes its interval from the history; a renewed one has only what it was sent.
    raises(packetvanell.DomainError, "The counter IntervalDuration is unavailable", running.IntervalDurationGet)
    assert h.CumulativeGetByTime(3).PacketCountGet() == 9
    assert h.CumulativeGetByTime(3).IntervalDurationGet() == 1000000000
    assert (h.CumulativeLengthGet(), h.IntervalLengthGet(), h.RefreshTimestampGet()) == (3, 1, 20)
    raises(OverflowError, argument_text("TriggerBasicResultHistory_IntervalGetByIndex", 2, "std::size_t"),
           _packetvane.TriggerBasicResultHistory_IntervalGetByIndex, h, -1)
    with pytest.raises(packetvanell.ConfigError):
        h.CumulativeGetByIndex(3)

    h.SamplingIntervalDurationSet(500000000)
    assert (h.CumulativeLengthGet(), h.IntervalLengthGet(), h.SamplingIntervalDurationGet()) == (0, 0, 500000000)
    for gone in (running,) + samples:
        with pytest.raises(ReferenceError):
            gone.PacketCountGet()


# The operations that drop a basic trigger's samples: (name, call on trigger and history).
DROPPERS = [
    ("history clear", lambda trigger, h: _packetvane.TriggerBasicResultHistory_Clear(h)),
    ("result clear", lambda trigger, h: _packetvane.TriggerBasic_ResultClear(trigger)),
    ("new filter", lambda trigger, h: _packetvane.TriggerBasic_FilterSet(trigger, "udp")),
    ("sampling interval", lambda trigger, h: _packetvane.TriggerBasicResultHistory_SamplingIntervalDurationSet(h, 1)),
]


@pytest.mark.parametrize("name, drop", DROPPERS, ids=[name for name, _ in DROPPERS])
def test_samples_dropped_by_the_trigger_or_its_history_are_refused(trigger, canned, name, drop):
    canned.reply("Trigger.GetHistoryCounters", history(10, [counter_map([(120, 1), (170, 1)])],
                                                      [counter_map([(120, 1), (170, 1)])]))
    h = trigger.ResultHistoryGet()
    held = h.CumulativeGet() + h.IntervalGet()
    assert [sample.TypeGet() for sample in held] == [0, 1]
    drop(trigger, h)
    assert (h.CumulativeLengthGet(), h.IntervalLengthGet()) == (0, 0)
    for gone in held:
        with pytest.raises(ReferenceError):
            _packetvane.TriggerBasicResultData_TimestampGet(gone)
    assert h.RefreshTimestampGet() == 10


def test_the_port_lists_its_triggers_and_removing_one_refuses_its_proxies(port, trigger):
    other = port.RxTriggerBasicAdd()
    sizes = port.RxTriggerSizeDistributionAdd()
    listed = port.RxTriggerBasicGet()
    assert isinstance(listed, packetvanell.TriggerBasicList)
    assert (listed.size(), listed.empty()) == (2, False)
    assert [made.this for made in listed] == [trigger.this, other.this]
    distributions = port.RxTriggerSizeDistributionGet()
    assert not distributions.empty() and not hasattr(distributions, "size")
    snapshot, h = trigger.ResultGet(), trigger.ResultHistoryGet()
    port.RxTriggerBasicRemove(trigger)
    port.RxTriggerSizeDistributionRemove(sizes)
    for gone in (trigger, snapshot, h, sizes):
        with pytest.raises(ReferenceError):
            _packetvane.AbstractObject_Refresh(gone)
    assert [made.this for made in port.RxTriggerBasicGet()] == [other.this]
    assert port.RxTriggerSizeDistributionGet().empty()
    # A trigger passes wherever a receive object is expected.
    _packetvane.Rx_FilterSet(other, "tcp")
    assert _packetvane.Rx_FilterGet(other) == other.FilterGet() == "tcp"


def test_size_distribution_filter_and_clear(port, canned, requests):
    sizes = port.RxTriggerSizeDistributionAdd()
    snapshot = sizes.ResultGet()
    _packetvane.TriggerSizeDistribution_FilterSet(sizes, "udp")
    assert _packetvane.TriggerSizeDistribution_FilterGet(sizes) == "udp"
    assert snapshot.PacketCountGet() == 1000  # kept until the next refresh
    requests.new()
    _packetvane.TriggerSizeDistribution_ResultClear(sizes)
    assert [line.split(" ")[0] for line in requests.new()] == ["SizeDistribution.ClearCounters"]
    assert (snapshot.RefreshTimestampGet(), snapshot.PacketCountGet(64)) == (0, 0)
    with pytest.raises(packetvanell.DomainError):
        snapshot.PacketCountBelowMinimumGet()


@pytest.mark.parametrize("add, service", [("RxTriggerBasicAdd", "Trigger"),
                                          ("RxTriggerSizeDistributionAdd", "SizeDistribution")],
                         ids=["basic", "size distribution"])
def test_a_results_clear_cut_short_leaves_the_results_empty(port, fake, add, service):
    results_emptied_when_cut_short(fake, getattr(port, add)(), service)


def test_binding_errors(port, trigger):
    sizes = port.RxTriggerSizeDistributionAdd()
    snapshot, distribution = trigger.ResultGet(), sizes.ResultGet()
    dispatch = ("Wrong number or type of arguments for overloaded function "
                "'TriggerSizeDistributionResultSnapshot_PacketCountGet'.\n"
                "  Possible C/C++ prototypes are:\n"
                "    API::TriggerSizeDistributionResultSnapshot::PacketCountGet() const\n"
                "    API::TriggerSizeDistributionResultSnapshot::PacketCountGet(int32_t) const\n")
    cases = [
        (TypeError, argument_text("TriggerBasic_ResultGet", 1, "API::TriggerBasic *"),
         _packetvane.TriggerBasic_ResultGet, (sizes,)),
        (TypeError, argument_text("TriggerBasic_FilterGet", 1, "API::TriggerBasic const *"),
         _packetvane.TriggerBasic_FilterGet, (snapshot,)),
        (TypeError, argument_text("TriggerBasic_FilterSet", 2, "std::string const &"),
         _packetvane.TriggerBasic_FilterSet, (trigger, b"udp")),
        (TypeError, argument_text("TriggerSizeDistribution_ResultClear", 1, "API::TriggerSizeDistribution *"),
         _packetvane.TriggerSizeDistribution_ResultClear, (trigger,)),
        (TypeError, argument_text("TriggerBasicResultSnapshot_PacketCountGet", 1,
                                  "API::TriggerBasicResultSnapshot const *"),
         _packetvane.TriggerBasicResultSnapshot_PacketCountGet, (distribution,)),
        (TypeError, argument_text("TriggerBasicResultData_TypeGet", 1, "API::TriggerBasicResultData const *"),
         _packetvane.TriggerBasicResultData_TypeGet, (snapshot,)),
        (TypeError, argument_text("PacketvanePort_RxTriggerBasicRemove", 2, "API::TriggerBasic &"),
         _packetvane.PacketvanePort_RxTriggerBasicRemove, (port, sizes)),
        (NotImplementedError, dispatch, _packetvane.TriggerSizeDistributionResultSnapshot_PacketCountGet,
         (distribution, 64.0)),
        (NotImplementedError, dispatch, _packetvane.TriggerSizeDistributionResultSnapshot_PacketCountGet,
         (distribution, 2 ** 31)),
        (NotImplementedError, dispatch, _packetvane.TriggerSizeDistributionResultSnapshot_PacketCountGet,
         (distribution, 1, 2)),
    ]
    for kind, text, function, arguments in cases:
        raises(kind, text, function, *arguments)
    assert _packetvane.TriggerSizeDistributionResultSnapshot_PacketCountGet(distribution, 1234) == 0


def test_batched_refresh_sends_one_batch_per_type_and_a_longer_reply_raises_after_the_earlier_ones():
    fake = start_fake()
    root = packetvanell.PV()
    try:
        fake.advertise("Trigger.GetCounters/Batch", "Trigger.GetHistoryCounters/Batch")
        server = root.ServerAdd(fake.address, fake.port)
        try:
            port = server.PortCreate("trunk-1-1")
            triggers = [port.RxTriggerBasicAdd(), port.RxTriggerBasicAdd()]
            snapshots = [made.ResultGet() for made in triggers]
            histories = [made.ResultHistoryGet() for made in triggers]
            fake.reply("Trigger.GetCounters/Batch", "L[%s,%s]" % (counters(1, [(100, 11), (170, 1)]),
                                                                 counters(2, [(100, 22), (170, 1)])))
            fake.reply("Trigger.GetHistoryCounters/Batch", "L[%s,%s]" % (
                history(3, [], [counter_map([(120, 5), (170, 1)])]), history(4, [], [])))
            start = len(fake.log())
            root.ResultsRefresh(packetvanell.AbstractRefreshableResultList(snapshots + histories))
            assert sorted(fake.logged_commands(start)) == ["Trigger.GetCounters/Batch",
                                                           "Trigger.GetHistoryCounters/Batch"]
            assert [snapshot.PacketCountGet() for snapshot in snapshots] == [11, 22]
            assert [h.CumulativeLengthGet() for h in histories] == [1, 0]

            fake.reply("Trigger.GetCounters/Batch", "L[%s,%s,%s]" % (
                counters(5, [(100, 33), (170, 1)]), counters(6, [(100, 44), (170, 1)]),
                counters(7, [(100, 55), (170, 1)])))
            with pytest.raises(RuntimeError) as raised:
                root.ResultsRefresh(packetvanell.AbstractRefreshableResultList(snapshots))
            assert str(raised.value).startswith("std::out_of_range: ")
            assert [snapshot.PacketCountGet() for snapshot in snapshots] == [33, 44]
        finally:
            root.ServerRemove(server)
    finally:
        fake.close()


def test_without_the_batch_command_each_snapshot_is_refreshed_alone(port, requests):
    triggers = [port.RxTriggerBasicAdd(), port.RxTriggerBasicAdd()]
    snapshots = [made.ResultGet() for made in triggers]
    requests.new()
    packetvanell.PV().ResultsRefresh(packetvanell.AbstractRefreshableResultList(snapshots))
    assert [line.split(" ")[0] for line in requests.new()] == ["Trigger.GetCounters", "Trigger.GetCounters"]
