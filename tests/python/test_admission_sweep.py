"""The admission rule tried on every method: a tree on a fake traffic server and a fake hub holds
an object of every class the module builds there, and every method of each object's class is
called from a signal handler while a call waits for a reply that the fake holds back: the
object's own wait, its owner's, each child's, and a batched refresh of its results; and during
each wait of an object's teardown (the methods of the object, of those below it and of its owner)
and of its build (those of its owner, the owner's other children and those above it). A refused
call (RuntimeError "reentrant call inside ...") sends nothing, leaves the object's getters
answering as before and the waiting call's result as it would have been; an admitted call leaves
the waiting call's result right, and ends it with ReferenceError only when it destroyed an object
that call uses. No call crashes the process or hangs, a getter of an object being torn down
included. And every method that changes something on the server is cut short (KeyboardInterrupt
from the handler) in each wait of its requests, first, middle and last (a few of the middle ones
when there are many), with fakes that remember what each set request sent and answer its get from
it: it ends with that exception, no object the server handed out is left that the library neither
holds nor destroyed, and it leaves the getters of its object and of the object's results answering
what the server holds: what they answer after it returned (a creation cut short in its first
request: what they answered before it; a call whose later requests would have changed more: that
or what they answered before it). So is every call that only reads (a getter that asks the
server, a refresh, a batched refresh), in its first and last requests and in its batches' replies:
it sends nothing more, and its getters answer what they answered before it or after it returned,
never a reply applied in part, nor one applied once it came late.

The calls run in worker processes (rule_sweep.py), each with its own fakes, one group after
another, the workers of a group side by side (a worker spends most of its time waiting for its
fakes and its handler's ticks): four for the four kinds of wait; one that plans the waits of
teardowns and builds, then four that make them; four that cut calls short; four that make the
sequences after a call cut short (see sequence_sweep.py: the call's opposite, then the call again,
compared with the same sequence made with nothing cut short); four that have the server refuse
each changing request of those calls (see refusal_sweep.py: the call raises the refusal, and the
object, the server and the calls after it are as if the call had not been made); and two that act
in the waits a call cut short leaves behind (see leftover_sweep.py: the calls that collect or
finish what it left, each with a handler in its first wait check and in the waits of its first
requests, those a survey finds it waits for, that calls every method of the object and its owner,
or raises KeyboardInterrupt; the calls that collect what the cut kept, the cut object's own getters
and setters among them, each made while the kept reply is held, with a handler in the wait where it
collects it that lets the reply come, makes a round trip, and calls every getter, then every
method, of the cut object, its owner and what the owner lists, the waiting call judged against the
same call made without the handler's calls; and the call again once the cut's reply came as the
server's refusal, which it raises when it collects that reply). A
worker that crashes or hangs is reported and started again after the call that did it. A worker
that begins a report (a sanitizer's, a fatal error's) is given the time to write it and end, and
the whole error output of a worker that reported, crashed or hung is kept in a file that the
failure names. The test
prints what it tried and what the argument table could not call, and lists every violation,
grouped by kind.

The destruction pass (the second test) makes every call that is handed objects wait for a held
reply while one object is destroyed, by the handler or by a second thread: one it is handed, its
own, one above either, one below its own, a port of another server (see rule_sweep.py). A call
handed a list (of objects or of values) also waits while the handler, or a second thread, appends
to the list, replaces its last element or clears it. Every call that builds a child waits, in
each request it sends before it returns the child, while the port above the child, its server
or the root is destroyed, by the handler and (one destruction a wait) by a second thread; each
such call is made on a small tree of its own, in a process forked for each wait's jobs (the end
of the root is one per process). One worker plans the jobs, two make them. Beside them all, from
the start, two workers that need no plan destroy the object, its owner, its server or the root in
the waits of the calls that collect or finish what a call cut short left (leftover_sweep.py).

scripts/test.sh runs the destruction pass against the module of the AddressSanitizer tree
(build-asan, whose module and hooks are instrumented) with the release tree's fake server, and the
whole file against the release tree's module but for that pass. By hand:

    LD_PRELOAD="$(gcc -print-file-name=libasan.so) $(gcc -print-file-name=libstdc++.so)" \
      ASAN_OPTIONS=detect_leaks=0 \
      FAKE_SERVER_PATH=build/tests/fake_traffic_server PYTHONPATH=build-asan/python \
      /usr/bin/python3 -m pytest -q tests/python/test_admission_sweep.py

(libstdc++ is preloaded too: the interpreter does not load it, and the sanitizer's interception
of C++ throws fails without it.) A memory fault then ends its worker (reported as a crash, with
the sanitizer's summary), and the reports in the workers' error output are counted as
violations."""

import collections
import json
import os
import select
import signal
import subprocess
import sys
import tempfile
import threading
import time

import pytest

import _packetvane

from conftest import FAKE_SERVER_PROGRAM, SUPPORT_DIR, TESTING_DIR

WORKER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "rule_sweep.py")
PARTS = 4
DESTRUCTION_PARTS = 2
CUT_PARTS = 4
LEFTOVER_PARTS = 2
PLAN_TIMEOUT = 300  # building the tree and finding its waits (or planning the destruction pass)
CALL_TIMEOUT = 20   # one call and its wait: a hang past this is reported
REPORT_TIMEOUT = 600  # a worker that began a sanitizer report or a crash's dump: the longest its end is waited for
# What begins a report in a worker's error output: a sanitizer's, a fatal signal's or error's dump.
REPORT_STARTS = ("ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "AddressSanitizer:DEADLYSIGNAL", "runtime error:",
                 "Fatal Python error", "terminate called")
REPORTS = None  # where the whole error output of a worker that reported, crashed or hung is kept (report_path())


class Records:
    """The JSON records a worker writes, one a line, read as they come."""

    def __init__(self, process):
        self.fd = process.stdout.fileno()
        self.pending = b""
        self.closed = False  # the worker's output ended: it is ending

    def next(self, timeout):
        """The worker's next record, or None when it wrote none within the timeout or ended."""
        deadline = time.monotonic() + timeout
        while b"\n" not in self.pending:
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([self.fd], [], [], left)[0]:
                return None
            chunk = os.read(self.fd, 65536)
            if not chunk:
                self.closed = True
                return None
            self.pending += chunk
        line, self.pending = self.pending.split(b"\n", 1)
        return json.loads(line.decode("utf-8"))


