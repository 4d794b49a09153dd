"""What the terminal sends for a key becomes the key mero expects.

Usage: python3 test_keys.py <path to mero>

Keys go in through tmux as a terminal would send them; their effect is
read off the display line (row 4) and the selection marker.
"""

import os
import sys

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tmux_harness as th  # noqa: E402
import e2e_screens as es  # noqa: E402


# Byte sequences terminals send for keys and events the calculator has no
# use for.  Each hides bytes that would act if they leaked out one by one:
# digits, a blank (presses the selected button), a minus.
IGNORED_INPUT = [
    ("Alt+5", b"\x1b5"),
    ("Alt+minus", b"\x1b-"),
    ("unknown CSI key with digits", b"\x1b[99;5~"),
    ("F5", b"\x1b[15~"),
    ("unknown SS3 key", b"\x1bOz"),
    ("X10 mouse report on the display panel", b"\x1b[M 5%"),
    ("SGR mouse press and release", b"\x1b[<0;55;5M\x1b[<0;55;5m"),
    ("control characters", b"\x01\t\x1a"),
    ("non-ASCII letter", "\u00e9".encode("utf-8")),
]


def check_ignored_input(session):
    ok = True
    for name, data in IGNORED_INPUT:
        session.send_text("1")
        session.send_bytes(data)
        session.send_text("2")
        ok &= es.expect_display(session, "12", "ignored: %s" % name, timeout=3)
        session.send_keys("BSpace")
        ok &= es.expect_display(session, "0.000000000", "Backspace clears after %s" % name, timeout=3, quiet=True)
    return ok


# (keys to send, display afterwards): named keys as tmux knows them.
ARITHMETIC = [
    (["1", "2", "Enter", "3", "+"], "15.000000000"),
    (["KP2", "KP*"], "30.000000000"),
    (["KP4", "KP-"], "26.000000000"),
    (["2", "KP/"], "13.000000000"),
    (["KP1", "KP.", "KP5", "KP+"], "14.500000000"),
    (["7", "KPEnter", "KP3", "-"], "4.000000000"),
    (["9", "C-m", "3", "/"], "3.000000000"),
    (["6", "C-j", "KP0", "KP7", "KP8", "KP9", "+"], "795.000000000"),
    (["BSpace"], "0.000000000"),
    (["5", "C-h"], "0.000000000"),
]


def check_arithmetic_keys(session):
    ok = True
    for keys, expected in ARITHMETIC:
        session.send_keys(*keys)
        ok &= es.expect_display(session, expected, "keys %s" % " ".join(keys), timeout=3)
    return ok


# Letters and signs that reach functions beyond the design's letters, typed
# one after the other as the terminal sends them: (text, display afterwards).
FUNCTION_KEYS = [
    ("9q", "3.000000000"),      # Q: square root
    ("!", "6.000000000"),       # !: x!, although E clears 2ndF
    ("2\\", "0.500000000"),     # backslash: 1/x
    ("x", "6.000000000"),       # X: x<->y
    ("fQ", "36.000000000"),     # F Q: x^2, capital or not
    ("Z", "0.000000000"),       # Z: CLx
    ("2d", "100.000000000"),    # D: 10^x
    ("fd", "2.000000000"),      # F D: LOG
    ("7.25]", "0.250000000"),   # ]: FRC, although R clears 2ndF
    ("7.25[", "7.000000000"),   # [: INT, although S clears 2ndF
    ("#", "1.000000000"),       # #: Sigma+ counts the point
    ("0n", "1.000000000"),      # N: e^x
    ("30i", "0.500000000"),     # I: SIN (DEG)
]


def check_function_keys(session):
    ok = True
    for text, expected in FUNCTION_KEYS:
        session.send_text(text)
        ok &= es.expect_display(session, expected, "keys %r" % text, timeout=3)
    session.send_text("f?")  # F ?: HELP, the second function of ON
    ok &= th.expect(session, lambda: any("RPN calculator" in line for line in session.screen()),
                    "keys 'f?' open the help screen", lambda: session.screen_text(), timeout=3)
    session.send_text("1")  # closes it, and only that
    ok &= es.expect_display(session, "0.500000000", "the help screen's key does nothing else", timeout=3)
    return ok


def marker_places(session):
    places = []
    for row, line in enumerate(session.screen(), start=1):
        col = line.find(es.MARKER)
        while col >= 0:
            places.append((row, col + 1))
            col = line.find(es.MARKER, col + 1)
    return places


# (what is sent, button selected afterwards); the marker starts at ENTER (26).
MOVES = [
    (("key", "Up"), 16),
    (("key", "Right"), 17),
    (("key", "Down"), 27),
    (("key", "Left"), 26),
    (("bytes", b"\x1b[A"), 16),  # normal cursor mode
    (("bytes", b"\x1bOB"), 26),  # application cursor mode
]


def check_arrows(session):
    ok = True
    for (kind, what), button in MOVES:
        if kind == "key":
            session.send_keys(what)
        else:
            session.send_bytes(what)
        want = es.marker_cells(button)
        ok &= th.expect(session, lambda: marker_places(session) == want,
                        "arrow %r selects button %d" % (what, button),
                        lambda: "marker at %s, want %s" % (marker_places(session), want), timeout=3)
    return ok


def main(binary):
    ok = True
    # The two describe the mouse and the keypad differently.
    for term in ("xterm-256color", "screen"):
        print("TERM=%s" % term)
        with th.Session([binary], term=term) as session:
            session.wait_for("0.000000000")
            ok &= check_arithmetic_keys(session)
            ok &= check_ignored_input(session)
            ok &= check_arrows(session)
            ok &= check_function_keys(session)
            ok &= es.expect_escape_ends(session, "ESC after all that ends mero")
    return ok


if __name__ == "__main__":
    th.run_script(main)
