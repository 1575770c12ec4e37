"""The benchmark programs' command lines: --help prints the usage and succeeds, an unknown option or a
bad value ends the program with status 2 and a message naming it (never by a signal), and
TwoProcess_bench keeps to the CPUs its affinity mask allows. No case starts a measurement: each
either prints the usage or is refused before the first cell (the time limit guards against one
that would)."""

import os
import subprocess
import sys

import pytest

import _packetvane

SOURCE_DIR = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
BENCH_BUILD_DIR = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(_packetvane.__file__))), "bench")
TIME_LIMIT = 60

PROGRAMS = {
    "Transport_bench": [os.path.join(BENCH_BUILD_DIR, "Transport_bench")],
    "TwoProcess_bench": [os.path.join(BENCH_BUILD_DIR, "TwoProcess_bench")],
    "ResultRefresh_bench": [os.path.join(BENCH_BUILD_DIR, "ResultRefresh_bench")],
    "ListGrowth_bench": [os.path.join(BENCH_BUILD_DIR, "ListGrowth_bench")],
    "python_calls_bench.py": [sys.executable, os.path.join(SOURCE_DIR, "bench", "python_calls_bench.py")],
    "list_calls_bench.py": [sys.executable, os.path.join(SOURCE_DIR, "bench", "list_calls_bench.py")],
    "iteration_bench.py": [sys.executable, os.path.join(SOURCE_DIR, "bench", "iteration_bench.py")],
    "wrapper_instructions_bench.py": [sys.executable, os.path.join(SOURCE_DIR, "bench", "wrapper_instructions_bench.py")],
}


def run(program, arguments, cpus=None):
    """Runs the program (on the given CPUs only, when given) and returns the finished process."""
    command = PROGRAMS[program]
    assert os.path.exists(command[-1]), "%s is not built (the release tree builds it in build/bench/)" % program
    # The Python program must read its command line before it needs the module.
    environment = {key: value for key, value in os.environ.items() if key != "PYTHONPATH"}
    finished = subprocess.run(command + arguments, env=environment, capture_output=True, text=True,
                              timeout=TIME_LIMIT, preexec_fn=(lambda: os.sched_setaffinity(0, cpus)) if cpus else None)
    assert finished.returncode >= 0, "%s ended by signal %d" % (program, -finished.returncode)
    return finished


HELP = [
    ("Transport_bench", "--help", ["usage: Transport_bench [--samples N]", "--samples N"]),
    ("Transport_bench", "-h", ["usage: Transport_bench [--samples N]"]),
    ("TwoProcess_bench", "--help", ["usage: TwoProcess_bench [--cpus S,C] [--samples N] [--cell KIND,SIZE,WINDOW]",
                                    "--cpus S,C", "--samples N", "--cell K,S,W"]),
    ("ResultRefresh_bench", "--help", ["usage: ResultRefresh_bench [Google Benchmark flags]",
                                       "--benchmark_filter=<regex>", "--benchmark_list_tests"]),
    ("python_calls_bench.py", "--help", ["usage: python_calls_bench.py", "--samples N", "--calls N"]),
    ("list_calls_bench.py", "--help", ["usage: list_calls_bench.py", "--sizes N,N...", "--largest N", "--handlers",
                                       "ports-start", "refresh-distinct", "refresh-repeated", "schedules-start",
                                       "handler-refresh", "handler-calls"]),
    ("ListGrowth_bench", "--help", ["usage: ListGrowth_bench [--kinds K,K...] [--largest N]", "--kinds K,K...",
                                    "--largest N"]),
    ("iteration_bench.py", "--help", ["usage: iteration_bench.py", "--sizes N,N...", "--rounds N", "--against DIR",
                                      "int64-list", "string-list", "pap-list", "pap-walk", "map-keys", "map-items"]),
    ("wrapper_instructions_bench.py", "--help", ["usage: wrapper_instructions_bench.py", "--calls N", "--against DIR",
                                                 "len", "getitem", "next", "getter", "int-setter", "text-setter",
                                                 "object-setter"]),
]


@pytest.mark.parametrize("program, option, texts", HELP)
def test_help_prints_the_usage_and_succeeds(program, option, texts):
    finished = run(program, [option])
    assert (finished.returncode, finished.stderr) == (0, "")
    for text in texts:
        assert text in finished.stdout


