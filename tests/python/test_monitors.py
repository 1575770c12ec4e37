"""Interface monitors and packet dumps from Python: their creation through a slot or the server,
the monitor's settings, snapshot and history, and a dump's download into a local file. The
module's fake traffic server reports one trunk of two slots (identifiers 100 and 101) and one
non-trunk (slot 110)."""

import os
import signal
import time

import pytest

import _packetvane
import packetvanell
from conftest import argument_text, cut_short, raises, start_fake, wait_for_request

DOWNLOAD = "PacketDump.DownloadPart"
# A stop that takes this long hangs: far above the download's own limits (a pause of 1 s after an
# empty part, 5 s for a reply after the stop) and any load. How soon a stop returns is its speed.
STOP_HANG_GUARD = 60


def prototypes(function, operation):
    return ("Wrong number or type of arguments for overloaded function 'PacketvaneServer_%s'.\n"
            "  Possible C/C++ prototypes are:\n"
            "    API::PacketvaneServer::%s(std::string const &)\n"
            "    API::PacketvaneServer::%s(API::PacketvaneInterface &)\n" % (function, operation, operation))


def wait_for_commands(fake, start, count, timeout=10):
    """The "command arguments" of the requests logged from `start` on, once there are `count`."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        entries = fake.log(start)
        if len(entries) >= count:
            return ["%s %s" % (entry.command, entry.arguments) for entry in entries]
        time.sleep(0.02)
    raise AssertionError("only %r" % [entry.command for entry in fake.log(start)])


@pytest.fixture
def monitor(server):
    made = server.InterfaceMonitorCreate("trunk-1-1")
    yield made
    server.InterfaceMonitorDestroy(made)


@pytest.fixture
def dump(server):
    made = server.PacketDumpCreate("trunk-1-2")
    yield made
    server.PacketDumpDestroy(made)


def test_a_server_without_the_create_commands_refuses_both_and_hears_nothing():
    fake = start_fake()
    try:
        fake.unadvertise("InterfaceMonitor.Create", "PacketDump.Create")
        server = packetvanell.PV().ServerAdd(fake.address, fake.port)
        try:
            slot = server.InterfaceGetByName("nontrunk-1")
            start = len(fake.log())
            for function, feature in ((_packetvane.PacketvaneInterface_InterfaceMonitorCreate, "InterfaceMonitor"),
                                      (_packetvane.PacketvaneInterface_PacketDumpCreate, "PacketDump")):
                with pytest.raises(packetvanell.UnsupportedFeature) as raised:
                    function(slot)
                assert raised.value.getMessage() == "Feature not supported by Packetvane server: " + feature
                assert raised.value.getInfo() == feature
            assert fake.log(start) == []
        finally:
            packetvanell.PV().ServerRemove(server)
    finally:
        fake.close()


def test_server_and_slot_entry_points(server, fake):
    slot = server.InterfaceGetByName("trunk-1-2")
    start = len(fake.log())
    by_name = _packetvane.PacketvaneServer_InterfaceMonitorCreate(server, "trunk-1-2")
    by_slot = _packetvane.PacketvaneServer_InterfaceMonitorCreate(server, slot)
    through_slot = _packetvane.PacketvaneInterface_InterfaceMonitorCreate(slot)
    dump_by_name = _packetvane.PacketvaneServer_PacketDumpCreate(server, "trunk-1-2")
    dump_by_slot = _packetvane.PacketvaneServer_PacketDumpCreate(server, slot)
    dump_through_slot = _packetvane.PacketvaneInterface_PacketDumpCreate(slot)
    assert all(isinstance(m, packetvanell.InterfaceMonitor) for m in (by_name, by_slot, through_slot))
    assert all(isinstance(d, packetvanell.PacketDump) for d in (dump_by_name, dump_by_slot, dump_through_slot))
    creates = [line for line in wait_for_commands(fake, start, 12) if ".Create " in line]
    assert creates == ["InterfaceMonitor.Create L[I64[101]]"] * 3 + ["PacketDump.Create L[I64[101]]"] * 3

    for function, operation in (("PacketDumpCreate", "PacketDumpCreate"),
                                ("InterfaceMonitorCreate", "InterfaceMonitorCreate")):
        dispatcher = getattr(_packetvane, "PacketvaneServer_" + function)
        raises(ValueError, "invalid null reference " + argument_text("PacketvaneServer_" + function, 2,
                                                                     "API::PacketvaneInterface &"),
               dispatcher, server, None)
        for arguments in ((server, 5), (server,), (server, slot, 1), (slot, "trunk-1-2")):
            raises(NotImplementedError, prototypes(function, operation), dispatcher, *arguments)
    with pytest.raises(packetvanell.ConfigError):
        server.PacketDumpCreate("trunk-9-9")

    raises(ValueError, "invalid null reference " + argument_text("PacketvaneInterface_InterfaceMonitorDestroy", 2,
                                                                 "API::InterfaceMonitor &"),
           _packetvane.PacketvaneInterface_InterfaceMonitorDestroy, slot, None)
    raises(TypeError, argument_text("PacketvaneServer_PacketDumpDestroy", 2, "API::PacketDump &"),
           _packetvane.PacketvaneServer_PacketDumpDestroy, server, by_name)
    assert _packetvane.PacketvaneServer_InterfaceMonitorDestroy(server, by_name) is None
    assert _packetvane.PacketvaneInterface_InterfaceMonitorDestroy(slot, by_slot) is None
    slot.InterfaceMonitorDestroy(through_slot)
    start = len(fake.log())
    assert _packetvane.PacketvaneServer_PacketDumpDestroy(server, dump_by_name) is None
    assert _packetvane.PacketvaneInterface_PacketDumpDestroy(slot, dump_by_slot) is None
    slot.PacketDumpDestroy(dump_through_slot)
    # Monitors are not destroyed on the server; dumps are, without waiting.
    assert [line.split(" ")[0] for line in wait_for_commands(fake, start, 3)] == ["PacketDump.Destroy"] * 3


def test_monitor_setters_send_their_value_types_and_keep_their_values(monitor, fake):
    start = len(fake.log())
    assert [monitor.RxFilterGet(), monitor.TxFilterGet(), monitor.RxEnabledGet(), monitor.TxEnabledGet()] == [
        "", "", True, True]
    fake.fail("InterfaceMonitor.SetRxFilter", ["DomainError", "ConfigError"], "bad filter")
    try:
        assert _packetvane.InterfaceMonitor_FilterSet(monitor, "udp") is None
        assert monitor.RxFilterSet("tcp port 80") is None  # refused by the server: nothing raised
        monitor.RxEnabledSet(False)
        monitor.TxEnabledSet(True)
        monitor.SamplingIntervalDurationSet(250000000)
        monitor.SamplingBufferLengthSet(30)
        monitor.Start()
        monitor.Stop()
        monitor.ResultClear()
        sent = wait_for_commands(fake, start, 9)
    finally:
        fake.reset("InterfaceMonitor.SetRxFilter")
    ident = sent[0].split(",")[0][len("InterfaceMonitor.SetFilter L["):]
    assert sent == [
        "InterfaceMonitor.SetFilter L[%s,S[\"udp\"]]" % ident,
        "InterfaceMonitor.SetRxFilter L[%s,S[\"tcp port 80\"]]" % ident,
        "InterfaceMonitor.SetRxEnabled L[%s,I32[0]]" % ident,
        "InterfaceMonitor.SetTxEnabled L[%s,I32[1]]" % ident,
        "InterfaceMonitor.SetIntervalDuration L[%s,I64[250000000]]" % ident,
        "InterfaceMonitor.SetIntervalBufferLength L[%s,I64[30]]" % ident,
        "InterfaceMonitor.Start L[%s]" % ident,
        "InterfaceMonitor.Stop L[%s]" % ident,
        "InterfaceMonitor.ClearCounters L[%s]" % ident,
    ]
    assert [monitor.RxFilterGet(), monitor.TxFilterGet(), monitor.RxEnabledGet(), monitor.TxEnabledGet()] == [
        "tcp port 80", "udp", False, True]
    assert [monitor.SamplingIntervalDurationGet(), monitor.SamplingBufferLengthGet()] == [250000000, 30]
    assert len(fake.log(start)) == 9, "the cached settings are not asked"


def test_monitor_argument_errors(monitor):
    raises(TypeError, argument_text("InterfaceMonitor_RxEnabledSet", 2, "bool"),
           _packetvane.InterfaceMonitor_RxEnabledSet, monitor, 1)
    raises(OverflowError, argument_text("InterfaceMonitor_SamplingIntervalDurationSet", 2, "int64_t"),
           _packetvane.InterfaceMonitor_SamplingIntervalDurationSet, monitor, 2 ** 63)
    raises(TypeError, argument_text("InterfaceMonitor_SamplingIntervalDurationSet", 2, "int64_t"),
           _packetvane.InterfaceMonitor_SamplingIntervalDurationSet, monitor, 1.5)
    raises(ValueError, "invalid null reference " + argument_text("InterfaceMonitor_FilterSet", 2,
                                                                 "std::string const &"),
           _packetvane.InterfaceMonitor_FilterSet, monitor, None)
    raises(TypeError, argument_text("InterfaceMonitor_RxFilterGet", 1, "API::InterfaceMonitor const *"),
           _packetvane.InterfaceMonitor_RxFilterGet, monitor.ResultGet())
    raises(TypeError, argument_text("InterfaceMonitor_Start", 1, "API::InterfaceMonitor *"),
           _packetvane.InterfaceMonitor_Start, monitor.ResultGet())


def test_sampling_getters_ask_once_and_the_history_shares_the_monitors_settings(server, fake):
    monitor = server.InterfaceMonitorCreate("nontrunk-1")
    try:
        start = len(fake.log())
        assert monitor.SamplingIntervalDurationGet() == 1000000000
        assert monitor.SamplingIntervalDurationGet() == 1000000000
        assert monitor.SamplingBufferLengthGet() == 10
        monitor.DescriptionGet()
        asked = [e.command for e in fake.log(start) if e.command.startswith("InterfaceMonitor.GetInterval")]
        assert asked == ["InterfaceMonitor.GetIntervalDuration", "InterfaceMonitor.GetIntervalBufferLength"]

        history = monitor.ResultHistoryGet()
        history.SamplingIntervalDurationSet(7)
        assert history.SamplingIntervalDurationGet() == 7
        assert monitor.SamplingIntervalDurationGet() == 7
        monitor.SamplingBufferLengthSet(12)
        assert history.SamplingBufferLengthGet() == 12
    finally:
        server.InterfaceMonitorDestroy(monitor)


def test_snapshot_counters_and_batched_refresh(server, fake, monitor):
    first = _packetvane.InterfaceMonitor_ResultGet(monitor)
    second = monitor.ResultGet()
    assert isinstance(first, packetvanell.InterfaceMonitorResultSnapshot)
    assert first is not second and first.this == second.this
    assert [first.RxPacketCountGet(), first.RxByteCountGet(), first.TxPacketCountGet(), first.TxByteCountGet(),
            first.RxFramesizeMaximumGet(), first.TimestampGet(), first.IntervalDurationGet()] == [
        5, 320, 7, 448, 0, 1700000000000000000, 1000000000]
    assert first.RefreshTimestampGet() == 1700000000000000000

    # Monitor started after the last refresh: 0 until the next refresh.
    monitor.Start()
    assert first.RxPacketCountGet() == 0
    fake.reply("InterfaceMonitor.GetCounters", "L[I64[5],L[I32[200,200],I64[11,12]]]")
    try:
        _packetvane.AbstractObject_Refresh(second)
    finally:
        fake.reset("InterfaceMonitor.GetCounters")
    assert first.RxPacketCountGet() == 11, "the first of a duplicate wins; seen through both proxies"
    assert first.TxPacketCountGet() == 0

    history = monitor.ResultHistoryGet()
    start = len(fake.log())
    packetvanell.PV().ResultsRefresh(packetvanell.AbstractRefreshableResultList([first, history]))
    assert sorted(e.command for e in fake.log(start)) == ["InterfaceMonitor.GetCounters",
                                                          "InterfaceMonitor.GetHistoryCounters"]


def test_history_entry_points(monitor, fake):
    maps = ["L[I32[100,200],I64[%d,%d]]" % (t, t) for t in (1000, 2000, 3000)]
    fake.reply("InterfaceMonitor.GetHistoryCounters",
               "L[I64[77],L[%s],L[%s]]" % (",".join(maps), maps[0]))
    try:
        history = _packetvane.InterfaceMonitor_ResultHistoryGet(monitor)
    finally:
        fake.reset("InterfaceMonitor.GetHistoryCounters")
    assert isinstance(history, packetvanell.InterfaceMonitorResultHistory)
    samples = history.IntervalGet()
    assert isinstance(samples, tuple) and len(samples) == 3
    assert all(isinstance(s, packetvanell.InterfaceMonitorResultData) for s in samples)
    assert [s.TimestampGet() for s in samples] == [1000, 2000, 3000]
    assert history.IntervalLatestGet().TimestampGet() == 3000, "the newest interval sample"
    assert history.IntervalGetByIndex(2).this == history.IntervalLatestGet().this
    assert history.IntervalGetByTime(2000).RxPacketCountGet() == 2000
    assert [history.CumulativeLengthGet(), history.IntervalLengthGet(), history.RefreshTimestampGet()] == [1, 3, 77]
    assert history.CumulativeLatestGet().TxPacketCountGet() == 0
    with pytest.raises(packetvanell.ConfigError):
        history.IntervalGetByIndex(3)
    with pytest.raises(packetvanell.ConfigError):
        history.CumulativeGetByTime(999)
    raises(OverflowError, argument_text("InterfaceMonitorResultHistory_CumulativeGetByIndex", 2, "size_t"),
           _packetvane.InterfaceMonitorResultHistory_CumulativeGetByIndex, history, -1)
    raises(TypeError, argument_text("InterfaceMonitorResultHistory_IntervalGetByTime", 2, "std::int64_t"),
           _packetvane.InterfaceMonitorResultHistory_IntervalGetByTime, history, 1.5)
    raises(TypeError, argument_text("InterfaceMonitorResultHistory_Clear", 1, "API::InterfaceMonitorResultHistory *"),
           _packetvane.InterfaceMonitorResultHistory_Clear, monitor)

    # Setting the interval keeps the samples.
    history.SamplingIntervalDurationSet(500000000)
    assert history.SamplingIntervalDurationGet() == 500000000
    assert history.IntervalLengthGet() == 3
    assert _packetvane.InterfaceMonitorResultHistory_Clear(history) is None
    assert history.CumulativeGet() == () and history.IntervalGet() == ()
    with pytest.raises(packetvanell.ConfigError):
        history.IntervalLatestGet()


def test_dump_settings_and_argument_errors(dump, fake, tmp_path):
    assert [dump.FilterGet(), dump.SnapshotLengthGet(), dump.FileNameGet(), dump.FileSizeGet()] == [
        "", 65535, "", 0]
    dump.FilterSet("icmp")
    dump.SnapshotLengthSet(128)
    assert [dump.FilterGet(), dump.SnapshotLengthGet()] == ["icmp", 128]
    raises(OverflowError, argument_text("PacketDump_SnapshotLengthSet", 2, "int32_t"),
           _packetvane.PacketDump_SnapshotLengthSet, dump, 2 ** 31)
    raises(TypeError, argument_text("PacketDump_SnapshotLengthSet", 2, "int32_t"),
           _packetvane.PacketDump_SnapshotLengthSet, dump, "100")
    raises(ValueError, "invalid null reference " + argument_text("PacketDump_Start", 2, "std::string const &"),
           _packetvane.PacketDump_Start, dump, None)
    raises(TypeError, argument_text("PacketDump_Start", 2, "std::string const &"),
           _packetvane.PacketDump_Start, dump, b"dump.pcap")
    raises(TypeError, argument_text("PacketDump_FileSizeGet", 1, "API::PacketDump const *"),
           _packetvane.PacketDump_FileSizeGet, 5)
    assert _packetvane.PacketDump_Stop(dump) is None  # never started

    start = len(fake.log())
    missing = str(tmp_path / "no" / "dump.pcap")
    with pytest.raises(packetvanell.ConfigError) as raised:
        _packetvane.PacketDump_Start(dump, missing)
    assert raised.value.getMessage() == "Invalid argument: Could not open " + missing
    assert dump.FileNameGet() == ""
    assert fake.log(start) == []


def test_dump_downloads_the_replies_into_the_file(dump, fake, tmp_path):
    large = bytes((i * 7 + 1) % 256 for i in range(1048576))
    small = bytes(range(256)) + b"\r\n\x00" * 10
    text = lambda data: "S[\"" + "".join("\\x%02x" % b for b in data) + "\"]"
    fake.queue(DOWNLOAD, text(large))
    fake.queue(DOWNLOAD, text(small))
    first = str(tmp_path / "dump.pcap")
    second = str(tmp_path / "other.pcap")
    start = len(fake.log())
    assert _packetvane.PacketDump_Start(dump, first) is None
    assert _packetvane.PacketDump_Start(dump, second) is None  # running: nothing happens
    assert not os.path.exists(second) and dump.FileNameGet() == first
    parts = [line for line in wait_for_commands(fake, start, 5) if line.startswith(DOWNLOAD)]
    deadline = time.monotonic() + 10
    while len(parts) < 4 and time.monotonic() < deadline:
        time.sleep(0.05)
        parts = ["%s %s" % (e.command, e.arguments) for e in fake.log(start) if e.command == DOWNLOAD]
    ident = parts[0].split(",")[0][len(DOWNLOAD + " L["):]
    offsets = [int(line.split(",")[1][len("I64["):-1]) for line in parts[:4]]
    assert offsets == [0, 1048576, 1048576 + len(small), 1048576 + len(small)]
    assert parts[0] == "%s L[%s,I64[0],I32[1048576]]" % (DOWNLOAD, ident)
    began = time.monotonic()
    assert _packetvane.PacketDump_Stop(dump) is None
    assert time.monotonic() - began < STOP_HANG_GUARD
    assert dump.FileSizeGet() == len(large) + len(small)
    with open(first, "rb") as written:
        assert written.read() == large + small
    assert dump.FileSizeGet() == len(large) + len(small), "kept until the next start"
    assert wait_for_request(fake, "PacketDump.Stop", start), "the stop is sent without waiting for its answer"
    assert [e.command for e in fake.log(start) if not e.command == DOWNLOAD] == [
        "PacketDump.Start", "PacketDump.Stop"]


def test_a_dump_start_cut_short_counts_as_started(dump, fake, tmp_path):
    # Ctrl-C came after "PacketDump.Start" went out: the server dumps, so the dump is stopped.
    name = str(tmp_path / "cut.pcap")
    cut_short(fake, "PacketDump.Start", lambda: dump.Start(name))
    assert dump.FileNameGet() == name
    start = len(fake.log())
    assert dump.Stop() is None
    assert wait_for_request(fake, "PacketDump.Stop", start)


def cut_in_its_wait(call):
    """Makes `call` with Ctrl-C coming 20 ms after it began (a SIGALRM handler raises
    KeyboardInterrupt), and checks that it ended with it: for a call that sends nothing while it
    waits, so that the fake's log cannot tell when it waits."""
    def tick(number, frame):
        raise KeyboardInterrupt()

    previous = signal.signal(signal.SIGALRM, tick)
    try:
        signal.setitimer(signal.ITIMER_REAL, 0.02)
        with pytest.raises(KeyboardInterrupt):
            call()
    finally:
        signal.setitimer(signal.ITIMER_REAL, 0)
        signal.signal(signal.SIGALRM, previous)


