"""A program listing pasted into PRGM mode and copied out of it, in a real
terminal.

Usage: python3 test_program_clipboard.py <path to mero>

The listing goes in through tmux's paste-buffer -p (its line ends become
CR, as a terminal sends them).  Taken, it leaves in state.log the rows
that --load-program of the same text leaves; U puts the old program back;
a listing with a changed row is refused on the error line with its line
number and changes nothing.  Y in PRGM mode offers the listing through
OSC 52, which tmux with set-clipboard on keeps as its newest buffer: the
same text --list prints.  Bytes that are no UTF-8 in a pasted listing
are read as --load-program reads them, with its messages and line
numbers.
"""

import os
import re
import shutil
import sys
import tempfile

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tmux_harness as th  # noqa: E402
import e2e_screens as es  # noqa: E402
import e2e_files as ef  # noqa: E402

TITLE = "Hypotenuse \u221a(x\u00b2+y\u00b2)"

# Fields, names and both, with a comment; the check line is added below.
ROWS = """# the legs in X and Y
01     42 11   x^2
x<>y
x\u00b2
04        40   +
sqrt
"""

PRGM_PASTED = "listing (05 rows) pasted as the program; U undoes it"


def program_lines(lines):
    """Title, pointer, last row and the hundred rows of state.log."""
    return lines[18:122]


def with_check_line(title, rows_text, directory, binary):
    """The listing with its check line, worked out here from the rows the
    listing gives in state.log."""
    rc, _, err = ef.run([binary, "--load-program", "-"], directory, (title + "\n" + rows_text).encode())
    if rc != 0:
        raise th.HarnessError("the listing does not load: %r" % err)
    return "%s\n%s%s\n" % (title, rows_text, ef.check_line_of(ef.state_lines(directory)).decode())


def pasted_and_copied(binary, top):
    ok = True
    loaded, pasted = os.path.join(top, "loaded"), os.path.join(top, "pasted")
    os.mkdir(loaded)
    os.mkdir(pasted)
    listing = with_check_line(TITLE, ROWS, loaded, binary)
    rc, _, err = ef.run([binary, "--load-program", "-"], loaded, listing.encode())
    ok &= th.report(rc == 0, "--load-program takes the listing with its check line", err.decode())
    want = program_lines(ef.state_lines(loaded))
    rc, listed, _ = ef.run([binary, "--list"], loaded)

    with ef.MeroIn(binary, pasted) as session:
        session.wait_face()
        session.tmux("set-option", "-g", "set-clipboard", "on")
        session.send_text("W1+2")  # P/R, then an old program of three rows
        ok &= es.expect_display(session, "03-        2", "an old program recorded")

        session.paste(listing)
        ok &= es.expect_display(session, "00-", "the pasted listing puts the pointer on row 0")
        ok &= es.expect_notice(session, PRGM_PASTED, "the notice says it was pasted")
        ok &= th.report("PRGM" in session.screen()[es.STATUS_ROW - 1], "still in PRGM mode",
                        session.screen()[es.STATUS_ROW - 1])

        session.send_text("Y")
        notice = "listing (05 rows) offered to the terminal's clipboard; mero --list prints it"
        ok &= es.expect_notice(session, notice, "Y in PRGM mode: the notice")
        ok &= th.expect(session, lambda: session.tmux("show-buffer").encode() == listed,
                        "Y in PRGM mode: the clipboard holds what --list prints",
                        lambda: "buffer %r, --list %r" % (session.tmux("show-buffer"), listed), timeout=4)

        session.send_text("U")
        ok &= es.expect_display(session, "03-        2", "U: the old program, the pointer where it was")
        session.send_text("Y")
        ok &= th.expect(session, lambda: session.tmux("show-buffer").startswith("program title (max 60 characters)\n"
                                                                                "01         1   1\n"),
                        "U: the old title and rows are back",
                        lambda: "buffer %r" % session.tmux("show-buffer"), timeout=4)

        session.paste(listing)
        ok &= es.expect_display(session, "00-", "pasted again")
        # A row changed on the way: the check line, on the last line, tells.
        changed = listing.replace("\nsqrt\n", "\nx\u00b2\n")
        rows_given = "%04X" % ef.crc16_ccitt_false((TITLE.encode("cp437") + b"".join(
            want[5 + i] for i in range(4))) + b"05-    42 11")
        message = "Paste line %d: check %s, listing gives %s - press any key to continue" % (
            len(changed.splitlines()), listing.splitlines()[-1][-4:], rows_given)
        session.send_text(">>")  # SST twice: the pointer on row 2
        ok &= es.expect_display(session, "02-       34", "SST", quiet=True)
        session.paste(changed)
        ok &= es.expect_notice(session, message, "a changed row is refused with the check line's number")
        session.send_text("7")
        ok &= th.expect(session, lambda: session.notice() == "" and es.display(session) == "02-       34",
                        "a key takes the message away; the pointer stays",
                        lambda: "bottom row %r, display %r" % (session.notice(), es.display(session)), timeout=4)
        ok &= es.expect_escape_ends(session)

    have = program_lines(ef.state_lines(pasted))
    have_at_row_0 = have[:1] + [b"PROGRAM INDEX AT ROW: 0"] + have[2:]
    ok &= th.report(have[1] == b"PROGRAM INDEX AT ROW: 2" and have_at_row_0 == want,
                    "state.log holds the rows and title --load-program gives, untouched by the refusal",
                    repr([(a, b) for a, b in zip(want, have_at_row_0) if a != b][:3]))
    names = ef.press_names(ef.file_bytes(pasted, "data.log"))
    ok &= th.report(len(names) == 6 and names[1:4] == ["1", "+", "2"],
                    "data.log: the keys (P/R, 1, +, 2, SST, SST), nothing for a paste, Y or U", repr(names))
    return ok


