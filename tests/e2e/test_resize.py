"""The face follows the terminal's size.

Usage: python3 test_resize.py <path to mero>

The tmux window is resized under the running program: larger, the face
stands whole in the middle and clicks reach the buttons through the
offset; smaller than 80x24, one centred line says what is needed, keys
other than ESC, Ctrl-C, Ctrl-Z and Ctrl-L are ignored and Ctrl-L draws
the line again; back at 80x25 the face is whole again.  ESC on the too
small terminal still ends the program in order.
"""

import os
import sys

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tmux_harness as th  # noqa: E402
import e2e_screens as es  # noqa: E402


NOTICES = {
    (60, 15): "need 80x24, have 60x15; Esc quits",
    (70, 20): "MERO needs a terminal of at least 80x24; this one is 70x20. Esc quits.",
}


def size_notice(width, height):
    text = NOTICES[(width, height)]
    lines = [""] * height
    lines[(height - 1) // 2] = " " * ((width - len(text)) // 2) + text
    return lines


def main(binary):
    face = es.face_lines()
    ok = True
    with th.Session([binary]) as session:
        ok &= es.expect_screen(session, es.first_start_lines(), "80x25: the face")

        session.resize(100, 30)
        ok &= es.expect_screen(session, es.centred(es.first_start_lines(), 100, 30), "100x30: the face in the middle")
        # Offset (10, 2).  The left margin beside the strip row of the
        # first face row is no strip: the click on the cap of 7 after it
        # stays unshifted.
        session.send_bytes(th.sgr_click(2, 10) + th.sgr_click(60, 11))
        ok &= es.expect_screen(session, es.centred(es.with_display(face, "7"), 100, 30),
                               "100x30: a click on the cap of 7 through the offset")

        session.resize(60, 15)
        ok &= es.expect_screen(session, size_notice(60, 15), "60x15: the size line")
        # Typed blind they would act unseen: a digit, ENTER, an operator,
        # the marker moved and pressed, a paste.
        session.send_text("8\r+")
        session.send_keys("Up", "Space")
        session.paste("5")
        # Ctrl-L follows them: once it has drawn the line again over what
        # else wrote there, they have all been read.
        session.write_to_pane("\033[1;1Hsomething else")
        session.wait_for("something else")
        session.send_keys("C-l")
        ok &= es.expect_screen(session, size_notice(60, 15), "60x15: Ctrl-L draws the size line again")

        session.resize(80, 25)
        ok &= es.expect_screen(session, es.with_display(face, "7"),
                               "80x25 again: the face as it was, nothing typed meanwhile acted")

        session.resize(70, 20)
        ok &= es.expect_screen(session, size_notice(70, 20), "70x20: the size line")
        ok &= es.expect_escape_ends(session, "ESC on a small terminal ends mero")
        lines = session.lines_after_exit()
        ok &= th.report(lines == es.after_exit_lines(), "version line on the restored screen", repr(lines))
        ok &= th.report(session.file_text("state.log") is not None, "state file written")
    return ok


if __name__ == "__main__":
    th.run_script(main)
