"""After many partial repaints the terminal shows what a fresh start shows.

Usage: python3 test_repaint.py <path to mero>

A repaint hands the terminal only the cells that changed since the last
one, so a cell it misses keeps whatever was there before.  Numbers are
typed, the help and registers screens and the stack window come and go
over the face, the marker moves away and back, the terminal grows and
shrinks back, with more of the same at each size.  At every return to
the face the screen must be a fresh start's: the text of
tests/golden/face.txt with only the number on the display changed, every
cell in the colours of tests/golden/face.dump, and nothing but black
beside a face on a larger terminal.  The help screen, drawn each time
over a face that differs, must always be that of help_screen.dump.  At
the end mero is started again from the state it saved, and must show the
same.  On a 256-colour terminal and on an 8-colour one, whose colours are
planned differently.
"""

import os
import shutil
import sys
import tempfile

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tmux_harness as th  # noqa: E402
import e2e_screens as es  # noqa: E402
import e2e_files as ef  # noqa: E402

# (TERM, whether bright colours are shown as bold base colours)
TERMINALS = [("xterm-256color", False), ("screen", True)]


def colour_errors(session, dump_name, bright_as_bold):
    """Cells whose colours are not those of a golden dump.

    A blank's text colour cannot be seen, so only its background counts;
    and tmux leaves out the colours of blanks the terminal erased at the
    end of a row rather than wrote, which then have none to check.
    """
    top, left = (session.height - 25) // 2, (session.width - 80) // 2
    fg_grid, bg_grid = es.colour_grids(dump_name)
    wrong = []
    for row, cells in enumerate(session.cells()):
        for col, cell in enumerate(cells):
            r, c = row - top, col - left
            if 0 <= r < 25 and 0 <= c < 80:
                want = es.want_look(int(fg_grid[r][c], 16), int(bg_grid[r][c], 16), bright_as_bold)
            else:
                want = (None, 0, False)  # beside the surface
            if cell.ch == " ":
                right = cell.bg in (want[1], None)
            else:
                right = (cell.fg, cell.bg, cell.bold) == want
            if not right:
                wrong.append("row %d col %d: %r, want fg/bg/bold %s" % (row + 1, col + 1, cell, want))
    return wrong


class Checks:
    def __init__(self, session, bright_as_bold):
        self.session = session
        self.bright_as_bold = bright_as_bold
        self.ok = True

    def screen(self, lines, dump_name, name):
        """The screen shows lines (80x25, centred on a larger terminal) in the
        colours of a golden dump."""
        s = self.session
        if (s.width, s.height) != (80, 25):
            lines = es.centred(lines, s.width, s.height)
        if not es.expect_screen(s, lines, name):
            self.ok = False
            return

        def detail():
            wrong = colour_errors(s, dump_name, self.bright_as_bold)
            return "%d cells wrong:\n  %s" % (len(wrong), "\n  ".join(wrong[:20]))
        # The text may stand complete a moment before the last colours.
        self.ok &= th.expect(s, lambda: not colour_errors(s, dump_name, self.bright_as_bold),
                             name + ": colours", detail, timeout=2)

    def face(self, number, name):
        self.screen(es.with_display(es.face_lines(), number), "face.dump", name)

    def help_and_back(self, number, name):
        """The help screen over the face, closed by a digit it swallows."""
        self.session.send_text("h")
        self.screen(es.golden_lines("help_screen.dump")[:25], "help_screen.dump", name + ": help shown")
        self.session.send_text("7")
        self.face(number, name + ": help closed")

    def registers_and_back(self, number, name):
        """The registers screen over the face, closed by ESC, which it swallows."""
        self.session.send_text("m")
        self.session.wait_for("Registers content:")
        self.session.send_keys("Escape")
        self.face(number, name + ": registers closed")


def many_changes(session, bright_as_bold):
    """Returns (ok, the number the display shows at the end)."""
    check = Checks(session, bright_as_bold)
    check.face("0.000000000", "start screen")

    session.send_text("12345")
    session.send_keys("Enter")
    session.send_text("678+")
    check.face("13023.000000000", "80x25: a sum typed")
    check.help_and_back("13023.000000000", "80x25")
    check.registers_and_back("13023.000000000", "80x25")
    # Numbers change under the stack window while it stands over the face.
    session.send_text("k")
    session.wait_for("Last X:")
    session.send_text("2*")
    session.wait_for("X:0000026046.0000000000")
    session.send_text("k")
    check.face("26046.000000000", "80x25: stack window hidden")

    session.resize(100, 30)
    check.face("26046.000000000", "100x30: the face in the middle")
    session.send_text("cc3-")
    check.face("26043.000000000", "100x30: CHS twice, a difference")
    check.help_and_back("26043.000000000", "100x30")

    session.resize(80, 25)
    check.face("26043.000000000", "80x25 again: the face")
    session.send_keys("Right", "Right", "Down")
    session.wait_for(lambda: es.MARKER not in session.screen()[16], what="the marker to move")
    session.send_keys("Up", "Left", "Left")
    session.send_text("1/")
    check.face("26043.000000000", "80x25: marker back, a division by 1")
    session.send_text("7")
    check.face("7", "80x25: a digit typed")
    session.send_text("89.5")
    # The screens close over the number being typed: it stays shown typed.
    check.registers_and_back("789.5", "80x25, over a number being typed")
    check.help_and_back("789.5", "80x25, once more")
    return check.ok, "789.500000000"  # a fresh start shows the saved X finished


def run_on(binary, term, bright_as_bold):
    workdir = tempfile.mkdtemp(prefix="mero-e2e-")  # both runs share its state file
    try:
        ef.put_used_state(workdir)  # the golden face has no first hint
        with th.Session([binary], term=term, workdir=workdir) as session:
            ok, number = many_changes(session, bright_as_bold)
            ok &= es.expect_escape_ends(session)
        with th.Session([binary], term=term, workdir=workdir) as fresh:
            check = Checks(fresh, bright_as_bold)
            check.face(number, "a fresh start from the saved state")
            ok &= check.ok
            ok &= es.expect_escape_ends(fresh)
    finally:
        shutil.rmtree(workdir, ignore_errors=True)
    return ok


def main(binary):
    ok = True
    for term, bright_as_bold in TERMINALS:
        print("TERM=%s" % term)
        ok &= run_on(binary, term, bright_as_bold)
    return ok


if __name__ == "__main__":
    th.run_script(main)
