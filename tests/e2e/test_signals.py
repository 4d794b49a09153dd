"""Every signal takes its path out of mero.

Usage: python3 test_signals.py <path to mero>

Ctrl-C and every signal whose default would end the process (SYS and
TRAP when sent) end mero in order, while it idles on the face, while it
waits for a key on the help screen and while a program runs: promptly,
with status 0, the version line, the terminal given back, state.log and
data.log whole and no temporary file left.  A signal already pending when
mero starts (blocked by the starter's mask) ends it in order too.  SIGPIPE
ends nothing.
A crash signal ends mero by that signal: the terminal given back, no
state.log written.
"""

import os
import signal
import sys
import time

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tmux_harness as th  # noqa: E402
import e2e_screens as es  # noqa: E402
import e2e_files as ef  # noqa: E402
from e2e_files import file_bytes, log_complete, state_complete  # noqa: E402
from e2e_signals import (CRASH_SIGNALS, ending_signals, pending_at_start, realtime_signals,  # noqa: E402
                         sampled_realtime_signals)

# The terminal modes mero changes: alternate screen, cursor, keypad
# transmit (cursor keys and keypad), mouse reporting (any kind, SGR).
MODES = "#{alternate_on} #{cursor_flag} #{keypad_cursor_flag} #{keypad_flag} #{mouse_any_flag} #{mouse_sgr_flag}"
MODES_RUNNING = "1 0 1 1 1 1"
MODES_GIVEN_BACK = "0 1 0 0 0 0"


def send_signal(sig):
    def stop(session):
        os.kill(session.program_pid(), sig)
    return stop


def press_ctrl_c(session):
    session.send_keys("C-c")


NAMED_STOPS = [("Ctrl-C", press_ctrl_c)] + [(name, send_signal(sig)) for name, sig in ending_signals()]
REALTIME_STOPS = [(name, send_signal(sig)) for name, sig in realtime_signals()]
SAMPLED_REALTIME_STOPS = [(name, send_signal(sig)) for name, sig in sampled_realtime_signals()]


def on_face(session):
    session.wait_for("M E R O - T A B L E T")
    session.wait_for("0.000000000")


def on_help_screen(session):
    on_face(session)
    session.send_text("h")
    session.wait_for(lambda: "M E R O - T A B L E T" not in session.screen_text(), what="the help screen")


def in_a_run(session):
    """The counting program running: the signal cuts the run short."""
    on_face(session)
    ef.key_counting_program(session)
    ef.start_run(session)


# Every stop on the face.  The help screen and the run differ only in the
# wait or the loop the signal cuts short, which the real-time signals share
# with the named ones.
CASES = ([(stop, ("on the face", on_face, 0)) for stop in NAMED_STOPS + REALTIME_STOPS]
         + [(stop, ("on the help screen", on_help_screen, 0)) for stop in NAMED_STOPS]
         + [(stop, ("in a run", in_a_run, None)) for stop in NAMED_STOPS + SAMPLED_REALTIME_STOPS])


def run_saved_problems(workdir):
    """What a run cut short left wrong: its count saved, its log closed."""
    problems = []
    x = ef.state_x(file_bytes(workdir, "state.log"))
    if not x or x < 1:
        problems.append("state.log holds X %r, not the run's count" % x)
    log = ef.log_problem(file_bytes(workdir, "data.log"), closed=True)
    if log:
        problems.append("data.log: %s" % log)
    return problems


