"""What a terminal sends besides keys is never typed.

Usage: python3 test_terminal_replies.py <path to mero>

Replies to questions some other program asked the terminal (its colours,
its cursor, its settings, its clipboard), reports, and control sequences
longer than any key's, some of many thousand bytes, arrive in the pane
followed at once by a 7.  Each is swallowed whole: the 7 is the only key,
and data.log has one press.  So is a long one that a slow link splits
with a pause shorter than a second.  A sequence whose end never comes is
dropped once it is clearly not coming, and keys typed after that act
again.
"""

import base64

import os
import sys
import time

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tmux_harness as th  # noqa: E402
import e2e_screens as es  # noqa: E402
from e2e_files import file_bytes, press_names  # noqa: E402

SEQUENCES = [
    ("OSC 11 background colour, ended by ST", b"\x1b]11;rgb:1234/5678/9abc\x1b\\"),
    ("OSC 10 text colour, ended by BEL", b"\x1b]10;rgb:ffff/ffff/ffff\x07"),
    ("DCS settings reply", b"\x1bP1$r0;1m\x1b\\"),
    ("APC reply", b"\x1b_Gi=31;OK\x1b\\"),
    ("device attributes", b"\x1b[?62;22;52c"),
    ("a CSI of 44 bytes", b"\x1b[" + b"1;" * 20 + b"5m"),
    ("an SGR mouse report of 48 bytes", b"\x1b[<0;" + b"1" * 40 + b";5M"),
]

# A clipboard's text as a terminal answers OSC 52: some 8000 characters of
# base64, full of digits and letters that are keys of the face.
CLIPBOARD = base64.b64encode(("01 STO + 1 RCL 2 x<>y GTO 42 W\n" * 200).encode())
DIGITS = b"5" * 6000

LONG_SEQUENCES = [
    ("an OSC 52 clipboard reply of %d bytes" % len(CLIPBOARD), b"\x1b]52;c;" + CLIPBOARD + b"\x07"),
    ("an OSC 11 reply of 6000 digits", b"\x1b]11;" + DIGITS + b"\x1b\\"),
    ("a DCS reply of 6000 digits", b"\x1bP1$r" + DIGITS + b"\x1b\\"),
    ("a CSI of 6000 digits", b"\x1b[" + DIGITS + b"m"),
    ("a keyboard protocol answer of 6000 digits", b"\x1b[?" + DIGITS + b"u"),
]

# Within a second of the rest, as over a slow link.
SPLIT_S = 0.5

# Unterminated: dropped once it has stopped for a second; the gap before
# the key is that time with room to spare, since the behaviour under test
# is a timeout.
UNENDED = ("an OSC that never ends", b"\x1b]11;rgb:12")
GAP_S = 1.5


def check_swallowed(binary, name, data, gap=0.0, split=None):
    """data, then a 7 after gap seconds; split: a pause of that many seconds
    halfway through data."""
    with th.Session([binary]) as session:
        try:
            session.wait_for("0.000000000")
            if split:
                session.send_bytes(data[:len(data) // 2])
                time.sleep(split)
                session.send_bytes(data[len(data) // 2:])
            else:
                session.send_bytes(data)
            if gap:
                time.sleep(gap)
            session.send_text("7")
            ok = es.expect_display(session, "7", "%s: only the 7 after it acts" % name)
            ok &= es.expect_escape_ends(session, "%s: ESC ends mero" % name)
        except th.HarnessError as error:
            return th.report(False, name, str(error))
        names = press_names(file_bytes(session.workdir, "data.log"))
        return ok & th.report(names == ["7"], "%s: data.log has the 7 alone" % name,
                              "%d presses: %r" % (len(names), names[:12]))


def main(binary):
    ok = True
    for name, data in SEQUENCES + LONG_SEQUENCES:
        ok &= check_swallowed(binary, name, data)
    name, data = LONG_SEQUENCES[0]
    ok &= check_swallowed(binary, "%s, split by %.1f s" % (name, SPLIT_S), data, split=SPLIT_S)
    ok &= check_swallowed(binary, UNENDED[0], UNENDED[1], gap=GAP_S)
    return ok


if __name__ == "__main__":
    th.run_script(main)
