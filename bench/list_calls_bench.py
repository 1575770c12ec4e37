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

Two more cases weigh the calls a signal handler makes during a call's wait, against a second fake
server, whose objects no waiting call engages:

  handler-refresh   the root's ResultsRefresh of M trigger results of the second server, each of
                    its own trigger, made by the handler that the first wait check of the root's
                    PortsStart of one port of the first server runs (sizes up to 100,000 by
                    default);
  handler-calls     a basic trigger's add to a port of the second server and its removal, CALLS
                    times each, made by the handler that the first wait check of the root's
                    PortsStart of one port N times runs.

Each is set against the same calls made outside any wait. The time is the processor time of the
handler's calls (of the plain calls outside), per element of the refresh and per add or removal,
with garbage collection off. Each size runs once to touch fresh memory (not shown), then
HANDLER_ROUNDS times in the wait and outside in turn; the medians are printed with their ratio
(in the wait / outside) and, for each size after the smallest, the ratio of the time in the wait
to the smallest size's. Calls whose work does not depend on what the waiting call holds keep both
near 1.
--handlers runs these two cases only, --largest skips the sizes above a bound:

    PYTHONPATH=build/python /usr/bin/python3 bench/list_calls_bench.py --handlers --largest 10000
"""

import argparse
import gc
import os
import signal
import statistics
import sys
import textwrap
import time

from bench_options import Parser, add_cases, chosen_cases, whole_number, whole_numbers

ROUNDS = 3
SIZES = (1000, 10000, 100000, 1000000)
MAX_SIZE = 10000000
sizes = whole_numbers(MAX_SIZE)  # the list lengths of --sizes
largest = whole_number(MAX_SIZE)
HANDLER_CASES = ("handler-refresh", "handler-calls")
CASES = ("ports-start", "refresh-distinct", "refresh-repeated", "schedules-start") + HANDLER_CASES
REFRESH_SIZES = (1000, 10000, 100000)  # handler-refresh's default sizes
CALLS = 20  # the adds and removals of handler-calls per round
HANDLER_ROUNDS = 5  # the rounds of the handler cases (their figures vary more)
COUNTERS = "L[I64[7],L[I32[100],I64[5]]]"  # one trigger's counters: a timestamp and one counter


class Formatter(argparse.HelpFormatter):
    """Keeps the cases' names whole: a line breaks at spaces only."""

    def _split_lines(self, text, width):
        return textwrap.wrap(" ".join(text.split()), width, break_on_hyphens=False)


def parse_arguments(argv):
    parser = Parser(prog="list_calls_bench.py", formatter_class=Formatter,
                    description="The cost per element of a call handed a list, at several lengths, with the "
                                "call's wait check running and the admission at entry on and off; and the cost "
                                "of calls a signal handler makes during a list call's wait, against the same "
                                "calls outside any wait.")
    parser.add_argument("--sizes", type=sizes, default=None, metavar="N,N...",
                        help="the list lengths (default %s; %s for handler-refresh)"
                             % (",".join(str(size) for size in SIZES), ",".join(str(size) for size in REFRESH_SIZES)))
    parser.add_argument("--largest", type=largest, default=MAX_SIZE, metavar="N",
                        help="skips the sizes above N, 1 to %d" % MAX_SIZE)
    parser.add_argument("--handlers", action="store_true",
                        help="runs only the cases whose calls a signal handler makes during a wait: %s"
                             % ", ".join(HANDLER_CASES))
    add_cases(parser, CASES)
    arguments = parser.parse_args(argv)
    arguments.cases = chosen_cases(parser, arguments.cases, CASES)
    if arguments.handlers:
        arguments.cases = [case for case in arguments.cases if case in HANDLER_CASES]
        if not arguments.cases:
            parser.error("--handlers runs none of the cases named (its cases: %s)" % ", ".join(HANDLER_CASES))
    arguments.case_sizes = {}
    for case in arguments.cases:
        chosen = arguments.sizes or list(REFRESH_SIZES if case == "handler-refresh" else SIZES)
        arguments.case_sizes[case] = [size for size in chosen if size <= arguments.largest]
        if not arguments.case_sizes[case]:
            parser.error("--largest %d leaves %s no size" % (arguments.largest, case))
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
    list_cases = [case for case in arguments.cases if case not in HANDLER_CASES]
    handler_cases = [case for case in arguments.cases if case in HANDLER_CASES]
    with FakeServer(program=program) as fake:
        fake.advertise("Trigger.GetCounters/Batch")
        root = pv.PV()
        server = root.ServerAdd(fake.address, fake.port)
        port = server.PortCreate("trunk-1-1")
        if list_cases:
            list_calls(arguments, pv, hooks, fake, root, server, port, list_cases)
        if handler_cases:
            if list_cases:
                print()
            with FakeServer(program=program) as other_fake:
                handler_calls(arguments, pv, hooks, fake, root, port, other_fake, handler_cases)
        root.ServerRemove(server)


