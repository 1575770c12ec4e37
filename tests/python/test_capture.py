"""Captures from Python: a port's captures with their filters, the download of the captured frames
into the capture's snapshot (in chunks, singly or in one batch per server), the pcap files the
snapshot writes, and the frames themselves. The module's fake traffic server reports an inactive
capture without frames unless a test sets the PacketCount; asked for frames, it hands out made-up
60-byte frames numbered from the offset asked for (the number in bytes 14 to 17), frame n
captured at 1700000000000000000 + n * 1000000 + 500 ns."""

import os
import shutil
import struct
import subprocess
import textwrap

import pytest

import _packetvane
import packetvanell
from conftest import OUTCOME_OF, argument_text, cut_short, raises, start_fake, wait_for_request

FIRST_FRAME_TIME = 1700000000000000000


def status_text(packets, state=2):
    """A status reply counting `packets` frames (no PacketCount for None)."""
    if packets is None:
        return "L[I32[110,140],I64[0,%d]]" % state
    return "L[I32[100,110,120,130,140],I64[%d,%d,0,1000000000,%d]]" % (packets, packets * 60, state)


def frame_number(frame):
    return struct.unpack(">I", bytes(frame.BufferGet())[14:18])[0]


def identifier(request):
    """The identifier of the object a request is for ("I64[<n>]")."""
    return request[request.index("L[") + 2:request.index("]") + 1]


@pytest.fixture
def capture(port, fake):
    made = port.RxCaptureBasicAdd()
    yield made
    fake.reset()


@pytest.fixture
def capture_id(capture, requests):
    requests.new()
    capture.Stop()
    (stop,) = requests.new()
    return identifier(stop)


def snapshot_of(capture, fake, packets):
    fake.reply("Capture.GetStatus", status_text(packets))
    return capture.ResultGet()


def test_adding_filtering_and_the_file_name(port, fake, requests):
    capture = port.RxCaptureBasicAdd()
    add, set_filter = requests.new()
    port_id = identifier(add)
    assert add == "Capture.Add L[%s]" % port_id
    cid = identifier(set_filter)
    assert set_filter == 'Capture.SetFilter L[%s,S[""]]' % cid
    assert capture.FilterGet() == ""
    assert capture.FileNameRemoteGet() == "Capture_%s.out" % cid[4:-1]
    assert requests.new() == []
    listed = _packetvane.PacketvanePort_RxCaptureBasicGet(port)
    assert type(listed).__name__ == "CaptureRawPacketList" and len(listed) == 1

    capture.FilterSet("udp port 53")
    assert requests.new() == ['Capture.SetFilter L[%s,S["udp port 53"]]' % cid]
    fake.fail("Capture.SetFilter", ["ConfigError"], "syntax error")
    try:
        with pytest.raises(packetvanell.ConfigError):
            capture.FilterSet("udp port")
    finally:
        fake.reset("Capture.SetFilter")
    assert capture.FilterGet() == "udp port 53"
    raises(TypeError, argument_text("PacketvanePort_RxCaptureBasicRemove", 2, "API::CaptureRawPacket &"),
           _packetvane.PacketvanePort_RxCaptureBasicRemove, port, port)
    port.RxCaptureBasicRemove(capture)
    assert len(_packetvane.PacketvanePort_RxCaptureBasicGet(port)) == 0


def test_a_new_snapshot_downloads_in_chunks(capture, capture_id, fake, requests):
    snapshot = snapshot_of(capture, fake, 2500)
    status = "Capture.GetStatus L[%s]" % capture_id
    frames = "Capture.GetFrames L[%s,I64[%%d],I64[%%d]]" % capture_id
    assert requests.new() == [status, frames % (0, 1000), frames % (1000, 1000), frames % (2000, 500), status]
    held = snapshot.FramesGet()
    assert len(held) == 2500
    assert [frame_number(held[i]) for i in (0, 999, 1000, 2499)] == [0, 999, 1000, 2499]
    assert snapshot.PacketCountGet() == 2500
    assert capture.ResultGet().RefreshTimestampGet() == snapshot.RefreshTimestampGet() == 1700000001000002500
    assert requests.new() == []


