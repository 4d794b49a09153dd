"""The face is painted once at start, and whole again after a resize.

Usage: python3 test_start_paint.py <path to mero>

mero starts on a pseudo-terminal of its own, in a fresh directory (so
with the first-start hint), at 80x24 and at 80x25.  Everything it writes
until it has been quiet for a while is counted: the title band must come
exactly once, after one erase of the screen, and the bytes must stay well
under two faces' worth.  Then the terminal grows and shrinks back: each
change paints the face whole once more, and only once.
"""

import fcntl
import os
import pty
import re
import select
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import termios
import time

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tmux_harness as th  # noqa: E402

TITLE = b" M E R O - T A B L E T "
ERASE = b"\x1b[2J"
# One face with the hint is some 4,800 bytes on xterm-256color; a second
# whole paint doubles it.  Room for a slightly different terminal library.
START_BYTES_AT_MOST = 6000
QUIET_S = 0.6


def read_until_quiet(fd, timeout=10):
    """Everything fd gives until it has been quiet for QUIET_S."""
    out = b""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline and select.select([fd], [], [], QUIET_S)[0]:
        try:
            chunk = os.read(fd, 65536)
        except OSError:
            break
        if not chunk:
            break
        out += chunk
    return out


def set_size(fd, cols, rows):
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", rows, cols, 0, 0))


def paints(out):
    return len(re.findall(re.escape(TITLE), out)), out.count(ERASE)


def check_size(binary, rows):
    name = "80x%d" % rows
    workdir = tempfile.mkdtemp(prefix="mero-e2e-")
    master, slave = pty.openpty()
    set_size(slave, 80, rows)
    env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "TERM": "xterm-256color", "LANG": "C.UTF-8"}
    proc = subprocess.Popen([binary], stdin=slave, stdout=slave, stderr=slave, cwd=workdir, env=env,
                            start_new_session=True)
    ok = True
    try:
        out = read_until_quiet(master)
        titles, erases = paints(out)
        print("info: %s: %d bytes from start until quiet" % (name, len(out)))
        ok &= th.report(titles == 1 and erases == 1, name + ": the face painted once at start",
                        "title band %d times, screen erased %d times" % (titles, erases))
        ok &= th.report(len(out) <= START_BYTES_AT_MOST,
                        "%s: at most %d bytes at start" % (name, START_BYTES_AT_MOST), "%d bytes" % len(out))
        # The session has no controlling terminal: the signal comes from here.
        for cols, new_rows in ((100, rows + 6), (80, rows)):
            set_size(slave, cols, new_rows)
            proc.send_signal(signal.SIGWINCH)
            titles, erases = paints(read_until_quiet(master))
            ok &= th.report(titles == 1 and erases == 1,
                            "%s: resized to %dx%d, the face painted whole once" % (name, cols, new_rows),
                            "title band %d times, screen erased %d times" % (titles, erases))
        os.write(master, b"\x1b")
        read_until_quiet(master)
        ok &= th.report(proc.wait(timeout=10) == 0, name + ": ESC ends mero")
    finally:
        if proc.poll() is None:
            proc.kill()
            proc.wait()
        os.close(master)
        os.close(slave)
        shutil.rmtree(workdir, ignore_errors=True)
    return ok


def main(binary):
    ok = True
    for rows in (24, 25):
        ok &= check_size(binary, rows)
    return ok


if __name__ == "__main__":
    th.run_script(main)
