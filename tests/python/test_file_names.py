"""File names that hold a NUL character: the system reads a name only up to the NUL, so each
function that writes a file the script names refuses such a name before it opens anything, with
the error it gives for a file it cannot open, and writes nothing. (The log file channel has no
module function; its own tests cover it.)"""

import os

import pytest

import _packetvane
import packetvanell
from conftest import raises


def capture_snapshot(server, port):
    return port.RxCaptureBasicAdd().ResultGet(), lambda: None


def packet_dump(server, port):
    dump = server.PacketDumpCreate("trunk-1-2")
    return dump, lambda: server.PacketDumpDestroy(dump)


def http_capture(server, port):
    return port.ProtocolHttpClientAdd().CaptureGet(), lambda: None


CANNOT_OPEN = "Invalid argument: Could not open %s"

# The module function, the object it takes, and its error for the name.
FUNCTIONS = [
    ("CaptureResultSnapshot_PcapSave", capture_snapshot, CANNOT_OPEN),
    ("CaptureResultSnapshot_PcapNanoSave", capture_snapshot, CANNOT_OPEN),
    ("PacketDump_Start", packet_dump, CANNOT_OPEN),
    ("CapturedHTTPData_HttpBytesSave", http_capture, "System error: %s: " + os.strerror(22)),
]


@pytest.mark.parametrize("function, make, error", FUNCTIONS, ids=[row[0] for row in FUNCTIONS])
def test_a_name_holding_a_nul_is_refused_and_nothing_is_written(function, make, error, server, port, requests,
                                                                 tmp_path):
    owner, release = make(server, port)
    try:
        requests.new()
        name = str(tmp_path / "a.pcap") + "\x00.txt"
        raises(packetvanell.ConfigError, error % name, getattr(_packetvane, function), owner, name)
        assert os.listdir(tmp_path) == []
        assert requests.new() == []
    finally:
        release()
