"""The receive counters of a port from Python: the snapshot, the history with its samples, the
counter sets of one cast kind, and what becomes of proxies whose objects a clear or a new sampling
interval dropped. The module's fake traffic server counts 10 unicast frames (1000 bytes) and 2
broadcast frames (128 bytes) at 1700000000000000000, over 1 s, and sends histories as the tests
set them."""

import pytest

import _packetvane
import packetvanell
from conftest import argument_text, raises

TIME = 1700000000000000000
SECOND = 1000000000


def counters_text(counters):
    """A counter map: L[I32[ids],I64[values]]."""
    return "L[I32[%s],I64[%s]]" % (",".join(str(i) for i, _ in counters), ",".join(str(v) for _, v in counters))


def sample_text(time, frames=1):
    """A sample whose unicast counters carry its time and its frames (64 bytes each), and whose
    broadcast counters agree on the time and count one frame of 60 bytes."""
    return "L[%s,%s]" % (counters_text([(100, frames), (110, 64 * frames), (120, time), (170, 1000)]),
                         counters_text([(100, 1), (110, 60), (120, time), (170, 1000)]))


def history_text(timestamp, intervals, cumulatives):
    """A "Port.GetHistoryCounters" reply with samples at the given times."""
    return "L[I64[%d],L[%s],L[%s]]" % (timestamp, ",".join(sample_text(t) for t in intervals),
                                       ",".join(sample_text(t, frames=t) for t in cumulatives))


@pytest.fixture
def history_of(port, fake):
    """Makes the port's history from a first reply of samples at the given times."""
    def make(intervals, cumulatives, timestamp=5):
        fake.reply("Port.GetHistoryCounters", history_text(timestamp, intervals, cumulatives))
        return port.ResultHistoryGet()
    yield make
    fake.reset("Port.GetHistoryCounters")


def counts(counters):
    return [counters.PacketCountGet(), counters.ByteCountGet(), counters.ByteCountWithCRCGet(), counters.TimestampGet(),
            counters.IntervalDurationGet()]


def test_snapshot_counters_of_each_cast_kind(port):
    snapshot = port.ResultGet()
    unicast, broadcast, every = snapshot.RxUnicastGet(), snapshot.RxBroadcastGet(), snapshot.RxAllGet()
    assert isinstance(every, packetvanell.PacketvanePortResultRxData)
    assert counts(unicast) == [10, 1000, 1040, TIME, SECOND]
    assert counts(broadcast) == [2, 128, 136, TIME, SECOND]
    assert counts(every) == [12, 1128, 1176, TIME, SECOND]
    assert [snapshot.TimestampGet(), snapshot.IntervalDurationGet(), snapshot.RefreshTimestampGet()] == [
        TIME, SECOND, TIME]

    # Counters the server did not send are unavailable (raised as the domain error).
    for read in (unicast.TimestampFirstGet, unicast.TimestampLastGet, unicast.FramesizeMinimumGet,
                 every.FramesizeMaximumGet):
        with pytest.raises(packetvanell.DomainError) as raised:
            read()
        assert type(raised.value) is packetvanell.DomainError
        assert raised.value.getMessage().startswith("The counter ")

    # Wrong objects are named as each function declares its object.
    raises(TypeError, argument_text("PacketvanePortResultRxData_PacketCountGet", 1,
                                    "API::PacketvanePortResultRxData const *"),
           _packetvane.PacketvanePortResultRxData_PacketCountGet, snapshot)
    raises(TypeError, argument_text("PacketvanePortResultSnapshot_RxAllGet", 1, "API::PacketvanePortResultSnapshot *"),
           _packetvane.PacketvanePortResultSnapshot_RxAllGet, every)
    raises(TypeError, argument_text("PacketvanePortResultSnapshot_TimestampGet", 1,
                                    "API::PacketvanePortResultSnapshot const *"),
           _packetvane.PacketvanePortResultSnapshot_TimestampGet, port)


