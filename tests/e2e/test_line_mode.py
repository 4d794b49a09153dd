"""The line mode on a terminal that cannot show the face, and from a pipe.

Usage: python3 test_line_mode.py <path to mero>

mero runs on a pseudo-terminal of the test's own with TERM=dumb, standard
error to a pipe, so every byte it sends to the terminal is seen: a prompt,
one result line per line typed, not one escape byte.  Ctrl-C stops a
looping program and clears a half-typed line, Ctrl-D and SIGTERM save and
quit, and the state.log it leaves is the one `mero -e --save` leaves after
the same keys.  From a pipe it reads lines with no prompt.  A typed byte
that is no UTF-8 stands escaped on the line and takes no key after it.
"""

import fcntl
import os
import pty
import select
import signal
import subprocess
import sys
import tempfile
import termios
import time

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tmux_harness as th  # noqa: E402
import e2e_files as ef  # noqa: E402

PROMPT = b"mero> "
VERSION = b"MERO Calculator version 1.1.0.\r\n"
# libedit writes the prompt before it takes the terminal over; a key typed
# in between meets the terminal's own line discipline.  A person would not
# type that fast: the test waits this long after each prompt.
SETTLE_S = 0.1
# The looping program: 01 1, 02 +, 03 GTO 01, keyed in PRGM mode.
LOOP_KEYS = "P/R 1 + GTO 01 P/R"


def environment():
    env = {k: v for k, v in os.environ.items() if k not in ("TERM", "TERMINFO", "TERMINFO_DIRS")}
    env.update(LANG="C.UTF-8", TERM="dumb")
    return env


def controlling_terminal():
    """In the child: the pseudo-terminal becomes its own, so Ctrl-C sends SIGINT."""
    os.setsid()
    fcntl.ioctl(0, termios.TIOCSCTTY, 0)


class LinePty:
    """mero in directory on a pseudo-terminal; everything it sends is kept."""

    def __init__(self, binary, directory, *args):
        self.master, slave = pty.openpty()
        self.process = subprocess.Popen([binary, *args], cwd=directory, env=environment(), stdin=slave,
                                        stdout=slave, stderr=subprocess.PIPE, preexec_fn=controlling_terminal)
        os.close(slave)
        self.sent = b""

    def read_until(self, test, timeout=10):
        """Reads until test(self.sent) holds; False on a timeout or the end."""
        deadline = time.monotonic() + timeout
        while not test(self.sent):
            left = deadline - time.monotonic()
            if left <= 0:
                return False
            ready, _, _ = select.select([self.master], [], [], left)
            if not ready:
                continue
            try:
                chunk = os.read(self.master, 4096)
            except OSError:  # EIO: the terminal's last holder has closed it
                return test(self.sent)
            if not chunk:
                return test(self.sent)
            self.sent += chunk
        return True

    def prompts(self):
        return self.sent.count(PROMPT)

    def type(self, keys):
        time.sleep(SETTLE_S)
        os.write(self.master, keys)

    def type_line(self, text):
        """Types text and Return and waits for the next prompt."""
        before = self.prompts()
        self.type(text + b"\r")
        return self.read_until(lambda s: s.count(PROMPT) > before)

    def finish(self):
        """(exit status, standard error) once mero has ended."""
        self.read_until(lambda s: False, timeout=0.2)
        status = self.process.wait(timeout=10)
        self.read_until(lambda s: False, timeout=0.1)
        stderr = self.process.stderr.read()
        self.process.stderr.close()
        os.close(self.master)
        return status, stderr

    def kill(self):
        if self.process.poll() is None:
            os.killpg(self.process.pid, signal.SIGKILL)
            self.process.wait()


def result_lines(sent, typed=()):
    """The lines mero wrote, the echo of what was typed taken out.

    Typed ahead of the prompt, a line is echoed by the terminal itself,
    without the prompt, and so is Ctrl-C, as ^C.
    """
    lines = sent.replace(b"^C", b"").replace(b"\r\n", b"\n").split(b"\n")
    return [line for line in lines if line and not line.startswith(PROMPT) and line not in typed]


def state_without_date(directory):
    """state.log after its date line; None without one."""
    path = os.path.join(directory, "state.log")
    if not os.path.exists(path):
        return None
    with open(path, "rb") as f:
        return f.read().split(b"\r\n", 1)[1]


