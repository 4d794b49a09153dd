"""What the terminal sends for a key becomes the DOS key code mero expects.

Usage: python3 test_keys.py <path to mero>

Keys go in through tmux as a terminal would send them; their effect is
read off the display line (row 4) and the selection marker.
"""

import os
import sys

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tmux_harness as th  # noqa: E402

DISPLAY_ROW = 4
MARKER = "\u25c4"  # the selection marker


def display(session):
    return session.screen()[DISPLAY_ROW - 1].strip()


def expect_display(session, text, name, quiet=False):
    try:
        session.wait_for(lambda: display(session) == text, timeout=3, what="display %r" % text)
        return quiet or th.report(True, name)
    except th.HarnessError:
        return th.report(False, name, "display shows %r, want %r" % (display(session), text))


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
        ok &= expect_display(session, "12", "ignored: %s" % name)
        session.send_keys("BSpace")
        ok &= expect_display(session, "0.000000000", "Backspace clears after %s" % name, quiet=True)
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
        ok &= expect_display(session, expected, "keys %s" % " ".join(keys))
    return ok


def marker_places(session):
    places = []
    for row, line in enumerate(session.screen(), start=1):
        col = line.find(MARKER)
        while col >= 0:
            places.append((row, col + 1))
            col = line.find(MARKER, col + 1)
    return places


def marker_beside(button):
    """The two marker cells of a button, by the face geometry."""
    face_row, face_col = (button - 1) // 10 + 1, (button - 1) % 10 + 1
    return [(4 * face_row + 5, 7 * face_col + 5), (4 * face_row + 6, 7 * face_col + 5)]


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
        want = marker_beside(button)
        name = "arrow %r selects button %d" % (what, button)
        try:
            session.wait_for(lambda: marker_places(session) == want, timeout=3, what=name)
            ok &= th.report(True, name)
        except th.HarnessError:
            ok &= th.report(False, name, "marker at %s, want %s" % (marker_places(session), want))
    return ok


def main():
    if len(sys.argv) != 2:
        print("usage: test_keys.py <mero binary>")
        return 2
    binary = os.path.abspath(sys.argv[1])
    ok = True
    # The two describe the mouse and the keypad differently.
    for term in ("xterm-256color", "screen"):
        print("TERM=%s" % term)
        with th.Session([binary], term=term) as session:
            session.wait_for("0.000000000")
            ok &= check_arithmetic_keys(session)
            ok &= check_ignored_input(session)
            ok &= check_arrows(session)
            session.send_keys("Escape")
            ok &= th.report(session.wait_exit(timeout=5) == 0, "ESC after all that ends mero")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
