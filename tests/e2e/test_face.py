"""The start screen in a real terminal, then ESC.

Usage: python3 test_face.py <path to mero>

Runs mero in an 80x25 tmux window in a directory where it ran before (a
state.log with X = 0; a first start shows a hint on the bottom row) and
checks that the terminal shows the face exactly as the surface holds it: the text
against tests/golden/face.txt and the colours of every glyph against the
colour grids of tests/golden/face.dump.  Then ESC must end the program at
once, print the version line and give the terminal back as it was.  All
of it on a 256-colour terminal and on an 8-colour one, where bright text
colours become bold.
"""

import difflib
import os
import shutil
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tmux_harness as th  # noqa: E402
import e2e_screens as es  # noqa: E402
import e2e_files as ef  # noqa: E402

# (TERM, whether bright colours are shown as bold base colours)
TERMINALS = [("xterm-256color", False), ("screen", True)]


def check_text(session, expected):
    """Waits for the screen to match the golden text; writes .actual if not."""
    def write_actual():
        actual = session.screen()
        path = os.path.join(es.GOLDEN_DIR, "face.txt.actual")
        with open(path, "w", encoding="utf-8") as f:
            f.write("\n".join(actual) + "\n")
        diff = "\n".join(difflib.unified_diff(expected, actual, "face.txt", "terminal", lineterm=""))
        return "actual written to %s\n%s" % (path, diff)
    return th.expect(session, lambda: session.screen() == expected, "face text matches face.txt",
                     write_actual, timeout=5)


def check_colours(session, expected_text, bright_as_bold):
    """Every visible glyph has the colours the surface gave it.

    Blank cells are left out: tmux does not report the colour of cells the
    terminal erased rather than wrote.
    """
    path = os.path.join(es.GOLDEN_DIR, "face.dump")
    if not os.path.exists(path):
        return th.report(False, "face colours", "tests/golden/face.dump is missing")
    fg_grid, bg_grid = es.colour_grids()
    cells = session.cells()
    wrong = []
    checked = 0
    for row in range(25):
        text = expected_text[row].ljust(80)
        for col in range(80):
            if text[col] == " ":
                continue
            want = es.want_look(int(fg_grid[row][col], 16), int(bg_grid[row][col], 16), bright_as_bold)
            cell = cells[row][col]
            have = (cell.fg, cell.bg, cell.bold)
            checked += 1
            if have != want:
                wrong.append("row %d col %d %r: want fg/bg/bold %s, have %s"
                             % (row + 1, col + 1, text[col], want, have))
    detail = "%d glyphs checked" % checked
    if wrong:
        detail += "; %d wrong:\n  %s" % (len(wrong), "\n  ".join(wrong[:20]))
    return th.report(not wrong and checked > 0, "face colours", detail)


def check_escape_ends_program(session):
    pid = session.program_pid()
    start = time.monotonic()
    session.send_keys("Escape")
    status = session.wait_exit(timeout=5)
    elapsed = time.monotonic() - start
    print("info: ESC to exit took %.0f ms (including tmux and polling)" % (elapsed * 1000))
    ok = th.report(status == 0 and not th.process_alive(pid), "ESC ends mero", "exit status %d" % status)
    return ok


def check_terminal_given_back(session):
    """The primary screen is back with the shell's line, then the version."""
    shown = session.lines_after_exit()
    ok = th.report(shown == es.after_exit_lines(), "version line printed on the restored screen",
                   "screen shows %r" % shown)
    modes = {name: session.pane("#{%s}" % name)
             for name in ("alternate_on", "cursor_flag", "keypad_cursor_flag", "keypad_flag",
                          "scroll_region_upper", "scroll_region_lower")}
    # The shell scrolls every row, not the 24 the terminal description names.
    want = {"alternate_on": "0", "cursor_flag": "1", "keypad_cursor_flag": "0", "keypad_flag": "0",
            "scroll_region_upper": "0", "scroll_region_lower": str(session.height - 1)}
    ok &= th.report(modes == want, "terminal modes restored", str(modes))
    return ok


def main(binary):
    expected = es.face_lines()
    ok = True
    for term, bright_as_bold in TERMINALS:
        print("TERM=%s" % term)
        workdir = tempfile.mkdtemp(prefix="mero-e2e-")
        try:
            ef.put_used_state(workdir)
            with th.Session([binary], term=term, workdir=workdir) as session:
                ok &= check_text(session, expected)
                ok &= check_colours(session, expected, bright_as_bold)
                ok &= check_escape_ends_program(session)
                ok &= check_terminal_given_back(session)
        finally:
            shutil.rmtree(workdir, ignore_errors=True)
    return ok


if __name__ == "__main__":
    th.run_script(main)
