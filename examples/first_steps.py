"""First steps with packetvane: start the fake traffic server that the tests use, connect to it,
list its interfaces, create a test port and print what the library knows about the server.

Run from the top of the source tree, after building (build/ holds the module and the fake
server):

    PYTHONPATH=build/python /usr/bin/python3 examples/first_steps.py

With a real traffic server, connect to its address instead: PV().ServerAdd("192.0.2.10").
"""

import os
import sys

import _packetvane
from packetvanell import (PV, ConvertLinkStatusToString, ConvertPhysicalInterfaceTypeToString,
                          PacketvanePortList)

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "support"))

from fake_server import FakeServer  # noqa: E402


def fake_server_program():
    """The fake traffic server of the build tree that holds the module (or FAKE_SERVER_PATH)."""
    build = os.path.dirname(os.path.dirname(os.path.abspath(_packetvane.__file__)))
    return os.environ.get("FAKE_SERVER_PATH") or os.path.join(build, "tests", "fake_traffic_server")


def main():
    with FakeServer(program=fake_server_program()) as fake:
        root = PV()
        print("packetvane %s" % root.APIVersionGet())

        # Connect: the port defaults to 9002 and the timeout to 10 s; the fake listens elsewhere.
        server = root.ServerAdd(fake.address, fake.port)
        info = server.ServiceInfoGet()
        print("connected to %s %s %s at %s:%d" % (info.TypeGet(), info.SeriesGet(), info.VersionGet(),
                                                 info.ConnectionHostGet(), info.ConnectionPortNumberGet()))

        # Physical interfaces, and the slots on them where ports are created.
        for physical in server.PhysicalInterfacesGet():
            slots = [slot.NameGet() for slot in physical.PacketvaneInterfaceGet()]
            print("interface %s (%s, %s): slots %s" % (
                physical.NameGet(), ConvertPhysicalInterfaceTypeToString(physical.TypeGet()),
                ConvertLinkStatusToString(physical.LinkStatusGet()), ", ".join(slots)))

        # A test port on the first slot, started and stopped with one request each.
        name = server.InterfaceNamesGet()[0]
        port = server.PortCreate(name)
        server.PortsStart(PacketvanePortList([port]))
        server.PortsStop(PacketvanePortList([port]))
        print("created a port on %s" % name)

        print(server.DescriptionGet())
        root.ServerRemove(server)


if __name__ == "__main__":
    main()