def report_path(part, mode, start):
    """A new file for the whole error output of a worker (of `part`, in `mode`, started at job
    `start`), in REPORTS (made when unset)."""
    global REPORTS
    if REPORTS is None:
        REPORTS = tempfile.mkdtemp(prefix="admission-sweep-reports-")
    stem = "-".join(["worker"] + [str(m).replace(os.sep, "_")[-40:] for m in mode] + ["part%d" % part, "job%d" % start])
    path = os.path.join(REPORTS, stem + ".txt")
    number = 1
    while os.path.exists(path):
        number += 1
        path = os.path.join(REPORTS, "%s-%d.txt" % (stem, number))
    return path


def report_begun(errors):
    """Whether the worker's error output (a file it writes through its own descriptor; read here
    without moving the offset the two share) holds the start of a report (REPORT_STARTS)."""
    size = os.fstat(errors.fileno()).st_size
    text = os.pread(errors.fileno(), size, 0).decode("utf-8", "replace")
    return any(start in text for start in REPORT_STARTS)


def kept_reports():
    """The whole error output of every worker kept so far (report_path()), each under its file's
    name, for the test's output: a run on a machine that is gone afterwards still shows it."""
    if REPORTS is None or not os.path.isdir(REPORTS):
        return ""
    parts = []
    for name in sorted(os.listdir(REPORTS)):
        with open(os.path.join(REPORTS, name), encoding="utf-8", errors="replace") as kept:
            parts.append("==== %s\n%s" % (os.path.join(REPORTS, name), kept.read()))
    return "\n".join(parts)


def run_part(part, outcome, parts=PARTS, mode=(), worker=WORKER, call_timeout=CALL_TIMEOUT):
    """Runs the worker (the script `worker`) for one part of the jobs (of `parts`; `mode`: the
    worker's arguments after the first three) until it ends, starting it again after a call that
    crashed it or hung; fills `outcome` with the plan, the finished calls and the failures. A
    worker silent for `call_timeout` in a call hangs, unless it began a report (a sanitizer's, a
    fatal error's): it is then given REPORT_TIMEOUT to write it and end. The whole error output of
    a worker that reported, crashed or hung is kept in a file (report_path()) that the failure
    names."""
    environment = dict(os.environ)
    environment["FAKE_SERVER_PATH"] = FAKE_SERVER_PROGRAM
    paths = [os.path.dirname(_packetvane.__file__), TESTING_DIR, SUPPORT_DIR, environment.get("PYTHONPATH", "")]
    environment["PYTHONPATH"] = os.pathsep.join(p for p in paths if p)
    start = 0
    while True:
        with tempfile.TemporaryFile() as errors:
            process = subprocess.Popen([sys.executable, worker, str(part), str(parts), str(start)] + list(mode),
                                       env=environment,
                                       stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=errors)
            tried, ended, timeout = None, False, PLAN_TIMEOUT
            records = Records(process)
            try:
                while True:
                    record = records.next(timeout)
                    if record is None:
                        break
                    if record["kind"] == "alive":
                        continue  # a step of a long task: the window starts again, as long as it was
                    timeout = call_timeout
                    if record["kind"] == "plan":
                        if "skipped" in record:
                            outcome["plan"] = record
                    elif record["kind"] == "try":
                        tried = record
                    elif record["kind"] == "done":
                        outcome["done"].append(record)
                        tried = None
                    elif record["kind"] == "restart":
                        tried = record
                        break
                    elif record["kind"] == "end":
                        ended = True
                        break
                if not ended and (records.closed or report_begun(errors)):
                    # A crash (not a hang, however late its exit is seen), or a report being
                    # written: the worker is given the time to end.
                    try:
                        process.wait(REPORT_TIMEOUT if report_begun(errors) else call_timeout)
                    except subprocess.TimeoutExpired:
                        pass
                hung = process.poll() is None
                if hung and not ended:
                    process.send_signal(signal.SIGABRT)  # the worker's fault handler writes where it waits
                    try:
                        process.wait(5)
                    except subprocess.TimeoutExpired:
                        pass
                if process.poll() is None:
                    process.kill()
                process.wait()
            finally:
                if process.poll() is None:
                    process.kill()
                    process.wait()
                process.stdout.close()
            errors.seek(0)
            error_text = errors.read().decode("utf-8", "replace")
        # Under a sanitizer build of the module, its reports go to the worker's error output.
        sanitizer_lines = [line.strip()[:300] for line in error_text.splitlines()
                           if "ERROR: AddressSanitizer" in line or "runtime error:" in line
                           or "ERROR: LeakSanitizer" in line]
        kept = None
        if sanitizer_lines or not (ended or (tried is not None and tried["kind"] == "restart")):
            kept = report_path(part, mode, start)
            with open(kept, "w", encoding="utf-8") as whole:
                whole.write(error_text)
        for line in sanitizer_lines:
            outcome["sanitizer"].append("%s (the worker's whole error output: %s)" % (line, kept))
        if ended:
            return
        if tried is None:
            outcome["failures"].append("worker %d stopped outside a call (exit %s; its whole error output: %s): %s"
                                       % (part, process.returncode, kept, error_text[-2000:]))
            return
        if tried["kind"] == "restart":
            start = tried["job"] + 1
            continue
        # A sanitizer's report may take the worker longer to write than a call's timeout.
        reported = any(line.startswith("SUMMARY:") for line in error_text.splitlines())
        what = "sanitizer report" if reported else "hang" if hung else "crash (exit %s)" % process.returncode
        tried["violations"] = [[what, "the worker's whole error output: %s; %s" % (kept, where(error_text))]]
        outcome["done"].append(tried)
        start = tried["job"] + 1


def where(error_text):
    """The innermost Python frames of a fault handler's dump, on one line."""
    lines = [line.strip() for line in error_text.splitlines()]
    summary = [line for line in lines if line.startswith(("SUMMARY:", "terminate called")) or "runtime error:" in line]
    frames = [line for line in lines if line.startswith("File ")]
    return " < ".join(summary[:1] + frames[:3])[:500] or error_text.strip()[-300:]