@pytest.mark.parametrize("packets, frames_reply, asked, held", [
    (2600, None, (2500, 100), 2600),  # more frames later
    (None, None, None, 2500),  # PacketCount absent
    (2500, None, None, 2500),  # not above the frames held
    (3000, "L[I64[5],L[]]", (2500, 500), 2500),  # an empty reply ends the download
])
def test_a_later_refresh_asks_only_for_frames_not_held(capture, capture_id, fake, requests, packets, frames_reply,
                                                       asked, held):
    snapshot = snapshot_of(capture, fake, 2500)
    requests.new()
    fake.reply("Capture.GetStatus", status_text(packets))
    if frames_reply:
        fake.reply("Capture.GetFrames", frames_reply)
    snapshot.Refresh()
    expected = ["Capture.GetStatus L[%s]" % capture_id]
    if asked:
        expected.append("Capture.GetFrames L[%s,I64[%d],I64[%d]]" % ((capture_id,) + asked))
    expected.append("Capture.GetStatus L[%s]" % capture_id)
    assert requests.new() == expected
    assert len(snapshot.FramesGet()) == held


@pytest.mark.parametrize("code, name", [(0, "unknown"), (1, "unavailable"), (2, "inactive"), (3, "active"),
                                        (4, "invalid"), (-1, "invalid")])
def test_state_names(capture, fake, code, name):
    snapshot = snapshot_of(capture, fake, 0)
    fake.reply("Capture.GetStatus", status_text(0, code))
    snapshot.Refresh()
    assert snapshot.StateNameGet() == name


def test_a_status_whose_lists_differ_in_length_is_refused(capture, fake):
    snapshot = snapshot_of(capture, fake, 1)
    fake.reply("Capture.GetStatus", "L[I32[100,110,120,130,140],I64[9]]")
    with pytest.raises(RuntimeError):
        snapshot.Refresh()
    assert snapshot.PacketCountGet() == 1


def test_start_after_the_snapshot_clears_it_and_removal_clears_before_destroying(port, capture, capture_id, fake,
                                                                                 requests):
    snapshot = snapshot_of(capture, fake, 3)
    requests.new()
    _packetvane.Capture_Start(capture)
    assert requests.new() == ["Capture.Start L[%s]" % capture_id, "Capture.Clear L[%s]" % capture_id]
    assert len(snapshot.FramesGet()) == 0
    with pytest.raises(packetvanell.DomainError):
        snapshot.PacketCountGet()

    start = len(fake.log())
    port.RxCaptureBasicRemove(capture)
    assert wait_for_request(fake, "Capture.Destroy", start)
    assert requests.new() == ["Capture.Clear L[%s]" % capture_id, "Capture.Destroy L[%s]" % capture_id]


# A call that empties the snapshot, cut short in the wait of a request that went out.
EMPTYING_CUT_SHORT = [
    ("start", lambda capture, snapshot: capture.Start, "Capture.Start"),
    ("start, in its clear", lambda capture, snapshot: capture.Start, "Capture.Clear"),
    ("snapshot clear", lambda capture, snapshot: snapshot.Clear, "Capture.Clear"),
]


@pytest.mark.parametrize("call, held", [row[1:] for row in EMPTYING_CUT_SHORT],
                         ids=[row[0] for row in EMPTYING_CUT_SHORT])
def test_a_call_cut_short_after_its_request_went_out_empties_the_snapshot(capture, fake, call, held):
    snapshot = snapshot_of(capture, fake, 3)
    frames = snapshot.FramesGet()
    assert (len(frames), snapshot.PacketCountGet()) == (3, 3)
    cut_short(fake, held, call(capture, snapshot))
    assert len(snapshot.FramesGet()) == 0
    with pytest.raises(packetvanell.DomainError):
        snapshot.PacketCountGet()
    with pytest.raises(ReferenceError):
        frames[0].BufferGet()
    snapshot.Refresh()
    assert len(snapshot.FramesGet()) == snapshot.PacketCountGet() == 3


