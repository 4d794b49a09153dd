"""Keying in a program and running it in the real terminal.

Usage: python3 test_program.py <path to mero>
"""

import os
import sys

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tmux_harness as th  # noqa: E402
import e2e_screens as es  # noqa: E402


def step(session, keys, want, name):
    session.send_keys(*keys)
    return es.expect_display(session, want, name, timeout=5)


def main(binary):
    ok = True
    with th.Session([binary]) as session:
        session.wait_for("0.000000000")
        # The marker starts on ENTER (26); P/R is button 33, R/S button 21.
        ok &= step(session, ["Down", "Left", "Left", "Left", "Space"], "00-", "P/R enters PRGM mode")
        ok &= th.report("PRGM" in session.screen()[es.STATUS_ROW - 1], "status strip shows PRGM")
        ok &= step(session, ["4"], "01-        4", "a digit is a row")
        ok &= step(session, ["Enter"], "02-       36", "ENTER is a row")
        ok &= step(session, ["5", "*"], "04-       20", "times is a row")
        ok &= step(session, ["Space"], "0.000000000", "P/R leaves PRGM mode")
        ok &= step(session, ["Up", "Left", "Left", "Space"], "20.000000000", "R/S runs the program")
        ok &= th.report(session.screen()[es.STATUS_ROW - 1].rstrip().endswith("RUN"), "the run has ended (status RUN)")
        ok &= es.expect_escape_ends(session)
    return ok


if __name__ == "__main__":
    th.run_script(main)
