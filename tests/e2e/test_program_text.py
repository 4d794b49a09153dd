"""Programs as text: --list and --load-program with the real binary, a
loaded program run in the terminal against the same keys in batch mode,
and the lock a running calculator holds.

Usage: python3 test_program_text.py <path to mero>
"""

import os
import shutil
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tmux_harness as th  # noqa: E402
import e2e_screens as es  # noqa: E402
import e2e_files as ef  # noqa: E402

# The keys of a 99-row program recorded in PRGM mode by a batch run: every
# function either plane records, the prefixes with their digits, and two
# filler rows that recording past the end makes steps (GTO . 89).
FULL_PROGRAM = " ".join([
    "sqrt e^x 10^x y^x 1/x CHS 7 8 9 / % SIN COS TAN EEX 4 5 6 * R/S rdown x<>y CLx ENTER 1 2 3 - 0 . sigma+ +",
    "GTO 12 GTO 05 STO 3 RCL 5 STO + 1 STO - 2 STO * 3 STO / 4",
    "x^2 LN LOG >h.ms >h pi FIX 4 SCI 2 ENG 3 x<=y >r >p SIN-1 COS-1 TAN-1 x! DEG RAD GRD x=0 PSE REG Lastx",
    "x,r y,r L.R. >rad RAN# INT FRC x s sigma- >deg",
    "GTO 99 GTO 00 STO 0 STO 9 RCL 0 RCL 9 STO + 9 STO - 0 STO * 9 STO / 0 FIX 0 SCI 9 ENG 0",
    "GTO . 89 SIN x<>y ENTER 1 2 3 4 5 6 7",
])

TITLE = "\u03a3 x\u00b2 \u2264 #1 \u00bd"

# Root of the sum of the squares of 1..n, n in X; fields and names mixed.
SQUARES = """Root of 1^2 + ... + n^2
# n in X; R1 counts down, R2 sums
01     44  1   STO 1
0
STO 2
04     45  1   RCL 1     # the loop
x=0
GTO 13
x\u00b2
08  44 40  2   STO + 2
1
STO - 1
PSE
12     22  4   GTO 04
RCL 2
\u221ax
15  42  7  4   FIX 4
"""


def run(binary, args, cwd, stdin=b""):
    p = subprocess.run([binary, *args], cwd=cwd, input=stdin, capture_output=True, timeout=30)
    return p.returncode, p.stdout, p.stderr.decode("utf-8", "replace")


def round_trip(binary, top):
    """A full program listed and loaded into another directory comes back
    with the same title and rows, byte for byte in state.log."""
    ok = True
    first, second = os.path.join(top, "first"), os.path.join(top, "second")
    os.mkdir(first)
    os.mkdir(second)
    rc, _, err = run(binary, ["--load-program", "-"], first, (TITLE + "\n").encode())
    ok &= th.report(rc == 0, "a listing of a title alone loads", err)
    rc, _, err = run(binary, ["--save", "-e", "P/R " + FULL_PROGRAM + " P/R"], first)
    lines = ef.state_lines(first)
    ok &= th.report(rc == 0 and lines[20] == b"PROGRAM LAST ROW AT:  99", "batch keys record 99 rows",
                    repr((rc, err, lines[20:21])))
    rc, listing, err = run(binary, ["--list"], first)
    ok &= th.report(rc == 0 and len(listing.splitlines()) == 101 and listing.decode().startswith(TITLE + "\n"),
                    "--list prints the title, 99 rows and the check line", repr((rc, err, listing[:80])))
    run(binary, ["--save", "-e", "42 STO 5"], second)
    rc, _, err = run(binary, ["--load-program", "-"], second, listing)
    after = ef.state_lines(second)
    ok &= th.report(rc == 0 and after[18] == lines[18] and after[22:122] == lines[22:122],
                    "the listing loads back to the same title and rows, byte for byte",
                    repr((rc, err, [(a, b) for a, b in zip(lines, after) if a != b][:3])))
    ok &= th.report(after[2] == b"X:      4.2000000000E+01" and after[13] == b"5:  4.2000000000E+01"
                    and after[19] == b"PROGRAM INDEX AT ROW: 0",
                    "loading keeps the stack and registers and puts the pointer on row 0", repr(after[2:20]))
    with open(os.path.join(top, "listing.txt"), "wb") as f:
        f.write(listing)
    rc, again, err = run(binary, ["--list"], second)
    ok &= th.report(again == listing, "listing the loaded program gives the same text", err)

    # A listing that is refused changes nothing.
    before = ef.snapshot(second)
    rows = listing.split(b"\n")
    bad = b"\n".join(rows[:5] + [b"05 frob"] + rows[6:])
    rc, out, err = run(binary, ["--load-program", os.path.join(top, "bad.txt")], second)
    ok &= th.report(rc == 1 and err.startswith("mero: cannot read ") and ef.snapshot(second) == before,
                    "a listing that cannot be read is refused with status 1", err)
    with open(os.path.join(top, "bad.txt"), "wb") as f:
        f.write(bad)
    rc, out, err = run(binary, ["--load-program", os.path.join(top, "bad.txt")], second)
    ok &= th.report(rc == 2 and err == "mero: %s line 6: unknown name \"frob\"\n" % os.path.join(top, "bad.txt")
                    and ef.snapshot(second) == before, "a bad row is refused with its line, nothing changes",
                    repr((rc, err)))
    unchecked = listing.split(b"# 99 rows")[0]
    rc, out, err = run(binary, ["--load-program", "-"], second, unchecked + b"SIN\n")
    ok &= th.report(rc == 2 and err == "mero: standard input line 101: more than 99 rows\n"
                    and ef.snapshot(second) == before, "a 100th row is refused, nothing changes", err)
    return ok


