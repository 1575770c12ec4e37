"""A port's IP layer with packetvane: on the fake traffic server that the tests use, address one
port statically and resolve its gateway, address another by DHCP, and run IPv6 autoconfiguration on
a third, starting the slow steps without waiting and collecting them afterwards.

Run from the top of the source tree, after building (build/ holds the module and the fake
server):

    PYTHONPATH=build/python /usr/bin/python3 examples/ip_layer.py
"""

from packetvanell import PV

from first_steps import FakeServer, fake_server_program


def main():
    with FakeServer(program=fake_server_program()) as fake:
        root = PV()
        server = root.ServerAdd(fake.address, fake.port)
        static, dynamic, six = (server.PortCreate(name) for name in ("trunk-1-1", "trunk-1-2", "nontrunk-1"))
        for port in (static, dynamic, six):
            port.Layer2EthIISet()

        # Static IPv4: the prefix form sets the address and then the netmask.
        ipv4 = static.Layer3IPv4Set()
        ipv4.IpSet("10.1.1.2/24")
        ipv4.GatewaySet("10.1.1.1")
        ipv4.ResolveAsync("10.1.1.1")

        # DHCPv4 on the second port, started without waiting too.
        dhcp = dynamic.Layer3IPv4Set().ProtocolDhcpGet()
        dhcp.PerformAsync()

        # IPv6 stateless autoconfiguration on the third.
        ipv6 = six.Layer3IPv6Set()
        ipv6.StatelessAutoconfigurationAsync()

        # Collect what was started: each blocking call takes the reply of its asynchronous twin.
        print("gateway 10.1.1.1 is at %s" % ipv4.Resolve("10.1.1.1"))
        dhcp.Perform()
        info = dhcp.DHCPv4SessionInfoGet()
        print("DHCP lease from %s, %d messages sent, %d received" % (info.DHCPServerAddrGet(), info.TxGet(), info.RxGet()))
        ipv6.StatelessAutoconfiguration()
        print("IPv6 link-local %s, gateway %s" % (ipv6.IpLinkLocalGet(), ipv6.GatewayGet()))

        for port in (static, dynamic, six):
            server.PortDestroy(port)
        root.ServerRemove(server)


if __name__ == "__main__":
    main()
