"""The first start in a directory shows a hint on the bottom row.

Usage: python3 test_first_hint.py <path to mero>

Where no state.log is, the face starts with "H help   Esc quit (saves)"
on the bottom row; the next key takes it away and acts as usual (H still
opens the help screen, a digit still types).  Once state.log exists the
hint is not shown again, and a state.log that did not load shows its own
notice instead of the hint.
"""

import os
import sys

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tmux_harness as th  # noqa: E402
import e2e_screens as es  # noqa: E402
import e2e_files as ef  # noqa: E402


def check_first_then_second_start(binary, workdir):
    ok = True
    with ef.MeroIn(binary, workdir) as session:
        session.wait_face()
        ok &= es.expect_screen(session, es.first_start_lines(), "first start: the hint on the bottom row")
        session.send_text("5")
        ok &= es.expect_screen(session, es.with_display(es.face_lines(), "5"),
                               "a digit takes the hint away and types")
        ok &= es.expect_escape_ends(session, "first start: ESC ends mero")
    ok &= th.report(os.path.exists(os.path.join(workdir, "state.log")), "first start: state.log saved")

    with ef.MeroIn(binary, workdir) as session:
        session.wait_face()
        ok &= es.expect_display(session, "5.000000000", "second start: the saved X")
        ok &= es.expect_screen(session, es.with_display(es.face_lines(), "5.000000000"),
                               "second start: no hint")
        ok &= es.expect_escape_ends(session, "second start: ESC ends mero")
    return ok


def check_h_still_helps(binary, workdir):
    ok = True
    with ef.MeroIn(binary, workdir) as session:
        session.wait_face()
        ok &= es.expect_notice(session, es.FIRST_HINT, "H: the hint shown")
        session.send_text("h")
        ok &= th.expect(session, lambda: "M E R O - T A B L E T" not in session.screen_text()
                        and session.screen_text().strip() != "", "H takes the hint away and opens help",
                        lambda: session.screen_text(), timeout=4)
        session.send_text("x")
        ok &= es.expect_screen(session, es.face_lines(), "the face back from help, without the hint")
        ok &= es.expect_escape_ends(session, "H: ESC ends mero")
    return ok


def check_damaged_state(binary, workdir):
    name = "a state.log that did not load"
    ef.write_bytes(os.path.join(workdir, "state.log"), ef.state_valid_text(42.0)[:400])
    with ef.MeroIn(binary, workdir) as session:
        session.wait_face()
        # One key clears the row for good: no hint waits behind the notice.
        ok = ef.check_notice_then_key(session, ["state.log: cut short; kept as state.log.bad"], "7", "7", name)
        ok &= es.expect_escape_ends(session, "%s: ESC ends mero" % name)
    return ok


def main(binary):
    return ef.each_in_fresh_directory(binary, [check_first_then_second_start, check_h_still_helps,
                                               check_damaged_state], "mero-e2e-hint-")


if __name__ == "__main__":
    th.run_script(main)
