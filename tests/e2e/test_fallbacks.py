"""Terminals that cannot show everything still get a legible face.

Usage: python3 test_fallbacks.py <path to mero>

In the C locale mero writes nothing but ASCII: the terminal's line-drawing
characters for the frames and one ASCII stand-in per glyph, never the
bytes of a UTF-8 character; the key caps and label strips show the
buttons' ASCII names (the screen tests' face_ascii.dump).  On a terminal
without colours the key caps and the display panel are in reverse video,
and a notice takes the bottom row, below the frame, as on any other.
"""

import difflib
import os
import re
import shutil
import sys
import tempfile

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tmux_harness as th  # noqa: E402
import e2e_screens as es  # noqa: E402
import e2e_files as ef  # noqa: E402

# The VT100 line-drawing set, as tmux marks it in capture-pane -e output
# (between SO and SI), back to the characters a terminal shows for it.
LINE_DRAWING = dict(zip("lkmjxqtuwvna0", "\u250c\u2510\u2514\u2518\u2502\u2500\u251c\u2524\u252c\u2534\u253c\u2592\u2588"))

# What the C locale shows for the glyphs of the face and the back side:
# single lines for double ones, one ASCII character for each of the rest.
C_LOCALE_GLYPHS = {
    "\u2550": "\u2500", "\u2558": "\u2514", "\u255b": "\u2518", "\u2555": "\u2510",
    "\u221a": "V", "\u00b2": "2", "\u2192": ">", "\u03c0": "p", "\u2264": "<", "\u00f7": "/",
    "\u2194": "=", "\u2193": "v", "\u2191": "^", "\u03a3": "E", "\u25c4": "<", "\u0398": "O",
    "\u00b0": "o",
}

BACKSIDE_ROWS = [
    (3, "      \u2502 \u251c\u2510 \u2502 \u251c\u2510 \u2502 \u251c\u2510       MERO      "
        "\u2502         STACK  \u2502       \u2191    x"),
    (7, "   \u250c" + "\u2500" * 25 + "\u2510       \u2502  \u2192P     r   \u0398  \u2502 \u2555     "
        "\u2502  r /  ."),
    (8, "   \u2502 cm \u00f7 2.54         \u2192 in  \u2502       \u251c" + "\u2500" * 16
        + "\u2524 \u2502\u2192    \u2502   /   . y"),
    (11, "   \u2502 \u00b0C * 1.8 + 32     \u2192 F   \u2502       \u2502   x     x   y  \u2502       "
         "\u2502/ \u0398    ."),
    (15, "       \u2502     \u03a3+ / \u03a3-     \u2502           \u2502  y,r    y   r  \u2502       "
         "\u2191      /"),
]

_SGR = re.compile(r"\x1b\[[0-9;:]*m")


def decoded_screen(session):
    """The screen as a terminal shows it, line drawing decoded."""
    lines = []
    for line in session.screen_escaped().split("\n")[:session.height]:
        out, drawing = [], False
        for ch in _SGR.sub("", line):
            if ch == "\x0e":
                drawing = True
            elif ch == "\x0f":
                drawing = False
            else:
                out.append(LINE_DRAWING.get(ch, ch) if drawing else ch)
        lines.append("".join(out).rstrip())
    return lines + [""] * (session.height - len(lines))


def in_c_locale(lines):
    return ["".join(C_LOCALE_GLYPHS.get(ch, ch) for ch in line) for line in lines]


def only_ascii(session):
    """No cell holds anything but ASCII: nothing was written as UTF-8."""
    text = session.tmux("capture-pane", "-p", "-t", "e2e")
    return all(ord(ch) < 0x80 for ch in text)


def expect_lines(session, want, rows, name):
    def matches():
        lines = decoded_screen(session)
        return all(lines[row - 1] == want[row - 1] for row in rows)

    def diff():
        have = decoded_screen(session)
        return "\n" + "\n".join(difflib.unified_diff([want[r - 1] for r in rows], [have[r - 1] for r in rows],
                                                     "want", "terminal", lineterm=""))
    return th.expect(session, matches, name, diff, timeout=4)


def check_c_locale(binary):
    ok = True
    with th.Session(["env", "LC_ALL=C", binary]) as session:
        face = in_c_locale(es.golden_lines("face_ascii.dump")[:25])
        first = es.first_start_lines(face)
        ok &= expect_lines(session, first, range(1, 26), "C locale: face in line drawing and ASCII")
        ok &= th.report(only_ascii(session), "C locale: face written in ASCII alone")
        session.send_text("b")
        backside = [""] * 25
        for row, text in BACKSIDE_ROWS:
            backside[row - 1] = in_c_locale([text])[0]
        ok &= expect_lines(session, backside, [row for row, _ in BACKSIDE_ROWS],
                           "C locale: back side in line drawing and ASCII")
        ok &= th.report(only_ascii(session), "C locale: back side written in ASCII alone")
        session.send_text("x")
        ok &= expect_lines(session, face, range(1, 26), "C locale: face back")
        ok &= es.expect_escape_ends(session, "C locale: ESC ends mero")
    return ok


def check_no_colours(binary):
    """Reverse video exactly where the face has a background colour."""
    expected = es.face_lines()
    workdir = tempfile.mkdtemp(prefix="mero-e2e-")
    ef.put_used_state(workdir)  # the golden face has no first hint
    with th.Session([binary], term="xterm-mono", workdir=workdir) as session:
        session.wait_for(lambda: session.screen() == expected, timeout=5, what="the face")
        wrong = es.monochrome_faults(session, expected)
        ok = th.report(not wrong, "no colours: reverse video on caps and panel, bold marker",
                       "\n  ".join(wrong[:20]))
        # The terminal description says 24 rows and has no row addressing:
        # the bottom row is reached by moving down from the frame's.
        session.send_text("U")
        ok &= es.expect_screen(session, es.with_notice(expected, "Nothing to undo"),
                               "no colours: a notice on the bottom row, the frame whole above it")
        ok &= es.expect_escape_ends(session, "no colours: ESC ends mero")
    shutil.rmtree(workdir, ignore_errors=True)
    return ok


def main(binary):
    ok = check_c_locale(binary)
    ok &= check_no_colours(binary)
    return ok


if __name__ == "__main__":
    th.run_script(main)