def full_program(binary, top):
    """99 rows with a comment each, some 7 KB: the paste takes them all, and
    Y offers the whole listing in one OSC 52 text."""
    ok = True
    loaded, pasted = os.path.join(top, "full-loaded"), os.path.join(top, "full-pasted")
    os.mkdir(loaded)
    os.mkdir(pasted)
    names = ["SIN", "STO + 1", "GTO 42", "FIX 4", "x\u00b2", "RCL 9", "R/S", "ENTER", "7"]
    rows = "".join("%-12s# row %d of the full program, a comment that makes the paste long\n" % (names[i % len(names)], i + 1) for i in range(99))
    listing = with_check_line("Full", rows, loaded, binary)
    rc, listed, err = ef.run([binary, "--list"], loaded)
    ok &= th.report(rc == 0 and len(listed.splitlines()) == 101 and len(listing) > 4096,
                    "a listing of 99 rows, %d bytes" % len(listing), err.decode())
    with ef.MeroIn(binary, pasted) as session:
        session.wait_face()
        session.tmux("set-option", "-g", "set-clipboard", "on")
        session.send_text("W")
        session.paste(listing)
        ok &= th.expect(session, lambda: session.notice().startswith("listing (99 rows) pasted"),
                        "the 99 rows are pasted", lambda: "bottom row %r" % session.notice(), timeout=8)
        session.send_text("Y")
        ok &= th.expect(session, lambda: session.tmux("show-buffer").encode() == listed,
                        "Y offers all 99 rows and the check line",
                        lambda: "buffer of %d bytes" % len(session.tmux("show-buffer")), timeout=4)
        ok &= es.expect_escape_ends(session)
    return ok


# 31-row listings with bytes that are no UTF-8 in a comment, a row and the
# title.  The paste reads the bytes that came, as --load-program reads
# them: the first is taken whole, the others refused on the same line.
MORE_ROWS = b"".join(b"%d\n" % (i % 10) for i in range(30))
BROKEN_LISTINGS = [
    ("a comment holding \\xe9", b"Broken\n1  # caf\xe9\n" + MORE_ROWS),
    ("a row holding \\xfe", b"Broken\n5\xfe\n" + MORE_ROWS),
    ("a title holding \\xff", b"Broken \xff\n1\n" + MORE_ROWS),
]

PRESS_ANY_KEY = " - press any key to continue"
ERROR_TEXT_MAX = 51  # the error line's text before PRESS_ANY_KEY
BRIEF_FORMS = {b'the title holds "\\xff", which code page 437 has not': "a title sign not in code page 437"}


def broken_bytes(binary, top):
    ok = True
    for number, (name, listing) in enumerate(BROKEN_LISTINGS):
        loaded, pasted = os.path.join(top, "broken-loaded-%d" % number), os.path.join(top, "broken-pasted-%d" % number)
        os.mkdir(loaded)
        os.mkdir(pasted)
        rc, _, err = ef.run([binary, "--load-program", "-"], loaded, listing)
        refusal = re.match(rb"mero: standard input line (\d+): (.*)\n", err)
        if rc == 0:
            want = PRGM_PASTED.replace("05", "31")
        elif refusal:
            # Where --load-program's words do not fit the error line, fewer.
            text = "Paste line %s: %s" % (refusal.group(1).decode(), refusal.group(2).decode())
            if len(text) > ERROR_TEXT_MAX:
                text = "Paste line %s: %s" % (refusal.group(1).decode(), BRIEF_FORMS[refusal.group(2)])
            want = text + PRESS_ANY_KEY
        else:
            ok &= th.report(False, "%s: --load-program refuses it with a line number" % name, repr(err))
            continue
        with ef.MeroIn(binary, pasted) as session:
            session.wait_face()
            session.send_text("W")
            es.expect_display(session, "00-", "P/R", quiet=True)
            session.paste(listing)
            ok &= es.expect_notice(session, want, "%s: the paste says what --load-program says" % name)
            if rc != 0:
                session.send_text("7")
                ok &= es.expect_display(session, "00-", "%s: a key takes the message away, untyped" % name)
            ok &= es.expect_escape_ends(session)
        if rc == 0:
            have, loaded_rows = program_lines(ef.state_lines(pasted)), program_lines(ef.state_lines(loaded))
            ok &= th.report(have == loaded_rows, "%s: state.log holds what --load-program gives" % name,
                            repr([(a, b) for a, b in zip(loaded_rows, have) if a != b][:3]))
    return ok


def main(binary):
    top = tempfile.mkdtemp(prefix="mero-e2e-listing-")
    try:
        return pasted_and_copied(binary, top) & full_program(binary, top) & broken_bytes(binary, top)
    finally:
        shutil.rmtree(top, ignore_errors=True)


if __name__ == "__main__":
    th.run_script(main)