def test_a_refresh_updates_the_counter_sets_in_place_and_a_clear_replaces_them(port, fake, requests):
    snapshot = port.ResultGet()
    again = port.ResultGet()
    unicast = snapshot.RxUnicastGet()
    fake.reply("Port.GetCounters", "L[I64[7],L[%s,%s]]" % (
        counters_text([(100, 3), (110, 192), (120, 6), (170, 5)]), counters_text([(100, 1), (110, 64), (120, 6)])))
    try:
        requests.new()
        again.Refresh()
        assert [request.split(" ")[0] for request in requests.new()] == ["Port.GetCounters"]
    finally:
        fake.reset("Port.GetCounters")
    assert [unicast.PacketCountGet(), snapshot.RxAllGet().PacketCountGet(), snapshot.RefreshTimestampGet()] == [3, 4, 7]

    snapshot.Clear()
    assert requests.new() == []
    assert snapshot.RefreshTimestampGet() == 0
    # The counter sets read before are gone; the new ones hold nothing until the next refresh.
    with pytest.raises(ReferenceError):
        unicast.PacketCountGet()
    fresh = snapshot.RxUnicastGet()
    for read in (fresh.PacketCountGet, snapshot.TimestampGet, snapshot.IntervalDurationGet):
        with pytest.raises(packetvanell.DomainError):
            read()
    snapshot.Refresh()
    assert fresh.PacketCountGet() == 10


def test_counter_kind_texts():
    assert [_packetvane.ConvertCounterType(kind) for kind in (
        _packetvane.PacketvanePortResultRxData_CounterType_RxBroadcast,
        _packetvane.PacketvanePortResultRxData_CounterType_RxUnicast,
        _packetvane.PacketvanePortResultRxData_CounterType_RxAll, 7, -1, True)] == [
        "RxBroadcast", "RxUnicast", "RxAll", "UNKNOWN", "UNKNOWN", "RxUnicast"]
    declared = "API::PacketvanePortResultRxData::CounterType"
    for value, kind in ((4294967296, OverflowError), (-2**31 - 1, OverflowError), ("1", TypeError), (1.0, TypeError)):
        raises(kind, argument_text("ConvertCounterType", 1, declared), _packetvane.ConvertCounterType, value)


def test_history_samples_in_order_and_by_index_time_and_age(history_of, port, requests):
    history = history_of([10, 20, 30], [10, 20, 30])
    cumulative = history.CumulativeGet()
    assert type(cumulative) is tuple and len(cumulative) == 3
    assert all(isinstance(sample, packetvanell.PacketvanePortResultData) for sample in cumulative)
    assert [sample.TimestampGet() for sample in cumulative] == [10, 20, 30]
    assert [sample.RxUnicastGet().PacketCountGet() for sample in cumulative] == [10, 20, 30]
    assert [sample.RxAllGet().PacketCountGet() for sample in cumulative] == [11, 21, 31]
    assert [sample.RxBroadcastGet().ByteCountGet() for sample in cumulative] == [60, 60, 60]
    assert [sample.IntervalDurationGet() for sample in history.IntervalGet()] == [1000, 1000, 1000]
    assert [history.CumulativeLengthGet(), history.IntervalLengthGet(), history.RefreshTimestampGet()] == [3, 3, 5]

    def stamp(sample):
        return sample.TimestampGet()

    assert stamp(history.CumulativeLatestGet()) == 30 and stamp(history.IntervalLatestGet()) == 20
    assert stamp(history.CumulativeGetByIndex(0)) == 10 and stamp(history.IntervalGetByIndex(2)) == 30
    assert history.CumulativeGetByTime(20).this == cumulative[1].this
    assert stamp(history.IntervalGetByTime(10)) == 10
    # Two calls give distinct proxies of the same samples.
    assert [sample.this for sample in history.CumulativeGet()] == [sample.this for sample in cumulative]

    # Out of range: past the end, no sample at exactly that time.
    for call, argument in ((history.CumulativeGetByIndex, 3), (history.IntervalGetByIndex, 2**64 - 1),
                           (history.IntervalGetByTime, 21), (history.CumulativeGetByTime, 9)):
        with pytest.raises(packetvanell.ConfigError) as raised:
            call(argument)
        assert raised.value.getMessage().startswith("Value outside of allowed range")

    name = "PacketvanePortResultHistory_"
    for function, declared in (("CumulativeGetByIndex", "size_t"), ("IntervalGetByIndex", "size_t"),
                               ("CumulativeGetByTime", "std::int64_t"), ("IntervalGetByTime", "std::int64_t")):
        too_big = 2**64 if declared == "size_t" else 2**63
        for value, kind in ((too_big, OverflowError), ("1", TypeError), (1.0, TypeError)):
            raises(kind, argument_text(name + function, 2, declared), getattr(_packetvane, name + function), history, value)
    raises(OverflowError, argument_text(name + "CumulativeGetByIndex", 2, "size_t"),
           _packetvane.PacketvanePortResultHistory_CumulativeGetByIndex, history, -1)
    raises(TypeError, argument_text(name + "CumulativeGetByIndex", 1, "API::PacketvanePortResultHistory const *"),
           _packetvane.PacketvanePortResultHistory_CumulativeGetByIndex, port.ResultGet(), 0)
    raises(TypeError, argument_text(name + "Clear", 1, "API::PacketvanePortResultHistory *"),
           _packetvane.PacketvanePortResultHistory_Clear, cumulative[0])