def report(outcome, seconds, units=None):
    """The text the test prints: the counts, the skipped methods, the violations by kind; with
    `units`, the outcome of the teardowns' and builds' waits (its own seconds), merged in.
    `seconds`: the whole sweep's."""
    plan, done = outcome["plan"], outcome["done"]
    per_wait, skipped = dict(plan["per_wait"]), dict(plan["skipped"])
    jobs = plan["jobs"]
    if units is not None:
        done = done + units["done"]
        outcome = dict(outcome, sanitizer=outcome["sanitizer"] + units["sanitizer"])
        per_wait.update(units["plan"]["per_wait"])
        skipped.update(units["plan"]["skipped"])
        jobs += units["plan"]["jobs"]
    lines = ["admission sweep: %d objects of %d classes, %d methods, %d calls planned, %.0f s"
             % (len(plan["objects"]), len(plan["classes"]), len(plan["methods"]), jobs, seconds)]
    if units is not None:
        made = units["plan"]
        lines.append("waits of teardowns and builds: %s; %d calls planned, %.0f s" % (
            ", ".join("%s of %d objects (%d waits)" % (k, made["objects"][k], made["waits"][k])
                      for k in ("teardown", "build")), made["jobs"], units["seconds"]))
    tried = collections.Counter(r["wait"] for r in done if "skipped" not in r)
    refused = collections.Counter(r["wait"] for r in done if r.get("refused"))
    kinds = [k for k in ("own", "owner", "child", "batch", "teardown", "build") if k in per_wait]
    lines.append("calls per wait: " + ", ".join("%s %d of %d (refused %d)" % (k, tried[k], per_wait[k], refused[k])
                                                for k in kinds))
    lines.append("objects without a wait of their own: " + (" ".join(plan["without_wait"]) or "none"))
    if units is not None:
        lines.append("objects without a teardown or a build (%d):" % len(units["plan"]["without"]))
        for key, why in sorted(units["plan"]["without"].items()):
            lines.append("  %s: %s" % (key, why))
        left, aside = units["plan"]["left"], units["plan"]["aside"]
        lines.append("the root's removals, end and long calls, made in the waits of its own children only; "
                     "calls left out elsewhere (%d): %s" % (sum(left.values()), ", ".join(
                         "%s %d" % item for item in sorted(left.items())) or "none"))
        lines.append("objects called in one wait of a kind only, the other waits of that kind where they are targets "
                     "(%d): %s" % (sum(aside.values()), ", ".join("%s %d" % item for item in sorted(aside.items()))))
    lines.append("methods the table cannot call (%d):" % len(skipped))
    for key, why in sorted(skipped.items()):
        lines.append("  %s: %s" % (key, why))
    # Those of the teardowns and builds by method, reason and kind of wait only: they are many.
    not_made = collections.Counter((r["call"], "%s (%s wait%s)" % (
        r["skipped"], r["wait"], "" if r["wait"] in ("teardown", "build") else ": " + r["on"]))
        for r in done if "skipped" in r)
    lines.append("calls not made (%d):" % sum(not_made.values()))
    for (call, why), count in sorted(not_made.items()):
        lines.append("  %s: %s (%d)" % (call, why, count))
    # Violations by kind, then by method and kind of wait: how many calls, on which waits, and
    # the first one's details.
    raised = collections.Counter((r["call"], r["outcome_text"]) for r in done
                                 if r.get("outcome") == "RuntimeError" and not r.get("refused"))
    lines.append("handler calls that raised RuntimeError other than a refusal (not counted) (%d):"
                 % sum(raised.values()))
    for (call, why), count in sorted(raised.items()):
        lines.append("  %s: %s (%d)" % (call, why, count))
    groups = collections.defaultdict(lambda: collections.defaultdict(list))
    for record in done:
        for kind, detail in record.get("violations", []):
            groups[kind][(record["call"], record["wait"])].append((record["on"], detail))
    total = sum(len(v) for rows in groups.values() for v in rows.values()) + len(outcome["sanitizer"])
    lines.append("sanitizer reports (%d):" % len(outcome["sanitizer"]))
    for line in outcome["sanitizer"]:
        lines.append("  " + line)
    lines.append("violations (%d):" % total)
    for kind in sorted(groups):
        rows = groups[kind]
        lines.append("  %s: %d calls of %d methods" % (kind, sum(len(v) for v in rows.values()),
                                                      len(set(call for call, _ in rows))))
        for (call, wait), found in sorted(rows.items()):
            waits = sorted(set(on for on, _ in found))
            lines.append("    %s during %s wait, %d: %s%s; %s" % (
                call, wait, len(found), ", ".join(waits[:3]), " ..." if len(waits) > 3 else "", found[0][1][:240]))
    return "\n".join(lines), total


def run_parts(parts, mode=(), worker=WORKER):
    """Runs the workers of every part at once; the plan, the finished calls and the sanitizer
    reports of all of them."""
    outcomes = [{"plan": None, "done": [], "failures": [], "sanitizer": []} for _ in range(parts)]
    workers = [threading.Thread(target=run_part, args=(part, outcomes[part], parts, mode, worker))
               for part in range(parts)]
    for worker in workers:
        worker.start()
    for worker in workers:
        worker.join()
    failures = [text for outcome in outcomes for text in outcome["failures"]]
    assert not failures, "\n".join(failures)
    merged = {"plan": outcomes[0]["plan"], "done": [r for outcome in outcomes for r in outcome["done"]],
              "sanitizer": [line for outcome in outcomes for line in outcome["sanitizer"]]}
    return merged


def side_by_side(main, side):
    """main() and, in a second thread meanwhile, side(): both results. An exception of either
    passes (the side's once main() has ended)."""
    box = {}

    def run():
        try:
            box["value"] = side()
        except BaseException as error:  # noqa: B902 - passed on to the caller
            box["error"] = error

    thread = threading.Thread(target=run)
    thread.start()
    try:
        value = main()
    finally:
        thread.join()
    if "error" in box:
        raise box["error"]
    return value, box["value"]


def run_units():
    """The calls during the waits of teardowns and builds: one worker finds the waits and plans
    the calls, PARTS workers make them. Their plan, records and sanitizer reports, and seconds."""
    started = time.monotonic()
    with tempfile.TemporaryDirectory() as directory:
        path = os.path.join(directory, "units.json")
        planned = {"plan": None, "done": [], "failures": [], "sanitizer": []}
        run_part(0, planned, 1, ["waits", "plan", path])
        assert not planned["failures"], "\n".join(planned["failures"])
        assert planned["plan"] is not None, "the worker that plans the teardowns and builds wrote no plan"
        merged = run_parts(PARTS, ["waits", "jobs", path])
    merged["plan"] = planned["plan"]
    merged["sanitizer"] += planned["sanitizer"]
    merged["seconds"] = time.monotonic() - started
    return merged


def run_cut():
    """The calls cut short: CUT_PARTS workers, each finding the waits of its share of the calls
    and making them. Their records and sanitizer reports, and seconds."""
    started = time.monotonic()
    merged = run_parts(CUT_PARTS, ["cut"])
    merged["seconds"] = time.monotonic() - started
    return merged


