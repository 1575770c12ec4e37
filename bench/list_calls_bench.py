"""The cost per element of a call handed a list, at several lengths, against the fake traffic
server, with the call's wait check running and the admission of calls where they enter the module
on and off (turned off through the test hooks module):

  ports-start       the root's PortsStart of one port N times (one request, "Server.StartPorts");
  refresh-distinct  the root's ResultsRefresh of N trigger results, each of its own trigger (one
                    batch request, "Trigger.GetCounters/Batch");
  refresh-repeated  the root's ResultsRefresh of one trigger result N times (one batch request);
  schedules-start   the root's SchedulesStart of one schedule N times (N requests
                    "Schedule.Start", each waited for: the wait check runs over and over during
                    one call).

Every call is made with its first request's reply held by the fake until a signal handler that
the call's first wait check runs lets it go: the check then engages everything the call was handed
(what a handler's calls are admitted against), and the call ends them all when it returns. The
time is the calling thread's processor time per element (neither the wait for the fake nor the
handler's own time is counted).

Each size of a case runs once to touch fresh memory (not shown), then ROUNDS times with the
admission on and off in turn; the medians are printed with their ratio (on / off), and, for each
size after the smallest, the ratio of its per-element time with the admission on to the
smallest size's (work that grows linearly with the list keeps it near 1). Run by hand from the
top of the source tree, after building (build/ holds the module, the test hooks and the fake
server):

    PYTHONPATH=build/python /usr/bin/python3 bench/list_calls_bench.py [--sizes N,N...] [CASE...]

The distinct results of refresh-distinct are made once for the largest size (a trigger and its
result take two requests each: about five minutes for 1,000,000). --help describes the options.
"""

import argparse
import os
import signal
import statistics
import sys
import time

ROUNDS = 3
SIZES = (1000, 10000, 100000, 1000000)
MAX_SIZE = 10000000
CASES = ("ports-start", "refresh-distinct", "refresh-repeated", "schedules-start")
COUNTERS = "L[I64[7],L[I32[100],I64[5]]]"  # one trigger's counters: a timestamp and one counter


class Parser(argparse.ArgumentParser):
    """Refuses a command line with one line on standard error and status 2."""

    def error(self, message):
        self.exit(2, "%s: %s (see --help)\n" % (self.prog, message))


def sizes(text):
    """Comma-separated whole numbers from 1 to MAX_SIZE, in digits only."""
    values = text.split(",")
    if not all(value.isdigit() and 1 <= int(value) <= MAX_SIZE for value in values):
        raise argparse.ArgumentTypeError("expects whole numbers from 1 to %d separated by commas, not %r"
                                         % (MAX_SIZE, text))
    return sorted(set(int(value) for value in values))


def parse_arguments(argv):
    parser = Parser(prog="list_calls_bench.py",
                    description="The cost per element of a call handed a list, at several lengths, with the "
                                "call's wait check running and the admission at entry on and off.")
    parser.add_argument("--sizes", type=sizes, default=list(SIZES), metavar="N,N...",
                        help="the list lengths (default %s)" % ",".join(str(size) for size in SIZES))
    parser.add_argument("cases", nargs="*", metavar="CASE",
                        help="the cases to run, of: %s (default all)" % ", ".join(CASES))
    arguments = parser.parse_args(argv)
    unknown = [case for case in arguments.cases if case not in CASES]
    if unknown:
        parser.error("no case %r (the cases: %s)" % (unknown[0], ", ".join(CASES)))
    arguments.cases = [case for case in CASES if case in arguments.cases] or list(CASES)
    return arguments


