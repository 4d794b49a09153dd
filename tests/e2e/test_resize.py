"""The face follows the terminal's size.

Usage: python3 test_resize.py <path to mero>

The tmux window is resized under the running program: larger, the face
stands whole in the middle and clicks reach the buttons through the
offset; smaller than 80x25, one centred line says what is needed while
keys still work; back at 80x25 the face is whole again.  ESC on the too
small terminal still ends the program in order.
"""

import difflib
import os
import sys

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tmux_harness as th  # noqa: E402

GOLDEN = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "golden", "face.txt")
VERSION_LINE = "MERO Calculator version 1.1.0."
DISPLAY_ROW = 4


def face_lines(display=None):
    with open(GOLDEN, encoding="utf-8") as f:
        lines = f.read().split("\n")[:25]
    if display is not None:
        lines[DISPLAY_ROW - 1] = " " * 18 + display
    return lines


def centred(lines, width, height):
    """80x25 lines as a width x height terminal shows them in its middle."""
    top, left = (height - 25) // 2, (width - 80) // 2
    body = [(" " * left + line).rstrip() if line else "" for line in lines]
    return [""] * top + body + [""] * (height - 25 - top)


def resize(session, width, height):
    session.tmux("resize-window", "-t", "e2e", "-x", str(width), "-y", str(height))
    session.width, session.height = width, height


def expect_screen(session, want, name):
    try:
        session.wait_for(lambda: session.screen() == want, timeout=4, what=name)
        return th.report(True, name)
    except th.HarnessError:
        diff = "\n".join(difflib.unified_diff(want, session.screen(), "want", "terminal", lineterm=""))
        return th.report(False, name, "\n" + diff)


def click(col, row):
    return b"\x1b[<0;%d;%dM\x1b[<0;%d;%dm" % (col, row, col, row)


def size_notice(width, height):
    text = "MERO needs an 80x25 terminal; this one is %dx%d" % (width, height)
    lines = [""] * height
    lines[(height - 1) // 2] = " " * ((width - len(text)) // 2) + text
    return lines


def main():
    if len(sys.argv) != 2:
        print("usage: test_resize.py <mero binary>")
        return 2
    binary = os.path.abspath(sys.argv[1])
    ok = True
    with th.Session([binary]) as session:
        ok &= expect_screen(session, face_lines(), "80x25: the face")

        resize(session, 100, 30)
        ok &= expect_screen(session, centred(face_lines(), 100, 30), "100x30: the face in the middle")
        # Offset (10, 2).  The left margin beside the strip row of the
        # first face row is no strip: the click on the cap of 7 after it
        # stays unshifted.
        session.send_bytes(click(2, 10) + click(60, 11))
        ok &= expect_screen(session, centred(face_lines("7"), 100, 30),
                            "100x30: a click on the cap of 7 through the offset")

        resize(session, 60, 15)
        ok &= expect_screen(session, size_notice(60, 15), "60x15: the size line")
        session.send_text("8")

        resize(session, 80, 25)
        ok &= expect_screen(session, face_lines("78"), "80x25 again: the face, with the key typed meanwhile")

        resize(session, 70, 20)
        ok &= expect_screen(session, size_notice(70, 20), "70x20: the size line")
        session.send_keys("Escape")
        ok &= th.report(session.wait_exit(timeout=5) == 0, "ESC on a small terminal ends mero")
        lines = [line for line in session.wait_for(th.AFTER_MARK) if line]
        ok &= th.report(lines == [th.BEFORE_MARK, VERSION_LINE, "%s 0" % th.AFTER_MARK],
                        "version line on the restored screen", repr(lines))
        ok &= th.report(session.file_text("state.log") is not None, "state file written")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