# program, arguments, the message's text. Every refusal is one line on standard error (Google
# Benchmark's own flags: its explanation may come first) and prints nothing else.
REFUSED = [
    ("Transport_bench", ["--bogus"], 'unknown option "--bogus"'),
    ("Transport_bench", ["--benchmark_list_tests"], 'unknown option "--benchmark_list_tests"'),
    ("Transport_bench", ["0"], 'the sample count must be a whole number from 1 to 10000000, not "0"'),
    ("Transport_bench", ["--samples", "0"], '--samples expects a whole number from 1 to 10000000, not "0"'),
    ("Transport_bench", ["--samples=12x"], '--samples expects a whole number from 1 to 10000000, not "12x"'),
    ("Transport_bench", ["--samples", "-5"], '--samples expects a whole number from 1 to 10000000, not "-5"'),
    ("Transport_bench", ["--samples", "99999999999999999999"], "not \"99999999999999999999\""),
    ("Transport_bench", ["--samples"], "--samples expects a value"),
    ("TwoProcess_bench", ["--bogus"], 'unknown option "--bogus"'),
    ("TwoProcess_bench", ["--samples", "5", "extra"], 'unknown option "extra"'),
    ("TwoProcess_bench", ["--samples", "0"], '--samples expects a whole number from 1 to 10000000, not "0"'),
    ("TwoProcess_bench", ["--samples=abc"], '--samples expects a whole number from 1 to 10000000, not "abc"'),
    ("TwoProcess_bench", ["--cpus", "0"], '--cpus expects two CPU numbers S,C, not "0"'),
    ("TwoProcess_bench", ["--cpus", "a,1"], '--cpus expects two CPU numbers S,C, not "a,1"'),
    ("TwoProcess_bench", ["--cell", "raw,64"], 'not "raw,64"'),
    ("TwoProcess_bench", ["--cell", "tcp,64,1"], 'not "tcp,64,1"'),
    ("TwoProcess_bench", ["--cell", "raw,262133,0"], "--cell expects raw|packetvane,SIZE,WINDOW with SIZE 0 to "
                                                     '262132 and WINDOW 0 to 1024, not "raw,262133,0"'),
    ("TwoProcess_bench", ["--cell", "packetvane,64,1025"], 'not "packetvane,64,1025"'),
    ("TwoProcess_bench", ["--cell"], "--cell expects a value"),
    ("ResultRefresh_bench", ["--bogus"], "unrecognized command-line flag: --bogus"),
    ("ResultRefresh_bench", ["0"], "unrecognized command-line flag: 0"),
    ("ResultRefresh_bench", ["--benchmark_repetitions=abc"], "--benchmark_repetitions=abc"),
    ("ResultRefresh_bench", ["--benchmark_filter=NoSuchBenchmark"], "NoSuchBenchmark"),
    ("ListGrowth_bench", ["--bogus"], 'unknown option "--bogus"'),
    ("ListGrowth_bench", ["--kinds", "capture,frames"], '--kinds expects names among capture, streams, interfaces, '
                                                        'slots, users, walk, removal, group, devices, byname, '
                                                        'slotcount, portcount, bytime, resend and poll, '
                                                        'not "capture,frames"'),
    ("ListGrowth_bench", ["--kinds="], '--kinds expects names among'),
    ("ListGrowth_bench", ["--kinds"], "--kinds expects a value"),
    ("ListGrowth_bench", ["--largest", "0"], '--largest expects a whole number from 1 to 1000000, not "0"'),
    ("ListGrowth_bench", ["--largest=1000001"], '--largest expects a whole number from 1 to 1000000, not "1000001"'),
    ("python_calls_bench.py", ["--bogus"], "unrecognized arguments: --bogus"),
    ("python_calls_bench.py", ["0"], "expects a whole number from 1 to 10000000, not '0'"),
    ("python_calls_bench.py", ["--samples", "x"], "argument --samples: expects a whole number from 1 to 10000000, "
                                                  "not 'x'"),
    ("python_calls_bench.py", ["--calls=-1"], "argument --calls: expects a whole number"),
    ("list_calls_bench.py", ["--sizes", "1000,0"], "argument --sizes: expects whole numbers from 1 to 10000000 "
                                                   "separated by commas, not '1000,0'"),
    ("list_calls_bench.py", ["ports"], "no case 'ports' (the cases: ports-start, refresh-distinct, "
                                       "refresh-repeated, schedules-start, handler-refresh, handler-calls)"),
    ("list_calls_bench.py", ["--largest", "0"], "argument --largest: expects a whole number from 1 to 10000000, "
                                                "not '0'"),
    ("list_calls_bench.py", ["--sizes", "5000", "--largest", "1000", "handler-calls"],
     "--largest 1000 leaves handler-calls no size"),
    ("list_calls_bench.py", ["--handlers", "ports-start"], "--handlers runs none of the cases named (its cases: "
                                                           "handler-refresh, handler-calls)"),
    ("iteration_bench.py", ["--bogus"], "unrecognized arguments: --bogus"),
    ("iteration_bench.py", ["--sizes", "1000,0"], "argument --sizes: expects whole numbers from 1 to 10000000 "
                                                  "separated by commas, not '1000,0'"),
    ("iteration_bench.py", ["--rounds", "0"], "argument --rounds: expects a whole number from 1 to 1000, not '0'"),
    ("iteration_bench.py", ["--against", os.devnull], "argument --against: expects the directory of a built module"),
    ("iteration_bench.py", ["lists"], "no case 'lists' (the cases: int64-list, string-list, pap-list, pap-walk, "
                                      "map-keys, map-items)"),
    ("wrapper_instructions_bench.py", ["--calls", "0"], "argument --calls: expects a whole number from 1 to 1000000, "
                                                        "not '0'"),
    ("wrapper_instructions_bench.py", ["--against", os.devnull], "argument --against: expects the directory of a "
                                                                 "built module"),
    ("wrapper_instructions_bench.py", ["length"], "no case 'length' (the cases: len, getitem, next, getter, "
                                                  "int-setter, text-setter, object-setter)"),
]