def terminal_against_batch(binary, top):
    """A program loaded from text gives the same X in the terminal as in batch mode."""
    ok = True
    cases = [
        ("squares", SQUARES, "3", ["3"]),
        ("hypotenuse", "Hypotenuse\nx\u00b2\nx\u2194y\nx^2\n+\nsqrt\n", "5 ENTER 12", ["5", "Enter", "1", "2"]),
    ]
    for name, listing, keys, terminal_keys in cases:
        directory = os.path.join(top, name)
        os.mkdir(directory)
        rc, _, err = run(binary, ["--load-program", "-"], directory, listing.encode())
        ok &= th.report(rc == 0, "%s: the listing loads" % name, err)
        rc, out, err = run(binary, ["-e", keys + " R/S"], directory)
        batch_x = out.decode().strip()
        ok &= th.report(rc == 0 and batch_x != "", "%s: batch mode runs it" % name, repr((rc, out, err)))
        with ef.MeroIn(binary, directory) as session:
            session.wait_face()
            session.send_keys(*terminal_keys)
            # The marker starts on ENTER (26); R/S is five buttons to its left.
            session.send_keys("Left", "Left", "Left", "Left", "Left", "Space")
            ok &= es.expect_display(session, batch_x, "%s: the terminal shows the X batch mode printed (%s)"
                                    % (name, batch_x), timeout=20)
            ok &= th.report(session.screen()[es.STATUS_ROW - 1].rstrip().endswith("RUN"),
                            "%s: the run has ended" % name, session.screen()[es.STATUS_ROW - 1])
            ok &= es.expect_escape_ends(session)
    return ok


def lock_held_by_a_calculator(binary, top):
    """While a calculator runs in a directory, writing runs are refused
    with status 4 and change nothing; reading runs go on."""
    ok = True
    directory = os.path.join(top, "locked")
    os.mkdir(directory)
    run(binary, ["--save", "-e", "7"], directory)
    with ef.MeroIn(binary, directory) as session:
        session.wait_face()
        es.expect_display(session, "7.000000000", "the calculator runs", quiet=True)
        before = ef.snapshot(directory)
        for args in (["--save", "-e", "1"], ["--log", "-e", "1"], ["--load-program", "-"]):
            rc, out, err = run(binary, args, directory, b"title\nSIN\n")
            ok &= th.report(rc == 4 and out == b"" and err == "mero: another MERO is running in this directory\n",
                            "%s is refused with status 4 while a calculator runs" % " ".join(args),
                            repr((rc, out, err)))
        rc, out, err = run(binary, ["-e", "3 +"], directory)
        ok &= th.report((rc, out) == (0, b"10.000000000\n"), "a read-only run goes on beside it", repr((rc, out, err)))
        rc, out, err = run(binary, ["--list"], directory)
        ok &= th.report(rc == 0 and out.startswith(b"program title"), "--list goes on beside it", repr((rc, err)))
        ok &= th.report(ef.snapshot(directory) == before, "nothing in the directory changed",
                        ef.snapshot_difference(before, ef.snapshot(directory)))
        ok &= es.expect_escape_ends(session)
    return ok


