"""Paste into X, copy X out, and Ctrl-L, in a real terminal.

Usage: python3 test_paste.py <path to mero>

Pastes go in through tmux's paste-buffer -p, which marks them as a
terminal does once the program has asked for bracketed paste.  A number
becomes X; anything else brings a message on the bottom row that the
next key takes away without acting.  In PRGM mode every paste is refused,
and so is one during a run, which goes on meanwhile.
The shell gets its terminal back without bracketed paste after exit,
Ctrl-Z and a crash: what is pasted there then echoes bare.  Y offers X to
the clipboard through OSC 52, which tmux with set-clipboard on keeps as
its newest buffer.  Ctrl-L draws over whatever else wrote to the
terminal, also while a screen waits for its key.
"""

import os
import shlex
import signal
import sys

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tmux_harness as th  # noqa: E402
import e2e_screens as es  # noqa: E402
import e2e_files as ef  # noqa: E402
from e2e_files import file_bytes, press_names  # noqa: E402

ERROR_ROW = 25
PASTE_START = "^[[200~"  # how a tty echoes the paste mark


def bottom_row(session):
    return session.screen()[ERROR_ROW - 1].strip()


def on_face(session):
    session.wait_for("M E R O - T A B L E T")
    session.wait_for("0.000000000")


# (text pasted, display afterwards): each after Backspace (CLx), so it
# replaces X.
GOOD_PASTES = [
    (" 42 ", "42.000000000"),
    ("-2.5e-3", "-0.002500000"),
    ("1E300", "1.000000000E+300"),
    ("0.1\n", "0.100000000"),
    ("+.5e+1", "5.000000000"),
]

# Texts that are no number; each hides bytes that would act if they were
# typed: digits, operators, a Ctrl-C, an ESC, the start of the paste's
# own end mark.
BAD_PASTES = [
    ("1,5", "Paste: not a number"),
    ("--1", "Paste: not a number"),
    ("1e", "Paste: not a number"),
    ("abc", "Paste: not a number"),
    ("1 2", "Paste: not a number"),
    ("5+", "Paste: not a number"),
    ("4\x032", "Paste: not a number"),
    ("1\x1b2", "Paste: not a number"),
    ("1\x1b[2012", "Paste: not a number"),
    ("1e999", "Paste: number out of range"),
    ("1" * 300, "Paste: too long"),
]


def check_refused(session, text, message, display, name):
    """A refused paste: its message waits; a 7 takes it away untyped."""
    session.paste(text)
    ok = th.expect(session, lambda: bottom_row(session) == message + " - press any key to continue",
                   "%s: %r refused" % (name, text[:20]),
                   lambda: "bottom row %r" % bottom_row(session), timeout=4)
    ok &= th.report(es.display(session) == display, "%s: %r changed nothing" % (name, text[:20]),
                    es.display(session))
    session.send_text("7")
    ok &= th.expect(session, lambda: bottom_row(session) == "" and es.display(session) == display,
                    "%s: a key takes the message away, untyped" % name,
                    lambda: "bottom row %r, display %r" % (bottom_row(session), es.display(session)),
                    timeout=4, quiet=True)
    return ok


def check_exec_mode(binary):
    ok = True
    with th.Session([binary]) as session:
        on_face(session)
        session.send_text("12")
        session.paste("-2.5e-3")
        ok &= es.expect_display(session, "-0.002500000", "a paste ends typing and becomes X")
        session.send_text("+")
        ok &= es.expect_display(session, "11.997500000", "the typed number was lifted under it")
        for text, display in GOOD_PASTES:
            session.send_keys("BSpace")
            es.expect_display(session, "0.000000000", "CLx", quiet=True)
            session.paste(text)
            ok &= es.expect_display(session, display, "paste %r" % text)

        session.send_text("3")
        ok &= es.expect_display(session, "3", "a digit after a paste starts a new number")
        for text, message in BAD_PASTES:
            ok &= check_refused(session, text, message, "3", "RUN mode")
        session.send_text("4")
        ok &= es.expect_display(session, "34", "typing goes on after the refusals")
        ok &= es.expect_escape_ends(session)
        # The keys that answered the messages are no presses either.
        want = ["1", "2", "+"] + ["CLx"] * len(GOOD_PASTES) + ["3", "4"]
        names = press_names(file_bytes(session.workdir, "data.log"))
        ok &= th.report(names == want, "data.log: a line for every key, none for a paste", repr(names))
    return ok


def check_prgm_mode(binary):
    ok = True
    with th.Session([binary]) as session:
        on_face(session)
        # The marker starts on ENTER (26); P/R is button 33.
        session.send_keys("Down", "Left", "Left", "Left", "Space")
        ok &= es.expect_display(session, "00-", "P/R enters PRGM mode")
        for text in ("42", "abc"):
            ok &= check_refused(session, text, "No paste while programming or running", "00-", "PRGM mode")
        session.send_keys("Space")
        ok &= es.expect_display(session, "0.000000000", "P/R leaves PRGM mode, X as it was")
        session.paste("42")
        ok &= es.expect_display(session, "42.000000000", "back in RUN mode a paste works")
        ok &= es.expect_escape_ends(session)
    return ok


