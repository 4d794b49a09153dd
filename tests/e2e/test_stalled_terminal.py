"""A terminal that takes nothing, or never stops sending, never holds mero's end.

Usage: python3 test_stalled_terminal.py <path to mero>

mero runs in a pseudo-terminal whose other side this script holds.

Stalled: the script reads mero's output until the face is up, then stops
reading, as a stalled link would, and makes mero draw (the help screen on
and off) until its writes no longer go anywhere.  A signal then ends mero
in order within the second it may wait on the terminal, asleep: state.log
and data.log whole, and the terminal's modes and file flags as it found
them.  Once with the terminal blocking, once with it left non-blocking by
an earlier program.

Flooded: a paste is opened and its bytes keep coming faster than mero
reads them; SIGTERM ends mero at once all the same.
"""

import fcntl
import os
import pty
import select
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import termios
import threading
import time

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tmux_harness as th  # noqa: E402
from e2e_files import file_bytes, log_problem, press_lines, state_problem  # noqa: E402

# The second mero may wait on the terminal, and room for a loaded machine.
STALLED_EXIT_WITHIN_S = 2.5
FLOODED_EXIT_WITHIN_S = 0.5
# Processor time mero may spend from the signal to its end, and while it
# waits on the stalled terminal before: a busy loop would take all of it.
CPU_WITHIN_S = 0.3
STALL_WINDOW_S = 1.0

SYS_POLL, SYS_PPOLL = 7, 271  # x86-64


def current_syscall(pid):
    """The system call pid sleeps in, or None while it runs."""
    try:
        with open("/proc/%d/syscall" % pid) as f:
            field = f.read().split()[0]
    except (OSError, IndexError):
        return None
    return int(field) if field.lstrip("-").isdigit() else None


def cpu_seconds(pid):
    return th.cpu_ticks(pid) / os.sysconf("SC_CLK_TCK")


def wait_until(condition, timeout, what):
    deadline = time.monotonic() + timeout
    while not condition():
        if time.monotonic() > deadline:
            raise th.HarnessError("timed out waiting for " + what)
        time.sleep(0.01)


class PtyMero:
    """mero on a pseudo-terminal of its own, in a fresh directory."""

    def __init__(self, binary, nonblocking=False):
        self.workdir = tempfile.mkdtemp(prefix="mero-e2e-")
        self.master, self.slave = pty.openpty()
        fcntl.ioctl(self.slave, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
        self.flags = fcntl.fcntl(self.slave, fcntl.F_GETFL) | (os.O_NONBLOCK if nonblocking else 0)
        fcntl.fcntl(self.slave, fcntl.F_SETFL, self.flags)
        self.modes = termios.tcgetattr(self.slave)
        os.set_blocking(self.master, False)
        env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "TERM": "xterm-256color", "LANG": "C.UTF-8"}
        self.proc = subprocess.Popen([binary], stdin=self.slave, stdout=self.slave, stderr=self.slave,
                                     cwd=self.workdir, env=env, start_new_session=True)
        self.pid = self.proc.pid
        self.ended = None

    def pending_output(self):
        return struct.unpack("i", fcntl.ioctl(self.master, termios.FIONREAD, b"\0\0\0\0"))[0]

    def drain(self):
        try:
            while os.read(self.master, 65536):
                pass
        except (BlockingIOError, OSError):
            pass

    def read_until_idle(self):
        """Reads the output until mero sleeps waiting for a key with all of it read."""
        def idle():
            self.drain()
            return current_syscall(self.pid) in (SYS_POLL, SYS_PPOLL) and self.pending_output() == 0
        wait_until(idle, 10, "the face")

    def wait_end(self, timeout):
        """(seconds, status, processor seconds in all) once mero has ended, else None."""
        start = time.monotonic()
        while time.monotonic() - start < timeout:
            done, status, usage = os.wait4(self.pid, os.WNOHANG)
            if done:
                self.ended = (time.monotonic() - start, os.waitstatus_to_exitcode(status),
                              usage.ru_utime + usage.ru_stime)
                return self.ended
            time.sleep(0.005)
        return None

    def close(self):
        """Ends mero if it still runs, as a user's SIGKILL would: state.log is
        then not written.  Returns what it left: problems with its files and
        with the terminal's modes and flags."""
        if self.ended is None:
            self.proc.kill()
            self.proc.wait()
        problems = []
        if termios.tcgetattr(self.slave) != self.modes:
            problems.append("terminal modes not given back")
        flags = fcntl.fcntl(self.slave, fcntl.F_GETFL)
        if flags != self.flags:
            problems.append("file flags %#o, found %#o" % (flags, self.flags))
        os.close(self.master)
        os.close(self.slave)
        state = state_problem(file_bytes(self.workdir, "state.log"))
        if state:
            problems.append("state.log: " + state)
        log = log_problem(file_bytes(self.workdir, "data.log"), closed=True)
        if log:
            problems.append("data.log: " + log)
        self.presses = press_lines(file_bytes(self.workdir, "data.log"))
        shutil.rmtree(self.workdir, ignore_errors=True)
        return problems


