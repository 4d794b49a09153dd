"""V shows the tape in the real terminal: the session's presses with their
names and X, a program run as one line; the arrows and the page keys (as
curses knows them and as the keyboard protocol sends them) choose a line,
Enter recalls its X exactly, and ESC closes the tape without quitting.
Without colours the chosen line stands in reverse video; in the C locale
the names are the buttons' ASCII names.

Usage: python3 test_tape.py <path to mero>
"""

import math
import os
import sys

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tmux_harness as th  # noqa: E402
import e2e_screens as es  # noqa: E402

TITLE = "The tape of this session"
FACE = "M E R O - T A B L E T"
FIRST_LINE_ROW, LAST_LINE_ROW = 4, 23

# 2 ENTER 3 +, 2 sqrt, then 1 ENTER 2 + R/S recorded (w is P/R) and run.
SESSION = [("2\r3+", "5.000000000"), ("2q", "1.414213562"), ("w1\r2+=w", "1.414213562"), ("=", "3.000000000")]
TAPE = [("2", "2"), ("ENTER", "2.000000000"), ("3", "3"), ("+", "5.000000000"),
        ("2", "2"), ("\u221ax", "1.414213562"), ("R/S", "3.000000000")]


def tape_lines(session):
    """The tape's lines on screen as (name, X), oldest first."""
    lines = []
    for row in session.screen()[FIRST_LINE_ROW - 1:LAST_LINE_ROW]:
        words = row[3:77].split()  # inside the frame, whatever draws its sides
        if words:
            lines.append(tuple(words))
    return lines


def title(session):
    return session.screen()[1].strip()


def expect_title(session, line, count, name):
    want = "%s: line %d of %d, the newest at the bottom" % (TITLE, line, count)
    return th.expect(session, lambda: title(session) == want, name,
                     lambda: "title %r, want %r" % (title(session), want), timeout=4)


def chosen_row(session):
    """The 1-based screen row of the line in reverse video, or None."""
    for row, cells in enumerate(session.cells(), 1):
        if FIRST_LINE_ROW <= row <= LAST_LINE_ROW and any(c.reverse and c.ch.strip() for c in cells):
            return row
    return None


def check_colours(binary):
    ok = True
    with th.Session([binary]) as session:
        session.wait_for(FACE)
        session.tmux("set-option", "-g", "set-clipboard", "on")
        for keys, display in SESSION:
            session.send_text(keys)
            ok &= es.expect_display(session, display, "typed %r" % keys, quiet=True)

        session.send_text("v")
        session.wait_for(TITLE)
        ok &= th.expect(session, lambda: tape_lines(session) == TAPE, "V: the presses with names and X, the run as R/S",
                        lambda: "tape %r" % tape_lines(session), timeout=4)
        ok &= expect_title(session, 7, 7, "V: the newest line chosen")
        session.send_keys("Escape")
        ok &= th.expect(session, lambda: es.display(session) == "3.000000000" and session.exit_status() is None,
                        "ESC closes the tape, mero goes on", lambda: "display %r, status %r"
                        % (es.display(session), session.exit_status()), timeout=4)

        session.send_text("v")
        session.wait_for(TITLE)
        moves = [(lambda: session.send_keys("Up"), 6, "Up"),
                 (lambda: session.send_keys("PPage"), 1, "Page Up"),
                 (lambda: session.send_keys("NPage"), 7, "Page Down"),
                 (lambda: session.send_bytes(b"\x1b[57421u"), 1, "the keypad's Page Up as a key report"),
                 (lambda: session.send_bytes(b"\x1b[6;1~"), 7, "Page Down with its modifier field"),
                 (lambda: session.send_keys("Up"), 6, "Up again")]
        for send, line, name in moves:
            send()
            ok &= expect_title(session, line, 7, name)
        # A screen reader follows the cursor: it stands on the chosen line's name.
        ok &= th.expect(session, lambda: session.cursor() == (LAST_LINE_ROW - 1, 20), "the cursor on the chosen line",
                        lambda: "cursor at %s" % (session.cursor(),), timeout=4)
        session.send_keys("Enter")
        ok &= es.expect_display(session, "1.414213562", "Enter: the square root line's X in X")
        session.send_text("y")  # the clipboard gets the shortest text of the exact double
        ok &= th.expect(session, lambda: session.tmux("show-buffer") == repr(math.sqrt(2)),
                        "the recalled X is the double, not its rounding",
                        lambda: "clipboard %r" % session.tmux("show-buffer", check=False), timeout=4)
        session.send_text("u")
        ok &= es.expect_display(session, "3.000000000", "U undoes the recall")

        session.send_text("v")
        session.wait_for(TITLE)
        ok &= th.expect(session, lambda: tape_lines(session) == TAPE + [("tape", "1.414213562")],
                        "the recall is a line of its own; undo took none away",
                        lambda: "tape %r" % tape_lines(session), timeout=4)
        session.send_text("x")  # any other key closes it too, and does nothing else
        ok &= es.expect_display(session, "3.000000000", "x closes the tape and swaps nothing")
        ok &= es.expect_escape_ends(session)
    return ok


def check_monochrome_ascii(binary):
    ok = True
    with th.Session(["env", "NO_COLOR=1", "LC_ALL=C", binary]) as session:
        session.wait_for(FACE)
        session.send_text("9q3")
        ok &= es.expect_display(session, "3", "C locale, no colours: 9 sqrt 3 typed")
        session.send_text("v")
        session.wait_for(TITLE)
        want = [("9", "9"), ("sqrt", "3.000000000"), ("3", "3")]
        ok &= th.expect(session, lambda: tape_lines(session) == want, "C locale: ASCII names",
                        lambda: "tape %r" % tape_lines(session), timeout=4)
        ok &= th.expect(session, lambda: chosen_row(session) == LAST_LINE_ROW, "no colours: the chosen line reversed",
                        lambda: "reversed row %r" % chosen_row(session), timeout=4)
        session.send_keys("Up")
        ok &= th.expect(session, lambda: chosen_row(session) == LAST_LINE_ROW - 1, "no colours: Up moves it",
                        lambda: "reversed row %r" % chosen_row(session), timeout=4)
        session.send_keys("Escape")
        session.wait_for(FACE)
        ok &= es.expect_escape_ends(session)
    return ok


def main(binary):
    ok = check_colours(binary)
    ok &= check_monochrome_ascii(binary)
    return ok


if __name__ == "__main__":
    th.run_script(main)