def status(dump):
    (line,) = [line.strip() for line in dump.DescriptionGet().splitlines() if line.strip().startswith("Status: ")]
    return line[len("Status: "):]


def stop_again(server, fake, dump, first, second):
    """A second stop sends nothing: it waits for the end of the download and closes the file."""
    seen = len(fake.log())
    assert dump.Stop() is None
    server.TimestampGet()  # a round trip: anything the stop sent is logged before it
    assert fake.logged_commands(seen) == ["Server.GetCurrentTimestamp"]
    assert [status(dump), dump.FileNameGet(), dump.FileSizeGet()] == ["Inactive", first, EARLY_BYTES]


def start_cut_short_in_the_wait_for_the_download(server, fake, dump, first, second):
    """A start cut short while the download still waits for its held reply: nothing is opened or
    sent, and the dump stays stopped."""
    seen = len(fake.log())
    cut_in_its_wait(lambda: dump.Start(second))
    server.TimestampGet()
    assert fake.logged_commands(seen) == ["Server.GetCurrentTimestamp"]
    assert not os.path.exists(second)
    assert [status(dump), dump.FileNameGet()] == ["Inactive", first]


def removal(server, fake, dump, first, second):
    """The removal finishes the download, and sends no second stop."""
    seen = len(fake.log())
    server.PacketDumpDestroy(dump)
    server.TimestampGet()
    assert fake.logged_commands(seen) == ["PacketDump.Destroy", "Server.GetCurrentTimestamp"]