def cut_report(outcome):
    """The text of the calls cut short: the counts, the calls without a wait by reason, the waits
    not reached, and the violations by kind."""
    done = outcome["done"]
    surveys = [r for r in done if r.get("survey")]
    jobs = [r for r in done if not r.get("survey")]
    cut = [r for r in surveys if not r["why"]]
    count = sum(len(r.get("violations", [])) for r in done) + len(outcome["sanitizer"])
    lines = ["cut short: %d calls, %d waits, %d violations; %.0f s" % (len(cut), len(jobs), count, outcome["seconds"])]
    made = collections.Counter(r.get("position") for r in jobs if "skipped" not in r)
    lines.append("methods surveyed %d (one object of each class; the table cannot call %d); waits found %d, made %d "
                 "(first %d, middle %d, last %d; at most %d middle ones a call), the getters compared after %d; "
                 "setters given the value their getter answers (another refused) %d" % (
                     len(surveys), len(outcome["plan"]["skipped"]), sum(len(r["waits"]) for r in cut), len(jobs),
                     made["first"], made["middle"], made["last"], outcome["plan"]["middle"],
                     sum(1 for r in jobs if r.get("compared")), sum(1 for r in cut if not r["changed"])))
    without = collections.defaultdict(list)
    for record in surveys:
        if record["why"]:
            without[record["why"].split(":")[0]].append(record["call"])
    lines.append("calls without a wait (%d):" % sum(len(v) for v in without.values()))
    for why, calls in sorted(without.items()):
        lines.append("  %s (%d): %s%s" % (why, len(calls), " ".join(sorted(calls)[:6]),
                                           " ..." if len(calls) > 6 else ""))
    skipped = collections.Counter((r["call"], r["on"], r["skipped"]) for r in jobs if "skipped" in r)
    lines.append("waits not made (%d):" % sum(skipped.values()))
    for (call, on, why), number in sorted(skipped.items()):
        lines.append("  %s in %s: %s (%d)" % (call, on, why, number))
    return violations_text(lines, outcome, done, lambda record: "%s cut short in %s" % (record["call"], record["on"]))


def run_sequence():
    """The sequences after a call cut short: CUT_PARTS workers, each surveying its share of the
    calls and making their sequences. Their records and sanitizer reports, and seconds."""
    started = time.monotonic()
    merged = run_parts(CUT_PARTS, ["sequence"])
    merged["seconds"] = time.monotonic() - started
    return merged


def sequence_report(outcome):
    """The text of the sequences after a call cut short: the counts, the opposites by how they
    were found, the waits not made, and the violations by kind."""
    done = outcome["done"]
    surveys = [r for r in done if r.get("survey")]
    jobs = [r for r in done if not r.get("survey")]
    cut = [r for r in surveys if not r["why"]]
    count = sum(len(r.get("violations", [])) for r in done) + len(outcome["sanitizer"])
    lines = ["sequences after a cut: %d calls, %d waits, %d violations; %.0f s" % (
        len(cut), len(jobs), count, outcome["seconds"])]
    found = collections.Counter(r["opposite"][0] for r in cut if r["opposite"])
    made = [r for r in jobs if "skipped" not in r]
    lines.append("calls with an opposite %d (%s), without %d; calls whose wait only the table gives %d; "
                 "the getters compared after %d; opposites that found nothing to remove %d; "
                 "scenario replies collected by the call again %d" % (
                     sum(found.values()), ", ".join("%s %d" % item for item in sorted(found.items())),
                     len(cut) - sum(found.values()), sum(1 for r in cut if r["extra"]),
                     sum(1 for r in cut if r["compared"]), sum(1 for r in made if r.get("opposite_made") is False),
                     sum(1 for r in made if r.get("collected"))))
    skipped = collections.Counter((r["call"], r["on"], r["skipped"]) for r in jobs if "skipped" in r)
    lines.append("waits not made (%d):" % sum(skipped.values()))
    for (call, on, why), number in sorted(skipped.items()):
        lines.append("  %s in %s: %s (%d)" % (call, on, why, number))
    return violations_text(lines, outcome, done, lambda record: "%s cut short in %s" % (record["call"], record["on"]))


def run_refusal():
    """The requests the server refuses: CUT_PARTS workers, each surveying its share of the calls
    and having each of their changing requests refused (see refusal_sweep.py). Their records and
    sanitizer reports, and seconds."""
    started = time.monotonic()
    merged = run_parts(CUT_PARTS, ["refusal"])
    merged["seconds"] = time.monotonic() - started
    return merged


def refusal_report(outcome):
    """The text of the requests refused: the counts, the jobs not made, and the violations by
    kind."""
    done = outcome["done"]
    surveys = [r for r in done if r.get("survey")]
    jobs = [r for r in done if not r.get("survey")]
    made = [r for r in jobs if "skipped" not in r]
    refused = [r for r in surveys if not r["why"]]
    count = sum(len(r.get("violations", [])) for r in done) + len(outcome["sanitizer"])
    lines = ["requests refused: %d calls, %d requests refused, %d jobs made, %d violations; %.0f s" % (
        len(refused), sum(r["refused"] for r in refused), len(made), count, outcome["seconds"])]
    modes = collections.Counter(r["on"].rsplit("(", 1)[-1].rstrip(")") for r in made)
    lines.append("jobs by mode: %s; refused first of the call's changes %d, the calls after compared %d; "
                 "calls with an opposite %d" % (
                     ", ".join("%s %d" % item for item in sorted(modes.items())),
                     sum(1 for r in made if r.get("first")), sum(1 for r in made if r.get("followed")),
                     sum(1 for r in refused if r["opposite"])))
    documented = collections.Counter(r["call"] for r in made if r.get("documented"))
    lines.append("refused calls documented to change what they hold before their request goes, found changed "
                 "(%d): %s" % (sum(documented.values()), ", ".join("%s %d" % item for item in sorted(documented.items()))))
    without = collections.Counter(r["why"].split(":")[0] for r in surveys if r["why"])
    lines.append("calls without a refused request: " + ", ".join("%s %d" % item for item in sorted(without.items())))
    skipped = collections.Counter((r["call"], r["on"], r["skipped"]) for r in jobs if "skipped" in r)
    lines.append("jobs not made (%d):" % sum(skipped.values()))
    for (call, on, why), number in sorted(skipped.items()):
        lines.append("  %s, %s: %s (%d)" % (call, on, why, number))
    return violations_text(lines, outcome, done, lambda record: "%s, %s" % (record["call"], record["on"]))


def run_leftover(task):
    """The calls after a call cut short with a handler in their waits (leftover_sweep.py; `task`:
    "sweep" or "destroy"): LEFTOVER_PARTS workers. Their records and sanitizer reports, and
    seconds."""
    started = time.monotonic()
    merged = run_parts(LEFTOVER_PARTS, ["leftover", task])
    merged["seconds"] = time.monotonic() - started
    return merged


