"""Ctrl-Z suspends mero and fg brings it back, as in any interactive shell.

Usage: python3 test_job_control.py <path to mero>

mero runs from an interactive sh with job control inside the tmux pane.
Suspended (by Ctrl-Z, and by a SIGTSTP from outside) it stops, the shell
has its screen, cursor and modes back and gets no mouse reports; after
fg the face is whole again, on a window resized meanwhile too, and the
mouse reports are back on.  The line mode gives the shell the terminal's
modes at Ctrl-Z, and after fg edits its line again: the prompt and the
half-typed line drawn anew, nothing echoed twice; stopped while a
program runs, it runs on after fg.
"""

import os
import shlex
import signal
import sys
import time

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tmux_harness as th  # noqa: E402
import e2e_screens as es  # noqa: E402

PROMPT = "$ "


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


def expect_stopped(session, pid, how):
    return th.expect(session, lambda: process_state(pid) == "T" and modes(session) == "0 1 0"
                     and "Stopped" in session.screen_text(),
                     "%s: mero stopped, the shell has its screen and modes back" % how,
                     lambda: "state %s, alternate/cursor/mouse %s, screen:\n%s"
                     % (process_state(pid), modes(session), session.screen_text()), timeout=4)


def resume(session, want, how):
    session.send_text("fg\n")
    ok = es.expect_screen(session, want, "%s, then fg: the face whole" % how)
    ok &= th.report(modes(session) == "1 0 1", "%s, then fg: mouse reporting on again" % how, modes(session))
    return ok


def last_lines(session, count):
    lines = [line for line in session.screen() if line]
    return lines[-count:]


def line_mode(binary):
    """Ctrl-Z and fg in the line mode, from sh (which leaves the terminal's
    modes as the stopped job left them)."""
    with th.Session(["env", "PS1=" + PROMPT, "sh", "-i"]) as session:
        shell = session.program_pid()
        session.wait_for(lambda: session.screen_text().rstrip().endswith(PROMPT.strip()), what="the prompt")
        session.send_text("TERM=dumb " + shlex.quote(binary) + " --line\n")
        session.wait_for("mero>")
        pid = session.wait_for(lambda: child_named(shell, "mero"), what="mero's pid")
        time.sleep(0.2)  # the editor takes the terminal over after the prompt
        session.send_text("12")
        session.wait_for("mero> 12")

        session.send_keys("C-z")
        ok = th.expect(session, lambda: process_state(pid) == "T" and last_lines(session, 1) == ["$"],
                       "line mode, Ctrl-Z at the prompt: mero stopped, the shell prompts",
                       lambda: session.screen_text(), timeout=4)
        session.send_text("echo shell\n")
        ok &= th.expect(session, lambda: last_lines(session, 3) == ["$ echo shell", "shell", "$"],
                        "line mode, Ctrl-Z: the shell has its modes back (it echoes and reads lines)",
                        lambda: session.screen_text(), timeout=4)
        if not ok:
            return ok
        session.send_text("fg\n")
        ok &= th.expect(session, lambda: last_lines(session, 1) == ["mero> 12"],
                        "line mode, fg: the prompt and the half-typed line drawn again",
                        lambda: session.screen_text(), timeout=4)
        session.send_text(" 3 +")
        time.sleep(0.3)
        session.send_keys("Enter")
        ok &= th.expect(session, lambda: last_lines(session, 3) == ["mero> 12 3 +", "15.000000000", "mero>"],
                        "line mode, fg: the editor's own modes again, nothing echoed twice",
                        lambda: session.screen_text(), timeout=4)

        # Stopped while a program runs, it runs on after fg.
        session.send_text("P/R 1 + GTO 01 P/R\n")
        session.wait_for("03     22  1   GTO 01")
        time.sleep(0.2)
        session.send_text("R/S\n")
        time.sleep(0.3)
        os.kill(pid, signal.SIGTSTP)
        ok &= th.expect(session, lambda: process_state(pid) == "T" and last_lines(session, 1) == ["$"],
                        "line mode, SIGTSTP during a run: mero stopped, the shell prompts",
                        lambda: session.screen_text(), timeout=4)
        session.send_text("fg\n")
        ticks = th.cpu_ticks(pid)
        time.sleep(0.5)
        ok &= th.report(process_state(pid) in "RS" and th.cpu_ticks(pid) > ticks,
                        "line mode, fg during a run: the program runs on", process_state(pid))
        session.send_keys("C-c")
        session.wait_for(lambda: last_lines(session, 1) == ["mero>"], what="the prompt after Ctrl-C")
        time.sleep(0.2)
        session.send_text("quit\n")
        session.wait_for(es.VERSION_LINE)
        session.send_text("echo mero status $?\n")
        ok &= th.expect(session, lambda: "mero status 0" in session.screen_text(), "line mode: status 0 after quit",
                        lambda: session.screen_text(), timeout=4)
    return ok


def main(binary):
    ok = line_mode(binary)
    face = es.first_start_lines()  # no key reaches mero: the hint stays
    with th.Session(["env", "PS1=" + PROMPT, "sh", "-i"]) as session:
        shell = session.program_pid()
        session.wait_for(lambda: session.screen_text().rstrip().endswith(PROMPT.strip()), what="the prompt")
        session.send_text(shlex.quote(binary) + "\n")
        ok &= es.expect_screen(session, face, "mero started from the shell")
        pid = session.wait_for(lambda: child_named(shell, "mero"), what="mero's pid")

        session.send_keys("C-z")
        ok &= expect_stopped(session, pid, "Ctrl-Z")
        ok &= resume(session, face, "Ctrl-Z")

        os.kill(pid, signal.SIGTSTP)
        ok &= expect_stopped(session, pid, "SIGTSTP")
        session.resize(90, 27)
        ok &= resume(session, es.centred(face, 90, 27), "SIGTSTP and a resize")

        session.send_keys("Escape")
        session.wait_for(es.VERSION_LINE)
        session.send_text("echo mero status $?\n")
        session.wait_for("mero status 0", what="exit status 0")
        ok &= th.report(modes(session) == "0 1 0", "after exit: shell modes", modes(session))
    return ok


if __name__ == "__main__":
    th.run_script(main)
