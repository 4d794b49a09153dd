"""Screen reader mode: what is written is what a screen reader must speak.

Usage: python3 test_screen_reader.py <path to mero>

mero runs on a pseudo-terminal whose bytes this script reads, in screen
reader mode (by --screen-reader, or MERO_SCREEN_READER=1).  The cursor is
switched on, not off; a result is written whole (168 after 123 ENTER 45 +,
though only its first digits changed); an error is written whole; a marker
move writes the button's spoken name; a program that loops writes nothing
while it runs, only at a pause and at its stop (which may come after any
of its rows: X is whatever it then holds).  In tmux the cursor is
seen where it stands: after X, on the spoken name, on an error.  The
help screen, which shares cells with the face below it, is written whole.  Stray
values of the variable leave the mode off.
"""

import fcntl
import os
import pty
import re
import select
import shutil
import signal
import struct
import sys
import tempfile
import termios
import time

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tmux_harness as th  # noqa: E402
import e2e_files as ef  # noqa: E402
import e2e_screens as es  # noqa: E402

FACE = b"T A B L E T"
CURSOR_SHOWN = b"\x1b[?25h"   # the end of cnorm and of cvvis in xterm-256color
CURSOR_HIDDEN = b"\x1b[?25l"  # civis
RIGHT = b"\x1bOC"             # kcuf1 in keypad mode
SQRT_ERROR = b"Negative number! - press any key to continue"
QUIET_S = 0.3

# 01 1, 02 +, 03 GTO 01: adds 1 to X for ever.
COUNTING = [b"01-        1", b"02-       40", b"03-    22  1"]
# The same with a pause before the jump.
PAUSING = [b"01-        1", b"02-       40", b"03-    42 31", b"04-    22  1"]


def state_with_program(rows):
    """A state file with X = 0 and the rows as its program, pointer on 00."""
    lines = ef.state_valid_text(0.0).split(b"\r\n")
    first = lines.index(b"00-         ")
    for i, row in enumerate(rows):
        lines[first + 1 + i] = row
    lines = [b"PROGRAM LAST ROW AT:  %d" % len(rows) if line.startswith(b"PROGRAM LAST ROW AT:") else line
             for line in lines]
    return b"\r\n".join(lines)