EARLY = b"\xd4\xc3\xb2\xa1 written before the cut"
EARLY_BYTES = len(EARLY)

# What comes after the cut; whether it comes while the download still waits for its held request
# (else once the reply went); whether the dump is still there to be started again then.
AFTER_A_STOP_CUT_SHORT = [
    ("Start", None, False, True),
    ("Stop again", stop_again, False, True),
    ("Start cut short, then Start", start_cut_short_in_the_wait_for_the_download, True, True),
    ("removal", removal, False, False),
]


@pytest.mark.parametrize("then,held,kept", [row[1:] for row in AFTER_A_STOP_CUT_SHORT],
                         ids=[row[0] for row in AFTER_A_STOP_CUT_SHORT])
def test_a_dump_stop_cut_short_in_the_wait_for_the_download_has_stopped_the_dump(
        server, fake, tmp_path, then, held, kept):
    """Ctrl-C in Stop's wait for the end of the download, after its "PacketDump.Stop" went out:
    the dump is stopped, the download ends by itself, and the next call that needs it finishes it
    (the bytes written before the cut stay in the file); Start then starts a new dump."""
    dump = server.PacketDumpCreate("trunk-1-2")
    first, second = str(tmp_path / "first.pcap"), str(tmp_path / "second.pcap")
    fake.defer(DOWNLOAD)
    fake.queue(DOWNLOAD, "S[\"" + "".join("\\x%02x" % b for b in EARLY) + "\"]")
    try:
        seen = len(fake.log())
        dump.Start(first)
        assert wait_for_request(fake, DOWNLOAD, seen)
        assert fake.release(DOWNLOAD) == 1
        # The next part is asked for at the count written: the bytes are in the file. Its reply
        # (empty) is held, and the download waits for it.
        asked = "I64[%d],I32[1048576]]" % EARLY_BYTES
        deadline = time.monotonic() + 10
        while not any(e.command == DOWNLOAD and e.arguments.endswith(asked) for e in fake.log(seen)):
            assert time.monotonic() < deadline, fake.logged_commands(seen)
            time.sleep(0.02)

        cut_short(fake, "PacketDump.Stop", dump.Stop)
        assert [status(dump), dump.FileNameGet(), dump.FileSizeGet()] == ["Inactive", first, EARLY_BYTES]
        if then is not None and held:
            then(server, fake, dump, first, second)
        fake.release(DOWNLOAD)
        fake.reset(DOWNLOAD)
        if then is not None and not held:
            then(server, fake, dump, first, second)
        if kept:
            seen = len(fake.log())
            assert dump.Start(second) is None
            assert [e.command for e in fake.log(seen) if e.command != DOWNLOAD] == ["PacketDump.Start"]
            assert [status(dump), dump.FileNameGet(), os.path.exists(second)] == ["Active", second, True]
            assert dump.Stop() is None
            server.TimestampGet()
            assert [e.command for e in fake.log(seen) if e.command != DOWNLOAD] == [
                "PacketDump.Start", "PacketDump.Stop", "Server.GetCurrentTimestamp"]
            assert status(dump) == "Inactive"
        with open(first, "rb") as file:
            assert file.read() == EARLY
    finally:
        fake.release(DOWNLOAD)
        fake.reset(DOWNLOAD)
        if kept:
            server.PacketDumpDestroy(dump)


