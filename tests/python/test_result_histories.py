"""The seven sampled-counter histories of the traffic and analysis objects from Python, checked
against one table: how each is obtained, the counter its samples are timed by, the spelling of its
index type, whether its latest interval is the newest sample, and the order of its entry points
in the method table; and, for the six that hold their sampling settings, what a held -1 means."""


import pytest

import _packetvane
import manifest  # python/manifest.py, on the path through conftest.py
import packetvanell
from conftest import argument_text, raises


# The sixteen shared entry points, numbered as the rows of ORDER below refer to them.
OPERATIONS = {1: "SamplingIntervalDurationGet", 2: "SamplingBufferLengthGet", 3: "SamplingIntervalDurationSet",
              4: "SamplingBufferLengthSet", 5: "Clear", 6: "CumulativeGet", 7: "CumulativeGetByIndex",
              8: "CumulativeGetByTime", 9: "CumulativeLatestGet", 10: "CumulativeLengthGet", 11: "IntervalGet",
              12: "IntervalGetByIndex", 13: "IntervalGetByTime", 14: "IntervalLatestGet", 15: "IntervalLengthGet",
              16: "RefreshTimestampGet"}


def on_port(add):
    return lambda server, port: (add(port), lambda: None)


def monitor(server, port):
    made = server.InterfaceMonitorCreate("trunk-1-2")
    return made, lambda: server.InterfaceMonitorDestroy(made)


class Case:
    def __init__(self, history, sample, make, command, index_type, order, time_id=120, newest_is_latest=False,
                 buckets=False):
        self.history, self.sample, self.make, self.command = history, sample, make, command
        self.index_type, self.order, self.time_id = index_type, order, time_id
        self.newest_is_latest, self.buckets = newest_is_latest, buckets


CASES = [
    Case("StreamResultHistory", "StreamResultData", on_port(lambda p: p.TxStreamAdd()), "Stream.GetHistoryCounters",
         "size_t", list(range(1, 17))),
    Case("FrameResultHistory", "FrameResultData", on_port(lambda p: p.TxStreamAdd().FrameAdd()),
         "Frame.GetHistoryCounters", "size_t", [5, 1, 3, 2, 4, 6, 11, 10, 15, 7, 12, 8, 13, 9, 14, 16]),
    Case("InterfaceMonitorResultHistory", "InterfaceMonitorResultData", monitor, "InterfaceMonitor.GetHistoryCounters",
         "size_t", list(range(1, 17)), time_id=100, newest_is_latest=True),
    Case("TriggerBasicResultHistory", "TriggerBasicResultData", on_port(lambda p: p.RxTriggerBasicAdd()),
         "Trigger.GetHistoryCounters", "std::size_t", [5, 6, 7, 10, 2, 1, 3, 4, 11, 12, 15, 16, 8, 13, 9, 14]),
    Case("OutOfSequenceResultHistory", "OutOfSequenceResultData", on_port(lambda p: p.RxOutOfSequenceBasicAdd()),
         "OutOfSequence.GetHistoryCounters", "std::size_t", [5, 1, 2, 3, 4, 6, 7, 10, 11, 12, 15, 16, 8, 13, 9, 14]),
    Case("LatencyBasicResultHistory", "LatencyBasicResultData", on_port(lambda p: p.RxLatencyBasicAdd()),
         "Latency.Basic.GetHistoryCounters", "std::size_t", [5, 6, 7, 10, 1, 2, 3, 4, 11, 12, 15, 16, 8, 13, 9, 14]),
    Case("LatencyDistributionResultHistory", "LatencyDistributionResultData",
         on_port(lambda p: p.RxLatencyDistributionAdd()), "Latency.Tracker.GetHistoryCounters", "std::size_t",
         [5, "IntervalCompletedGet", "CumulativeCompletedGet", 6, 7, 10, 8, 9, 11, 12, 15, 13, 14, 1, 3, 2, 4, 16],
         buckets=True),
]


def reply(case, times, cumulative):
    """A history reply with interval samples at the times and one cumulative sample."""
    def sample(time):
        return "L[I32[%d],I64[%d]]" % (case.time_id, time)
    text = "L[I64[5],L[%s],L[%s]" % (",".join(sample(t) for t in times), sample(cumulative))
    if case.buckets:
        text += ",L[%s],L[I64[9]]" % ",".join("I64[%d]" % t for t in times)
    return text + "]"


@pytest.fixture(params=CASES, ids=[case.history for case in CASES])
def held(request, server, port, fake):
    case = request.param
    owner, release = case.make(server, port)
    fake.reply(case.command, reply(case, [10, 20, 30], 10))
    try:
        history = owner.ResultHistoryGet()
    finally:
        fake.reset(case.command)
    yield case, history
    release()


def call(case, operation, *arguments):
    return getattr(_packetvane, "%s_%s" % (case.history, operation))(*arguments)