def list_calls(arguments, pv, hooks, fake, root, server, port, cases):
    """Runs the cases of a call handed a list and prints their table."""
    print("%-17s %9s %12s %12s %8s %10s" % ("case", "elements", "on ns/el", "off ns/el", "on/off", "growth"))
    owner = hooks.ScheduleOwnerCreate(server, 201)
    owner.ScheduleAdd(301)
    schedule = owner.AsSchedulable().ScheduleGet()[0]
    triggers = []
    if "refresh-distinct" in cases:
        triggers = [port.RxTriggerBasicAdd() for _ in range(max(arguments.case_sizes["refresh-distinct"]))]
        results = [trigger.ResultGet() for trigger in triggers]
        fake.clear_log()
    for case in cases:
        command = {"ports-start": "Server.StartPorts", "schedules-start": "Schedule.Start"}.get(
            case, "Trigger.GetCounters/Batch")
        held = HeldCall(fake, hooks, command)
        if case == "schedules-start":
            held.canned = "L[]"
            held.reset()
        smallest = None
        case_sizes = arguments.case_sizes[case]
        for size in case_sizes:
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
                                                         "" if size == case_sizes[0] else "%.2f" % (on / smallest)),
                  flush=True)
            del elements, call
        fake.reset(command)
    hooks.ScheduleOwnerDestroy(owner)


class WaitingCall(object):
    """Makes a call whose first request of `command` the fake holds while the handler that the
    call's first wait check runs makes the measured calls, `work`; the handler lets the reply
    come once they are over."""

    def __init__(self, fake, hooks, command):
        self.fake, self.hooks, self.command = fake, hooks, command
        signal.signal(signal.SIGUSR1, self.handler)

    def handler(self, number, frame):
        try:
            self.fake.wait_log(1, timeout=60)
            self.spent = self.work()
        finally:
            # Later requests of the command are answered at once (not held behind the released one).
            self.fake.reset(self.command)
            self.fake.release(self.command)
            self.released = True

    def run(self, call, work):
        """Makes call() with work() made in its wait; returns what work() returned."""
        self.work, self.released, self.spent = work, False, None
        self.fake.clear_log()
        self.fake.defer(self.command)
        self.hooks.SignalAtNextCheck(signal.SIGUSR1)
        try:
            call()
        finally:
            self.hooks.SignalAtNextCheck(0)
            self.fake.reset(self.command)
            self.fake.clear_log()
        if not self.released:
            raise RuntimeError("the call ended before its first wait check ran the handler")
        return self.spent


def cpu_times(calls):
    """The calling thread's processor nanoseconds of each of calls(), with garbage collection off."""
    gc.collect()
    gc.disable()
    try:
        spent = []
        for call in calls:
            start = time.thread_time_ns()
            call()
            spent.append(time.thread_time_ns() - start)
        return spent
    finally:
        gc.enable()


def measure_in_wait(waiting, call, work, units):
    """Median processor microseconds per unit of work() (a list of the times of its parts) made
    in call()'s wait and outside any wait, part by part."""
    waiting.run(call, work)  # fresh memory
    work()
    samples = {True: [], False: []}
    for round_ in range(HANDLER_ROUNDS):
        for inside in ((True, False) if round_ % 2 == 0 else (False, True)):
            samples[inside].append(waiting.run(call, work) if inside else work())
    return [(statistics.median(run[part] for run in samples[True]) / units / 1000.0,
             statistics.median(run[part] for run in samples[False]) / units / 1000.0)
            for part in range(len(samples[True][0]))]


def handler_calls(arguments, pv, hooks, fake, root, port, other_fake, cases):
    """Runs the cases of the calls a handler makes during a wait, on the second server, and prints
    their table."""
    print("%-17s %9s %8s %12s %12s %9s %10s" % ("case", "size", "unit", "in wait us", "outside us", "wait/out",
                                                "growth"))
    other_fake.advertise("Trigger.GetCounters/Batch")
    other = root.ServerAdd(other_fake.address, other_fake.port)
    waiting = WaitingCall(fake, hooks, "Server.StartPorts")
    for case in cases:
        # Each case has a port of its own: the triggers of the other case do not lengthen its lists.
        other_port = other.PortCreate("trunk-1-1")
        case_sizes = arguments.case_sizes[case]
        smallest = None
        lines = []  # the rows of each call, printed once the case is over
        if case == "handler-refresh":
            results = [other_port.RxTriggerBasicAdd().ResultGet() for _ in range(max(case_sizes))]
            one_port = pv.PacketvanePortList([port])
            call = lambda: root.PortsStart(one_port)
        for size in case_sizes:
            if case == "handler-refresh":
                elements = pv.AbstractRefreshableResultList(results[:size])
                other_fake.reply("Trigger.GetCounters/Batch", "L[%s]" % ",".join([COUNTERS] * size))
                work = lambda: cpu_times([lambda: root.ResultsRefresh(elements)])
                rows = [("refresh", "us/el")]
                units = size
            else:
                waiting_ports = pv.PacketvanePortList([port] * size)
                call = lambda: root.PortsStart(waiting_ports)
                triggers = []
                work = lambda: [sum(cpu_times([lambda: triggers.append(other_port.RxTriggerBasicAdd())] * CALLS)),
                                sum(cpu_times([lambda: other_port.RxTriggerBasicRemove(triggers.pop())] * CALLS))]
                rows = [("trigger-add", "us/call"), ("trigger-remove", "us/call")]
                units = CALLS
            figures = measure_in_wait(waiting, call, work, units)
            smallest = smallest or figures
            for row, ((name, unit), (inside, outside), (first, _)) in enumerate(zip(rows, figures, smallest)):
                lines.append((row, "%-17s %9d %8s %12.2f %12.2f %9.2f %10s" % (
                    case if name == "refresh" else name, size, unit, inside, outside, inside / outside,
                    "" if size == case_sizes[0] else "%.2f" % (inside / first))))
            del work
        print("\n".join(line for _, line in sorted(lines, key=lambda line: line[0])), flush=True)
        other.PortDestroy(other_port)
        other.TimestampGet()  # the destroys of the port's objects, sent without waiting, are over
        other_fake.clear_log()
    root.ServerRemove(other)


if __name__ == "__main__":
    main()