def terminal_safe(data):
    """Nothing in data a terminal would act on: UTF-8 without C0 (but LF), DEL or C1."""
    try:
        text = data.decode("utf-8")
    except UnicodeDecodeError:
        return False
    return not any((ord(c) < 0x20 and c != "\n") or 0x7F <= ord(c) <= 0x9F for c in text)


def nothing_raw_reaches_the_terminal(binary, top):
    """Field bytes of state.log are listed as their glyphs; a message that
    quotes a listing or a file name escapes what a terminal acts on."""
    ok = True
    directory = os.path.join(top, "hostile")
    os.mkdir(directory)
    # ESC c resets a terminal, ESC ] opens an OSC that swallows what
    # follows, 9Bh is CSI to a terminal reading C1 bytes.
    lines = ef.state_valid_text(0.0, title=b"\x1b]0;owned\x07").split(b"\r\n")
    lines[20] = b"PROGRAM LAST ROW AT:  2"
    lines[23] = b"01- \x1bc \x1b] 0;"
    lines[24] = b"02- \x07\x07 \x9b2 \x7fJ"
    ef.write_bytes(os.path.join(directory, "state.log"), b"\r\n".join(lines))
    rc, out, err = run(binary, ["--list"], directory)
    want = ("\u2190]0;owned\u2022\n"
            "01  \u2190c \u2190] 0;   ? ? ?\n"
            "02  \u2022\u2022 \u00a22 \u2302J   ? ? ?\n").encode() + ef.check_line_of(lines) + b"\n"
    ok &= th.report(rc == 0 and out == want and terminal_safe(out + err.encode()),
                    "--list shows field bytes as their glyphs", repr((rc, out, err)))

    # An OSC title, a screen clear, a NUL and a C1 CSI in a listing, and
    # a name that is no UTF-8.
    listing_cases = [
        (b"title\n\x1b]0;owned\x07\x1b[2J\n", 'line 2: holds the control character "\\x1b"'),
        (b"t\nSIN\n" + b"COS\x00\n", 'line 3: holds the control character "\\x00"'),
        (b"t\n\xc2\x9b2J\n", 'line 2: holds the control character "\\xc2\\x9b"'),
        (b"t\nSIN\n\xff\xfe\n", 'line 3: unknown name "\\xff\\xfe"'),
        (b"t\n" + b"x" * 200 + b"\n", 'line 2: unknown name "%s..."' % ("x" * 57)),
    ]
    for listing, message in listing_cases:
        before = ef.snapshot(directory)
        rc, out, err = run(binary, ["--load-program", "-"], directory, listing)
        ok &= th.report(rc == 2 and err == "mero: standard input %s\n" % message and ef.snapshot(directory) == before,
                        "a listing's refusal quotes %r escaped" % listing[:12], repr((rc, err)))
    name = "\x1b]0;owned\x07"
    rc, out, err = run(binary, ["--load-program", name], directory)
    ok &= th.report(rc == 1 and err == "mero: cannot read \\x1b]0;owned\\x07: No such file or directory\n",
                    "a file name is shown escaped", repr((rc, err)))
    rc, out, err = run(binary, ["--frob\x1bc"], directory)
    ok &= th.report(rc == 2 and err.startswith("mero: unknown argument '--frob\\x1bc'\n"),
                    "an unknown argument is shown escaped", repr((rc, err)))
    return ok


def lone_cr_line_ends(binary, top):
    """A listing whose lines end in CR alone loads as the program it is,
    not as a title holding the whole text."""
    ok = True
    directory = os.path.join(top, "mac")
    os.mkdir(directory)
    run(binary, ["--load-program", "-"], directory, b"old one\nSIN\n")
    rc, _, err = run(binary, ["--load-program", "-"], directory, b"Hyp\rx^2\rx<>y\rx^2\r+\rsqrt\r")
    rc2, listing, _ = run(binary, ["--list"], directory)
    ok &= th.report(rc == 0 and listing.decode().splitlines()[0] == "Hyp" and len(listing.splitlines()) == 7,
                    "CR line ends: the title, five rows and the check line", repr((rc, err, listing)))
    rc, out, err = run(binary, ["-e", "3 ENTER 4 R/S"], directory)
    ok &= th.report((rc, out) == (0, b"5.000000000\n"), "the program loaded from CR lines runs", repr((rc, out, err)))
    rc, _, err = run(binary, ["--load-program", "-"], directory, b"t\r\nSIN\rCOS\nfrob\r\n")
    ok &= th.report(rc == 2 and err == 'mero: standard input line 4: unknown name "frob"\n',
                    "lines are counted with each kind of line end", repr((rc, err)))
    return ok