class Pty:
    """mero on a pseudo-terminal of 80x25; everything it writes is kept."""

    def __init__(self, binary, args=(), env_extra=None, program=COUNTING):
        self.workdir = tempfile.mkdtemp(prefix="mero-e2e-")
        ef.write_bytes(os.path.join(self.workdir, "state.log"), state_with_program(program))
        env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "TERM": "xterm-256color", "LANG": "C.UTF-8"}
        env.update(env_extra or {})
        self.pid, self.master = pty.fork()
        if self.pid == 0:
            fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
            os.chdir(self.workdir)
            os.execve(binary, [binary, *args], env)
        self.output = b""

    def read(self, timeout):
        ready, _, _ = select.select([self.master], [], [], timeout)
        if not ready:
            return False
        try:
            data = os.read(self.master, 65536)
        except OSError:
            return False
        self.output += data
        return bool(data)

    def settle(self):
        """Reads until mero has written nothing for a while; returns the offset."""
        while self.read(QUIET_S):
            pass
        return len(self.output)

    def wait_written(self, data, after=0, timeout=5.0):
        deadline = time.monotonic() + timeout
        while self.output.find(data, after) < 0:
            if time.monotonic() > deadline:
                return False
            self.read(0.05)
        return True

    def written_for(self, seconds):
        """What mero writes in the next seconds."""
        start = len(self.output)
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            self.read(max(0.0, deadline - time.monotonic()))
        return self.output[start:]

    def send(self, data):
        os.write(self.master, data)

    def close(self):
        try:
            os.kill(self.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        os.waitpid(self.pid, 0)
        os.close(self.master)
        shutil.rmtree(self.workdir, ignore_errors=True)


def started(term):
    ok = th.report(term.wait_written(FACE), "the face is drawn")
    term.settle()
    return ok


def check_cursor_and_numbers(binary, args, env_extra, name):
    term = Pty(binary, args, env_extra)
    try:
        ok = started(term)
        shown = term.output.rfind(CURSOR_SHOWN) > term.output.rfind(CURSOR_HIDDEN)
        ok &= th.report(shown, name + ": the cursor is shown, not hidden")

        for key in (b"123", b"\r", b"45"):
            term.send(key)
            term.settle()
        before = term.settle()
        term.send(b"+")
        after = term.written_for(1.0)
        ok &= th.report(b"168.000000000" in after, name + ": X written whole after +", repr(after))
        term.send(b"c")  # CHS changes one cell
        after = term.written_for(1.0)
        ok &= th.report(b"-168.000000000" in after, name + ": X written whole after CHS", repr(after))

        term.send(b"1cq")  # the square root of -1
        ok &= th.report(term.wait_written(SQRT_ERROR, before), name + ": the error written whole",
                        repr(term.output[before:][-200:]))
        term.send(b"z")  # the key that closes the message
        term.settle()

        at = term.settle()
        term.send(RIGHT)  # from ENTER to 1
        ok &= th.report(term.wait_written(b"one; second: estimate x and correlation", at),
                        name + ": the marker's button spoken", repr(term.output[at:]))
        return ok
    finally:
        term.close()


def check_help_screen(binary):
    """The help screen, drawn over the face, is written whole: every stretch
    of its text between wider gaps stands in the bytes unbroken."""
    term = Pty(binary, ["--screen-reader"])
    try:
        ok = started(term)
        at = term.settle()
        term.send(b"h")
        stretches = [part for line in es.golden_lines("help_screen.dump")[:25]
                     for part in re.split(r"\s{2,}", line.strip()) if part]
        term.wait_written(stretches[-1].encode(), at)
        term.settle()
        after = term.output[at:]
        broken = [part for part in stretches if part.encode() not in after]
        ok &= th.report(stretches and not broken, "the help screen written whole",
                        "%d of %d stretches broken, first %r" % (len(broken), len(stretches), broken[:3]))
        return ok
    finally:
        term.close()


def check_quiet_run(binary):
    """A loop writes nothing while it runs, and X at the stop."""
    term = Pty(binary, ["--screen-reader"])
    try:
        ok = started(term)
        term.send(b"=")
        during = term.written_for(1.0)
        ok &= th.report(len(during) == 0, "nothing written while the loop runs", "%d bytes" % len(during))
        term.send(b"=")
        after = term.written_for(1.0)
        ok &= th.report(b".000000000" in after, "X written at the stop",
                        repr(after[-200:]))
        return ok
    finally:
        term.close()


def check_pause_shows(binary):
    """A loop with a pause shows X at each pause, and only then."""
    term = Pty(binary, ["--screen-reader"], program=PAUSING)
    try:
        ok = started(term)
        term.send(b"=")
        during = term.written_for(2.5)
        ok &= th.report(b"1.000000000" in during, "X written at the first pause", repr(during[-200:]))
        ok &= th.report(len(during) < 600, "a pause writes one display, not a stream", "%d bytes" % len(during))
        return ok
    finally:
        term.close()


def check_stray_values(binary):
    ok = True
    for value in ("0", "yes", "1 ", ""):
        term = Pty(binary, env_extra={"MERO_SCREEN_READER": value})
        try:
            ok &= started(term)
            hidden = term.output.rfind(CURSOR_HIDDEN) > term.output.rfind(CURSOR_SHOWN)
            ok &= th.report(hidden, "MERO_SCREEN_READER=%r: the cursor stays hidden" % value)
        finally:
            term.close()
    return ok


def cursor(session):
    """(row, column), 1-based, and whether the cursor is shown."""
    return session.cursor() + (session.pane("#{cursor_flag}") == "1",)


def check_cursor_places(binary):
    """Where tmux sees the cursor: after X, on the spoken name, on an error."""
    workdir = tempfile.mkdtemp(prefix="mero-e2e-")
    ok = True
    try:
        ef.put_used_state(workdir)
        with ef.MeroIn(binary, workdir, "--screen-reader") as session:
            session.wait_face()
            session.send_text("168")
            session.wait_for("168")
            row = next(i for i, line in enumerate(session.screen()) if "168" in line)
            col = session.screen()[row].index("168") + len("168") + 1
            ok &= th.expect(session, lambda: cursor(session) == (row + 1, col, True), "the cursor just after X",
                            lambda: "cursor at %s" % (cursor(session),), timeout=3)
            session.send_keys("Right")
            session.wait_for("one; second:")
            col = session.screen()[24].index("one;") + 1
            ok &= th.expect(session, lambda: cursor(session) == (25, col, True), "the cursor on the spoken name",
                            lambda: "cursor at %s" % (cursor(session),), timeout=3)
            session.send_text("z1cq")
            session.wait_for("Negative number!")
            col = session.screen()[24].index("Negative") + 1
            ok &= th.expect(session, lambda: cursor(session) == (25, col, True), "the cursor on the error",
                            lambda: "cursor at %s" % (cursor(session),), timeout=3)
            session.send_keys("Escape")
            session.send_keys("Escape")
            session.wait_exit()
    finally:
        shutil.rmtree(workdir, ignore_errors=True)
    return ok


def main(binary):
    ok = check_cursor_and_numbers(binary, ["--screen-reader"], None, "--screen-reader")
    ok &= check_cursor_and_numbers(binary, [], {"MERO_SCREEN_READER": "1"}, "MERO_SCREEN_READER=1")
    ok &= check_help_screen(binary)
    ok &= check_quiet_run(binary)
    ok &= check_pause_shows(binary)
    ok &= check_stray_values(binary)
    ok &= check_cursor_places(binary)
    return ok


if __name__ == "__main__":
    th.run_script(main)