def leftover_report(outcome):
    """The text of the calls after a call cut short with a handler in their waits: the counts by
    handler, the units and their waits, the calls after a cut that have no wait, and the
    violations by kind. A job not made counts as a violation: each is made in a wait the survey
    found."""
    done = [dict(r, violations=r.get("violations", []) + [["a job not made in a wait its survey found",
                                                           r["skipped"]]])
            if "skipped" in r and not r.get("survey") else r for r in outcome["done"]]
    surveys = [r for r in done if r.get("survey")]
    jobs = [r for r in done if not r.get("survey")]
    made = [r for r in jobs if "skipped" not in r]
    cut = set(r["call"] for r in surveys) - set(r["call"] for r in surveys if r["on"] == "its cut")
    followed = [r for r in surveys if not r["why"] and r["on"] != "its cut"]
    waited = [r for r in followed if r["first"] or r["waits"]]
    skipped = collections.Counter((r["call"], r["on"], r["skipped"]) for r in jobs if "skipped" in r)
    count = sum(len(r.get("violations", [])) for r in done) + len(outcome["sanitizer"])
    lines = ["waits left by a cut: %d calls cut short, %d calls after them (%d without a wait), %d waits, %d jobs, "
             "%d violations; %.0f s" % (
                 len(cut), len(followed), len(followed) - len(waited),
                 sum(int(r["first"]) + len(r["waits"]) for r in followed), len(jobs), count, outcome["seconds"])]
    actions = collections.Counter(r.get("action") for r in made)
    lines.append("jobs made by handler: %s; the handlers' calls %d (refused %d); the waiting call's outcomes: %s; "
                 "interruptions after which nothing changing had gone out, their object's lists and getters "
                 "compared with the state the cut left %d" % (
                     ", ".join("%s %d" % item for item in sorted(actions.items())),
                     sum(r.get("calls", 0) for r in made), sum(r.get("refused", 0) for r in made),
                     ", ".join("%s %d" % item
                               for item in sorted(collections.Counter(r.get("waited", "none: its worker ended")
                                                                      for r in made if r.get("action") != "refusal")
                                                  .items())),
                     sum(1 for r in made if r.get("compared"))))
    refusals = [r for r in made if r.get("action") == "refusal"]
    if refusals:
        lines.append("the cut's reply come as the server's refusal, then the call again: %d collect it (%s), %d do "
                     "not (%s)" % (
                         sum(1 for r in refusals if r.get("collects")),
                         " ".join(sorted(r["call"] for r in refusals if r.get("collects"))),
                         sum(1 for r in refusals if not r.get("collects")),
                         " ".join(sorted(r["call"] for r in refusals if not r.get("collects")))))
    collecting = [r for r in surveys if r.get("collecting") and not r["why"]]
    collected = [r for r in made if str(r.get("action", "")).startswith("collect ")]
    lines.append("kept replies collected, the reply held: %d calls cut short tried %d calls, %d collect (%s); jobs %d, "
                 "the waiting call compared with the same call without the handler's calls %d" % (
                     len(collecting), sum(r["probed"] for r in collecting), sum(len(r["waits"]) for r in collecting),
                     ", ".join("%s %d" % (r["call"], len(r["waits"])) for r in sorted(collecting, key=lambda r: r["call"])
                               if r["waits"]) or "none",
                     len(collected), sum(1 for r in collected if r.get("compared"))))
    for record in collecting:
        for text in record.get("dropped", []):
            lines.append("  %s, a collector that did not wait for the reply when made again, without jobs: %s"
                         % (record["call"], text))
    for record in sorted(surveys, key=lambda r: (r["call"], r["on"])):
        if record in followed and record not in waited:
            continue
        if record["why"]:
            lines.append("  %s, %s: %s" % (record["call"], record["on"], record["why"]))
            continue
        waits = (["its first check"] if record["first"] else []) + record["waits"]
        lines.append("  %s, %s: cut in %s; waits %s%s" % (
            record["call"], record["on"], record["held"], " ".join(waits),
            "; sent, not waited for: " + " ".join(record["forgotten"]) if record["forgotten"] else ""))
    lines.append("calls after a cut without a wait: they never come to a wait check, and wait for none of their "
                 "requests (%d):" % (len(followed) - len(waited)))
    for record in sorted(followed, key=lambda r: (r["call"], r["on"])):
        if record not in waited:
            lines.append("  %s, %s: %s; sends %s" % (record["call"], record["on"], record["expected"],
                                                     " ".join(record["forgotten"]) or "nothing"))
    lines.append("jobs not made, each a violation (%d):" % sum(skipped.values()))
    for (call, on, why), number in sorted(skipped.items()):
        lines.append("  %s, %s: %s (%d)" % (call, on, why, number))
    return violations_text(lines, outcome, done, lambda record: "%s cut short, then %s (%s)" % (
        record["call"], record["on"], record.get("action", "survey")))


@pytest.mark.parametrize("report, fields", [
    (cut_report, {"plan": {"skipped": {}, "middle": 3}}),
    (sequence_report, {}),
    (refusal_report, {}),
    (leftover_report, {}),
], ids=["cut", "sequence", "refusal", "leftover"])
def test_a_worker_that_crashed_in_a_call_is_listed_as_a_violation_by_each_kind(report, fields):
    # What the driver records of a worker that crashed or hung in a call: the call's "try" record,
    # with the violation, and none of the fields a finished job has.
    crashed = {"kind": "try", "job": 7, "call": "Port.Layer25VlanAdd", "wait": "cut", "on": "VLAN.AddVLANTag",
               "violations": [["crash (exit -11)", "File rule_sweep.py, line 1"]]}
    outcome = dict({"done": [crashed], "sanitizer": [], "seconds": 1.0}, **fields)
    text, total = report(outcome)
    assert total == 1
    assert "crash (exit -11) (1):" in text and "Port.Layer25VlanAdd" in text


