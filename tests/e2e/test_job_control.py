"""Ctrl-Z suspends mero and fg brings it back, as in any interactive shell.

Usage: python3 test_job_control.py <path to mero>

mero runs from an interactive sh with job control inside the tmux pane.
Suspended (by Ctrl-Z, and by a SIGTSTP from outside) it stops, the shell
has its screen, cursor and modes back and gets no mouse reports; after
fg the face is whole again, on a window resized meanwhile too, and the
mouse reports are back on.
"""

import difflib
import os
import shlex
import signal
import sys

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tmux_harness as th  # noqa: E402

GOLDEN = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "golden", "face.txt")
VERSION_LINE = "MERO Calculator version 1.1.0."
PROMPT = "$ "


def face_lines():
    with open(GOLDEN, encoding="utf-8") as f:
        return f.read().split("\n")[:25]


def centred(lines, width, height):
    top, left = (height - 25) // 2, (width - 80) // 2
    body = [(" " * left + line).rstrip() if line else "" for line in lines]
    return [""] * top + body + [""] * (height - 25 - top)


def child_named(parent, name):
    """The pid of parent's child process called name, or None."""
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open("/proc/%s/stat" % entry) as f:
                stat = f.read()
        except OSError:
            continue
        comm = stat[stat.index("(") + 1:stat.rindex(")")]
        ppid = int(stat.rsplit(")", 1)[1].split()[1])
        if ppid == parent and comm == name:
            return int(entry)
    return None


def process_state(pid):
    with open("/proc/%d/stat" % pid) as f:
        return f.read().rsplit(")", 1)[1].split()[0]


def modes(session):
    return session.pane("#{alternate_on} #{cursor_flag} #{mouse_any_flag}")


def expect_screen(session, want, name):
    try:
        session.wait_for(lambda: session.screen() == want, timeout=4, what=name)
        return th.report(True, name)
    except th.HarnessError:
        diff = "\n".join(difflib.unified_diff(want, session.screen(), "want", "terminal", lineterm=""))
        return th.report(False, name, "\n" + diff)


def expect_stopped(session, pid, how):
    try:
        session.wait_for(lambda: process_state(pid) == "T" and modes(session) == "0 1 0"
                         and "Stopped" in session.screen_text(), timeout=4, what="the stop")
        return th.report(True, "%s: mero stopped, the shell has its screen and modes back" % how)
    except th.HarnessError:
        return th.report(False, "%s: mero stopped, the shell has its screen and modes back" % how,
                         "state %s, alternate/cursor/mouse %s, screen:\n%s"
                         % (process_state(pid), modes(session), session.screen_text()))


def resume(session, want, how):
    session.send_text("fg\n")
    ok = expect_screen(session, want, "%s, then fg: the face whole" % how)
    ok &= th.report(modes(session) == "1 0 1", "%s, then fg: mouse reporting on again" % how, modes(session))
    return ok


def main():
    if len(sys.argv) != 2:
        print("usage: test_job_control.py <mero binary>")
        return 2
    binary = os.path.abspath(sys.argv[1])
    face = face_lines()
    ok = True
    with th.Session(["env", "PS1=" + PROMPT, "sh", "-i"]) as session:
        shell = session.program_pid()
        session.wait_for(lambda: session.screen_text().rstrip().endswith(PROMPT.strip()), what="the prompt")
        session.send_text(shlex.quote(binary) + "\n")
        ok &= expect_screen(session, face, "mero started from the shell")
        pid = session.wait_for(lambda: child_named(shell, "mero"), what="mero's pid")

        session.send_keys("C-z")
        ok &= expect_stopped(session, pid, "Ctrl-Z")
        ok &= resume(session, face, "Ctrl-Z")

        os.kill(pid, signal.SIGTSTP)
        ok &= expect_stopped(session, pid, "SIGTSTP")
        session.tmux("resize-window", "-t", "e2e", "-x", "90", "-y", "27")
        session.width, session.height = 90, 27
        ok &= resume(session, centred(face, 90, 27), "SIGTSTP and a resize")

        session.send_keys("Escape")
        session.wait_for(VERSION_LINE)
        session.send_text("echo mero status $?\n")
        session.wait_for("mero status 0", what="exit status 0")
        ok &= th.report(modes(session) == "0 1 0", "after exit: shell modes", modes(session))
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
