"""Mouse clicks in a real terminal press the buttons under the pointer.

Usage: python3 test_mouse.py <path to mero>

Mouse reports go into the pane as the terminal would send them: the SGR
protocol for xterm-256color, whose description asks for it, and the X10
one for screen.  Their effect is read off the display line (row 4).
"""

import os
import sys
import time

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tmux_harness as th  # noqa: E402
import e2e_screens as es  # noqa: E402


def watch_display(session, seconds):
    """The display texts seen over the next seconds, with their times."""
    seen = []
    start = time.monotonic()
    while time.monotonic() - start < seconds:
        text = es.display(session)
        if not seen or seen[-1][1] != text:
            seen.append((time.monotonic(), text))
        time.sleep(th.POLL_INTERVAL)
    return seen


def mouse_flags(session):
    return session.pane("#{mouse_standard_flag} #{mouse_sgr_flag}")


# Text cells of a few places (column, row), 1-based.
CAP_1, CAP_2, CAP_7, CAP_8, CAP_PLUS = (50, 17), (57, 18), (50, 9), (57, 10), (71, 21)
STRIP_X_SQUARED = (8, 8)
ENTER_ROW_17, ENTER_ROW_21 = (44, 17), (44, 21)

# (keys typed first, place clicked or None, keys typed after, display, name).
# Each step starts from the stack the step before left.  Where ENTER and
# LASTx could be mixed up, X and LastX differ and * follows ENTER, so the
# two give different displays.
STEPS = [
    ([], CAP_1, [], "1", "click on the cap of 1"),
    ([], ENTER_ROW_17, [], "1.000000000", "click on the ENTER cap, row 17"),
    ([], CAP_2, [], "2", "click on the cap of 2"),
    ([], CAP_PLUS, [], "3.000000000", "click on the cap of +"),
    ([], STRIP_X_SQUARED, [], "9.000000000", "click on the strip above the square root: x squared"),
    (["2", "Enter", "5", "*"], None, [], "10.000000000", "X = 10, LastX = 5"),
    (["f"], ENTER_ROW_21, ["*"], "100.000000000", "ENTER cap row 21 after f: plain ENTER"),
    (["f"], ENTER_ROW_17, [], "10.000000000", "ENTER cap row 17 after f: LASTx"),
]


def check_clicks(session):
    ok = True
    for before, place, after, text, name in STEPS:
        if before:
            session.send_keys(*before)
        if place:
            session.send_bytes(th.sgr_click(*place))
        if after:
            session.send_keys(*after)
        ok &= es.expect_display(session, text, name)
    status = session.screen()[es.STATUS_ROW - 1]
    ok &= th.report(status[16] == " ", "2ndF is off after the shifted clicks",
                    "status row %r" % status)
    return ok


def check_click_presses_once(session):
    """A click's press and release arrive together: one press, no repeat."""
    session.send_keys("BSpace")
    session.send_bytes(th.sgr_click(*CAP_7))
    session.wait_for(lambda: es.display(session) == "7", timeout=4, what="the click on 7")
    seen = [text for _, text in watch_display(session, 0.7)]
    return th.report(seen == ["7"], "a click presses once", "display went %r" % seen)


def check_held_button_repeats(session):
    """Held down, the button presses every 500 ms; the release stops it."""
    session.send_keys("BSpace")
    session.wait_for(lambda: es.display(session) == "0.000000000", timeout=4, what="X cleared")
    start = time.monotonic()
    session.send_bytes(th.sgr_press(*CAP_8))
    held = watch_display(session, 1.2)
    session.send_bytes(th.sgr_release(*CAP_8))
    released_at = time.monotonic()
    after = watch_display(session, 0.7)
    presses = [(t - start, text) for t, text in held if text.strip("8") == ""]
    gaps = [b[0] - a[0] for a, b in zip(presses, presses[1:])]
    # Allow for tmux forwarding the release late on a busy machine; a repeat
    # that went on would still show within the 0.7 s watched after it.
    late = [text for t, text in after if t > released_at + 0.3 and text != after[0][1]]
    detail = "presses at %s s, then %r" % (", ".join("%.2f" % t for t, _ in presses), [x for _, x in after])
    print("info: held 1.2 s: %s" % detail)
    ok = th.report(2 <= len(presses) <= 4 and all(0.35 <= g <= 0.9 for g in gaps),
                   "held button repeats every 500 ms", detail)
    ok &= th.report(not late and after[-1][1] == presses[-1][1], "release stops the repeat", detail)
    return ok


def check_click_on_modal_screen(session):
    """A click while the help screen waits for its key is not a press."""
    session.send_keys("BSpace")
    session.send_text("h")
    session.wait_for("Stand-alone functions:")
    session.send_bytes(th.sgr_click(*CAP_7))
    session.send_text("x")
    session.wait_for("M E R O - T A B L E T")
    session.send_text("5")
    return es.expect_display(session, "5", "a click on the help screen presses nothing later")


def check_sgr_terminal(binary):
    ok = True
    with th.Session([binary]) as session:
        session.wait_for("0.000000000")
        ok &= th.report(mouse_flags(session) == "1 1", "SGR mouse reporting on",
                        "standard, sgr flags: %s" % mouse_flags(session))
        ok &= check_clicks(session)
        ok &= check_click_presses_once(session)
        ok &= check_held_button_repeats(session)
        ok &= check_click_on_modal_screen(session)
        ok &= es.expect_escape_ends(session)
        session.wait_for(th.AFTER_MARK)
        ok &= th.report(mouse_flags(session) == "0 0", "mouse reporting off after exit",
                        "standard, sgr flags: %s" % mouse_flags(session))
    return ok


def check_x10_terminal(binary):
    ok = True
    with th.Session([binary], term="screen") as session:
        session.wait_for("0.000000000")
        ok &= th.report(mouse_flags(session) == "1 0", "X10 mouse reporting on for TERM=screen",
                        "standard, sgr flags: %s" % mouse_flags(session))
        session.send_bytes(th.x10_click(*CAP_7) + th.x10_click(*CAP_8))
        ok &= es.expect_display(session, "78", "X10 clicks on 7 and 8")
        ok &= es.expect_escape_ends(session)
    return ok


def main(binary):
    ok = check_sgr_terminal(binary)
    ok &= check_x10_terminal(binary)
    return ok


if __name__ == "__main__":
    th.run_script(main)
