"""The instructions a call into the module runs, counted by valgrind's callgrind, so that a busy
machine does not change them: each case runs in a child interpreter, its calls in a loop, and only
the instructions run inside the case's wrapper function (and what it calls) are counted; divided by
the calls, they are the cost of one call without the interpreter's own. No server is needed.

  len             a list's length (Int64List___len__), only the list as argument
  getitem         an element by index (Int64List___getitem__), the list and a number
  next            one element of a `for` loop over an Int64List of 1000 (the iterator's __next__)
  getter          a library object's getter (a test hooks node's NameGet, a wrapper of the test hooks
                  module, made alike), only the object
  int-setter      an element set by index (Int64List___setitem__), the list and two numbers
  text-setter     a text element set by index (StringList___setitem__), the list, a number, a str
  object-setter   an object element set by index (PacketvanePortList___setitem__), the list, a
                  number and None

Run by hand from the top of the source tree, after building:

    PYTHONPATH=build/python /usr/bin/python3 bench/wrapper_instructions_bench.py [--calls N]
        [--against DIR] [CASE...]

With --against DIR (another tree's build/python), each case is also counted with DIR's module
and the difference per call is printed beside. --calls N sets the calls of each case (default
2000; one step of `next` is one call).
"""

import os
import re
import shutil
import subprocess
import sys

from bench_options import Parser, add_cases, chosen_cases, directory, whole_number

# Each case: its set-up, one call, the wrapper function whose instructions are counted.
CASES = {
    "len": ("v = pv.Int64List([1]); f = m.Int64List___len__", "f(v)", "_wrap_Int64List___len__"),
    "getitem": ("v = pv.Int64List([1]); f = m.Int64List___getitem__", "f(v, 0)", "_wrap_Int64List___getitem__"),
    "next": ("v = iter(pv.Int64List(range({calls})))", "next(v)", "_wrap_SwigPyIterator___next__"),
    "getter": ("import pvtesthooks, _pvtesthooks; n = pvtesthooks.TreeCreate('root'); f = _pvtesthooks.Node_NameGet",
               "f(n)", "_wrap_Node_NameGet"),
    "int-setter": ("v = pv.Int64List([1]); f = m.Int64List___setitem__", "f(v, 0, 5)", "_wrap_Int64List___setitem__"),
    "text-setter": ("v = pv.StringList(['a']); f = m.StringList___setitem__", "f(v, 0, 'b')",
                    "_wrap_StringList___setitem__"),
    "object-setter": ("v = pv.PacketvanePortList([None]); f = m.PacketvanePortList___setitem__", "f(v, 0, None)",
                      "_wrap_PacketvanePortList___setitem__"),
}

SCRIPT = """
import _packetvane as m, packetvanell as pv
{setup}
for _ in range({calls}):
    {call}
"""


def parse_arguments(argv):
    parser = Parser(prog="wrapper_instructions_bench.py",
                    description="The instructions one call runs inside the module's wrapper function (callgrind), "
                                "per case, optionally beside another tree's module.")
    parser.add_argument("--calls", type=whole_number(1000000), default=2000, metavar="N",
                        help="the calls of each case (1 to 1000000, default 2000)")
    parser.add_argument("--against", type=directory, default=None, metavar="DIR",
                        help="also counts the cases with the module of DIR (another tree's build/python) and "
                             "prints the difference")
    add_cases(parser, tuple(CASES))
    arguments = parser.parse_args(argv)
    arguments.cases = chosen_cases(parser, arguments.cases, tuple(CASES))
    return arguments


def per_call(path, case, calls):
    setup, call, wrapper = CASES[case]
    environment = dict(os.environ, PYTHONPATH=os.pathsep.join([path, os.path.join(path, "testing")]),
                       PYTHONHASHSEED="0")
    finished = subprocess.run(
        ["valgrind", "--tool=callgrind", "--callgrind-out-file=/dev/null", "--collect-atstart=no",
         "--toggle-collect=%s" % wrapper, sys.executable, "-c",
         SCRIPT.format(setup=setup.format(calls=calls), calls=calls, call=call)],
        env=environment, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True, check=False)
    found = re.search(r"Collected : (\d+)", finished.stderr)
    if finished.returncode != 0 or not found:
        sys.exit("wrapper_instructions_bench.py: case %s failed under callgrind:\n%s" % (case, finished.stderr[-2000:]))
    return int(found.group(1)) / calls


def main():
    arguments = parse_arguments(sys.argv[1:])
    if shutil.which("valgrind") is None:
        sys.exit("wrapper_instructions_bench.py: valgrind is needed")
    here = next((entry for entry in sys.path if os.path.isfile(os.path.join(entry, "packetvanell.py"))), None)
    if here is None:
        sys.exit("wrapper_instructions_bench.py: packetvanell.py not found on PYTHONPATH")
    print("%-14s %14s" % ("case", "instr/call") + ("  %14s %10s" % ("against", "difference") if arguments.against else ""))
    for case in arguments.cases:
        mine = per_call(here, case, arguments.calls)
        line = "%-14s %14.1f" % (case, mine)
        if arguments.against:
            theirs = per_call(arguments.against, case, arguments.calls)
            line += "  %14.1f %+10.1f" % (theirs, mine - theirs)
        print(line, flush=True)


if __name__ == "__main__":
    main()