def check_session(binary):
    """Lines in, one result line each, no ESC; Ctrl-D saves; -e agrees."""
    lines = [b"2 3 +", b"rad pi", b"4 sqrt -1 sqrt 9", b"xyz 5", b"fix 3 1 3 /", LOOP_KEYS.encode(), b"list"]
    want = [b"5.000000000", b"3.141592654 RAD", b'Negative number! at "sqrt"', b'unknown key "xyz"',
            b"0.333 RAD", b"01         1   1", b"02        40   +", b"03     22  1   GTO 01", b"0.333 RAD",
            b"program title (max 60 characters)", b"01         1   1", b"02        40   +", b"03     22  1   GTO 01",
            b"# 03 rows, check E24A"]  # CRC-16/CCITT-FALSE of the title and "01-        1" to "03-    22  1"
    with tempfile.TemporaryDirectory(prefix="mero-e2e-line-") as line_dir, \
            tempfile.TemporaryDirectory(prefix="mero-e2e-line-") as keys_dir:
        m = LinePty(binary, line_dir)
        try:
            typed = m.read_until(lambda s: PROMPT in s) and all(m.type_line(line) for line in lines)
            m.type(b"\x04")
            status, stderr = m.finish()
        finally:
            m.kill()
        got = result_lines(m.sent, lines)
        ok = th.report(typed and got[:-1] == want, "TERM=dumb: %d lines in, their result lines out" % len(lines),
                       "got %r" % got)
        ok &= th.report(b"\x1b" not in m.sent, "TERM=dumb: not one ESC byte", repr(m.sent[:200]))
        ok &= th.report(status == 0 and stderr == b"" and m.sent.endswith(VERSION),
                        "Ctrl-D at the prompt: status 0, the version line",
                        "status %r, stderr %r, end %r" % (status, stderr, m.sent[-60:]))
        # The keys the lines performed, with the error's line up to its error.
        keys = "2 3 + rad pi 4 sqrt -1 fix 3 1 3 / " + LOOP_KEYS
        done = subprocess.run([binary, "-e", keys, "--save"], cwd=keys_dir, capture_output=True, timeout=10)
        line_state = state_without_date(line_dir)
        same = done.returncode == 0 and line_state is not None and line_state == state_without_date(keys_dir)
        ok &= th.report(same, "state.log after the lines is that of -e --save, date aside", done.stderr.decode())
    return ok


def check_interrupts(binary):
    """Ctrl-C clears a typed line and stops a loop; SIGTERM then saves."""
    with tempfile.TemporaryDirectory(prefix="mero-e2e-line-") as workdir:
        m = LinePty(binary, workdir)
        try:
            ready = m.read_until(lambda s: PROMPT in s) and m.type_line(LOOP_KEYS.encode())
            m.type(b"123\x03")  # half a line, then Ctrl-C
            cleared = m.read_until(lambda s: s.count(PROMPT) >= 3) and m.type_line(b"7")
            m.type(b"R/S\r")
            time.sleep(0.5)
            os.write(m.master, b"\x03")
            stopped = m.read_until(lambda s: s.count(PROMPT) >= 5, timeout=5)
            looped = result_lines(m.sent, [b"R/S"])[-1] if stopped else b""
            # Stopped between its 1 and its +, X is 1 and the count is in Y.
            listed = stopped and m.type_line(b"stack")
            stack = result_lines(m.sent, [b"stack"])[-4:] if listed else []
            m.process.send_signal(signal.SIGTERM)
            status, _ = m.finish()
        finally:
            m.kill()
        lines = result_lines(m.sent, [LOOP_KEYS.encode(), b"7", b"R/S"])
        ok = th.report(ready and cleared and b"7.000000000" in lines, "Ctrl-C clears the line being typed",
                       repr(lines))
        values = [float(line.split(b":")[1]) for line in stack if line[:2] in (b"Y:", b"X:")]
        counted = len(values) == 2 and max(values) > 1000
        ok &= th.report(stopped and counted, "Ctrl-C stops a looping program at its count", repr(m.sent[-300:]))
        saved = ef.state_x(ef.file_bytes(workdir, "state.log"))
        ok &= th.report(status == 0 and counted and saved == values[1],
                        "SIGTERM at the prompt saves X and ends with status 0",
                        "status %r, saved %r, shown %r" % (status, saved, looped))
    return ok


