"""A terminal larger than curses can hold gets the size notice.

Usage: python3 test_huge_window.py <path to mero>

The pane's terminal is told sizes (TIOCSWINSZ, which also signals mero)
wider, taller or with more cells than curses can hold.  mero stays up and
shows, in the corner it keeps to, one line saying it cannot use the size;
keys typed meanwhile do nothing.  Back at 80x25 the face is whole again
and ESC ends mero in order.
"""

import fcntl
import os
import struct
import sys
import termios

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tmux_harness as th  # noqa: E402
import e2e_screens as es  # noqa: E402

# (columns, rows): past 16 bits, and too many cells.
HUGE = [(40000, 25), (80, 40000), (65535, 65535), (2000, 600)]


def too_large_notice(cols, rows):
    """The line centred in the 80x25 corner mero keeps to."""
    text = "MERO cannot use a %dx%d terminal; make it smaller. Esc quits." % (cols, rows)
    lines = [""] * 25
    lines[12] = " " * ((80 - len(text)) // 2) + text
    return lines


def set_size(session, cols, rows):
    fd = os.open(session.pane("#{pane_tty}"), os.O_RDWR | os.O_NOCTTY)
    try:
        fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", rows, cols, 0, 0))
    finally:
        os.close(fd)


def main(binary):
    ok = True
    with th.Session([binary]) as session:
        try:
            session.wait_for("0.000000000")
            pid = session.program_pid()
            for cols, rows in HUGE:
                set_size(session, cols, rows)
                ok &= es.expect_screen(session, too_large_notice(cols, rows), "%dx%d: the notice" % (cols, rows))
                ok &= th.report(th.process_alive(pid), "%dx%d: mero still runs" % (cols, rows))
            session.send_text("5+")
            # Ctrl-L follows them: once it has drawn the notice again over
            # what else wrote there, they have been read.
            session.write_to_pane("\033[13;1Hsomething else")
            session.wait_for("something else")
            session.send_keys("C-l")
            ok &= es.expect_screen(session, too_large_notice(*HUGE[-1]), "Ctrl-L draws the notice again")
            set_size(session, 80, 25)
            ok &= es.expect_screen(session, es.first_start_lines(),
                                     "80x25 again: the face, nothing typed meanwhile acted, the hint still there")
            ok &= es.expect_escape_ends(session)
            lines = session.lines_after_exit()
            ok &= th.report(lines == es.after_exit_lines(), "version line on the restored screen", repr(lines))
        except th.HarnessError as error:
            ok = th.report(False, "huge window", str(error))
    return ok


if __name__ == "__main__":
    th.run_script(main)
