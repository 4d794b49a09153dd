"""The terminal's cursor stands where the action is, for screen readers
that follow it: just after X (or the program row) on the display, on the
first character of a notice or an error on the bottom row, on the selected
button's label while the arrows move the marker, and on the first text of
every screen.  On an 80x24 terminal, which drops the blank first row, it
stands one row higher; on a larger one it moves with the centred face.

Usage: python3 test_cursor.py <path to mero>
"""

import os
import sys

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tmux_harness as th  # noqa: E402
import e2e_screens as es  # noqa: E402

HINT_COL = (80 - len(es.FIRST_HINT)) // 2 + 1

# (keys, picture row, column, what): each step from where the last one
# left; keys are text typed, or a tuple of tmux key names.
STEPS = [
    ("", 25, HINT_COL, "the first hint"),
    ("12", 4, 21, "a number typed: after its last digit"),
    ("\r3*", 4, 31, "after an operation: after 36.000000000"),
    ("cq", 25, 18, "an error: its first letter"),
    ("z", 4, 31, "the error answered: after -36.000000000"),
    (("Right",), 17, 51, "a marker move: on the label of 1"),
    ("w", 4, 30, "PRGM mode: after the program row"),
    ("w", 4, 31, "EXEC mode again: after X"),
    ("h", 3, 15, "the help screen: its first text"),
    ("z", 4, 31, "the help screen closed"),
    ("m", 9, 32, "the registers: their heading"),
    ("z", 4, 31, "the registers closed"),
    ("b", 2, 7, "the back side: its first line"),
    ("z", 4, 31, "the back side closed"),
    ("fw", 2, 6, "the program listing: its header"),
    ("z", 4, 31, "the listing closed"),
    ("k", 2, 50, "the stack window: its first line"),
    ("k", 4, 31, "the stack window closed"),
]


def run_steps(binary, height, width=80):
    """Each step's cursor on a terminal of width columns and height rows."""
    drop = 25 - height if height < 25 else -((height - 25) // 2)  # picture rows above the terminal's first
    shift = (width - 80) // 2
    size = "%dx%d" % (width, height)
    ok = True
    with th.Session([binary], width=width, height=height) as session:
        session.wait_for("DEG")  # the face is up
        for keys, row, col, what in STEPS:
            if isinstance(keys, tuple):
                session.send_keys(*keys)
            elif keys:
                session.send_text(keys)
            want = (row - drop, col + shift)
            name = "%s: %s" % (size, what)
            ok &= th.expect(session, lambda: session.cursor() == want, name,
                            lambda: "cursor at %s, want %s" % (session.cursor(), want), timeout=3)
        ok &= es.expect_escape_ends(session, "%s: ESC ends mero" % size)
    return ok


def main(binary):
    return run_steps(binary, 25) & run_steps(binary, 24) & run_steps(binary, 60, width=200)


if __name__ == "__main__":
    th.run_script(main)
