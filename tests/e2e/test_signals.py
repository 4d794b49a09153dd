"""Signals and Ctrl-C end mero in order.

Usage: python3 test_signals.py <path to mero>

For each way of asking mero to stop, while it idles on the face and while
it waits for a key on the help screen: the program ends promptly with
status 0, prints the version line and gives the terminal back.
"""

import os
import signal
import sys
import time

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tmux_harness as th  # noqa: E402
import e2e_screens as es  # noqa: E402


def send_signal(sig):
    def stop(session):
        os.kill(session.program_pid(), sig)
    return stop


def press_ctrl_c(session):
    session.send_keys("C-c")


STOPS = [
    ("SIGTERM", send_signal(signal.SIGTERM)),
    ("SIGHUP", send_signal(signal.SIGHUP)),
    ("SIGINT", send_signal(signal.SIGINT)),
    ("Ctrl-C", press_ctrl_c),
]


def on_face(session):
    session.wait_for("M E R O - T A B L E T")
    session.wait_for("0.000000000")


def on_help_screen(session):
    on_face(session)
    session.send_text("h")
    session.wait_for(lambda: "M E R O - T A B L E T" not in session.screen_text(), what="the help screen")


PLACES = [("on the face", on_face), ("on the help screen", on_help_screen)]


def run_case(binary, stop_name, stop, place_name, reach_place):
    name = "%s %s" % (stop_name, place_name)
    with th.Session([binary]) as session:
        try:
            reach_place(session)
            pid = session.program_pid()
            start = time.monotonic()
            stop(session)
            status = session.wait_exit(timeout=5)
            elapsed = time.monotonic() - start
            lines = session.lines_after_exit()
            restored = session.pane("#{alternate_on} #{cursor_flag}")
        except th.HarnessError as error:
            return th.report(False, name, str(error))
        problems = []
        if status != 0:
            problems.append("exit status %d" % status)
        if th.process_alive(pid):
            problems.append("process still there")
        if lines != es.after_exit_lines(status):
            problems.append("screen after exit: %r" % lines)
        if restored != "0 1":
            problems.append("alternate screen / cursor flags %r" % restored)
        detail = "; ".join(problems) or "ended in %.0f ms" % (elapsed * 1000)
        return th.report(not problems, name, detail)


def main(binary):
    ok = True
    for stop_name, stop in STOPS:
        for place_name, reach_place in PLACES:
            ok &= run_case(binary, stop_name, stop, place_name, reach_place)
    return ok


if __name__ == "__main__":
    th.run_script(main)
