"""The transmit streams of a wireless endpoint and their frames from Python, against the fake
traffic server serving a hub's commands: creation under the endpoint and the stream, the payload
text, the port checks, the endpoint's stream list and its strict arguments, the list classes, and
handles of removed streams and replaced snapshots."""

import re

import pytest

import _packetvane
import packetvanell
from conftest import argument_text, raises, wait_for_request
from test_hub import endpoint, requests  # noqa: F401 (the hub suite's fixtures; the hub is conftest's)
from test_transmit import results_emptied_when_cut_short


def handle_in(request, command):
    """The first argument of a logged request of that command ("I64[<n>]")."""
    match = re.fullmatch(re.escape(command) + r" L\[(I64\[\d+\])(,.*)?\]", request)
    assert match, request
    return match.group(1)


def made_stream(endpoint, requests):
    """A new stream of the endpoint and its handle as its requests carry it."""
    stream = endpoint.TxStreamAdd()
    requests.new()
    stream.InterFrameGapSet(1000)
    (sent,) = requests.new()
    return stream, handle_in(sent, "Stream.SetInterFrameGap")


def test_streams_and_frames_are_created_under_their_parent_then_use_their_own_handle(endpoint, requests):
    endpoint.AppVersionGet()
    endpoint_handle = handle_in(requests.new()[0], "MobileDevice.AppVersionGet")
    stream = endpoint.TxStreamAdd()
    assert isinstance(stream, packetvanell.StreamMobile)
    assert requests.new() == ["Stream.Create L[%s]" % endpoint_handle]
    stream.InterFrameGapSet(1000)
    stream_handle = handle_in(requests.new()[0], "Stream.SetInterFrameGap")
    assert stream_handle != endpoint_handle

    frame = stream.FrameAdd()
    assert isinstance(frame, packetvanell.FrameMobile)
    assert requests.new() == ["Frame.Create L[%s]" % stream_handle]
    assert frame.PayloadGet() == "0" * 120
    assert requests.new() == []
    for text in ("0x01 0x02 0x03", "010203", "01 02 03"):
        frame.PayloadSet(text)
        (sent,) = requests.new()
        assert sent == 'Frame.SetPayload L[%s,S["\\x01\\x02\\x03"]]' % handle_in(sent, "Frame.SetPayload")
        assert handle_in(sent, "Frame.SetPayload") not in (stream_handle, endpoint_handle)
        assert frame.PayloadGet() == "010203"
    frame.PayloadSet("AbCd")
    assert frame.PayloadGet() == "abcd"
    assert _packetvane.FrameMobile_StreamGet(frame).this == stream.this


@pytest.mark.parametrize("text, error", [
    ("123", "std::invalid_argument: Byte string length is not an even number: 123"),
    ("0x1 0x2 0x3", "std::invalid_argument: Byte string length is not an even number: 0x1 0x2 0x3"),
    ("zz", "std::out_of_range: Byte string contains non-hexadecimal characters: zz"),
])
def test_payloads_that_are_no_byte_strings_are_refused_unsent(endpoint, requests, text, error):
    frame = endpoint.TxStreamAdd().FrameAdd()
    frame.PayloadSet("abcd")
    requests.new()
    raises(RuntimeError, error, frame.PayloadSet, text)
    assert requests.new() == []
    assert frame.PayloadGet() == "abcd"


def test_ports_below_one_are_refused_as_runtime_errors_and_sent_nowhere(endpoint, requests):
    stream, handle = made_stream(endpoint, requests)
    for setter in (stream.SourcePortSet, stream.DestinationPortSet):
        with pytest.raises(RuntimeError) as raised:
            setter(0)
        assert type(raised.value) is RuntimeError
        assert str(raised.value).startswith("Korvanta::Communication::InvalidConfig: ")
    assert requests.new() == []
    raises(OverflowError, argument_text("StreamMobile_SourcePortSet", 2, "int32_t"),
           _packetvane.StreamMobile_SourcePortSet, stream, 2 ** 31)
    raises(TypeError, argument_text("StreamMobile_DestinationAddressSet", 2, "std::string const &"),
           _packetvane.StreamMobile_DestinationAddressSet, stream, b"192.0.2.1")
    stream.SourcePortSet(70000)
    assert requests.new() == ["Stream.SetLocalPort L[%s,I32[70000]]" % handle]
    assert stream.SourcePortGet() == 70000
    assert stream.DestinationPortGet() == 0
    assert requests.new() == ["Stream.GetRemotePort L[%s]" % handle]


