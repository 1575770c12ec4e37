"""Driver of the fake traffic server for Python test suites (standard library only).

Starts the program as a child process, reads the port it listens on and drives it over its
standard input and output, one control command per line (see FakeServer.h for the protocol).
Every wait is bounded, and close() (or leaving the ``with`` block) always ends the process.

    with FakeServer() as fake:
        fake.reply("Port.GetSpeed", "I64[1000000000]")
        ... connect the library to ("127.0.0.1", fake.port) ...
        assert fake.logged_commands() == ["RPC.Server.GetCommands", "Port.GetSpeed"]

The program's path comes from the ``program`` argument or the FAKE_SERVER_PATH environment
variable.
"""

import os
import select
import subprocess
import time

START_TIMEOUT = 20.0
ANSWER_TIMEOUT = 30.0
QUIT_TIMEOUT = 5.0


class FakeServerError(RuntimeError):
    """The program did not start, did not answer, or refused a control command."""


def quote_text(data):
    """A string (str, as UTF-8, or bytes) quoted and escaped as in the canonical value text."""
    if isinstance(data, str):
        data = data.encode("utf-8")
    out = ['"']
    for byte in data:
        if byte in (0x5C, 0x22):
            out.append("\\" + chr(byte))
        elif 0x20 <= byte <= 0x7E:
            out.append(chr(byte))
        else:
            out.append("\\x%02x" % byte)
    out.append('"')
    return "".join(out)


class LogEntry(object):
    """One request as the fake server logged it."""

    def __init__(self, line):
        session, message_id, command, arguments = line.split(" ", 3)
        self.session = int(session)
        self.message_id = int(message_id)
        self.command = command
        self.arguments = arguments
        self.line = line

    def __repr__(self):
        return "LogEntry(%r)" % self.line


