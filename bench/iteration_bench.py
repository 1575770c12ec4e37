"""The cost per element of walking a list or map class from Python, at several sizes (no server):

  int64-list    `for x in v` over an Int64List;
  string-list   `for x in v` over a StringList (texts of 10 characters);
  pap-list      `for x in v` over a PAPProtocolList (of null elements, read as None);
  pap-walk      a PAPProtocolList walked from begin() to the end with value() and incr();
  map-keys      `for k in m` over an Int64StringMap;
  map-items     `for k, v in m.iteritems()` over the same map (its items, one at a time).

Each case walks its container once untimed, then ROUNDS times (--rounds) at each size, each round
walking it as often as makes at least WALKED elements; the best time per element is printed, in
nanoseconds, with garbage collection off during the walks. With --against DIR the same cases run
alternately in this tree's module (PYTHONPATH) and in the module of DIR, each round in a fresh
process of each, and the table shows both and their ratio (this tree / DIR): run both pinned to one
CPU (taskset -c 7) and compare the ratios. Run by hand from the top of the source tree, after
building (build/python holds the module):

    PYTHONPATH=build/python /usr/bin/python3 bench/iteration_bench.py [--sizes N,N...] [--rounds N]
        [--against DIR] [CASE...]

(--help describes the options.)
"""

import gc
import os
import subprocess
import sys
import time

from bench_options import Parser, add_cases, chosen_cases, directory, whole_number, whole_numbers

ROUNDS = 3
SIZES = (1000, 1000000)
MAX_SIZE = 10000000
MAX_ROUNDS = 1000
WALKED = 200000  # the fewest elements a round walks
CASES = ("int64-list", "string-list", "pap-list", "pap-walk", "map-keys", "map-items")


def parse_arguments(argv):
    parser = Parser(prog="iteration_bench.py",
                    description="The cost per element of walking a list or map class from Python: for loops over "
                                "an Int64List, a StringList and a PAPProtocolList, a PAPProtocolList walked with "
                                "value() and incr(), and for loops over an Int64StringMap's keys and its items.")
    parser.add_argument("--sizes", type=whole_numbers(MAX_SIZE), default=list(SIZES), metavar="N,N...",
                        help="the container sizes, each 1 to %d (default %s)"
                             % (MAX_SIZE, ",".join(str(size) for size in SIZES)))
    parser.add_argument("--rounds", type=whole_number(MAX_ROUNDS), default=ROUNDS, metavar="N",
                        help="rounds of each case at each size, the best kept (1 to %d, default %d)"
                             % (MAX_ROUNDS, ROUNDS))
    parser.add_argument("--against", type=directory, default=None, metavar="DIR",
                        help="also runs the cases with the module of DIR (another tree's build/python), "
                             "alternately with this one, and prints the ratio")
    add_cases(parser, CASES)
    arguments = parser.parse_args(argv)
    arguments.cases = chosen_cases(parser, arguments.cases, CASES)
    return arguments


def loop(pv, case, size):
    """The container of the case and a function that walks it once."""
    if case == "int64-list":
        container = pv.Int64List(range(size))
    elif case == "string-list":
        container = pv.StringList(["%010d" % index for index in range(size)])
    elif case in ("pap-list", "pap-walk"):
        container = pv.PAPProtocolList([None] * size)
    else:
        container = pv.Int64StringMap({index: "%010d" % index for index in range(size)})

    if case == "pap-walk":
        def walk():
            it = container.begin()
            for _ in range(size):
                it.value()
                it.incr()
    elif case == "map-items":
        def walk():
            for key, value in container.iteritems():
                pass
    else:
        def walk():
            for element in container:
                pass
    return container, walk


def per_element(pv, case, size, count):
    """The best nanoseconds per element over `count` rounds."""
    container, walk = loop(pv, case, size)
    walk()
    walks = max(1, WALKED // size)
    best = None
    for _ in range(count):
        gc.disable()
        try:
            start = time.perf_counter_ns()
            for _ in range(walks):
                walk()
            spent = time.perf_counter_ns() - start
        finally:
            gc.enable()
        best = spent if best is None else min(best, spent)
    return best / (walks * size)


def measure(arguments):
    """Runs the cases in this process and prints their table."""
    import packetvanell as pv
    print("%-12s %9s %10s" % ("case", "elements", "ns/el"))
    for case in arguments.cases:
        for size in arguments.sizes:
            print("%-12s %9d %10.1f" % (case, size, per_element(pv, case, size, arguments.rounds)), flush=True)


def run_in(path, arguments, case, size):
    """One round of the case in a fresh process whose module is that of `path` (None: this one's)."""
    environment = dict(os.environ)
    if path is not None:
        environment["PYTHONPATH"] = path
    finished = subprocess.run([sys.executable, os.path.abspath(__file__), "--rounds", "1", "--sizes", str(size), case],
                              env=environment, capture_output=True, text=True, check=False)
    if finished.returncode != 0:
        sys.exit("iteration_bench.py: the round of %s at %d failed: %s" % (case, size, finished.stderr.strip()))
    return float(finished.stdout.splitlines()[-1].split()[-1])


def compare(arguments):
    """Runs each case alternately here and with the module of --against; prints both and the ratio."""
    print("%-12s %9s %10s %10s %7s" % ("case", "elements", "ns/el", "against", "ratio"))
    for case in arguments.cases:
        for size in arguments.sizes:
            here, there = [], []
            for round_ in range(arguments.rounds):
                order = ((None, here), (arguments.against, there))
                for path, samples in (order if round_ % 2 == 0 else reversed(order)):
                    samples.append(run_in(path, arguments, case, size))
            print("%-12s %9d %10.1f %10.1f %7.2f" % (case, size, min(here), min(there), min(here) / min(there)),
                  flush=True)


def main():
    arguments = parse_arguments(sys.argv[1:])
    # The module is imported once the command line is accepted, so that --help needs no build.
    if arguments.against:
        compare(arguments)
    else:
        measure(arguments)


if __name__ == "__main__":
    main()