def orderly_end_problems(session, pid, stop, presses=0):
    """Stops mero and lists what its end got wrong; ends in under 5 s or fails.
    presses: the lines data.log must hold; None, a run's: closed whole."""
    stop(session)
    status = session.wait_exit(timeout=5)
    lines = session.lines_after_exit()
    modes = session.pane(MODES)
    problems = []
    if status != 0:
        problems.append("exit status %d" % status)
    if th.process_alive(pid):
        problems.append("process still there")
    if lines != es.after_exit_lines(status):
        problems.append("screen after exit: %r" % lines)
    if modes != MODES_GIVEN_BACK:
        problems.append("terminal modes %r, want %r" % (modes, MODES_GIVEN_BACK))
    if not state_complete(file_bytes(session.workdir, "state.log")):
        problems.append("state.log not whole")
    if presses is not None and not log_complete(file_bytes(session.workdir, "data.log"), presses):
        problems.append("data.log not whole: %r" % file_bytes(session.workdir, "data.log"))
    if presses is None:
        problems += run_saved_problems(session.workdir)
    if ef.temp_names(session.workdir):
        problems.append("left %s" % ef.temp_names(session.workdir))
    return problems


def check_orderly(binary, stop_name, stop, place):
    place_name, reach_place, presses = place
    name = "%s %s" % (stop_name, place_name)
    with th.Session([binary]) as session:
        try:
            reach_place(session)
            pid = session.program_pid()
            start = time.monotonic()
            problems = orderly_end_problems(session, pid, stop, presses)
            elapsed = time.monotonic() - start
        except th.HarnessError as error:
            return th.report(False, name, str(error))
        return th.report(not problems, name, "; ".join(problems) or "ended in %.0f ms" % (elapsed * 1000))


def check_before_screen(binary, sig):
    """The signal is pending when mero starts: it ends in order at once."""
    name = "%s pending at start" % signal.Signals(sig).name
    with th.Session(pending_at_start(sig, [binary])) as session:
        try:
            pid = session.program_pid()
            problems = orderly_end_problems(session, pid, lambda s: None, presses=0)
        except th.HarnessError as error:
            return th.report(False, name, str(error))
        return th.report(not problems, name, "; ".join(problems))


def check_sigpipe(binary):
    """SIGPIPE ends nothing: a key still works, and ESC still ends in order."""
    with th.Session([binary]) as session:
        try:
            on_face(session)
            pid = session.program_pid()
            os.kill(pid, signal.SIGPIPE)
            session.send_text("5")
            ok = es.expect_display(session, "5", "SIGPIPE: mero carries on, a key still works")
            problems = orderly_end_problems(session, pid, lambda s: s.send_keys("Escape"), presses=1)
            ok &= th.report(not problems, "after SIGPIPE: ESC ends mero in order", "; ".join(problems))
        except th.HarnessError as error:
            ok = th.report(False, "SIGPIPE", str(error))
    return ok


def check_crash(binary, sig):
    """Started in an empty directory; no core file to wait for."""
    name = signal.Signals(sig).name
    with th.Session(["sh", "-c", 'ulimit -c 0; exec "$0"', binary]) as session:
        try:
            on_face(session)
            running = session.pane(MODES)
            os.kill(session.program_pid(), sig)
            status = session.wait_exit(timeout=5)
            lines = session.lines_after_exit()
            modes = session.pane(MODES)
        except th.HarnessError as error:
            return th.report(False, name, str(error))
        problems = []
        if running != MODES_RUNNING:
            problems.append("terminal modes while running %r, want %r" % (running, MODES_RUNNING))
        if status != 128 + sig:
            problems.append("exit status %d, want %d" % (status, 128 + sig))
        if modes != MODES_GIVEN_BACK:
            problems.append("terminal modes %r, want %r" % (modes, MODES_GIVEN_BACK))
        if es.VERSION_LINE in lines:
            problems.append("version line printed")
        if file_bytes(session.workdir, "state.log") is not None:
            problems.append("state.log written")
        return th.report(not problems, "%s ends mero by the signal, terminal given back, nothing saved" % name,
                         "; ".join(problems))


def main(binary):
    ok = True
    for (stop_name, stop), place in CASES:
        ok &= check_orderly(binary, stop_name, stop, place)
    for sig in (signal.SIGTERM, signal.SIGUSR1):
        ok &= check_before_screen(binary, sig)
    ok &= check_sigpipe(binary)
    for sig in CRASH_SIGNALS:
        ok &= check_crash(binary, sig)
    return ok


if __name__ == "__main__":
    th.run_script(main)