def test_dump_stop_is_bounded_and_reports_a_failed_write(server, dump, fake, tmp_path):
    # After an error reply the download has ended: it asks for no other part, and the stop returns.
    fake.fail(DOWNLOAD, ["TechnicalError"], "gone")
    try:
        start = len(fake.log())
        dump.Start(str(tmp_path / "failed.pcap"))
        wait_for_commands(fake, start, 2)
        time.sleep(0.1)
        began = time.monotonic()
        assert dump.Stop() is None
        assert time.monotonic() - began < STOP_HANG_GUARD
        server.TimestampGet()  # orders the download's requests before the look at the log
        assert fake.logged_commands(start).count(DOWNLOAD) == 1
        assert dump.FileSizeGet() == 0
    finally:
        fake.reset(DOWNLOAD)

    # An unanswered request is dropped after the stop (within the download's limit of 5 s): the
    # stop returns, and the download neither writes nor asks again.
    fake.withhold(DOWNLOAD)
    try:
        start = len(fake.log())
        dump.Start(str(tmp_path / "withheld.pcap"))
        wait_for_commands(fake, start, 2)
        began = time.monotonic()
        assert dump.Stop() is None
        assert time.monotonic() - began < STOP_HANG_GUARD
        server.TimestampGet()
        assert fake.logged_commands(start).count(DOWNLOAD) == 1
        assert dump.FileSizeGet() == 0
    finally:
        fake.reset(DOWNLOAD)

    # The device is full: the stop completes, then raises the library's own system error (a
    # configuration error, as a pcap save to the device gives) naming the file, never the
    # interpreter's SystemError.
    fake.queue(DOWNLOAD, "S[\"0123456789\"]")
    start = len(fake.log())
    dump.Start("/dev/full")
    wait_for_commands(fake, start, 2)
    time.sleep(0.1)
    with pytest.raises(packetvanell.ConfigError) as raised:
        _packetvane.PacketDump_Stop(dump)
    assert type(raised.value) is packetvanell.ConfigError and not isinstance(raised.value, SystemError)
    assert str(raised.value) == "System error: /dev/full: " + os.strerror(28)
    assert dump.FileSizeGet() == 0, "only written bytes count"
    assert wait_for_request(fake, "PacketDump.Stop", start), "the download ended before the error"
    assert [e.command for e in fake.log(start) if e.command != DOWNLOAD] == ["PacketDump.Start", "PacketDump.Stop"]
    assert dump.Stop() is None, "stopped all the same"
