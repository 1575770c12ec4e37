"""The example scripts in examples/ run as their documentation says and show what they promise."""

import os
import subprocess
import sys

import _packetvane
from conftest import FAKE_SERVER_PROGRAM

EXAMPLES_DIR = os.path.join(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))), "examples")


def test_first_steps_connects_lists_the_interfaces_creates_a_port_and_describes_the_server():
    environment = dict(os.environ)
    # As documented: only the module's directory on the path; the script finds the fake server
    # of the same build tree itself.
    environment["PYTHONPATH"] = os.path.dirname(_packetvane.__file__)
    assert os.environ.get("FAKE_SERVER_PATH", FAKE_SERVER_PROGRAM) == FAKE_SERVER_PROGRAM
    finished = subprocess.run([sys.executable, os.path.join(EXAMPLES_DIR, "first_steps.py")], env=environment,
                              capture_output=True, text=True, timeout=120)
    assert finished.returncode == 0, finished.stderr
    assert finished.stderr == ""
    lines = finished.stdout.splitlines()
    assert lines[0] == "packetvane 2.24.0"
    assert lines[1].startswith("connected to Packetvane Fake 2.24.0 at 127.0.0.1:")
    assert lines[2:5] == ["interface trunk-1 (trunk, Online): slots trunk-1-1, trunk-1-2",
                          "interface nontrunk-1 (nontrunk, Online): slots nontrunk-1",
                          "created a port on trunk-1-1"]
    assert lines[5] == "PacketvaneServer: {"
    assert "      PacketvanePort: {" in lines
