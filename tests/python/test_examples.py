"""The example scripts in examples/ run as their documentation says and show what they promise."""

import os
import subprocess
import sys

import _packetvane
from conftest import FAKE_SERVER_PROGRAM

EXAMPLES_DIR = os.path.join(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))), "examples")


def run_example(name):
    """Runs the example script as documented and returns the lines it printed; it must succeed
    without writing to standard error."""
    environment = dict(os.environ)
    # As documented: only the module's directory on the path; the script finds the fake server
    # of the same build tree itself.
    environment["PYTHONPATH"] = os.path.dirname(_packetvane.__file__)
    assert os.environ.get("FAKE_SERVER_PATH", FAKE_SERVER_PROGRAM) == FAKE_SERVER_PROGRAM
    finished = subprocess.run([sys.executable, os.path.join(EXAMPLES_DIR, name)], env=environment,
                              capture_output=True, text=True, timeout=120)
    assert finished.returncode == 0, finished.stderr
    assert finished.stderr == ""
    return finished.stdout.splitlines()


def test_first_steps_connects_lists_the_interfaces_creates_a_port_and_describes_the_server():
    lines = run_example("first_steps.py")
    assert lines[0] == "packetvane 2.24.0"
    assert lines[1].startswith("connected to Packetvane Fake 2.24.0 at 127.0.0.1:")
    assert lines[2:5] == ["interface trunk-1 (trunk, Online): slots trunk-1-1, trunk-1-2",
                          "interface nontrunk-1 (nontrunk, Online): slots nontrunk-1",
                          "created a port on trunk-1-1"]
    assert lines[5] == "PacketvaneServer: {"
    assert "      PacketvanePort: {" in lines


def test_link_layer_sets_the_mac_tags_the_port_and_starts_a_pppoe_session():
    lines = run_example("link_layer.py")
    assert lines[:3] == ["MAC 00:11:22:33:44:55", "VLAN 100, priority 5, TPID 0x8100",
                         "PPPoE session 4660, status Initial"]
    assert any("PeerID: user@isp" in line for line in lines)
    assert any("Password: ********" in line for line in lines)
    assert not any("secret" in line for line in lines)


def test_ip_layer_addresses_ports_statically_by_dhcp_and_by_autoconfiguration():
    lines = run_example("ip_layer.py")
    assert lines == ["gateway 10.1.1.1 is at 00:ff:00:00:00:09",
                     "DHCP lease from 10.0.0.1, 4 messages sent, 4 received",
                     "IPv6 link-local fe80:0000:0000:0000:02ff:00ff:fe00:0001, gateway "
                     "0000:0000:0000:0000:0000:0000:0000:0000"]


def test_transmit_sends_a_stream_of_one_frame_in_bursts_and_reads_its_results():
    lines = run_example("transmit.py")
    assert lines == ["frame ffffffffffff001122334455..., 60 bytes",
                     "bursts of 10 frames, 1000000000 ns apart",
                     "sent 1000 frames, 64000 bytes",
                     "status Inactive",
                     "history: 0 samples every 1000000000 ns"]