class HeldCall(object):
    """Makes a call whose first request of `command` the fake holds until the handler that the
    call's first wait check runs lets it go; later requests of the command are answered at once,
    with the `canned` reply (value text) when one is set."""

    def __init__(self, fake, hooks, command):
        self.fake, self.hooks, self.command = fake, hooks, command
        self.canned = None
        signal.signal(signal.SIGUSR1, self.handler)

    def reset(self):
        """Forgets the deferral of the command (and its reply, which comes back)."""
        self.fake.reset(self.command)
        if self.canned is not None:
            self.fake.reply(self.command, self.canned)

    def handler(self, number, frame):
        # The request is held once logged; the deferral ends after, so that it cannot be answered
        # without its reply in between. The handler's own time is not the call's.
        start = time.thread_time_ns()
        self.fake.wait_log(1, timeout=60)
        self.reset()
        self.fake.release(self.command)
        self.released = True
        self.handled = time.thread_time_ns() - start

    def cpu_time(self, call):
        """The calling thread's processor nanoseconds of call()."""
        self.released, self.handled = False, 0
        self.fake.clear_log()
        self.fake.defer(self.command)
        self.hooks.SignalAtNextCheck(signal.SIGUSR1)
        start = time.thread_time_ns()
        call()
        spent = time.thread_time_ns() - start - self.handled
        self.hooks.SignalAtNextCheck(0)
        self.reset()
        self.fake.clear_log()
        if not self.released:
            raise RuntimeError("the call ended before its first wait check ran the handler")
        return spent


def measure(held, hooks, call, size):
    """Median processor nanoseconds per element with the admission on and off."""
    call()  # fresh memory
    samples = {True: [], False: []}
    try:
        for round_ in range(ROUNDS):
            for on in ((True, False) if round_ % 2 == 0 else (False, True)):
                hooks.EntryAdmissionEnable(on)
                samples[on].append(held.cpu_time(call) / size)
    finally:
        hooks.EntryAdmissionEnable(True)
    return statistics.median(samples[True]), statistics.median(samples[False])


def main():
    arguments = parse_arguments(sys.argv[1:])

    # The module is imported once the command line is accepted, so that --help needs no build.
    import _packetvane
    build_python = os.path.dirname(os.path.abspath(_packetvane.__file__))
    sys.path.insert(0, os.path.join(build_python, "testing"))
    sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "support"))
    import packetvanell as pv
    import pvtesthooks as hooks
    from fake_server import FakeServer

    program = os.environ.get("FAKE_SERVER_PATH") or os.path.join(os.path.dirname(build_python), "tests",
                                                                  "fake_traffic_server")
    largest = max(arguments.sizes)
    print("%-17s %9s %12s %12s %8s %10s" % ("case", "elements", "on ns/el", "off ns/el", "on/off", "growth"))
    with FakeServer(program=program) as fake:
        fake.advertise("Trigger.GetCounters/Batch")
        root = pv.PV()
        server = root.ServerAdd(fake.address, fake.port)
        port = server.PortCreate("trunk-1-1")
        owner = hooks.ScheduleOwnerCreate(server, 201)
        owner.ScheduleAdd(301)
        schedule = owner.AsSchedulable().ScheduleGet()[0]
        triggers = []
        if "refresh-distinct" in arguments.cases:
            triggers = [port.RxTriggerBasicAdd() for _ in range(largest)]
            results = [trigger.ResultGet() for trigger in triggers]
            fake.clear_log()
        for case in arguments.cases:
            command = {"ports-start": "Server.StartPorts", "schedules-start": "Schedule.Start"}.get(
                case, "Trigger.GetCounters/Batch")
            held = HeldCall(fake, hooks, command)
            if case == "schedules-start":
                held.canned = "L[]"
                held.reset()
            smallest = None
            for size in arguments.sizes:
                if case == "ports-start":
                    elements = pv.PacketvanePortList([port] * size)
                    call = lambda: root.PortsStart(elements)
                elif case == "schedules-start":
                    elements = pv.ScheduleList([schedule] * size)
                    call = lambda: root.SchedulesStart(elements)
                else:
                    chosen = results[:size] if case == "refresh-distinct" else [port.RxTriggerBasicAdd().ResultGet()] * size
                    elements = pv.AbstractRefreshableResultList(chosen)
                    # The batch asks for each result once.
                    held.canned = "L[%s]" % ",".join([COUNTERS] * len(set(chosen)))
                    held.reset()
                    call = lambda: root.ResultsRefresh(elements)
                on, off = measure(held, hooks, call, size)
                smallest = smallest or on
                print("%-17s %9d %12.1f %12.1f %8.2f %10s" % (case, size, on, off, on / off,
                                                             "" if size == arguments.sizes[0] else "%.2f" % (on / smallest)),
                      flush=True)
                del elements, call
            fake.reset(command)
        hooks.ScheduleOwnerDestroy(owner)
        root.ServerRemove(server)


if __name__ == "__main__":
    main()
