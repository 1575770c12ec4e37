"""The cost of crossing into the module from Python, in one run against the fake traffic server:

  cached getter   a wrapped call that needs no server (the server's version, answered from the
                  service information's cache), through the module function and through the
                  proxy method, against a plain Python function call;
  request         one blocking request (the server's clock, "Server.GetCurrentTimestamp") from
                  Python, against the same request sent by C++ in a loop (test hooks module);
  admission       the cost of admitting a call where it enters the module (the wait check is
                  always installed in the module): a setter that keeps its value and sends nothing
                  (a TCP mapping's local port), a setter that sends a request (a stream's frame
                  count) and a cached getter (the same stream's frame count), each with the
                  admission at entry and without it (turned off through the test hooks module),
                  all outside any wait;
  handed list     a call handed a list of 1000 ports (the root's PortsStart, one request), with
                  the list copied where the call enters and without the copy (the call then works
                  on the script's own list; turned off through the test hooks module).

Prints the median time per call of each and the ratios (the loops of one comparison take turns,
so that a busy machine weighs on both sides alike). Run by hand from the top of the source
tree, after building (build/ holds the module, the test hooks and the fake server):

    PYTHONPATH=build/python /usr/bin/python3 bench/python_calls_bench.py [--samples N] [--calls N]

(--help describes the options.)
"""

import os
import statistics
import sys
import time

from bench_options import Parser, whole_number

ROUNDS = 7
MAX_COUNT = 10000000
count = whole_number(MAX_COUNT)  # an option's count: 1 to MAX_COUNT, in digits only


def parse_arguments(argv):
    parser = Parser(prog="python_calls_bench.py",
                    description="The cost of crossing into the module from Python, against the fake traffic "
                                "server: a cached getter through the module function and the proxy method against "
                                "a plain Python call, a blocking request from Python against the same request "
                                "sent by C++, a setter and a cached getter with the admission at entry and "
                                "without it, and a call handed a list of 1000 ports with the list copied at entry "
                                "and without the copy.")
    parser.add_argument("--samples", type=count, default=2000, metavar="N",
                        help="requests per round of the request comparison (1 to %d, default 2000)" % MAX_COUNT)
    parser.add_argument("--calls", type=count, default=200000, metavar="N",
                        help="calls per round of the cached getter comparison (1 to %d, default 200000)" % MAX_COUNT)
    parser.add_argument("count", type=count, nargs="?", metavar="REQUESTS",
                        help="the same as --samples (the older form)")
    arguments = parser.parse_args(argv)
    if arguments.count is not None:
        arguments.samples = arguments.count
    return arguments


def plain(value):
    return value


def per_call(loops, count):
    """Median nanoseconds per call of each loop over ROUNDS rounds of loop(count); the loops take
    turns within each round, so that a busy machine weighs on all of them alike."""
    samples = [[] for _ in loops]
    for round_ in range(ROUNDS):
        order = range(len(loops)) if round_ % 2 == 0 else reversed(range(len(loops)))
        for index in order:
            start = time.perf_counter_ns()
            loops[index](count)
            samples[index].append((time.perf_counter_ns() - start) / count)
    return [statistics.median(times) for times in samples]