def test_captures_of_a_server_are_refreshed_by_one_batch(port, fake, requests):
    captures = [port.RxCaptureBasicAdd(), port.RxCaptureBasicAdd()]
    snapshots = [snapshot_of(captures[0], fake, 3), snapshot_of(captures[1], fake, 0)]
    ids = [identifier(r) for r in requests.new() if r.startswith("Capture.SetFilter")]
    packetvanell.PV().ResultsRefresh(packetvanell.AbstractRefreshableResultList(snapshots))
    assert requests.new() == ["Capture.GetFrames/Batch L[I64[%s,%s],I64[3,0],I64[1000,1000]]"
                              % (ids[0][4:-1], ids[1][4:-1])]
    assert [len(snapshot.FramesGet()) for snapshot in snapshots] == [1003, 1000]
    assert frame_number(snapshots[0].FramesGetByIndex(3)) == 3
    assert frame_number(snapshots[1].FramesGetByIndex(0)) == 0
    assert snapshots[0].PacketCountGet() == 3
    fake.reset()


def test_without_the_batch_command_each_snapshot_is_refreshed_on_its_own():
    fake = start_fake()
    root = packetvanell.PV()
    try:
        fake.unadvertise("Capture.GetFrames/Batch")
        server = root.ServerAdd(fake.address, fake.port)
        try:
            port = server.PortCreate("trunk-1-1")
            fake.reply("Capture.GetStatus", status_text(1))
            snapshots = [port.RxCaptureBasicAdd().ResultGet(), port.RxCaptureBasicAdd().ResultGet()]
            fake.reply("Capture.GetStatus", status_text(2))
            start = len(fake.log())
            root.ResultsRefresh(packetvanell.AbstractRefreshableResultList(snapshots))
            assert fake.logged_commands(start) == ["Capture.GetStatus", "Capture.GetFrames", "Capture.GetStatus"] * 2
            assert [len(snapshot.FramesGet()) for snapshot in snapshots] == [2, 2]
        finally:
            root.ServerRemove(server)
    finally:
        fake.close()


def read_pcap(path):
    """The magic number, the header's other fields and the records (seconds, fraction, kept length,
    frame length, data) of a pcap file in this machine's byte order."""
    with open(path, "rb") as pcap:
        data = pcap.read()
    magic, major, minor, zone, sigfigs, snaplen, link = struct.unpack("=IHHiIII", data[:24])
    records = []
    at = 24
    while at < len(data):
        seconds, fraction, kept, length = struct.unpack("=IIII", data[at:at + 16])
        records.append((seconds, fraction, kept, length, data[at + 16:at + 16 + kept]))
        assert len(records[-1][4]) == kept
        at += 16 + kept
    return (magic, major, minor, zone, sigfigs, snaplen, link), records


def tcpdump_lines(path, nano, times="-tt"):
    """The lines tcpdump prints for the frames of the file, each time as `times` asks (-tt: since
    the epoch; -ttttt: since the first frame)."""
    if shutil.which("tcpdump") is None:
        pytest.skip("tcpdump is not installed (scripts/setup.sh installs it)")
    command = ["tcpdump", "-n", "-r", path, "--time-stamp-precision=%s" % ("nano" if nano else "micro"), times]
    finished = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, timeout=60)
    assert finished.returncode == 0, finished.stderr
    # One line per frame; the lines of the hexadecimal dump of an unknown type start with a tab.
    return [line for line in finished.stdout.splitlines() if not line.startswith("\t")]