def test_an_empty_history_gives_empty_tuples(history_of):
    history = history_of([], [])
    assert history.CumulativeGet() == () and history.IntervalGet() == ()
    assert history.CumulativeLengthGet() == 0
    for latest in (history.CumulativeLatestGet, history.IntervalLatestGet):
        with pytest.raises(packetvanell.ConfigError):
            latest()


def test_samples_dropped_by_the_history_are_refused(history_of, port, requests):
    history = history_of([10, 20], [10, 20])
    untouched = history.IntervalGet()  # handed out, never used before the drop
    samples = history.CumulativeGet() + history.IntervalGet()
    counters = [sample.RxAllGet() for sample in samples]
    latest = history.CumulativeLatestGet()

    # A new sampling interval drops every sample once the server has taken it.
    requests.new()
    history.SamplingIntervalDurationSet(500000000)
    (request,) = requests.new()
    assert request.startswith("Port.SetIntervalDuration L[I64[") and request.endswith(",I64[500000000]]")
    assert history.CumulativeLengthGet() == 0 and history.IntervalLengthGet() == 0
    for call in ([sample.TimestampGet for sample in samples + untouched] + [latest.RxAllGet] +
                 [c.PacketCountGet for c in counters]):
        with pytest.raises(ReferenceError):
            call()
    with pytest.raises(ReferenceError):
        packetvanell.AbstractObject.DescriptionGet(samples[0])

    # So does a clear, which sends nothing.
    history.Refresh()
    assert history.CumulativeLengthGet() == 2
    kept = history.IntervalGet()
    requests.new()
    history.Clear()
    port.ResultClear()
    assert [request.split(" ")[0] for request in requests.new()] == ["Port.ResetCounters"]
    for sample in kept:
        with pytest.raises(ReferenceError):
            sample.IntervalDurationGet()
    assert history.RefreshTimestampGet() == 5


def test_sampling_settings_are_asked_and_sent(history_of, requests):
    history = history_of([10], [10])
    requests.new()
    assert history.SamplingIntervalDurationGet() == SECOND and history.SamplingBufferLengthGet() == 10
    history.SamplingBufferLengthSet(20)
    history.SamplingBufferLengthSet(True)
    sent = requests.new()
    port_id = sent[0][len("Port.GetIntervalDuration L["):-1]
    assert sent == ["Port.GetIntervalDuration L[%s]" % port_id, "Port.GetIntervalCount L[%s]" % port_id,
                    "Port.SetIntervalCount L[%s,I64[20]]" % port_id, "Port.SetIntervalCount L[%s,I64[1]]" % port_id]
    # The buffer length leaves the samples held.
    assert history.CumulativeLengthGet() == 1
    for function in ("SamplingIntervalDurationSet", "SamplingBufferLengthSet"):
        name = "PacketvanePortResultHistory_" + function
        for value, kind in ((2**63, OverflowError), ("1", TypeError), (None, TypeError)):
            raises(kind, argument_text(name, 2, "int64_t"), getattr(_packetvane, name), history, value)
    assert requests.new() == []