class FakeServer(object):
    def __init__(self, address="127.0.0.1", port=0, log_level=None, program=None, commands=None):
        program = program or os.environ.get("FAKE_SERVER_PATH")
        if not program:
            raise FakeServerError("no program path (argument or FAKE_SERVER_PATH)")
        args = [program, "--address", address, "--port", str(port)]
        if log_level:
            args += ["--log-level", log_level]
        if commands:
            args += ["--commands", commands]
        self.address = address
        self.port = 0
        self._buffer = b""
        # The program is not instrumented: it runs without the sanitizer's runtime that a test run
        # may preload into the interpreter, whose allocator would only slow it down.
        environment = {name: value for name, value in os.environ.items() if name != "LD_PRELOAD"}
        try:
            self._process = subprocess.Popen(args, stdin=subprocess.PIPE, stdout=subprocess.PIPE, close_fds=True,
                                             env=environment)
        except OSError as error:
            raise FakeServerError("cannot start %s: %s" % (program, error))
        try:
            first = self._read_line(START_TIMEOUT)
        except Exception:
            self.close()
            raise
        if not first.startswith("PORT "):
            self.close()
            raise FakeServerError("the program did not start: " + first)
        self.port = int(first[5:])

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()
        return False

    def __del__(self):
        try:
            self.close()
        except Exception:
            pass

    @property
    def pid(self):
        return self._process.pid

    def running(self):
        return self._process.poll() is None

    def _read_line(self, timeout):
        deadline = time.monotonic() + timeout
        stdout = self._process.stdout
        while b"\n" not in self._buffer:
            left = deadline - time.monotonic()
            if left <= 0:
                raise FakeServerError("no answer within %.0f s" % timeout)
            ready, _, _ = select.select([stdout], [], [], left)
            if not ready:
                continue
            chunk = os.read(stdout.fileno(), 4096)
            if not chunk:
                raise FakeServerError("the program has ended")
            self._buffer += chunk
        line, self._buffer = self._buffer.split(b"\n", 1)
        return line.decode("utf-8", "replace")

    def control(self, line):
        """Sends one control line and returns the answer line."""
        try:
            self._process.stdin.write((line + "\n").encode("utf-8"))
            self._process.stdin.flush()
        except (OSError, ValueError):
            raise FakeServerError('the program has ended (sending "%s")' % line)
        return self._read_line(ANSWER_TIMEOUT)

    def ok(self, line):
        """As control(), but raises FakeServerError unless the answer is OK; returns the rest."""
        answer = self.control(line)
        if not answer.startswith("OK"):
            raise FakeServerError('"%s" answered "%s"' % (line, answer))
        return answer[3:]

    def advertise(self, *names):
        self.ok(" ".join(("ADVERTISE",) + names))

    def unadvertise(self, *names):
        self.ok(" ".join(("UNADVERTISE",) + names))

    def commands(self):
        return self.ok("COMMANDS").split()

    def reply(self, command, value_text):
        """Canned code-100 reply; value_text in the canonical value form, e.g. 'L[I64[7],S["x"]]'."""
        self.ok("REPLY %s %s" % (command, value_text))

    def queue(self, command, value_text):
        """One-shot code-100 reply, used after those queued before and ahead of any canned reply."""
        self.ok("QUEUE %s %s" % (command, value_text))

    def fail(self, command, chain, message):
        """Canned code-101 reply with this type chain (possibly empty) and message."""
        names = ",".join(quote_text(name) for name in chain)
        self.ok("FAIL %s L[S[%s],S[%s]]" % (command, names, quote_text(message)))

    def defer(self, command):
        self.ok("DEFER " + command)

    def release(self, command, message_id=None):
        line = "RELEASE " + command
        if message_id is not None:
            line += " %d" % message_id
        return int(self.ok(line))

    def withhold(self, command):
        self.ok("WITHHOLD " + command)

    def close_on(self, command):
        self.ok("CLOSE_ON " + command)

    def close_after_reply(self, command):
        """Each request of the command is answered and its connection then closed."""
        self.ok("CLOSE_AFTER_REPLY " + command)

    def close_after(self, count):
        """Each connection serves `count` requests and is closed by the next; None turns it off."""
        self.ok("CLOSE_AFTER " + ("OFF" if count is None else str(count)))

    def reset(self, *commands):
        self.ok(" ".join(("RESET",) + commands))

    def disconnect(self):
        return int(self.ok("DISCONNECT"))

    def sessions(self):
        return int(self.ok("SESSIONS"))

    def log_lines(self, start=0):
        count = int(self.ok("LOG %d" % start))
        return [self._read_line(ANSWER_TIMEOUT) for _ in range(count)]

    def log(self, start=0):
        return [LogEntry(line) for line in self.log_lines(start)]

    def logged_commands(self, start=0):
        return [entry.command for entry in self.log(start)]

    def objects(self):
        """The objects the fake's object store holds: identifier (text) -> the command that created
        it ("Stream.Create")."""
        return dict(word.split(":", 1) for word in self.ok("OBJECTS").split())

    def remember(self, on=True):
        """Turns the remembering mode on (gets answer what their paired sets sent last for the same
        object; see FakeServer.h) or off; either forgets what was remembered."""
        self.ok("REMEMBER " + ("on" if on else "off"))

    def newcomers(self, command, count):
        """Every reply of the command (a list of identifiers) also reports `count` new objects of
        the store, made for that request (see FakeServer.h); 0 turns it off."""
        self.ok("NEWCOMER %s %d" % (command, count))

    def shift(self, command, shift):
        """Every reply of the command carries its time stamps moved by `shift` (see FakeServer.h);
        0 turns it off."""
        self.ok("SHIFT %s %d" % (command, shift))

    def clear_log(self):
        self.ok("CLEAR_LOG")

    def forget(self, entries):
        """Removes the entries (LogEntry) from the log; returns how many went."""
        if not entries:
            return 0
        return int(self.ok(" ".join(["FORGET"] + ["%d %d" % (e.session, e.message_id) for e in entries])))

    def wait_log(self, count, timeout=5.0):
        """Waits until the log holds at least `count` entries; returns the count."""
        answer = self.control("WAIT_LOG %d %d" % (count, int(timeout * 1000)))
        if not answer.startswith("OK "):
            raise FakeServerError("waiting for %d log entries: %s" % (count, answer))
        return int(answer[3:])

    def close(self):
        """Ends the program: QUIT, at most 5 s, then kill. Never raises."""
        process = getattr(self, "_process", None)
        if process is None:
            return
        self._process = None
        try:
            if process.poll() is None:
                process.stdin.write(b"QUIT\n")
                process.stdin.flush()
        except (OSError, ValueError):
            pass
        for stream in (process.stdin, process.stdout):
            try:
                stream.close()
            except (OSError, ValueError):
                pass
        try:
            process.wait(QUIT_TIMEOUT)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()

    quit = close