def check_run_goes_on(binary):
    """A paste during a run is refused on the bottom row, and the run goes
    on without waiting for a key."""
    ok = True
    with th.Session([binary]) as session:
        on_face(session)
        ef.key_counting_program(session)
        ef.start_run(session)
        session.paste("42")
        ok &= th.expect(session, lambda: bottom_row(session) == "No paste while programming or running",
                        "during a run: refused on the bottom row, no key awaited",
                        lambda: "bottom row %r" % bottom_row(session), timeout=4)
        before = es.display(session)
        ok &= th.expect(session, lambda: es.display(session) != before and
                        session.screen()[es.STATUS_ROW - 1].rstrip().endswith("EXEC"),
                        "during a run: the run goes on", lambda: "display %r" % es.display(session), timeout=4)
        ef.stop_run(session)
        ok &= es.expect_escape_ends(session)
    return ok


def expect_copied(session, text, name):
    notice = "X offered to the terminal's clipboard: " + text
    ok = th.expect(session, lambda: bottom_row(session) == notice, "%s: the notice for %s" % (name, text),
                   lambda: "bottom row %r" % bottom_row(session), timeout=4)
    ok &= th.expect(session, lambda: session.tmux("show-buffer") == text, "%s: the clipboard holds %s" % (name, text),
                    lambda: "buffer %r" % session.tmux("show-buffer"), timeout=4)
    return ok


def check_copy(binary):
    ok = True
    with th.Session([binary]) as session:
        on_face(session)
        session.tmux("set-option", "-g", "set-clipboard", "on")
        session.send_text("2\r3/Y")
        ok &= expect_copied(session, "0.6666666666666666", "Y")
        session.send_text("\x7f0.1y")
        ok &= expect_copied(session, "0.1", "y")
        session.send_text("5")
        ok &= es.expect_display(session, "0.15", "the key after a copy acts as usual: typing goes on")
        ok &= th.report(bottom_row(session) == "", "and takes the notice away", bottom_row(session))

        session.send_text("\x7f2\r3/Y")
        ok &= expect_copied(session, "0.6666666666666666", "Y again")
        session.tmux("paste-buffer", "-p", "-t", "e2e")
        ok &= es.expect_display(session, "0.666666667", "the copy pasted back")
        session.send_text("-")
        ok &= es.expect_display(session, "0.000000000", "pasted back, it is X to the last bit")
        ok &= es.expect_escape_ends(session)
    return ok


def check_ctrl_l(binary):
    ok = True
    face = es.face_lines()
    with th.Session([binary]) as session:
        ok &= es.expect_screen(session, es.first_start_lines(), "the face")
        session.write_to_pane("\033[10;10Hsomething else\033[20;1Hwrote here")
        session.wait_for("something else")
        session.send_keys("C-l")
        ok &= es.expect_screen(session, es.first_start_lines(), "Ctrl-L: the face whole again, the hint too")

        session.send_text("h")
        help_screen = session.wait_for(lambda: "M E R O - T A B L E T" not in session.screen_text()
                                       and session.screen(), what="the help screen")
        session.write_to_pane("\033[2;2Hsomething else")
        session.wait_for("something else")
        session.send_keys("C-l")
        ok &= es.expect_screen(session, help_screen, "Ctrl-L on the help screen: redrawn, still waiting")
        session.send_text("5")
        ok &= es.expect_screen(session, face, "a key closes the help screen, untyped")
        ok &= es.expect_escape_ends(session)
    return ok


def echoes_bare(session, name):
    """Pastes into a terminal given back: the tty echoes the text with no
    paste marks around it."""
    session.paste("4711")
    try:
        session.wait_for("4711", timeout=4)
    except th.HarnessError as error:
        return th.report(False, name, str(error))
    return th.report(PASTE_START not in session.screen_text(), name, session.screen_text())


def check_given_back(binary):
    ok = True
    with th.Session([binary]) as session:
        on_face(session)
        session.send_keys("Escape")
        session.wait_for(th.AFTER_MARK)
        ok &= echoes_bare(session, "after exit: no bracketed paste")

    with th.Session(["sh", "-c", 'ulimit -c 0; exec "$0"', binary]) as session:
        on_face(session)
        os.kill(session.program_pid(), signal.SIGSEGV)
        session.wait_for(th.AFTER_MARK)
        ok &= echoes_bare(session, "after a crash: no bracketed paste")

    with th.Session(["env", "PS1=$ ", "sh", "-i"]) as session:
        session.wait_for("$")
        session.send_text(shlex.quote(binary) + "\n")
        on_face(session)
        session.send_keys("C-z")
        session.wait_for("Stopped")
        ok &= echoes_bare(session, "after Ctrl-Z: no bracketed paste")
        session.send_keys("C-u")
        session.send_text("fg\n")
        on_face(session)
        session.paste("42")
        ok &= es.expect_display(session, "42.000000000", "after fg: a paste is one paste again")
        session.send_keys("Escape")
        session.wait_for(es.VERSION_LINE)
    return ok


def main(binary):
    ok = check_exec_mode(binary)
    ok &= check_prgm_mode(binary)
    ok &= check_run_goes_on(binary)
    ok &= check_copy(binary)
    ok &= check_ctrl_l(binary)
    ok &= check_given_back(binary)
    return ok


if __name__ == "__main__":
    th.run_script(main)
