"""The information screens open and close in a real terminal.

Usage: python3 test_screens.py <path to mero>

Each screen is opened the way a user would (its key, or 2ndF and P/R by
a click or by the selection), checked by characteristic lines of its
text, and closed with a key that would act on the face if it leaked
through.  The face, the marker and the display must then be back exactly
as before: on the start screen, tests/golden/face.txt; a number being
typed still shown as typed.
"""

import os
import sys

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tmux_harness as th  # noqa: E402
import e2e_screens as es  # noqa: E402

# (row, column, text) on the screen, 1-based: the text must stand there.
HELP_TEXT = [
    (3, 3, "            MERO 1.1.0 is an RPN calculator inspired by TALLIS"),
    (13, 3, "  T -> roTaTe stack R\u2193       L -> recall last X    F -> second function"),
    (15, 3, "  E -> EEX add 10^ exp.      P -> \u03c0                C -> CHS"),
    (19, 3, "  M -> show memory content   K -> show/hide stack  ESC -> Quit MERO calc"),
    (20, 3, "  B -> show calc backside"),
    (22, 3, "   A 'data.log' file is created with buttons pressed and stack values"),
    (24, 3, " In PROGRAM mode, new lines are instered in the list instead of overriden"),
]
REGISTERS_TEXT = [
    (9, 32, "Registers content:"),
    (11, 27, "0: 0.0000000000E+00"),
    (20, 27, "9: 0.0000000000E+00"),
    (22, 28, "Press any key to continue"),
]
LISTING_TEXT = [
    (2, 6, "Program index at:  0        Last program row at:  0"),
    (4, 5, "00-          \u2502 20-"),
    (23, 65, "99-"),
    (24, 28, "Press any key to continue"),
]
BACKSIDE_TEXT = [
    (2, 1, "      \u250c\u2500\u2510  \u250c\u2500\u2510  \u250c\u2500\u2510                  "
           "\u250c" + "\u2500" * 16 + "\u2510"),
    (3, 1, "      \u2502 \u251c\u2510 \u2502 \u251c\u2510 \u2502 \u251c\u2510       MERO      "
           "\u2502         STACK  \u2502       \u2191    x"),
    (8, 1, "   \u2502 cm \u00f7 2.54         \u2192 in  \u2502"),
    (11, 1, "   \u2502 \u00b0C * 1.8 + 32     \u2192 F   \u2502"),
    (24, 1, "       \u2514" + "\u2500" * 17 + "\u2518           \u2514" + "\u2500" * 16
            + "\u2518     / \u253c" + "\u2500" * 11 + "\u2192"),
]


def with_marker_at(lines, button):
    """The face with the selection marker beside another button."""
    lines = [line.replace(es.MARKER, " ").rstrip() for line in lines]
    for row, col in es.marker_cells(button):
        line = lines[row - 1].ljust(80)
        lines[row - 1] = (line[:col - 1] + es.MARKER + line[col:]).rstrip()
    return lines


def text_at(lines, row, col, length):
    return lines[row - 1].ljust(80)[col - 1:col - 1 + length]


def shows(session, texts):
    lines = session.screen()
    return all(text_at(lines, row, col, len(text)) == text for row, col, text in texts)


def expect_texts(session, texts, name):
    def wrong():
        lines = session.screen()
        return "; ".join("row %d col %d: %r, want %r" % (row, col, text_at(lines, row, col, len(text)), text)
                         for row, col, text in texts if text_at(lines, row, col, len(text)) != text)
    return th.expect(session, lambda: shows(session, texts), name, wrong, timeout=4)


P_R_CAP = (22, 21)


def open_by_key(key):
    return lambda session: session.send_text(key)


def open_mem_by_click(session):
    session.send_text("f")
    session.send_bytes(th.sgr_click(*P_R_CAP))


def open_mem_by_selection(session):
    """From ENTER (26) down to 36, then left to P/R (33)."""
    session.send_text("f")
    session.send_keys("Down", "Left", "Left", "Left", "Space")


# (name, how to open, its text, closing key, whether the key is tmux's name)
# The closing keys would act on the face: a digit, ESC (quits), Space
# (presses the selected button), an arrow (moves the marker), a letter
# that opens a screen.
MODAL_SCREENS = [
    ("help screen", open_by_key("h"), HELP_TEXT, "7"),
    ("registers screen", open_by_key("m"), REGISTERS_TEXT, "Escape"),
    ("back side", open_by_key("b"), BACKSIDE_TEXT, "Space"),
    ("program listing by a click on P/R after f", open_mem_by_click, LISTING_TEXT, "Up"),
]


