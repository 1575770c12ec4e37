"""A port's link layer with packetvane: on the fake traffic server that the tests use, give a test
port its MAC address, tag it with a VLAN, and bring up a PPPoE session authenticated with PAP.

Run from the top of the source tree, after building (build/ holds the module and the fake
server):

    PYTHONPATH=build/python /usr/bin/python3 examples/link_layer.py
"""

from packetvanell import PV, ConvertPPPoEStatusToString

from first_steps import FakeServer, fake_server_program


def main():
    with FakeServer(program=fake_server_program()) as fake:
        root = PV()
        server = root.ServerAdd(fake.address, fake.port)
        port = server.PortCreate("nontrunk-1")

        # Layer 2 first: every other layer needs it.
        ethernet = port.Layer2EthIISet()
        ethernet.MacSet("00:11:22:33:44:55")
        print("MAC %s" % ethernet.MacGet())

        # One VLAN tag; a server that stacks tags takes more.
        tag = port.Layer25VlanAdd()
        tag.IDSet(100)
        tag.PrioritySet(5)
        print("VLAN %d, priority %d, TPID 0x%04x" % (tag.IDGet(), tag.PriorityGet(), tag.ProtocolIDGet()))

        # A PPPoE client with PAP: the pair goes to the server once both values are known.
        client = port.Layer25PPPoEAdd()
        client.ServiceNameSet("isp")
        pap = client.PppGet().AuthProtocolPapAdd()
        pap.PeerIDSet("user@isp")
        pap.PasswordSet("secret")
        client.StartAsync()
        session = client.Start()  # collects the start sent above
        print("PPPoE session %d, status %s" % (session, ConvertPPPoEStatusToString(client.StatusGet())))

        # The description shows the password masked.
        print(port.DescriptionGet())
        server.PortDestroy(port)
        root.ServerRemove(server)


if __name__ == "__main__":
    main()