# A worker of the driver's protocol that, in its one call, begins a fake sanitizer report, stays
# silent past the driver's silence limit (argv[6] seconds), then writes the rest of it and exits;
# or aborts after a fatal error's first lines. Started again after that call, it ends at once.
SLOW_REPORT_WORKER = r"""
import json, os, sys, time
part, parts, start, how, pause = int(sys.argv[1]), int(sys.argv[2]), int(sys.argv[3]), sys.argv[4], float(sys.argv[5])
def emit(**fields):
    sys.stdout.write(json.dumps(fields) + "\n")
    sys.stdout.flush()
if start:
    emit(kind="end")
    sys.exit(0)
emit(kind="plan")
if how == "report":
    sys.stderr.write("==7==ERROR: AddressSanitizer: heap-use-after-free on address 0x602000000010\n")
else:
    sys.stderr.write("Fatal Python error: Aborted\n\nCurrent thread (most recent call first):\n")
sys.stderr.flush()
emit(kind="try", job=4, call="PacketvanePort.Layer25VlanAdd", wait="cut", on="VLAN.AddVLANTag")
if how == "abort":
    sys.stderr.write('  File "rule_sweep.py", line 12 in made\n')
    sys.stderr.flush()
    os.abort()
time.sleep(pause)
for frame in range(120):
    sys.stderr.write("    #%d 0x%012x in frame_%d /src/api/src/VLANTag.cpp:%d\n" % (frame, frame, frame, frame))
sys.stderr.write("SUMMARY: AddressSanitizer: heap-use-after-free /src/api/src/VLANTag.cpp:63 in Settle\n")
sys.stderr.flush()
os._exit(1)
"""


@pytest.mark.parametrize("how, violation", [("report", "sanitizer report"), ("abort", "crash (exit -6)")])
def test_the_whole_error_output_of_a_worker_that_reported_or_crashed_is_kept_and_named(
        tmp_path, monkeypatch, how, violation):
    # The report goes on past the silence limit: the driver waits for the worker's end, and keeps
    # all of what it wrote in a file that the violation (and the sanitizer line) names.
    worker = tmp_path / "worker.py"
    worker.write_text(SLOW_REPORT_WORKER)
    monkeypatch.setattr(sys.modules[__name__], "REPORTS", str(tmp_path / "reports"))
    os.mkdir(tmp_path / "reports")
    silence = 0.3
    outcome = {"plan": None, "done": [], "failures": [], "sanitizer": []}
    run_part(0, outcome, 1, [how, str(silence * 4)], str(worker), call_timeout=silence)
    assert outcome["failures"] == []
    (tried,) = outcome["done"]
    ((what, detail),) = tried["violations"]
    assert what == violation and tried["job"] == 4
    path = detail.split("the worker's whole error output: ", 1)[1].split(";", 1)[0]
    assert os.path.dirname(path) == str(tmp_path / "reports")
    with open(path, encoding="utf-8") as kept:
        text = kept.read()
    assert "==== %s\n%s" % (path, text) in kept_reports()  # the test's output shows it whole
    if how == "report":
        assert "#119 0x" in text and text.endswith("in Settle\n") and "SUMMARY: AddressSanitizer" in detail
        (line,) = outcome["sanitizer"]
        assert line.startswith("==7==ERROR: AddressSanitizer: heap-use-after-free") and path in line
    else:
        assert text.startswith("Fatal Python error: Aborted") and 'line 12 in made' in text
        assert outcome["sanitizer"] == []


def test_a_leftover_job_not_made_is_a_violation_and_a_call_without_a_wait_is_listed_apart():
    # A unit's jobs are made only in waits its survey found: one whose wait is not reached then is
    # a fault of the sweep. A call after the cut that never waits has no job, and is listed.
    survey = {"kind": "done", "job": 100, "call": "PPPoEClient.Start", "wait": "leftover", "survey": True,
              "why": None, "held": "server:PPPoE.Client.Start", "expected": "returned", "forgotten": []}
    done = [dict(survey, on="the call again", first=True, waits=[]),
            dict(survey, job=200, on="the owner's lister Layer25PPPoEGet", first=False, waits=[]),
            {"kind": "done", "job": 101, "call": "PPPoEClient.Start", "wait": "leftover",
             "on": "the call again, its first wait check", "action": "interrupt",
             "skipped": "the wait was not reached (returned)"}]
    text, total = leftover_report({"done": done, "sanitizer": [], "seconds": 1.0})
    assert total == 1
    assert "2 calls after them (1 without a wait), 1 waits, 1 jobs" in text
    without = text.split("without a wait: ", 1)[1].split("jobs not made", 1)[0]
    assert "Layer25PPPoEGet" in without and "the call again" not in without
    assert "jobs not made, each a violation (1):" in text


def test_the_calls_that_collect_a_kept_reply_are_counted_and_their_differences_are_violations():
    # The survey of the collecting unit names the collectors it found (its "waits") and the calls
    # it tried; each job records whether the waiting call was compared with its reference.
    survey = {"kind": "done", "job": 300, "call": "PacketvanePort.Layer25VlanAdd", "wait": "leftover",
              "on": "the calls that collect its kept reply", "survey": True, "why": None, "collecting": True,
              "held": "server:VLAN.AddVLANTag", "first": False, "forgotten": [], "expected": "-", "probed": 13,
              "waits": ["the cut object's VLANTag.IDGet", "the cut object's VLANTag.IDSet"],
              "dropped": ["the cut object's VLANTag.PriorityGet: the wait was not reached (returned)"]}
    job = {"kind": "done", "job": 301, "call": "PacketvanePort.Layer25VlanAdd", "wait": "leftover",
           "on": "the cut object's VLANTag.IDGet, every getter in the wait where it collects the kept reply",
           "action": "collect reads", "waited": "RuntimeError", "compared": True, "calls": 40, "refused": 3,
           "violations": [["the call that collects the kept reply ends otherwise than without the handler's calls",
                           "ends with: RuntimeError: Failed to deserialize message., without them returned: 0"]]}
    other = dict(job, job=302, action="collect every", compared=False, violations=[], waited="returned",
                 on="the cut object's VLANTag.IDSet, every method in the wait where it collects the kept reply")
    text, total = leftover_report({"done": [survey, job, other], "sanitizer": [], "seconds": 1.0})
    assert total == 1
    assert ("1 calls cut short tried 13 calls, 2 collect (PacketvanePort.Layer25VlanAdd 2); jobs 2, the waiting "
            "call compared with the same call without the handler's calls 1") in text
    assert "did not wait for the reply when made again, without jobs: the cut object's VLANTag.PriorityGet" in text
    assert "VLANTag.IDGet, every getter in the wait where it collects the kept reply (collect reads): ends with: " \
           "RuntimeError" in text


def test_the_marks_around_a_call_hold_the_requests_it_framed_and_no_other(server, fake):
    # The sweep tells what a call sent by the marks taken around it. A port's destroy goes
    # without waiting: the fake logs it once a round trip ordered it, after the mark that ends the
    # call, and it is the call's all the same; the round trip is not.
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    import pvtesthooks as hooks
    from rule_sweep import framed_between

    port = server.PortCreate("trunk-1-1")
    fake.clear_log()
    begin = hooks.RequestMarkGet()
    server.PortDestroy(port)
    end = hooks.RequestMarkGet()
    server.TimestampGet()
    log = fake.log()
    assert [entry.command for entry in log] == ["Port.Destroy", "Server.GetCurrentTimestamp"]
    assert [entry.command for entry in framed_between(log, begin, end)] == ["Port.Destroy"]


