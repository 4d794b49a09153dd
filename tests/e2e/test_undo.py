"""U undoes, in the real terminal: the stack, a register, statistics and
the program come back as they were, one step a key.

Usage: python3 test_undo.py <path to mero>
"""

import os
import sys

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tmux_harness as th  # noqa: E402
import e2e_screens as es  # noqa: E402


def register_line(session, n):
    """The value of register n on the registers screen, then the face back."""
    session.send_text("m")
    session.wait_for("Registers content:")
    label = " %d: " % n
    line = next((row[row.index(label):].split()[1] for row in session.screen() if label in row), None)
    session.send_text(" ")
    session.wait_for("M E R O - T A B L E T")
    return line


# (keys typed, display afterwards, what it shows)
STEPS = [
    ("3\r4+", "7.000000000", "3 ENTER 4 +"),
    ("u", "4", "undo +: X and Y as before, 4 shown as typed"),
    ("u", "3.000000000", "undo the 4"),
    ("u", "3", "undo ENTER: 3 still typed"),
    ("zz", "0.000000000", "clear X"),
    ("3\r2#", "1.000000000", "a data point: n = 1"),
    ("u", "2", "undo the data point: 2 shown as typed"),
    # Undone back into a number being typed: shown as typed, typing goes on.
    ("zz2\r3/u", "3", "2 ENTER 3 / U: 3 as typed"),
    ("4", "34", "then 4 gives 34"),
    ("zz2\r12./u", "12.", "a typed point comes back"),
    ("5", "12.5", "and the decimals go on"),
    ("zz2\r3c/u", "-3", "a typed minus comes back"),
    ("zz2\r1e5/u", "1" + " " * 15 + "E+005", "a typed exponent comes back"),
    ("6*", "2.000000000E+56", "and goes on: 1E56 times 2"),
]


def main(binary):
    ok = True
    with th.Session([binary]) as session:
        session.wait_for("M E R O - T A B L E T")
        for keys, display, name in STEPS:
            session.send_text(keys)
            ok &= es.expect_display(session, display, name)

        session.send_text("z9s2")  # STO 2
        ok &= th.report(register_line(session, 2) == "0000000009.0000000000", "STO 2 stored 9",
                        repr(register_line(session, 2)))
        session.send_text("u")
        ok &= th.report(register_line(session, 2) == "0.0000000000E+00", "undo STO 2: R2 back to 0",
                        repr(register_line(session, 2)))

        # W is P/R: record 1 and +, leave, then take the steps back.
        session.send_text("w1+w")
        ok &= es.expect_display(session, "9.000000000", "a program of two rows recorded")
        session.send_text("u")
        ok &= es.expect_display(session, "02-       40", "undo leaving PRGM mode: row 2 shown again")
        session.send_text("uu")
        ok &= es.expect_display(session, "00-", "undo both rows")
        session.send_text("u")
        # The registers screen closed over the 9 typed (STO undone), which
        # stayed shown as typed: so it comes back.
        ok &= es.expect_display(session, "9", "undo entering PRGM mode")
        ok &= es.expect_escape_ends(session)
    return ok


if __name__ == "__main__":
    th.run_script(main)