def check_typed_bytes(binary):
    """Keys after a byte that is no UTF-8 arrive as typed, Enter among them;
    the byte stands escaped on the line, as messages quote it; letters
    beyond ASCII (the README's x² and √x) are typed as they are."""
    typed = [(b"\xfe5 1", [b'unknown key "\\xfe5"'], b"\\xfe5 1\r\n"),
             (b"7 \xe2", [b'unknown key "\\xe2"'], b"7 \\xe2\r\n"),  # a sequence cut short by Enter
             (b"\xe2\x825", [b'unknown key "\\xe2\\x825"'], b"\\xe2\\x825\r\n"),
             (b"\xc2\x9b2J 1", [b'unknown key "\\xc2\\x9b2J"'], b"\\xc2\\x9b2J 1\r\n"),  # C1 CSI
             (b"3 x\xc2\xb2", [b"9.000000000"], b"3 x\xc2\xb2\r\n"),
             (b"4 \xe2\x88\x9ax", [b"2.000000000"], b"4 \xe2\x88\x9ax\r\n")]
    with tempfile.TemporaryDirectory(prefix="mero-e2e-line-") as workdir:
        m = LinePty(binary, workdir)
        ok = True
        try:
            m.read_until(lambda s: PROMPT in s)
            for keys, want, echo in typed:
                start = len(m.sent)
                answered = m.type_line(keys)
                got = m.sent[start:]
                lines = result_lines(got, [echo[:-2]])
                ok &= th.report(answered and lines == want and got.startswith(echo),
                                "typed %r: shown %r, then %r" % (keys, echo[:-2], want[0]), repr(got))
            m.type(b"\x04")
            m.finish()
        finally:
            m.kill()
    return ok


def check_bad_lines(binary):
    """A line over 4 KiB is refused whole; --line is refused beside -e."""
    with tempfile.TemporaryDirectory(prefix="mero-e2e-line-") as workdir:
        long_line = b"1 " * 2560  # 5 KiB of keys
        piped = subprocess.run([binary, "--line"], input=b"9\n" + long_line + b"\nstack\n", cwd=workdir,
                               capture_output=True, timeout=10)
        want = (b"9.000000000\nline longer than 4096 bytes: nothing done\nT: 0.000000000E+00\n"
                b"Z: 0.000000000E+00\nY: 0.000000000E+00\nX: 0000000009.0000000000\n" + VERSION.replace(b"\r", b""))
        ok = th.report(piped.returncode == 0 and piped.stdout == want,
                       "a pipe of lines: no prompt, a 5 KiB line refused whole", repr(piped.stdout[-300:]))
        beside = subprocess.run([binary, "--line", "-e", "1"], cwd=workdir, capture_output=True, timeout=10)
        ok &= th.report(beside.returncode == 2 and beside.stdout == b"" and
                        beside.stderr.startswith(b"mero: not with -e, --list or --load-program: '--line'\n"),
                        "--line beside -e: status 2", repr(beside.stderr))
    return ok


def check_undo_takes_the_line(binary):
    """undo takes back the whole last line of keys, words inside it too."""
    with tempfile.TemporaryDirectory(prefix="mero-e2e-line-") as workdir:
        piped = subprocess.run([binary, "--line"], input=b"5\n6 + registers 2 *\nundo\n", cwd=workdir,
                               capture_output=True, timeout=10)
        lines = piped.stdout.split(b"\n")
        return th.report(piped.returncode == 0 and lines[-3:] == [b"5.000000000", VERSION.strip(), b""],
                         "undo after 6 + registers 2 *: X is 5 again", repr(piped.stdout[-200:]))


def check_input_ends_in_a_run(binary):
    """The pipe ends while a program loops: it stops, X is saved."""
    with tempfile.TemporaryDirectory(prefix="mero-e2e-line-") as workdir:
        keys = (LOOP_KEYS + "\nR/S\n").encode()
        try:
            piped = subprocess.run([binary, "--line"], input=keys, cwd=workdir, capture_output=True, timeout=10)
        except subprocess.TimeoutExpired:
            return th.report(False, "end of input stops a running program and saves", "still running after 10 s")
        lines = piped.stdout.split(b"\n")
        saved = ef.state_x(ef.file_bytes(workdir, "state.log"))
        stopped_at = lines[-3] if len(lines) >= 3 else b""  # the line before the version line
        ran = stopped_at.replace(b".", b"").isdigit() and saved is not None and float(stopped_at) == saved > 0
        return th.report(piped.returncode == 0 and ran, "end of input stops a running program and saves",
                         "status %r, out %r, saved %r" % (piped.returncode, piped.stdout, saved))


def main(binary):
    ok = check_session(binary)
    ok &= check_interrupts(binary)
    ok &= check_typed_bytes(binary)
    ok &= check_bad_lines(binary)
    ok &= check_undo_takes_the_line(binary)
    ok &= check_input_ends_in_a_run(binary)
    return ok


if __name__ == "__main__":
    th.run_script(main)