@pytest.mark.parametrize("identifier, begin, end, inside", [
    (4, 5, 9, False),
    (6, 5, 9, True),
    (10, 5, 9, False),
    (2 ** 32 - 1, 2 ** 32 - 3, 4, True),  # the numbering wraps between the marks
    (1, 2 ** 32 - 3, 4, True),
    (4, 2 ** 32 - 3, 4, False),
    (2 ** 32 - 4, 2 ** 32 - 3, 4, False),
])
def test_a_request_is_between_two_marks_counted_modulo_the_numbering(identifier, begin, end, inside):
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    from fake_server import LogEntry
    from rule_sweep import framed_between

    entry = LogEntry("1 %d Port.Destroy L[]" % identifier)
    assert framed_between([entry], begin, end) == ([entry] if inside else [])


def test_a_destruction_pass_job_tells_the_call_s_requests_from_the_destruction_s_by_their_marks():
    # The destruction is framed between the marks 10 and 14. The refresh's batches went out before
    # it (7, 8, 9); the fake logged the last two during the destruction's own requests, as it does
    # on a busy machine: they are the call's all the same. A teardown's destroy framed after the
    # handler ended (15) is the destruction's; the call's request after it (16) is "after".
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    from fake_server import LogEntry
    from rule_sweep import placed_by_marks

    logged = [(7, "Port.GetHistoryCounters/Batch", "call"),
              (11, "Stream.Destroy", "destruction"),
              (8, "ICMPv4.SessionInfo.GetCumulativeSnapshot/Batch", "call"),
              (12, "Port.GetCounters", "destruction"),
              (9, "IGMP.SessionInfo.GetCumulativeSnapshot/Batch", "call"),
              (15, "FrameModifier.DestroyFieldModifier", "destruction"),
              (16, "InterfaceMonitor.GetCounters/Batch", "after")]
    entries = [LogEntry("1 %d %s L[I64[3]]" % (identifier, command)) for identifier, command, _ in logged]
    assert placed_by_marks(entries, 10, 14) == [(where, command + " L[I64[3]]") for _, command, where in logged]


def test_every_method_from_a_handler_in_every_wait_keeps_the_admission_rule(capsys):
    # The four kinds, the waits of teardowns and builds, the calls cut short, the sequences after
    # them, the requests refused and the waits a cut leaves behind run one after another, each
    # with its workers side by side. All at once, their twenty workers and forty fakes took 509
    # CPU-seconds on two cores, one kind at a time 319: the handlers' ticks poll the fakes, so a
    # worker that the others slow down also works more.
    started = time.monotonic()
    merged = run_parts(PARTS)
    units = run_units()
    cut = run_cut()
    sequence = run_sequence()
    refusal = run_refusal()
    leftover = run_leftover("sweep")
    assert merged["plan"] is not None, "the first worker wrote no plan"
    seconds = time.monotonic() - started
    text, total = report(merged, seconds, units)
    cut_text, cut_total = cut_report(cut)
    sequence_text, sequence_total = sequence_report(sequence)
    refusal_text, refusal_total = refusal_report(refusal)
    leftover_text, leftover_total = leftover_report(leftover)
    with capsys.disabled():
        sys.stdout.write("\n" + text + "\n" + cut_text + "\n" + sequence_text + "\n" + refusal_text + "\n"
                         + leftover_text + "\n")
        sys.stdout.write(kept_reports())
    total += cut_total + sequence_total + refusal_total + leftover_total
    assert total == 0, "%d violations of the admission rule (listed above)" % total


def violations_text(lines, outcome, done, where):
    """The report's text: `lines`, then the sanitizer reports and the violations of the records
    `done` by kind, each told by `where(record)` and its details; and how many there are."""
    groups = collections.defaultdict(list)
    for record in done:
        for kind, detail in record.get("violations", []):
            groups[kind].append("%s: %s" % (where(record), detail[:300]))
    total = sum(len(v) for v in groups.values()) + len(outcome["sanitizer"])
    lines.append("sanitizer reports (%d):" % len(outcome["sanitizer"]))
    for line in outcome["sanitizer"]:
        lines.append("  " + line)
    lines.append("violations (%d):" % total)
    for kind in sorted(groups):
        lines.append("  %s (%d):" % (kind, len(groups[kind])))
        for text in sorted(groups[kind]):
            lines.append("    " + text)
    return "\n".join(lines), total


def destruction_report(outcome, seconds):
    """The text the destruction pass prints: its calls and jobs, the destructions refused, and
    the violations by kind."""
    plan, done = outcome["plan"], outcome["done"]
    lines = ["destruction pass: %d waiting calls (%d handed objects), %d jobs, %.0f s"
             % (len(plan["calls"]), plan["handed"], plan["jobs"], seconds)]
    for text in plan["calls"]:
        lines.append("  " + text)
    threaded = sum(count for kind, count in plan["per_kind"].items() if kind in plan["by_thread"])
    lines.append("jobs per destruction: %s; by the handler %d, by a second thread %d (%s)" % (
        ", ".join("%s %d" % item for item in plan["per_kind"].items()), sum(plan["per_kind"].values()) - threaded,
        threaded, ", ".join(plan["by_thread"])))
    lines.append("calls handed a list (%d):" % len(plan["listed"]))
    for text in plan["listed"]:
        lines.append("  " + text)
    changes = plan["per_change"]
    threaded = sum(count for kind, count in changes.items() if kind.startswith("thread "))
    lines.append("jobs per change of a list: %s; by the handler %d, by a second thread %d" % (
        ", ".join("%s %d" % item for item in changes.items()), sum(changes.values()) - threaded, threaded))
    lines.append("calls with object arguments not made (%d):" % len(plan["skipped"]))
    for call, why in sorted(plan["skipped"].items()):
        lines.append("  %s: %s" % (call, why))
    skipped = [r for r in done if "skipped" in r]
    lines.append("jobs not made (%d):" % len(skipped))
    for record in skipped:
        lines.append("  %s during %s, %s: %s" % (record["call"], record["held"], record["on"], record["skipped"]))
    ended = collections.Counter((r["wait"], r.get("destruction"), r.get("waited")) for r in done if "skipped" not in r
                                and "destruction" in r)
    lines.append("outcomes (kind, destruction, waiting call): " + ", ".join(
        "%s/%s/%s %d" % (key + (count,)) for key, count in sorted(ended.items())))
    refused = collections.Counter((r["call"], r["on"], r["destruction_text"]) for r in done if r.get("refused"))
    lines.append("destructions refused (%d):" % sum(refused.values()))
    for (call, on, why), count in sorted(refused.items()):
        lines.append("  %s: %s: %s (%d)" % (call, on, why, count))
    return violations_text(lines, outcome, done, lambda record: "%s during %s, %s (%s)" % (
        record["call"], record["held"], record["on"], record["wait"]))


