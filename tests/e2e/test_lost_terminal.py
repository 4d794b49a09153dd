"""A terminal that goes away ends mero in order, whatever it is doing.

Usage: python3 test_lost_terminal.py <path to mero>

mero runs under setsid with SIGHUP ignored, so no hangup signal tells it
the terminal is gone: it has to notice by itself.  The tmux server is
killed under it (which closes the terminal) while it idles, runs a
program, waits out a PSE, repeats a held mouse button, shows the help
screen, waits on an error message, reads an open paste and shows the
PREFX mantissa.  Each time it must end promptly with state.log and
data.log whole.
"""

import fcntl
import os
import struct
import sys
import termios
import time

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tmux_harness as th  # noqa: E402
import e2e_screens as es  # noqa: E402
from e2e_files import file_bytes, key_counting_program, log_problem, start_run, state_problem  # noqa: E402

# Far beyond what noticing the loss takes, far below a second wait.
EXIT_WITHIN_S = 1.0

DETACHED = 'trap "" HUP; exec setsid "$0"'

CAP_7 = (50, 9)


def on_face(session):
    session.wait_for("M E R O - T A B L E T")
    session.wait_for("0.000000000")


def running(session):
    on_face(session)
    key_counting_program(session)
    start_run(session)


def pausing(session):
    """01 PSE, 02 GTO 01: nearly always inside the pause."""
    on_face(session)
    session.send_text("w")
    session.wait_for("PRGM")
    session.send_text("f=g01")
    session.wait_for("02-    22  1")
    session.send_text("w")
    session.wait_for(lambda: "PRGM" not in session.screen()[es.STATUS_ROW - 1], what="PRGM mode left")
    session.send_text("=")
    session.wait_for(lambda: session.screen()[es.STATUS_ROW - 1].rstrip().endswith("EXEC"), what="the run")


def holding_the_mouse(session):
    on_face(session)
    session.send_bytes(th.sgr_press(*CAP_7))
    session.wait_for(lambda: es.display(session).startswith("77"), what="the held button to repeat")


def on_help(session):
    on_face(session)
    session.send_text("h")
    session.wait_for(lambda: "M E R O - T A B L E T" not in session.screen_text(), what="the help screen")


def on_error(session):
    on_face(session)
    session.send_text("1cq")
    session.wait_for("Negative number!")


def unread_input(session):
    """Bytes typed into the pane that mero has not read yet."""
    fd = os.open(session.pane("#{pane_tty}"), os.O_RDONLY | os.O_NOCTTY | os.O_NONBLOCK)
    try:
        return struct.unpack("i", fcntl.ioctl(fd, termios.FIONREAD, b"\0\0\0\0"))[0]
    finally:
        os.close(fd)


def in_paste(session):
    """An open paste, read to its last byte so far: mero waits for more."""
    on_face(session)
    session.send_bytes(b"\x1b[200~12")
    session.wait_for(lambda: unread_input(session) == 0, what="the paste to be read")


def in_prefx(session):
    on_face(session)
    session.send_text("f")
    session.send_keys("BSpace")
    session.wait_for(lambda: es.display(session) != "0.000000000", what="the mantissa")


PLACES = [
    ("idle on the face", on_face),
    ("a program running", running),
    ("a PSE pause", pausing),
    ("a mouse button held", holding_the_mouse),
    ("the help screen", on_help),
    ("an error message", on_error),
    ("an open paste", in_paste),
    ("the PREFX wait", in_prefx),
]


def wait_gone(pid, timeout):
    """Seconds until pid has ended, or None."""
    start = time.monotonic()
    while time.monotonic() - start < timeout:
        if not th.process_alive(pid):
            return time.monotonic() - start
        time.sleep(0.005)
    return None


def check_lost(binary, name, reach):
    with th.Session(["sh", "-c", DETACHED, binary]) as session:
        try:
            reach(session)
            pid = session.program_pid()
        except th.HarnessError as error:
            return th.report(False, name, str(error))
        session.tmux("kill-server", check=False)
        elapsed = wait_gone(pid, timeout=5)
        if elapsed is None:
            os.kill(pid, 9)
            return th.report(False, "%s: mero ends when the terminal goes" % name, "still running after 5 s")
        print("info: %s: ended %.0f ms after the terminal went" % (name, elapsed * 1000))
        problems = []
        if elapsed > EXIT_WITHIN_S:
            problems.append("took %.0f ms" % (elapsed * 1000))
        state = state_problem(file_bytes(session.workdir, "state.log"))
        if state:
            problems.append("state.log: " + state)
        log = log_problem(file_bytes(session.workdir, "data.log"), closed=True)
        if log:
            problems.append("data.log: " + log)
        return th.report(not problems, "%s: mero ends in order when the terminal goes" % name, "; ".join(problems))


def main(binary):
    ok = True
    for name, reach in PLACES:
        ok &= check_lost(binary, name, reach)
    return ok


if __name__ == "__main__":
    th.run_script(main)