def stall(mero):
    """Far more keys that redraw the whole screen than the terminal holds the
    pictures of: mero ends up stuck in a write, or trying one over and over
    if the terminal does not block, and never back in its wait for a key."""
    os.write(mero.master, b"h" * 4000)
    last = [-1, time.monotonic()]

    def full():
        pending = mero.pending_output()
        if pending != last[0] or current_syscall(mero.pid) in (SYS_POLL, SYS_PPOLL):
            last[:] = [pending, time.monotonic()]
        return time.monotonic() - last[1] > 0.5
    wait_until(full, 10, "the terminal to fill")
    # Room the kernel frees late wakes no writer: a signal that ends nothing
    # sends mero back to its write, to fill that room too.
    for _ in range(3):
        os.kill(mero.pid, signal.SIGWINCH)
        last[1] = time.monotonic()
        wait_until(full, 10, "the terminal to fill again")


def ending_problems(name, end, within, status=0):
    if end is None:
        return ["still running 5 s after the signal"]
    elapsed, got_status, _ = end
    print("info: %s: ended %.0f ms after the signal" % (name, elapsed * 1000))
    problems = []
    if elapsed > within:
        problems.append("took %.0f ms" % (elapsed * 1000))
    if got_status != status:
        problems.append("exit status %d" % got_status)
    return problems


def check_stalled(binary, name, nonblocking, sig):
    mero = PtyMero(binary, nonblocking)
    problems = []
    try:
        mero.read_until_idle()
        stall(mero)
        before = cpu_seconds(mero.pid)
        time.sleep(STALL_WINDOW_S)
        stalled_cpu = cpu_seconds(mero.pid) - before
        if current_syscall(mero.pid) in (SYS_POLL, SYS_PPOLL):
            raise th.HarnessError("mero waits for a key: the terminal never filled")
        at_signal = cpu_seconds(mero.pid)
        os.kill(mero.pid, sig)
        end = mero.wait_end(timeout=5)
        problems = ending_problems(name, end, STALLED_EXIT_WITHIN_S)
        ending_cpu = end[2] - at_signal if end else 0
        print("info: %s: processor time %.2f s in %.1f s stalled, %.2f s ending"
              % (name, stalled_cpu, STALL_WINDOW_S, ending_cpu))
        if stalled_cpu > CPU_WITHIN_S or ending_cpu > CPU_WITHIN_S:
            problems.append("busy: %.2f s stalled, %.2f s ending" % (stalled_cpu, ending_cpu))
    except th.HarnessError as error:
        problems.append(str(error))
    finally:
        problems += mero.close()
    return th.report(not problems, "%s: mero ends in order, asleep" % name, "; ".join(problems))


def check_flooded(binary):
    name = "SIGTERM in a paste that keeps arriving"
    mero = PtyMero(binary)
    flooding = threading.Event()
    flooding.set()

    def flood():
        """Paste bytes as fast as mero takes them, for at most 5 s."""
        deadline = time.monotonic() + 5
        data = b"\x1b[200~" + b"1" * 1024
        while flooding.is_set() and time.monotonic() < deadline:
            select.select([], [mero.master], [], 0.1)
            try:
                data = data[os.write(mero.master, data):] or b"1" * 1024
            except BlockingIOError:
                pass

    sender = None
    problems = []
    try:
        mero.read_until_idle()
        sender = threading.Thread(target=flood)
        sender.start()
        # The output is read meanwhile, so that only the input presses.
        wait_until(lambda: mero.drain() or current_syscall(mero.pid) not in (SYS_POLL, SYS_PPOLL), 5,
                   "the paste to be read")
        time.sleep(0.3)
        os.kill(mero.pid, signal.SIGTERM)
        problems = ending_problems(name, mero.wait_end(timeout=5), FLOODED_EXIT_WITHIN_S)
    except th.HarnessError as error:
        problems.append(str(error))
    finally:
        flooding.clear()
        if sender is not None:
            sender.join()
        problems += mero.close()
    if mero.presses:
        problems.append("%d presses logged" % len(mero.presses))
    return th.report(not problems, "%s: mero ends in order at once" % name, "; ".join(problems))


STALLS = [
    ("blocking terminal, SIGTERM", False, signal.SIGTERM),
    ("non-blocking terminal, SIGHUP", True, signal.SIGHUP),
]


def main(binary):
    ok = True
    for name, nonblocking, sig in STALLS:
        ok &= check_stalled(binary, name, nonblocking, sig)
    ok &= check_flooded(binary)
    return ok


if __name__ == "__main__":
    th.run_script(main)