def test_the_endpoints_stream_list_and_its_strict_remove(endpoint, requests):
    before = endpoint.TxStreamGet()
    assert isinstance(before, packetvanell.StreamMobileList)
    assert len(before) == 0
    stream = endpoint.TxStreamAdd()
    after = endpoint.TxStreamGet()
    assert len(before) == 0
    assert after.size() == 1 and after[0].this == stream.this
    frame = stream.FrameAdd()
    requests.new()

    name = "WirelessEndpoint_TxStreamRemove"
    raises(ValueError, "invalid null reference " + argument_text(name, 2, "API::StreamMobile &"),
           _packetvane.WirelessEndpoint_TxStreamRemove, endpoint, None)
    raises(TypeError, argument_text(name, 2, "API::StreamMobile &"),
           _packetvane.WirelessEndpoint_TxStreamRemove, endpoint, frame)
    raises(ValueError, "invalid null reference " + argument_text("StreamMobile_FrameDestroy", 2, "API::FrameMobile &"),
           _packetvane.StreamMobile_FrameDestroy, stream, None)
    raises(TypeError, argument_text("Stream_ResultClear", 1, "API::Stream *"), _packetvane.Stream_ResultClear, stream)
    raises(TypeError, argument_text("Frame_StreamGet", 1, "API::Frame *"), _packetvane.Frame_StreamGet, frame)
    assert requests.new() == []
    assert len(endpoint.TxStreamGet()) == 1


def test_list_classes_offer_their_own_operations_only():
    assert hasattr(packetvanell.StreamMobileList, "size")
    assert hasattr(packetvanell.FrameMobileList, "__len__")
    for name in ("append", "empty", "clear", "push_back", "pop"):
        assert not hasattr(packetvanell.StreamMobileList, name), name
    for name in ("size", "append", "empty", "clear", "push_back", "pop"):
        assert not hasattr(packetvanell.FrameMobileList, name), name


def test_removing_a_stream_destroys_its_frames_last_first_then_itself(hub_fake, endpoint, requests):
    stream, handle = made_stream(endpoint, requests)
    frames = [stream.FrameAdd(), stream.FrameAdd()]
    requests.new()
    frame_handles = []
    for frame in frames:
        frame.PayloadSet("00")
        (sent,) = requests.new()
        frame_handles.append(handle_in(sent, "Frame.SetPayload"))
    seen = len(hub_fake.log())
    endpoint.TxStreamRemove(stream)
    assert wait_for_request(hub_fake, "Stream.Destroy", seen)
    assert requests.new() == ["Frame.Destroy L[%s]" % frame_handles[1], "Frame.Destroy L[%s]" % frame_handles[0],
                              "Stream.Destroy L[%s]" % handle]
    with pytest.raises(ReferenceError):
        stream.NumberOfFramesGet()
    with pytest.raises(ReferenceError):
        frames[0].PayloadGet()


def test_a_refresh_of_the_stream_replaces_its_snapshot_and_old_handles_are_refused(endpoint, requests):
    stream, handle = made_stream(endpoint, requests)
    first = stream.ResultGet()
    again = stream.ResultGet()
    assert requests.new() == ["Stream.GetCounters L[%s]" % handle]
    assert first.PacketCountGet() == again.PacketCountGet() == 1000
    stream.Refresh()
    with pytest.raises(ReferenceError):
        first.PacketCountGet()
    with pytest.raises(ReferenceError):
        again.RefreshTimestampGet()
    assert stream.ResultGet().PacketCountGet() == 1000


def test_the_time_tag_is_made_once_and_switched_off(endpoint, requests):
    frame = endpoint.TxStreamAdd().FrameAdd()
    requests.new()
    tag = frame.FrameTagTimeGet()
    assert isinstance(tag, packetvanell.FrameTagTx)
    assert _packetvane.FrameTag_TypeGet(frame.FrameTagTimeGet()) == 0
    assert tag.IsEnabled() is False
    (sent,) = requests.new()
    assert sent == "Frame.EnableTag L[%s,I32[0],I32[0]]" % handle_in(sent, "Frame.EnableTag")
    assert not hasattr(_packetvane, "FrameMobile_FrameTagSequenceGet")


@pytest.mark.parametrize("owner, service", [(lambda stream: stream, "Stream"),
                                            (lambda stream: stream.FrameAdd(), "Frame")], ids=["stream", "frame"])
def test_a_results_clear_cut_short_leaves_the_results_empty(hub_fake, endpoint, owner, service):
    results_emptied_when_cut_short(hub_fake, owner(endpoint.TxStreamAdd()), service)