@pytest.mark.parametrize("program, arguments, message", REFUSED)
def test_an_unknown_option_or_a_bad_value_is_refused_with_one_line(program, arguments, message):
    finished = run(program, arguments)
    assert finished.returncode == 2, finished.stderr
    assert finished.stdout == ""
    lines = finished.stderr.splitlines()
    assert message in lines[-1]
    if not arguments[0].startswith("--benchmark_"):
        assert len(lines) == 1, finished.stderr


def test_list_tests_lists_the_benchmarks_without_running_them():
    finished = run("ResultRefresh_bench", ["--benchmark_list_tests"])
    assert (finished.returncode, finished.stderr) == (0, "")
    assert finished.stdout.split() == ["BM_BatchedRefresh/real_time", "BM_SingleRefreshes/real_time"]


@pytest.fixture
def allowed():
    """The CPUs the tests may use, at least one."""
    return sorted(os.sched_getaffinity(0))


def test_two_process_defaults_to_the_last_two_cpus_of_its_mask(allowed):
    # The usage shows the CPUs the mask allows and the default drawn from them.
    cases = [([allowed[0]], "%d" % allowed[0], "%d,%d" % (allowed[0], allowed[0]))]
    if len(allowed) >= 2:
        cases.append((allowed[:2], "%d,%d" % tuple(allowed[:2]), "%d,%d" % tuple(allowed[:2])))
    if len(allowed) >= 3:
        mask = [allowed[0], allowed[2]]
        cases.append((mask, "%d,%d" % tuple(mask), "%d,%d" % tuple(mask)))
    for mask, shown, default in cases:
        text = " ".join(run("TwoProcess_bench", ["--help"], cpus=set(mask)).stdout.split())
        assert "may use (here %s); default: the last two of them (here %s)" % (shown, default) in text


def test_two_process_refuses_cpus_outside_its_mask(allowed):
    outside = max(allowed) + 1
    for cpus in ("%d,%d" % (allowed[0], outside), "%d,%d" % (outside, allowed[0])):
        finished = run("TwoProcess_bench", ["--cpus", cpus], cpus={allowed[0]})
        assert finished.returncode == 2
        assert finished.stdout == ""
        assert finished.stderr == ("TwoProcess_bench: --cpus %s: CPU %d is not among those this process may use (%d) "
                                   "(see --help)\n" % (cpus, outside, allowed[0]))
