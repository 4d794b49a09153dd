"""An 80x24 terminal, the size most terminals open at, shows everything.

Usage: python3 test_24_rows.py <path to mero>

The 80x25 picture's first row is blank on every screen; at 80x24 the
terminal shows the rest, one row up: the face, every information screen,
the stack window and the error line on the last row.  Clicks reach the
same buttons through the shift, on the caps and strips of all four rows.
Resized between 80x25 and 80x24, each screen stays whole; below 80x24 one
line, as long as the width allows, says what is needed and that Esc quits.
"""

import os
import sys

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tmux_harness as th  # noqa: E402
import e2e_screens as es  # noqa: E402

# Terminal rows are the picture's rows less one: the display on row 3.
DISPLAY_ROW = es.DISPLAY_ROW - 1
ERROR_ROW = 24

# (column, terminal row, 1-based) of a click and the display after it.
# Caps first, each on another of its two rows, then a gap row, which is
# no button, then the strips; the first click of each kind is on the
# first face row, the others go down.
CLICKS = [
    (50, 8, "7", "cap of 7 (picture row 9)"),
    (51, 13, "74", "cap of 4 (picture row 14)"),
    (49, 16, "741", "cap of 1 (picture row 17)"),
    (53, 21, "7410", "cap of 0, its last cell (picture row 22)"),
    (50, 10, "7410", "gap below the cap of 7 (picture row 11)"),
    (46, 7, "3.141592654", "strip of CHS, its last clickable cell: pi (picture row 8)"),
    (28, 19, "3.000000000", "strip of STO: INT (picture row 20)"),
    (44, 11, "6.000000000", "strip of EEX: x! (picture row 12)"),
    (45, 15, "3.141592654", "strip of ENTER: LASTx, X before INT (picture row 16)"),
]
X_AFTER_CLICKS = CLICKS[-1][2]

# Smaller terminals: the one line each shows, centred on its middle row.
NOTICES = [
    (80, 23, "MERO needs a terminal of at least 80x24; this one is 80x23. Esc quits."),
    (40, 10, "need 80x24, have 40x10; Esc quits"),
    (20, 5, "80x24; Esc quits"),
    (79, 24, "MERO needs a terminal of at least 80x24; this one is 79x24. Esc quits."),
    (1, 1, "8"),
]


def at_24(lines):
    """25 picture lines as an 80x24 terminal shows them."""
    return es.centred(lines, 80, 24)


def display(session):
    return session.screen()[DISPLAY_ROW - 1].strip()


def expect_display(session, text, name):
    return th.expect(session, lambda: display(session) == text, name,
                     lambda: "display shows %r, want %r" % (display(session), text), timeout=4)


def notice_lines(width, height, text):
    lines = [""] * height
    lines[(height - 1) // 2] = " " * ((width - len(text)) // 2) + text
    return lines


def golden_screen(name):
    return es.golden_lines(name + ".dump")[:25]


def check_golden_view(session, key, golden, number):
    """A view opened by its key shows its golden picture; a digit closes it."""
    session.send_text(key)
    ok = es.expect_screen(session, at_24(golden_screen(golden)), "80x24: %s" % golden)
    session.send_text("7")
    return ok & es.expect_screen(session, at_24(es.with_display(es.face_lines(), number)),
                                 "80x24: the face back after %s" % golden)


def settled_screen(session, text, name):
    """The screen once it shows text and has stopped changing."""
    previous = []

    def settled():
        nonlocal previous
        lines = session.screen()
        done = any(text in line for line in lines) and lines == previous
        previous = lines
        return lines if done else None
    return session.wait_for(settled, what=name)


def check_through_resize(session, open_keys, text, name):
    """A screen seen at 80x24 is the 80x25 one without its blank first row,
    and stays whole as the terminal changes between them."""
    session.send_text(open_keys)
    lines = settled_screen(session, text, name)
    session.resize(80, 25)
    ok = es.expect_screen(session, [""] + lines, "%s: at 80x25 the same, one row down" % name)
    session.resize(80, 24)
    return ok & es.expect_screen(session, lines, "%s: at 80x24 again" % name)


def main(binary):
    face = es.face_lines()
    ok = True
    with th.Session([binary], width=80, height=24) as session:
        # A first start: the hint stands on design row 25, the terminal's last.
        ok &= es.expect_screen(session, at_24(es.first_start_lines(face)), "80x24: the face from its second row")

        for col, row, number, name in CLICKS:
            session.send_bytes(th.sgr_click(col, row))
            ok &= expect_display(session, number, "80x24 click: " + name)

        ok &= check_golden_view(session, "h", "help_screen", X_AFTER_CLICKS)
        ok &= check_golden_view(session, "b", "backside", X_AFTER_CLICKS)
        ok &= check_through_resize(session, "m", "Registers content:", "registers")
        session.send_text("7")
        ok &= check_through_resize(session, "fw", "Program index at:", "program listing")
        session.send_text("7")
        ok &= check_through_resize(session, "k", "Last X:", "stack window")
        session.send_text("k")
        ok &= es.expect_screen(session, at_24(es.with_display(face, X_AFTER_CLICKS)),
                               "80x24: the face after every screen")

        session.send_text("cq")  # the square root of -pi
        want = " " * 17 + "Negative number! - press any key to continue"
        ok &= th.expect(session, lambda: session.screen()[ERROR_ROW - 1] == want, "80x24: the error on row 24",
                        lambda: "row 24 reads %r" % session.screen()[ERROR_ROW - 1], timeout=4)
        session.send_text("z")  # swallowed by the message
        ok &= th.expect(session, lambda: session.screen()[ERROR_ROW - 1] == "", "80x24: the message gone",
                        lambda: "row 24 reads %r" % session.screen()[ERROR_ROW - 1], timeout=4)
        session.send_text("c")
        after = es.with_display(face, X_AFTER_CLICKS)
        ok &= es.expect_screen(session, at_24(after), "80x24: the face, X kept by the message")

        session.resize(80, 25)
        ok &= es.expect_screen(session, after, "80x25: the whole face")
        session.resize(80, 24)
        ok &= es.expect_screen(session, at_24(after), "80x24 again: the face")

        for width, height, text in NOTICES:
            session.resize(width, height)
            ok &= es.expect_screen(session, notice_lines(width, height, text), "%dx%d: the notice" % (width, height))
        session.resize(80, 24)
        ok &= es.expect_screen(session, at_24(after), "80x24 after the notices: the face")
        session.resize(20, 5)
        session.wait_for("Esc quits")
        ok &= es.expect_escape_ends(session, "Esc on the notice ends mero")
    return ok


if __name__ == "__main__":
    th.run_script(main)
