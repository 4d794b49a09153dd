"""A click that only sets 2ndF shows f on the status strip at once.

Usage: python3 test_strip_click.py <path to mero>

The " RAN#" strip above the f key, and any cell of a label-strip row
beside the buttons, press nothing but set 2ndF.  The status strip shows f
straight away, nothing else on the screen changes, the click writes no
line to data.log, and the next key is shifted: 7 gives FIX.
"""

import os
import sys

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tmux_harness as th  # noqa: E402
import e2e_screens as es  # noqa: E402
import e2e_files as ef  # noqa: E402

RAN_STRIP = (16, 20)
BESIDE_STRIP = (3, 8)  # the strip row of the first face row, left of the buttons
F_COL = 17


def with_f(lines):
    lines = list(lines)
    row = lines[es.STATUS_ROW - 1].ljust(F_COL)
    lines[es.STATUS_ROW - 1] = row[:F_COL - 1] + "f" + row[F_COL:]
    return lines


def check_strip_clicks(binary, workdir):
    ok = True
    with ef.MeroIn(binary, workdir) as session:
        session.wait_face()
        session.send_text("5")  # also takes the first hint away
        plain = es.with_display(es.face_lines(), "5")
        ok &= es.expect_screen(session, plain, "5 typed")
        session.send_bytes(th.sgr_click(*RAN_STRIP))
        ok &= es.expect_screen(session, with_f(plain), "a click on the RAN# strip: f at once, nothing else")
        session.send_bytes(th.sgr_click(*BESIDE_STRIP))
        ok &= es.expect_screen(session, with_f(plain), "a strip row beside the buttons with f set: still f")
        session.send_text("74")
        ok &= es.expect_display(session, "5.0000", "the next keys were shifted: 7 gave FIX, 4 its digits")
        ok &= es.expect_escape_ends(session)
    names = ef.press_names(ef.read_bytes(os.path.join(workdir, "data.log")))
    ok &= th.report(names == ["5", "FIX", "4"], "data.log: no line for the clicks", repr(names))
    return ok


def main(binary):
    return ef.each_in_fresh_directory(binary, [check_strip_clicks], "mero-e2e-strip-")


if __name__ == "__main__":
    th.run_script(main)