def main():
    arguments = parse_arguments(sys.argv[1:])
    requests, calls = arguments.samples, arguments.calls

    # The module is imported once the command line is accepted, so that --help needs no build.
    import _packetvane
    build_python = os.path.dirname(os.path.abspath(_packetvane.__file__))
    sys.path.insert(0, os.path.join(build_python, "testing"))
    sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "support"))
    import packetvanell
    import pvtesthooks
    from fake_server import FakeServer

    program = os.environ.get("FAKE_SERVER_PATH") or os.path.join(os.path.dirname(build_python), "tests",
                                                                  "fake_traffic_server")
    with FakeServer(program=program) as fake:
        root = packetvanell.PV()
        server = root.ServerAdd(fake.address, fake.port)
        info = server.ServiceInfoGet()
        info.VersionGet()  # fetched once; answered from the cache from now on
        function = _packetvane.ServiceInfo_VersionGet
        timestamp = _packetvane.PacketvaneServer_TimestampGet

        def plain_loop(count):
            for _ in range(count):
                plain(info)

        def module_loop(count):
            for _ in range(count):
                function(info)

        def proxy_loop(count):
            for _ in range(count):
                info.VersionGet()

        def python_requests(count):
            for _ in range(count):
                timestamp(server)

        def cpp_requests(count):
            pvtesthooks.TimestampRequestsTime(server, count)

        plain_ns, module_ns, proxy_ns = per_call([plain_loop, module_loop, proxy_loop], calls)
        cpp_ns, python_ns = per_call([cpp_requests, python_requests], requests)
        admission = admission_costs(server, pvtesthooks, calls, requests)
        handed = handed_list_costs(root, server, pvtesthooks, requests)
        root.ServerRemove(server)

    print("%-62s %12s %8s" % ("call", "ns/call", "ratio"))
    print("%-62s %12.1f %8s" % ("plain Python function", plain_ns, "1.00"))
    print("%-62s %12.1f %8.2f" % ("cached getter, module function", module_ns, module_ns / plain_ns))
    print("%-62s %12.1f %8.2f" % ("cached getter, proxy method", proxy_ns, proxy_ns / plain_ns))
    print("%-62s %12.1f %8s" % ("request from C++ (Server.GetCurrentTimestamp)", cpp_ns, "1.00"))
    print("%-62s %12.1f %8.2f" % ("request from Python", python_ns, python_ns / cpp_ns))
    for name, without_ns, with_ns in admission:
        print("%-62s %12.1f %8s" % (name + ", not admitted at entry", without_ns, "1.00"))
        print("%-62s %12.1f %8.2f" % (name + ", admitted at entry", with_ns, with_ns / without_ns))
    name, without_ns, with_ns = handed
    print("%-62s %12.1f %8s" % (name + ", not copied", without_ns, "1.00"))
    print("%-62s %12.1f %8.2f" % (name + ", copied at entry", with_ns, with_ns / without_ns))


def admission_costs(server, hooks, calls, requests):
    """Rows (name, ns per call without the admission at entry, ns per call with it) of a local
    setter, a setter that sends a request and a cached getter, outside any wait."""
    port = server.PortCreate("trunk-1-1")
    tunnel = port.TunnelTcpAdd()
    stream = port.TxStreamAdd()
    stream.NumberOfFramesSet(1)
    set_local, set_sent, get_cached = tunnel.LocalPortSet, stream.NumberOfFramesSet, stream.NumberOfFramesGet

    def admitted(admits, loop):
        def run(count):
            hooks.EntryAdmissionEnable(admits)
            try:
                loop(count)
            finally:
                hooks.EntryAdmissionEnable(True)
        return run

    def local_setter(count):
        for _ in range(count):
            set_local(9000)

    def request_setter(count):
        for _ in range(count):
            set_sent(2)

    def cached_getter(count):
        for _ in range(count):
            get_cached()

    rows = []
    for name, loop, count in (("setter, kept only (TCPTunnel.LocalPortSet)", local_setter, calls),
                              ("setter, one request (Stream.NumberOfFramesSet)", request_setter, requests),
                              ("cached getter (Stream.NumberOfFramesGet)", cached_getter, calls)):
        without_ns, with_ns = per_call([admitted(False, loop), admitted(True, loop)], count)
        rows.append((name, without_ns, with_ns))
    server.PortDestroy(port)
    return rows


def handed_list_costs(root, server, hooks, requests):
    """The row (name, ns per call without the copy of the handed list, ns per call with it) of the
    root's PortsStart handed a list of 1000 ports, one request per call; a tenth as many calls per
    round as the request comparison makes requests."""
    import packetvanell
    ports = [server.PortCreate("trunk-1-1") for _ in range(1000)]
    handed = packetvanell.PacketvanePortList(ports)
    start = root.PortsStart

    def copied(copies):
        def run(count):
            hooks.HandedContainersCopy(copies)
            try:
                for _ in range(count):
                    start(handed)
            finally:
                hooks.HandedContainersCopy(True)
        return run

    without_ns, with_ns = per_call([copied(False), copied(True)], max(1, requests // 10))
    for port in ports:
        server.PortDestroy(port)
    return "list of 1000 ports handed (Packetvane.PortsStart)", without_ns, with_ns


if __name__ == "__main__":
    main()