def test_results_pass_where_their_bases_are_declared(history_of, port, requests):
    history = history_of([10], [10])
    snapshot = port.ResultGet()
    sample = history.CumulativeGet()[0]
    counters = sample.RxUnicastGet()
    requests.new()
    packetvanell.PV().ResultsRefresh(packetvanell.AbstractRefreshableResultList([snapshot, history]))
    assert [request.split(" ")[0] for request in requests.new()] == ["Port.GetCounters", "Port.GetHistoryCounters"]
    for result in (snapshot, history, sample, counters):
        assert isinstance(_packetvane.AbstractObject_DescriptionGet(result), str)
        assert _packetvane.AbstractObject_Refresh(result) is None
    # Samples and counter sets are no refreshable results.
    for other in (sample, counters):
        with pytest.raises(TypeError):
            packetvanell.AbstractRefreshableResultList([other])
    # A history's samples come back as tuples; the list class of samples exists on its own.
    made = packetvanell.PacketvanePortResultDataList([sample])
    assert len(made) == 1 and made[0].this == sample.this


def test_a_stale_snapshot_is_refused_when_an_object_of_another_class_takes_its_address(fake, isolated):
    finished = isolated("""
        import packetvanell, pvtesthooks
        root = packetvanell.PV()
        server = root.ServerAdd("%s", %d)
        port = server.PortCreate("nontrunk-1")
        snapshot = port.ResultGet()
        server.PortDestroy(port)  # destroys the snapshot with the port
        group = root.ScheduleGroupCreate()
        # The hook points the snapshot's handle where the library's reuse of the snapshot's memory
        # for the group would leave it.
        print(type(group).__name__, pvtesthooks.HandleOccupy(snapshot, group) == pvtesthooks.AddressGet(group))
        for call in (snapshot.Clear, snapshot.RefreshTimestampGet, snapshot.Refresh):
            try:
                call()
            except ReferenceError as error:
                print(type(error).__name__)
        print(group.StatusGet())
    """ % (fake.address, fake.port))
    assert finished.returncode == 0, finished.stdout + finished.stderr
    assert finished.stdout.split() == ["ScheduleGroup", "True"] + ["ReferenceError"] * 3 + [
        str(_packetvane.ScheduleGroupStatus_Configuration)]


def test_results_are_made_by_the_port_only():
    for kind in ("RxData", "Data", "Snapshot", "History"):
        assert not hasattr(_packetvane, "new_PacketvanePortResult" + kind)
        assert not hasattr(_packetvane, "delete_PacketvanePortResult" + kind)


def test_a_malformed_reply_is_a_runtime_error_alone_and_in_a_batch():
    """A reply that does not decode reaches the script as the decoding error itself, whether the
    snapshot was refreshed alone or in a batch."""
    from conftest import start_fake
    fake = start_fake()
    try:
        fake.advertise("Port.GetCounters/Batch")
        server = packetvanell.PV().ServerAdd(fake.address, fake.port)
        snapshot = server.PortCreate("trunk-1-1").ResultGet()
        fake.reply("Port.GetCounters", 'S["x"]')
        fake.reply("Port.GetCounters/Batch", 'L[S["x"]]')
        for refresh in (snapshot.Refresh, lambda: packetvanell.PV().ResultsRefresh(
                packetvanell.AbstractRefreshableResultList([snapshot]))):
            with pytest.raises(RuntimeError) as raised:
                refresh()
            assert type(raised.value) is RuntimeError and str(raised.value) == "std::bad_cast: std::bad_cast"
        packetvanell.PV().ServerRemove(server)
    finally:
        fake.close()