def build_report(outcome, plan, seconds):
    """The text of the pass over the calls that build a child: the calls, their waits and jobs,
    the outcomes and the violations by kind."""
    done = outcome["done"]
    surveys = [r for r in done if r.get("survey")]
    built = [r for r in surveys if r["built"]]
    jobs = [r for r in done if "destroyed" in r]
    made = [r for r in jobs if "skipped" not in r and "waited" in r]
    lines = ["builds cut short: %d calls build a child (of %d made, %d candidates), %d waits, %d jobs, %.0f s"
             % (len(built), len(surveys), len(plan["builds"]), sum(len(r["waits"]) for r in built), len(jobs),
                seconds)]
    for record in sorted(built, key=lambda r: r["call"]):
        lines.append("  %s: %d waits (%s)" % (record["call"], len(record["waits"]), " ".join(record["waits"])[:140]))
    for threaded in (False, True):
        counts = collections.Counter(r["destroyed"] for r in jobs if r["threaded"] == threaded)
        lines.append("jobs by %s: %s" % ("a second thread" if threaded else "the handler",
                                         ", ".join("%s %d" % (k, counts[k]) for k in ("port", "server", "root"))))
    ended = collections.Counter((r["destroyed"], r["destruction"], r["waited"]) for r in made)
    lines.append("outcomes (destroyed, destruction, call): " + ", ".join(
        "%s/%s/%s %d" % (key + (count,)) for key, count in sorted(ended.items())))
    lines.append("calls without a wait: no new object, or no request before it (%d):" % (len(surveys) - len(built)))
    for record in sorted(surveys, key=lambda r: r["call"]):
        if not record["built"]:
            lines.append("  %s: %s" % (record["call"], ": ".join(record["outcome"])[:120]))
    lines.append("candidates not made (%d):" % len(plan["build_skipped"]))
    for call, why in sorted(plan["build_skipped"].items()):
        lines.append("  %s: %s" % (call, why))
    skipped = collections.Counter((r["call"], r["skipped"]) for r in jobs if "skipped" in r)
    lines.append("jobs whose wait was not reached (%d):" % sum(skipped.values()))
    for (call, why), count in sorted(skipped.items()):
        lines.append("  %s: %s (%d)" % (call, why, count))
    refused = collections.Counter((r["call"], r["on"]) for r in made if r.get("refused"))
    lines.append("destructions refused (%d):" % sum(refused.values()))
    for (call, on), count in sorted(refused.items()):
        lines.append("  %s: %s (%d)" % (call, on, count))
    return violations_text(lines, outcome, done, lambda record: "%s during %s, %s" % (
        record["call"], record["held"], record["on"]))


def test_objects_destroyed_during_the_wait_of_a_call_that_uses_them_end_it(capsys):
    """Every call that is handed objects (and the calls whose requests go to other objects than
    their own) waits for a held reply while one object is destroyed: one it is handed, its own,
    one above either, one below its own, a port of another server. It ends with ReferenceError
    when it uses what was destroyed, and returns what it returns without the destruction, having
    sent the same requests, when it does not; a refused destruction changes nothing. A call handed
    a list also waits while the list is changed (an element appended, the last replaced, the list
    cleared): it returns the same, sends the same requests and keeps the same values (its object's
    getters) as without the change. A call that builds a child, with the port above the child,
    its server or the root destroyed during a request of the child's set-up, ends with
    ReferenceError or returns, nothing reads freed memory, and the second server answers after
    it."""
    started = time.monotonic()
    with tempfile.TemporaryDirectory() as directory:
        path = os.path.join(directory, "plan.json")
        planned = {"plan": None, "done": [], "failures": [], "sanitizer": []}

        def timed(mode):
            return lambda: (run_parts(DESTRUCTION_PARTS, mode), time.monotonic() - started)

        def planned_jobs():
            # One worker finds the calls and their jobs; the others make the jobs of that plan.
            # The calls that build a child are made beside the others: the workers of both spend
            # much of their time waiting.
            run_part(0, planned, 1, ["destroy", "plan", path])
            assert not planned["failures"], "\n".join(planned["failures"])
            assert planned["plan"] is not None, "the planning worker wrote no plan"
            return side_by_side(timed(["destroy", "jobs", path]), timed(["destroy", "builds", path + ".builds"]))

        # The waits a cut leaves behind need no plan: their workers start beside the planning one,
        # which leaves the second core idle.
        ((merged, seconds), (builds, built_seconds)), leftover = side_by_side(
            planned_jobs, lambda: run_leftover("destroy"))
    merged["plan"] = planned["plan"]
    merged["sanitizer"] += planned["sanitizer"]
    text, total = destruction_report(merged, seconds)
    built_text, built_total = build_report(builds, planned["plan"], built_seconds)
    leftover_text, leftover_total = leftover_report(leftover)
    with capsys.disabled():
        sys.stdout.write("\n" + text + "\n" + built_text + "\n" + leftover_text + "\n")
        sys.stdout.write(kept_reports())
    total += built_total + leftover_total
    assert total == 0, "%d violations of the rule for destroyed objects (listed above)" % total


if __name__ == "__main__":
    # The calls cut short, the sequences after them, the requests refused, or the handlers in the
    # waits a cut leaves ("leftover sweep", "leftover destroy"), alone, with their report:
    #   PYTHONPATH=build/python /usr/bin/python3 tests/python/test_admission_sweep.py cut|sequence|refusal|leftover TASK
    alone = {("cut",): (run_cut, cut_report), ("sequence",): (run_sequence, sequence_report),
             ("refusal",): (run_refusal, refusal_report),
             ("leftover", "sweep"): (lambda: run_leftover("sweep"), leftover_report),
             ("leftover", "destroy"): (lambda: run_leftover("destroy"), leftover_report)}
    if tuple(sys.argv[1:]) not in alone:
        sys.exit("usage: test_admission_sweep.py cut|sequence|refusal|leftover sweep|leftover destroy")
    run, text_of = alone[tuple(sys.argv[1:])]
    alone_text, alone_total = text_of(run())
    sys.stdout.write(alone_text + "\n")
    sys.exit(1 if alone_total else 0)
