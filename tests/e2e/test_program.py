"""Keying in a program and running it in the real terminal.

Usage: python3 test_program.py <path to mero>
"""

import os
import sys

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tmux_harness as th  # noqa: E402

DISPLAY_ROW = 4


def display(session):
    return session.screen()[DISPLAY_ROW - 1].strip()


def step(session, keys, want, name):
    session.send_keys(*keys)
    try:
        session.wait_for(lambda: display(session) == want, timeout=5, what=name)
        return th.report(True, name)
    except th.HarnessError:
        return th.report(False, name, "display shows %r, want %r" % (display(session), want))


def main():
    binary = os.path.abspath(sys.argv[1])
    ok = True
    with th.Session([binary]) as session:
        session.wait_for("0.000000000")
        # The marker starts on ENTER (26); P/R is button 33, R/S button 21.
        ok &= step(session, ["Down", "Left", "Left", "Left", "Space"], "00-", "P/R enters PRGM mode")
        ok &= th.report("PRGM" in session.screen()[4], "status strip shows PRGM")
        ok &= step(session, ["4"], "01-        4", "a digit is a row")
        ok &= step(session, ["Enter"], "02-       36", "ENTER is a row")
        ok &= step(session, ["5", "*"], "04-       20", "times is a row")
        ok &= step(session, ["Space"], "0.000000000", "P/R leaves PRGM mode")
        ok &= step(session, ["Up", "Left", "Left", "Space"], "20.000000000", "R/S runs the program")
        ok &= th.report(session.screen()[4].rstrip().endswith("RUN"), "the run has ended (status RUN)")
        session.send_keys("Escape")
        ok &= th.report(session.wait_exit(timeout=5) == 0, "ESC ends mero")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
