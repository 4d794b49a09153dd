"""What mero's screens should look like, for the end-to-end scripts.

The golden face and its colours as tmux reports them, the places on it
the scripts read (display, status row, selection marker, bottom row),
the version line left behind at exit, and the checks that wait for a
screen, a display text or a bottom row text and report the difference,
or for ESC to end the program.
"""

import difflib
import os
import re

import tmux_harness as th

GOLDEN_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "golden")
VERSION_LINE = "MERO Calculator version 1.1.0."

# 1-based rows of the 80x25 face.
DISPLAY_ROW = 4
STATUS_ROW = 5

MARKER = "\u25c4"  # the selection marker
NOTICE_ROW = 25
FIRST_HINT = "H help   Esc quit (saves)"  # the bottom row on a first start in a directory


# ------------------------------------------------------------ goldens

def golden_lines(name):
    """A file of tests/golden as a list of lines."""
    with open(os.path.join(GOLDEN_DIR, name), encoding="utf-8") as f:
        return f.read().split("\n")


def face_lines():
    """The start screen, 25 lines: tests/golden/face.txt."""
    return golden_lines("face.txt")[:25]


def with_notice(lines, text):
    """25 lines with text centred on the bottom row, as notices show."""
    lines = list(lines)
    lines[NOTICE_ROW - 1] = " " * ((80 - len(text)) // 2) + text
    return lines


def first_start_lines(lines=None):
    """The start screen where no state.log was (face_lines() unless lines
    is given), with the first hint centred on the bottom row."""
    return with_notice(lines if lines is not None else face_lines(), FIRST_HINT)


def colour_grids(dump_name="face.dump"):
    """The text-colour and background grids of a golden dump (hex digits)."""
    dump = golden_lines(dump_name)
    first = dump.index("--")
    return dump[first + 1:first + 26], dump[first + 27:first + 52]


# DOS palette number -> ANSI colour number (blue and red trade places).
ANSI_OF_DOS = [0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15]


def want_look(dos_fg, dos_bg, bright_as_bold):
    """(fg, bg, bold) as tmux reports a cell drawn in DOS colours."""
    fg = ANSI_OF_DOS[dos_fg]
    if bright_as_bold:
        return (fg & 7, ANSI_OF_DOS[dos_bg], dos_fg >= 8)
    return (fg, ANSI_OF_DOS[dos_bg], False)


# ------------------------------------------------------ screen shapes

def display_row(text):
    """The display row as it reads with text starting at the sign column (18)."""
    return " " * 17 + text


def with_display(lines, number):
    """The face with the display row showing a positive number."""
    lines = list(lines)
    lines[DISPLAY_ROW - 1] = display_row(" " + number)
    return lines


def centred(lines, width, height):
    """80x25 lines as a width x height terminal shows them: in its middle,
    or without the blank first line on a terminal of 24 rows."""
    top, left = (height - 25) // 2, (width - 80) // 2  # top -1 at 24 rows
    body = [(" " * left + line).rstrip() if line else "" for line in lines[max(0, -top):]]
    top = max(0, top)
    return [""] * top + body + [""] * (height - len(body) - top)


def marker_cells(button):
    """The two (row, column) cells of the marker beside a button, 1-based."""
    face_row, face_col = (button - 1) // 10 + 1, (button - 1) % 10 + 1
    return [(4 * face_row + 5, 7 * face_col + 5), (4 * face_row + 6, 7 * face_col + 5)]


def after_exit_lines(status=0):
    """The non-blank lines of the primary screen once mero has ended."""
    return [th.BEFORE_MARK, VERSION_LINE, "%s %d" % (th.AFTER_MARK, status)]


# ------------------------------------------------------------- checks

def display(session):
    """The display row's text, blanks around it stripped."""
    return session.screen()[DISPLAY_ROW - 1].strip()


def notice(session):
    """The bottom row's text, blanks around it stripped."""
    return session.screen()[NOTICE_ROW - 1].strip()


def expect_display(session, text, name, timeout=4, quiet=False):
    """Waits for the display to read text; quiet leaves a pass unprinted."""
    return th.expect(session, lambda: display(session) == text, name,
                     lambda: "display shows %r, want %r" % (display(session), text), timeout, quiet)


def expect_notice(session, text, name):
    """Waits for the bottom row to read text."""
    return th.expect(session, lambda: notice(session) == text, name,
                     lambda: "bottom row reads %r, want %r" % (notice(session), text), timeout=4)


def expect_screen(session, want, name):
    """Waits for the whole screen to be want; a failure shows the diff."""
    def diff():
        return "\n" + "\n".join(difflib.unified_diff(want, session.screen(), "want", "terminal", lineterm=""))
    return th.expect(session, lambda: session.screen() == want, name, diff, timeout=4)


def expect_escape_ends(session, name="ESC ends mero"):
    """Presses ESC; mero must end with status 0."""
    session.send_keys("Escape")
    return th.report(session.wait_exit(timeout=5) == 0, name)


def colour_codes(session):
    """The SGR parameters on the screen that set a colour (30-48, 90-107);
    empty for a face drawn without colours.  39 and 49, the default colours,
    are none: tmux writes them after every reset."""
    found = set()
    for params in re.findall(r"\x1b\[([0-9;:]*)m", session.screen_escaped()):
        for code in (int(p) for p in re.split(r"[;:]", params) if p):
            if (30 <= code <= 48 or 90 <= code <= 107) and code != 39:
                found.add(code)
    return found


def face_look_faults(session, expected_text, want, have, what):
    """Glyph cells of the face whose look, have(cell), is not what want(text
    colour, background) of the golden face says.  Blank cells are left
    out: tmux does not report the look of erased cells."""
    fg_grid, bg_grid = colour_grids()
    cells = session.cells()
    wrong = []
    for row in range(25):
        for col, ch in enumerate(expected_text[row].ljust(80)):
            if ch == " ":
                continue
            w = want(int(fg_grid[row][col], 16), int(bg_grid[row][col], 16))
            h = have(cells[row][col])
            if h != w:
                wrong.append("row %d col %d %r: want %s %s, have %s" % (row + 1, col + 1, ch, what, w, h))
    return wrong


def monochrome_faults(session, expected_text):
    """As a terminal without colours shows the face: reverse video exactly
    where it has a background colour, bold for bright text, no colour."""
    return face_look_faults(session, expected_text, lambda fg, bg: (None, None, bg != 0, fg >= 8),
                            lambda cell: (cell.fg, cell.bg, cell.reverse, cell.bold), "fg/bg/reverse/bold")
