"""Ctrl-R redoes what U undid, in the real terminal: typed raw and as a
key report of the keyboard protocol, step by step, until a new press that
changes something; undo and redo show the display as it was shown; for a
screen reader the cursor goes where undo puts it.

Usage: python3 test_redo.py <path to mero>
"""

import os
import shutil
import sys
import tempfile

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tmux_harness as th  # noqa: E402
import e2e_files as ef  # noqa: E402
import e2e_screens as es  # noqa: E402

CTRL_R = b"\x12"
REPORTED_CTRL_R = b"\x1b[114;5u"  # Ctrl+r under the keyboard protocol
NOTHING = "Nothing to redo"


# (keys typed or bytes sent, display afterwards, what it shows)
STEPS = [
    ("3\r4+", "7.000000000", "3 ENTER 4 +"),
    ("uu", "3.000000000", "U U: back to 3 ENTER"),
    (CTRL_R, "4", "Ctrl-R: the 4 again, shown as typed"),
    (CTRL_R, "7.000000000", "Ctrl-R: the + again"),
    ("u", "4", "U once more"),
    (REPORTED_CTRL_R, "7.000000000", "CSI 114;5u redoes as Ctrl-R does"),
    ("w1+", "02-       40", "two program rows recorded"),
    ("uu", "00-", "both rows undone"),
    (CTRL_R * 2, "02-       40", "both rows redone"),
    ("u5", "02-        5", "U, then a new row 5"),
]


def send(session, keys):
    if isinstance(keys, bytes):
        session.send_bytes(keys)
    else:
        session.send_text(keys)


def check_steps(binary):
    ok = True
    with th.Session([binary]) as session:
        session.wait_for("M E R O - T A B L E T")
        for keys, display, name in STEPS:
            send(session, keys)
            ok &= es.expect_display(session, display, name)
        session.send_bytes(CTRL_R)
        ok &= es.expect_notice(session, NOTHING, "after a new press Ctrl-R has nothing to redo")
        ok &= es.expect_display(session, "02-        5", "and changes nothing")
        ok &= es.expect_escape_ends(session)
    return ok


def panel(session):
    """The display row and the strip under it, blanks around each dropped."""
    lines = session.screen()
    return es.display(session), lines[es.STATUS_ROW - 1].strip()


def check_panel_as_shown(binary):
    """After EEX, STO and RCL finish the exponent without showing it: undo
    and redo bring back the panel as it was, not as the machine would draw
    it afresh."""
    exponent = "1" + " " * 15 + "E+000"
    steps = [
        ("e", (exponent, "DEG  FIX  RUN"), "EEX"),
        ("s", (exponent, "STO  DEG  FIX  RUN"), "STO"),
        ("r", (exponent, "RCL  DEG  FIX  RUN"), "RCL"),
        ("u", (exponent, "STO  DEG  FIX  RUN"), "U: the display after STO"),
        ("u", (exponent, "DEG  FIX  RUN"), "U: the display after EEX"),
        (CTRL_R, (exponent, "STO  DEG  FIX  RUN"), "Ctrl-R: the display after STO"),
        (CTRL_R, (exponent, "RCL  DEG  FIX  RUN"), "Ctrl-R: the display after RCL"),
    ]
    ok = True
    with th.Session([binary]) as session:
        session.wait_for("M E R O - T A B L E T")
        for keys, want, name in steps:
            send(session, keys)
            ok &= th.expect(session, lambda: panel(session) == want, name,
                            lambda: "panel reads %r, want %r" % (panel(session), want), timeout=4)
        ok &= es.expect_escape_ends(session)
    return ok


def check_kept_by_what_changes_nothing(binary):
    """MEM (F W), ON (?) and HELP (a click on its label) change nothing:
    what U undid can still be redone after them."""
    ok = True
    with th.Session([binary]) as session:
        session.wait_for("M E R O - T A B L E T")
        session.send_text("3\r4+u")
        ok &= es.expect_display(session, "4", "3 ENTER 4 + U")
        session.send_text("fw")
        session.wait_for("Last program row at:")
        session.send_text(" ")
        session.send_text("?")
        session.send_bytes(th.sgr_click(8, 20))  # HELP's label, above ON
        session.wait_for("Stand-alone functions:")
        session.send_text(" ")
        # 2ndF's refresh shows the 4 finished, as it always does
        ok &= es.expect_display(session, "4.000000000", "the face back after MEM, ON and HELP")
        session.send_bytes(CTRL_R)
        ok &= es.expect_display(session, "7.000000000", "Ctrl-R still redoes the +")
        ok &= es.expect_escape_ends(session)
    return ok


def check_screen_reader(binary):
    """The cursor stands after the X redo gives back, as after an undo, and
    on the notice when there is nothing to redo."""
    workdir = tempfile.mkdtemp(prefix="mero-e2e-")
    ok = True
    try:
        ef.put_used_state(workdir)
        with ef.MeroIn(binary, workdir, "--screen-reader") as session:
            session.wait_face()
            session.send_text("168\r2*u")
            session.wait_for(lambda: es.display(session) == "2", what="the * undone")
            session.send_bytes(CTRL_R)
            session.wait_for(lambda: es.display(session) == "336.000000000", what="336 redone")
            row = es.DISPLAY_ROW
            col = session.screen()[row - 1].index("336.000000000") + len("336.000000000") + 1
            ok &= th.expect(session, lambda: session.cursor() == (row, col), "screen reader: the cursor after X redone",
                            lambda: "cursor at %s, want %s" % (session.cursor(), (row, col)), timeout=3)
            session.send_bytes(CTRL_R)
            session.wait_for(NOTHING)
            col = session.screen()[es.NOTICE_ROW - 1].index(NOTHING) + 1
            ok &= th.expect(session, lambda: session.cursor() == (es.NOTICE_ROW, col),
                            "screen reader: the cursor on \"%s\"" % NOTHING,
                            lambda: "cursor at %s, want %s" % (session.cursor(), (es.NOTICE_ROW, col)), timeout=3)
            ok &= es.expect_escape_ends(session)
    finally:
        shutil.rmtree(workdir, ignore_errors=True)
    return ok


def main(binary):
    ok = check_steps(binary)
    ok &= check_panel_as_shown(binary)
    ok &= check_kept_by_what_changes_nothing(binary)
    ok &= check_screen_reader(binary)
    return ok


if __name__ == "__main__":
    th.run_script(main)