def check_modal_screen(session, name, open_screen, texts, closing_key, face):
    open_screen(session)
    ok = expect_texts(session, texts, "%s drawn" % name)
    session.send_keys(closing_key)
    ok &= es.expect_screen(session, face, "%s closed by %s: face, marker and display back" % (name, closing_key))
    return ok


def stack_window(t, z, y, x, last_x):
    return [(2, 45, "     T:" + t), (3, 45, "     Z:" + z), (4, 45, "     Y:" + y),
            (5, 45, "     X:" + x), (6, 45, "Last X:" + last_x)]


ZERO = "0.000000000E+00"
THREE_AND_A_HALF = "0000000003.5000000000"


def check_stack_window(session, face):
    """K shows a live window, a modal screen keeps it, K again hides it."""
    session.send_text("k")
    ok = expect_texts(session, stack_window(ZERO, ZERO, ZERO, ZERO, ZERO), "K shows the stack window")
    session.send_text("3.5")
    ok &= expect_texts(session, stack_window(ZERO, ZERO, ZERO, THREE_AND_A_HALF, ZERO),
                       "the stack window follows the number being typed")
    session.send_keys("Enter")
    ok &= expect_texts(session, stack_window(ZERO, ZERO, THREE_AND_A_HALF, THREE_AND_A_HALF, ZERO),
                       "the stack window follows ENTER")
    before = session.screen()
    session.send_text("h")
    session.wait_for("Stand-alone functions:")
    session.send_text("x")
    ok &= es.expect_screen(session, before, "after the help screen the stack window is back")
    session.send_text("k")
    ok &= es.expect_screen(session, es.with_display(face, "3.500000000"), "K again hides the stack window")
    return ok


MEM_LABEL = (22, 20)  # above P/R's cap: a click there is MEM


def status(session):
    return session.screen()[es.STATUS_ROW - 1].strip()


def check_typed_number_kept(session, face):
    """A number being typed stays shown as typed when a screen or a message
    over it closes, and typing goes on from it."""
    session.send_text("z1.5")
    ok = es.expect_display(session, "1.5", "1.5 typed")
    session.send_text("h")
    session.wait_for("Stand-alone functions:")
    session.send_text(" ")
    ok &= es.expect_screen(session, es.with_display(face, "1.5"), "help screen closed: 1.5 still typed")
    session.send_text("m")
    session.wait_for("Registers content:")
    session.send_text(" ")
    ok &= es.expect_display(session, "1.5", "registers screen closed: 1.5 still typed")
    session.send_bytes(th.sgr_click(*MEM_LABEL))  # MEM refreshes after its listing
    session.wait_for("Last program row at:")
    session.send_text(" ")
    ok &= es.expect_display(session, "1.5", "MEM's listing closed: 1.5 still typed")
    session.send_text("cq")  # the square root of -1.5 is refused
    session.wait_for("Negative number!")
    session.send_text(" ")
    ok &= es.expect_display(session, "-1.5", "the refusal answered: -1.5 still typed")
    session.send_text("2")
    ok &= es.expect_display(session, "-1.52", "and typing goes on")
    return ok


def check_strip_after_gto(session):
    """GTO ends a pending STO or RCL, and the strip says so at once."""
    ok = True
    for key, name in (("s", "STO"), ("r", "RCL")):
        session.send_text(key)
        session.wait_for(lambda: status(session).startswith(name), what="%s on the strip" % name)
        session.send_text("g")
        ok &= th.expect(session, lambda: status(session) == "DEG  FIX  RUN", "GTO ends %s: the strip says so" % name,
                        lambda: "strip reads %r" % status(session), timeout=4)
        session.send_text("01")  # GTO 01 done
        session.wait_for(lambda: es.display(session) == "-1.520000000", what="GTO 01 done")
    return ok


def main(binary):
    face = es.face_lines()
    ok = True
    with th.Session([binary]) as session:
        ok &= es.expect_screen(session, es.first_start_lines(), "start screen")
        for name, open_screen, texts, closing_key in MODAL_SCREENS:
            ok &= check_modal_screen(session, name, open_screen, texts, closing_key, face)
        face = with_marker_at(face, 33)
        ok &= check_modal_screen(session, "program listing by the selection", open_mem_by_selection,
                                 LISTING_TEXT, "x", face)
        ok &= check_stack_window(session, face)
        ok &= check_typed_number_kept(session, face)
        ok &= check_strip_after_gto(session)
        ok &= es.expect_escape_ends(session)
    return ok


if __name__ == "__main__":
    th.run_script(main)
