"""Typing calculations in the real terminal shows the right display text.

Usage: python3 test_calculation.py <path to mero>

Buttons without a key of their own are reached with the arrows and Space,
as a user without a mouse would.
"""

import os
import sys

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tmux_harness as th  # noqa: E402
import e2e_screens as es  # noqa: E402

ERROR_ROW = 25


def row(session, n):
    return session.screen()[n - 1]


def expect_row(session, n, text, name):
    return th.expect(session, lambda: row(session, n).rstrip() == text, name,
                     lambda: "row %d shows %r, want %r" % (n, row(session, n), text), timeout=5)


# (keys, expected row 4, name). The marker starts on ENTER (26); moves are
# relative to where the previous step left it.
STEPS = [
    (["3", "0", "Up", "Left", "Left", "Left", "Space"], es.display_row(" 0.500000000"), "SIN 30 in DEG"),
    (["F", "7", "4"], es.display_row(" 0.5000"), "FIX 4"),
    (["F", "8", "2"], es.display_row(" 5.00E-01"), "SCI 2"),
    (["F", "9", "3", "1", "2", "3", "4", "5", "Enter"], es.display_row(" 12.345E003"), "ENG 3 of 12345"),
    (["F", "7", "9", "1", ".", "5", "e", "3"], es.display_row(" 1.5") + " " * 13 + "E+003", "exponent being typed"),
    (["c"], es.display_row(" 1.5") + " " * 13 + "E-003", "CHS on the exponent"),
    (["Enter"], es.display_row(" 0.001500000"), "exponent applied"),
]


def main(binary):
    ok = True
    with th.Session([binary]) as session:
        session.wait_for("0.000000000")
        for keys, text, name in STEPS:
            session.send_keys(*keys)
            ok &= expect_row(session, es.DISPLAY_ROW, text, name)

        # An error waits on row 25 for a key, which it consumes.
        session.send_keys("2", "c", "Up", "Left", "Left", "Space")  # from SIN to the square root
        message = "Negative number! - press any key to continue"
        ok &= expect_row(session, ERROR_ROW, " " * 17 + message, "square root of a negative number")
        session.send_keys("7")
        ok &= expect_row(session, ERROR_ROW, "", "the key closes the message")
        ok &= expect_row(session, es.DISPLAY_ROW, es.display_row("-2"), "X unchanged and still typed, the key not typed")

        ok &= es.expect_escape_ends(session)
    return ok


if __name__ == "__main__":
    th.run_script(main)