@pytest.mark.parametrize("nano", [False, True])
def test_pcap_files_any_reader_opens(capture, fake, tmp_path, nano):
    snapshot = snapshot_of(capture, fake, 3)
    path = str(tmp_path / "three.pcap")
    (snapshot.PcapNanoSave if nano else snapshot.PcapSave)(path)
    assert snapshot.PcapLastFileNameGet() == path
    header, records = read_pcap(path)
    assert header == (0xa1b23c4d if nano else 0xa1b2c3d4, 2, 4, 0, 0, 65535, 1)
    assert len(records) == 3
    for n, (seconds, fraction, kept, length, data) in enumerate(records):
        nanoseconds = n * 1000000 + 500
        assert (seconds, fraction) == (FIRST_FRAME_TIME // 10**9, nanoseconds if nano else nanoseconds // 1000)
        assert (kept, length) == (60, 60)
        assert data == bytes(snapshot.FramesGetByIndex(n).BufferGet())
    lines = tcpdump_lines(path, nano)
    assert len(lines) == 3
    for n, line in enumerate(lines):
        fraction = "%09d" % (n * 1000000 + 500) if nano else "%06d" % (n * 1000)
        assert line.startswith("%d.%s " % (FIRST_FRAME_TIME // 10**9, fraction)), line
        assert "00:ff:00:00:00:01 > ff:ff:ff:ff:ff:ff" in line, line


def test_a_long_frame_is_cut_and_an_empty_snapshot_gives_the_header_alone(port, fake, tmp_path):
    long_frame = bytes(range(256)) * 508  # 130048 bytes
    fake.reply("Capture.GetStatus", status_text(2))
    fake.reply("Capture.GetFrames", 'L[I64[7],L[L[I64[2500000000],S[%s]],L[I64[3000000001],S[%s]]]]'
               % (_quote(long_frame), _quote(long_frame[:60])))
    capture = port.RxCaptureBasicAdd()
    try:
        snapshot = capture.ResultGet()
    finally:
        fake.reset()
    path = str(tmp_path / "long.pcap")
    snapshot.PcapSave(path)
    _, records = read_pcap(path)
    assert [record[:4] for record in records] == [(2, 500000, 128000, 130048), (3, 0, 60, 60)]
    assert records[0][4] == long_frame[:128000]
    assert len(tcpdump_lines(path, False)) == 2

    empty = port.RxCaptureBasicAdd().ResultGet()
    empty_path = str(tmp_path / "empty.pcap")
    empty.PcapNanoSave(empty_path)
    header, records = read_pcap(empty_path)
    assert os.path.getsize(empty_path) == 24 and records == [] and header[0] == 0xa1b23c4d
    assert tcpdump_lines(empty_path, True) == []


def _quote(data):
    from fake_server import quote_text
    return quote_text(data)


# A 14-byte Ethernet header (an experimental type: readers show its bytes) as the frame of the
# files below.
SHORT_FRAME = bytes.fromhex("ffffffffffff00ff0000000188b5")


def saved_frames(port, fake, tmp_path, timestamps, nano):
    """The bytes of a pcap file that holds SHORT_FRAME at each timestamp (ns), and its path."""
    frames = ",".join("L[I64[%d],S[%s]]" % (timestamp, _quote(SHORT_FRAME)) for timestamp in timestamps)
    fake.reply("Capture.GetStatus", status_text(len(timestamps)))
    fake.reply("Capture.GetFrames", "L[I64[7],L[%s]]" % frames)
    capture = port.RxCaptureBasicAdd()
    try:
        snapshot = capture.ResultGet()
    finally:
        fake.reset()
    path = str(tmp_path / ("frames.nano.pcap" if nano else "frames.pcap"))
    (snapshot.PcapNanoSave if nano else snapshot.PcapSave)(path)
    with open(path, "rb") as saved:
        return saved.read(), path


# The files of frames at 0, 2.500000001 s and 1700000000.123456789 s, byte for byte: the global
# header, then each record's header followed by SHORT_FRAME.
GOLDEN_FILES = {
    False: ["d4 c3 b2 a1 02 00 04 00 00 00 00 00 00 00 00 00 ff ff 00 00 01 00 00 00",
            "00 00 00 00 00 00 00 00 0e 00 00 00 0e 00 00 00",
            "02 00 00 00 20 a1 07 00 0e 00 00 00 0e 00 00 00",
            "00 f1 53 65 40 e2 01 00 0e 00 00 00 0e 00 00 00"],
    True: ["4d 3c b2 a1 02 00 04 00 00 00 00 00 00 00 00 00 ff ff 00 00 01 00 00 00",
           "00 00 00 00 00 00 00 00 0e 00 00 00 0e 00 00 00",
           "02 00 00 00 01 65 cd 1d 0e 00 00 00 0e 00 00 00",
           "00 f1 53 65 15 cd 5b 07 0e 00 00 00 0e 00 00 00"],
}


@pytest.mark.parametrize("nano", [False, True])
def test_frames_from_the_epoch_on_are_saved_byte_for_byte(port, fake, tmp_path, nano):
    data, _ = saved_frames(port, fake, tmp_path, [0, 2500000001, 1700000000123456789], nano)
    header, *records = GOLDEN_FILES[nano]
    assert data == bytes.fromhex(header) + b"".join(bytes.fromhex(record) + SHORT_FRAME for record in records)


@pytest.mark.parametrize("nano", [False, True])
def test_frames_before_the_epoch_count_their_fraction_upwards_and_any_reader_opens_them(port, fake, tmp_path,
                                                                                        nano):
    # -1.5 s is 0.5 s after the second -2; -1 ns is the last nanosecond of the second -1. A reader
    # shows the frames 0.5 s, 1.499999999 s and 1.5 s after the first.
    data, path = saved_frames(port, fake, tmp_path, [-1500000000, -1000000000, -1, 0], nano)
    _, records = read_pcap(path)
    assert [record[:2] for record in records] == ([(0xfffffffe, 500000000), (0xffffffff, 0), (0xffffffff, 999999999),
                                                   (0, 0)] if nano else
                                                  [(0xfffffffe, 500000), (0xffffffff, 0), (0xffffffff, 999999), (0, 0)])
    times = [line.split()[0] for line in tcpdump_lines(path, nano, "-ttttt")]
    assert times == (["00:00:00.000000000", "00:00:00.500000000", "00:00:01.499999999", "00:00:01.500000000"]
                     if nano else ["00:00:00.000000", "00:00:00.500000", "00:00:01.499999", "00:00:01.500000"])


def test_a_save_that_fails_raises_and_keeps_the_last_path(capture, fake, tmp_path):
    snapshot = snapshot_of(capture, fake, 2)
    good = str(tmp_path / "good.pcap")
    snapshot.PcapSave(good)
    missing = str(tmp_path / "missing" / "x.pcap")
    for save in (snapshot.PcapSave, snapshot.PcapNanoSave):
        raises(packetvanell.ConfigError, "Invalid argument: Could not open " + missing, save, missing)
        raises(packetvanell.ConfigError, "System error: /dev/full: " + os.strerror(28), save, "/dev/full")
    assert snapshot.PcapLastFileNameGet() == good


def test_entry_points_and_their_argument_errors(port, capture, fake):
    empty = snapshot_of(port.RxCaptureBasicAdd(), fake, 0)
    snapshot = snapshot_of(capture, fake, 3)
    lists = [_packetvane.CaptureResultSnapshot_FramesGet(empty) for _ in range(2)]
    assert [type(made).__name__ for made in lists] == ["CapturedFrameList"] * 2 and len(lists[0]) == 0
    assert lists[0] is not lists[1]
    frames = _packetvane.CaptureResultSnapshot_FramesGet(snapshot)
    assert len(frames) == 3
    assert frame_number(_packetvane.CaptureResultSnapshot_FramesGetByIndex(snapshot, 2)) == 2
    raises(packetvanell.ConfigError, "Value outside of allowed range",
           _packetvane.CaptureResultSnapshot_FramesGetByIndex, snapshot, 3)
    raises(OverflowError, argument_text("CaptureResultSnapshot_FramesGetByIndex", 2, "size_t"),
           _packetvane.CaptureResultSnapshot_FramesGetByIndex, snapshot, -1)
    raises(TypeError, argument_text("CaptureResultSnapshot_PcapSave", 2, "std::string"),
           _packetvane.CaptureResultSnapshot_PcapSave, snapshot, None)
    raises(TypeError, argument_text("CaptureRawPacket_Start", 1, "API::CaptureRawPacket *"),
           _packetvane.CaptureRawPacket_Start, snapshot)
    raises(TypeError, argument_text("CaptureResultSnapshot_PacketCountGet", 1, "API::CaptureResultSnapshot const *"),
           _packetvane.CaptureResultSnapshot_PacketCountGet, capture)
    assert _packetvane.Capture_FileNameRemoteGet(capture) == capture.FileNameRemoteGet()

    frame = frames[1]
    buffer = _packetvane.CapturedFrame_BufferGet(frame)
    assert type(buffer).__name__ == "Buffer"
    assert len(buffer) == _packetvane.CapturedFrame_LengthGet(frame) == 60
    hex_text = _packetvane.CapturedFrame_BytesGet(frame)
    assert list(buffer) == list(bytes.fromhex(hex_text))
    assert _packetvane.CapturedFrame_TimestampGet(frame) == FIRST_FRAME_TIME + 1000500
    buffer[0] = 0  # a copy: the frame keeps its bytes
    assert _packetvane.CapturedFrame_BytesGet(frame) == hex_text

    vector = "std::vector< uint8_t,std::allocator< uint8_t > >"
    raises(TypeError, argument_text("new_CapturedFrame", 3, vector), _packetvane.new_CapturedFrame, port, 1000, [0, 171])
    raises(TypeError, argument_text("new_CapturedFrame", 3, vector), _packetvane.new_CapturedFrame, port, 1000, b"\x00")
    raises(ValueError, "invalid null reference " + argument_text("new_CapturedFrame", 3, vector),
           _packetvane.new_CapturedFrame, port, 1000, None)
    raises(ValueError, "invalid null reference " + argument_text("new_CapturedFrame", 1, "API::AbstractObject &"),
           _packetvane.new_CapturedFrame, None, 0, packetvanell.Buffer())
    raises(TypeError, argument_text("new_CapturedFrame", 2, "int64_t"),
           _packetvane.new_CapturedFrame, port, 1.5, packetvanell.Buffer())


def test_constructed_frames_go_with_their_last_reference_and_print_nothing(isolated):
    # A frame lives, listed by its parent, while a reference to it does; then it goes, and its
    # collection prints nothing. Bare handles made before the proxy classes registered (a script
    # that imported only _packetvane) and collected after go the same way.
    finished = isolated("""
        import _packetvane, pvtesthooks
        parent = pvtesthooks.TreeCreate("root").AsObject()

        def listed():
            return _packetvane.AbstractObject_DescriptionGet(parent).count("CapturedFrame: {")

        buffer = _packetvane.new_Buffer([0, 171])
        early = [_packetvane.new_CapturedFrame(parent, n, buffer) for n in range(1000)]
        print(type(early[0]).__name__, listed())
        del early[:500]
        print(listed())
        import packetvanell
        del early
        print(listed())
        for n in range(2000):
            packetvanell.CapturedFrame(parent, n, buffer)
            _packetvane.new_CapturedFrame(parent, n, buffer)
        print(listed())
        kept = [packetvanell.CapturedFrame(parent, n, buffer) for n in range(2000)]
        print(listed(), kept[-1].BytesGet(), kept[-1].LengthGet(), kept[-1].TimestampGet())
        kept = None
        print(listed(), flush=True)
    """)
    assert finished.returncode == 0, finished.stdout + finished.stderr
    assert finished.stdout.splitlines() == ["SwigPyObject 1000", "500", "0", "0", "2000 00ab 2 1999", "0"]
    assert finished.stderr == ""


# Each builds a frame's parent and destroys it: a statement that makes `parent`, and one that
# destroys it.
FRAME_PARENTS = [
    ("a tree node removed", 'node = tree.ChildAdd("node")\nparent = node.AsObject()', "tree.ChildRemove(node)"),
    ("a frame let go of", "parent = packetvanell.CapturedFrame(tree.AsObject(), 0, buffer)", "del parent"),
    ("a port destroyed", 'parent = server.PortCreate("trunk-1-2")', "server.PortDestroy(parent)"),
    ("a snapshot's frame cleared",
     "snapshot = port.RxCaptureBasicAdd().ResultGet()\n"
     "parent = snapshot.FramesGetByIndex(0)",
     # Its handle owns nothing: dropping it leaves the snapshot's frame, which the clear deletes.
     "del parent\nassert len(snapshot.FramesGet()) == 2\nsnapshot.Clear()"),
    ("a port of a removed server", 'parent = server.PortCreate("trunk-1-2")', "root.ServerRemove(server)"),
    ("the root ended", "parent = root", "del parent\npacketvanell.Packetvane.DestroyInstance()"),
]


def test_a_constructed_frame_goes_with_the_object_it_was_made_under(isolated):
    # Once the parent is destroyed, the frame is gone: its calls raise ReferenceError, and its
    # handle, pointed where another frame lives now (as if it had been built there), frees
    # nothing when it goes.
    cases = "".join("""
            %s
            frame = packetvanell.CapturedFrame(parent, 0, buffer)
            %s
            gone = outcome_of(frame.LengthGet)
            hooks.HandleOccupy(frame, other)
            del frame
            print(%r, gone, outcome_of(other.LengthGet), listed(), flush=True)
    """ % (make.replace("\n", "\n            "), destroy.replace("\n", "\n            "), name)
        for name, make, destroy in FRAME_PARENTS)
    finished = isolated(OUTCOME_OF + textwrap.dedent("""
        import _packetvane, packetvanell, pvtesthooks as hooks
        from fake_server import FakeServer
        with FakeServer() as fake:
            fake.reply("Capture.GetStatus", "L[I32[100],I64[2]]")
            root = packetvanell.PV()
            server = root.ServerAdd(fake.address, fake.port)
            port = server.PortCreate("trunk-1-1")
            buffer = packetvanell.Buffer([0, 171])
            tree = hooks.TreeCreate("root")
            other = packetvanell.CapturedFrame(tree.AsObject(), 1, buffer)

            def listed():
                return tree.AsObject().DescriptionGet().count("CapturedFrame: {")
    """ + cases))
    assert finished.returncode == 0, finished.stdout + finished.stderr
    assert finished.stdout.splitlines() == ["%s ReferenceError returned 1" % name for name, _, _ in FRAME_PARENTS]
    assert finished.stderr == ""


def test_a_frame_let_go_of_in_a_wait_of_a_call_on_its_parent_goes_when_the_call_ends(isolated):
    # A handler drops the last reference to a frame while a setter of the frame's port waits: the
    # frame is not released under the waiting call (a frame built under it shows that it lives),
    # and goes as the call ends.
    finished = isolated(OUTCOME_OF + textwrap.dedent("""
        import signal
        import packetvanell, pvtesthooks as hooks
        from fake_server import FakeServer
        with FakeServer() as fake:
            server = packetvanell.PV().ServerAdd(fake.address, fake.port)
            port = server.PortCreate("trunk-1-1")
            buffer = packetvanell.Buffer([0, 171])
            held = [packetvanell.CapturedFrame(port, 0, buffer)]
            inner = packetvanell.CapturedFrame(held[0], 1, buffer)
            seen = []

            def in_wait(number, frame):
                held.clear()
                seen.append(outcome_of(inner.LengthGet))
                # The reply is let go once the fake holds it (the check may run before the request
                # reaches the fake); the limit only guards against a hang.
                fake.wait_log(sent + 1, timeout=60)
                fake.release("Port.SetMDL")

            signal.signal(signal.SIGUSR1, in_wait)
            fake.defer("Port.SetMDL")
            sent = len(fake.log())
            hooks.SignalAtNextCheck(signal.SIGUSR1)
            port.MDLSet(1500)
            fake.reset("Port.SetMDL")
            print(*seen, outcome_of(inner.LengthGet), flush=True)
            packetvanell.PV().ServerRemove(server)
    """))
    assert finished.returncode == 0, finished.stdout + finished.stderr
    assert finished.stdout.splitlines() == ["returned ReferenceError"]


@pytest.mark.parametrize("end", ["the root ended", "the interpreter's exit"])
def test_constructed_frames_left_at_the_end_of_the_process_go_without_a_report(fake, isolated, end):
    # Frames under the root, a port, a node of another tree and another frame, held by a list in a
    # reference cycle, are still referenced when the root ends or the interpreter exits: each goes
    # once with its parent or its last reference, and nothing is reported.
    finished = isolated("""
        import packetvanell, pvtesthooks
        root = packetvanell.PV()
        server = root.ServerAdd("%s", %d)
        port = server.PortCreate("trunk-1-1")
        buffer = packetvanell.Buffer([0, 171])
        frames = [packetvanell.CapturedFrame(parent, 0, buffer)
                  for parent in (root, port, pvtesthooks.TreeCreate("root").AsObject())]
        frames.append(packetvanell.CapturedFrame(frames[1], 0, buffer))
        frames.append(frames)
        %s
    """ % (fake.address, fake.port, "packetvanell.Packetvane.DestroyInstance()" if end == "the root ended" else ""))
    assert finished.returncode == 0, finished.stdout + finished.stderr
    assert (finished.stdout, finished.stderr) == ("", "")


def test_frames_dropped_by_clear_start_or_removal_are_refused_afterwards(isolated):
    finished = isolated("""
        import _packetvane, packetvanell
        from fake_server import FakeServer
        with FakeServer() as fake:
            server = packetvanell.PV().ServerAdd(fake.address, fake.port)
            port = server.PortCreate("trunk-1-1")
            fake.reply("Capture.GetStatus", "L[I32[100],I64[2]]")
            for drop in ("Clear", "Start", "Remove"):
                capture = port.RxCaptureBasicAdd()
                snapshot = capture.ResultGet()
                frames = _packetvane.CaptureResultSnapshot_FramesGet(snapshot)
                frame = snapshot.FramesGetByIndex(0)
                buffer = frame.BufferGet()
                if drop == "Clear":
                    snapshot.Clear()
                elif drop == "Start":
                    capture.Start()
                else:
                    port.RxCaptureBasicRemove(capture)
                uses = [lambda: frame.BytesGet(), lambda: frames[1].LengthGet(),
                        lambda: _packetvane.CapturedFrame_BufferGet(frames[0])]
                if drop == "Remove":
                    uses.append(lambda: snapshot.FramesGet())
                refused = 0
                for use in uses:
                    try:
                        use()
                    except ReferenceError:
                        refused += 1
                print(drop, refused == len(uses), len(buffer))
                if drop != "Remove":
                    snapshot.Refresh()
                    print(drop, len(snapshot.FramesGet()))
            packetvanell.PV().ServerRemove(server)
    """)
    assert finished.returncode == 0, finished.stdout + finished.stderr
    assert finished.stdout.splitlines() == ["Clear True 60", "Clear 2", "Start True 60", "Start 2", "Remove True 60"]