def test_lists_are_tuples_and_the_latest_interval_follows_the_class_rule(held):
    case, history = held
    interval = call(case, "IntervalGet", history)
    assert isinstance(interval, tuple) and len(interval) == 3
    assert all(type(item) is getattr(packetvanell, case.sample) for item in interval)
    again = call(case, "IntervalGet", history)
    assert again is not interval and again[0] is not interval[0] and again[0].this == interval[0].this
    latest = call(case, "IntervalLatestGet", history)
    assert latest.this == interval[2 if case.newest_is_latest else 1].this
    assert call(case, "IntervalGetByTime", history, 20).this == interval[1].this
    assert call(case, "CumulativeLatestGet", history).this == call(case, "CumulativeGet", history)[0].this
    assert (call(case, "IntervalLengthGet", history), call(case, "RefreshTimestampGet", history)) == (3, 5)
    if case.buckets:
        assert [item.this for item in call(case, "IntervalCompletedGet", history)] == [i.this for i in interval[:2]]
        assert call(case, "CumulativeCompletedGet", history) == ()


def test_lookups_outside_the_lists_raise_config_error_and_indices_name_their_type(held):
    case, history = held
    for operation, argument in (("IntervalGetByIndex", 3), ("CumulativeGetByIndex", 1), ("IntervalGetByTime", 15)):
        with pytest.raises(packetvanell.ConfigError):
            call(case, operation, history, argument)
    for operation in ("CumulativeGetByIndex", "IntervalGetByIndex"):
        raises(OverflowError, argument_text("%s_%s" % (case.history, operation), 2, case.index_type),
               getattr(_packetvane, "%s_%s" % (case.history, operation)), history, -1)
    raises(TypeError, argument_text("%s_CumulativeGetByTime" % case.history, 2, "std::int64_t"),
           getattr(_packetvane, "%s_CumulativeGetByTime" % case.history), history, 1.5)

    sample = call(case, "IntervalGetByIndex", history, 0)
    call(case, "Clear", history)
    assert (call(case, "CumulativeGet", history), call(case, "IntervalLengthGet", history)) == ((), 0)
    for operation in ("CumulativeLatestGet", "IntervalLatestGet"):
        with pytest.raises(packetvanell.ConfigError):
            call(case, operation, history)
    with pytest.raises(ReferenceError):
        sample.TimestampGet()


@pytest.mark.parametrize("case", CASES, ids=[case.history for case in CASES])
def test_the_entry_points_stand_in_the_method_table_in_the_class_order(case):
    prefix = case.history + "_"
    rows = [row.name[len(prefix):] for row in manifest.module_rows(_packetvane) if row.name.startswith(prefix)]
    expected = [OPERATIONS.get(entry, entry) for entry in case.order] + ["swigregister"]
    assert rows == expected


# The histories that hold their sampling settings, with the service their requests go to and
# whether a held -1 counts as no value (the transmit histories then ask the server again).
SAMPLING = {"StreamResultHistory": ("Stream", True), "FrameResultHistory": ("Frame", True),
            "TriggerBasicResultHistory": ("Trigger", False), "LatencyBasicResultHistory": ("Latency.Basic", False),
            "LatencyDistributionResultHistory": ("Latency.Tracker", False),
            "OutOfSequenceResultHistory": ("OutOfSequence", False)}

# Each setting: its entry points, its requests and the fake server's usual answer.
SETTINGS = [("SamplingIntervalDuration", "IntervalDuration", 1000000000),
            ("SamplingBufferLength", "IntervalBufferLength", 10)]


@pytest.fixture(params=[case for case in CASES if case.history in SAMPLING], ids=lambda case: case.history)
def unsampled(request, server, port):
    """A history made from a reply without samples, so that neither setting has been asked."""
    case = request.param
    owner, release = case.make(server, port)
    yield case, owner.ResultHistoryGet()
    release()


def commands(requests):
    return [request.split(" ")[0] for request in requests.new()]


@pytest.mark.parametrize("setting, command, usual", SETTINGS, ids=[setting[0] for setting in SETTINGS])
def test_a_server_answer_of_minus_one_is_held_except_by_the_transmit_histories(unsampled, setting, command, usual,
                                                                                fake, requests):
    case, history = unsampled
    service, minus_one_is_none = SAMPLING[case.history]
    get = "%s.Get%s" % (service, command)
    commands(requests)
    fake.reply(get, "I64[-1]")
    try:
        assert [call(case, setting + "Get", history) for _ in range(2)] == [-1, -1]
        assert commands(requests) == [get] * (2 if minus_one_is_none else 1)
    finally:
        fake.reset(get)


@pytest.mark.parametrize("setting, command, usual", SETTINGS, ids=[setting[0] for setting in SETTINGS])
def test_a_setting_of_minus_one_is_held_except_by_the_transmit_histories(unsampled, setting, command, usual,
                                                                          requests):
    case, history = unsampled
    service, minus_one_is_none = SAMPLING[case.history]
    get, put = "%s.Get%s" % (service, command), "%s.Set%s" % (service, command)
    commands(requests)
    call(case, setting + "Set", history, 5)
    assert (call(case, setting + "Get", history), commands(requests)) == (5, [put])
    call(case, setting + "Set", history, -1)
    sent = requests.new()
    assert len(sent) == 1 and sent[0].startswith(put + " ") and sent[0].endswith(",I64[-1]]")
    if minus_one_is_none:
        assert (call(case, setting + "Get", history), commands(requests)) == (usual, [get])
    else:
        assert (call(case, setting + "Get", history), commands(requests)) == (-1, [])