def check_line(binary, top):
    """The check line --list ends with: a row changed after listing is
    refused on the check line with both values and nothing changes; a
    check line that does not parse is refused; no check line, no check."""
    ok = True
    directory = os.path.join(top, "check")
    os.mkdir(directory)
    rc, _, err = run(binary, ["--load-program", "-"], directory, SQUARES.encode())
    ok &= th.report(rc == 0, "a listing without a check line loads", err)
    rc, listing, err = run(binary, ["--list"], directory)
    state = ef.state_lines(directory)
    want = ef.check_line_of(state)
    ok &= th.report(rc == 0 and listing.endswith(b"\n" + want + b"\n") and want.startswith(b"# 15 rows, check "),
                    "--list ends with the rows and their check", repr((rc, err, listing[-60:], want)))
    rc, _, err = run(binary, ["--load-program", "-"], directory, listing)
    ok &= th.report(rc == 0 and ef.state_lines(directory)[18:123] == state[18:123], "the listing loads back unchanged",
                    repr((rc, err)))

    before = ef.snapshot(directory)
    changed = listing.replace(b"08  44 40  2   STO + 2", b"08  44 30  2   STO - 2")
    state[30] = b"08- 44 30  2"
    says, gives = want[-4:].decode(), ef.check_line_of(state)[-4:].decode()
    rc, _, err = run(binary, ["--load-program", "-"], directory, changed)
    ok &= th.report(rc == 2 and err == "mero: standard input line 17: the check line says %s, "
                    "the title and rows give %s\n" % (says, gives) and ef.snapshot(directory) == before,
                    "a changed row is refused on the check line with both values, nothing changes", repr((rc, err)))
    malformed = listing.replace(b" rows, check ", b" rows check ")
    rc, _, err = run(binary, ["--load-program", "-"], directory, malformed)
    ok &= th.report(rc == 2 and err.startswith("mero: standard input line 17: malformed check line")
                    and ef.snapshot(directory) == before, "a malformed check line is refused", repr((rc, err)))
    return ok


def title_line_ends(binary, top):
    """The glyphs of 0Ah and 0Dh in a title are refused on its line, from a
    file and from a paste on the face, and the program stays as it was:
    state.log would read either as the end of the title's line."""
    ok = True
    directory = os.path.join(top, "title-line-ends")
    os.mkdir(directory)
    run(binary, ["--load-program", "-"], directory, b"Kept\nSIN\n")
    before = ef.snapshot(directory)
    for glyph in ("\u25d9", "\u266a"):
        listing = ("T%sX\n5\n" % glyph).encode()
        rc, out, err = run(binary, ["--load-program", "-"], directory, listing)
        want = 'mero: standard input line 1: the title holds "%s", which state.log would read as a line end\n' % glyph
        ok &= th.report(rc == 2 and err == want and ef.snapshot(directory) == before,
                        "--load-program refuses %r in the title on line 1, nothing changes" % glyph,
                        repr((rc, err)))
    with ef.MeroIn(binary, directory) as session:
        session.wait_face()
        session.send_text("W")  # P/R
        ok &= es.expect_display(session, "00-", "PRGM mode", quiet=True)
        session.paste("T\u25d9X\n5\n")
        message = "Paste line 1: a title sign read as a line end - press any key to continue"
        ok &= es.expect_notice(session, message, "a pasted title holding \u25d9 is refused on line 1")
        session.send_text("7")
        ok &= es.expect_escape_ends(session)
    rc, out, err = run(binary, ["--list"], directory)
    ok &= th.report(rc == 0 and out.startswith(b"Kept\n01        23   SIN\n") and err == "",
                    "the next start finds the old title and program", repr((rc, out, err)))
    return ok


def main(binary):
    top = tempfile.mkdtemp(prefix="mero-e2e-text-")
    try:
        ok = round_trip(binary, top)
        ok &= terminal_against_batch(binary, top)
        ok &= lock_held_by_a_calculator(binary, top)
        ok &= nothing_raw_reaches_the_terminal(binary, top)
        ok &= lone_cr_line_ends(binary, top)
        ok &= check_line(binary, top)
        ok &= title_line_ends(binary, top)
        return ok
    finally:
        shutil.rmtree(top, ignore_errors=True)


if __name__ == "__main__":
    th.run_script(main)
