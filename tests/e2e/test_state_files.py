"""state.log and data.log survive every way of ending mero.

Usage: python3 test_state_files.py <path to mero>

mero is ended with ESC, SIGTERM and SIGHUP; each time both files must be
complete, and the next start must bring the stack, registers and program
back.  A save that cannot be written keeps the old file and says so.
"""

import os
import shutil
import signal
import sys
import tempfile

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tmux_harness as th  # noqa: E402
import e2e_screens as es  # noqa: E402
from e2e_files import MeroIn, file_bytes, log_complete, run, state_complete, state_valid_text, write_bytes  # noqa: E402


def work(session):
    """Stores 123 in R5 and records a one-row program: 7 presses logged."""
    session.wait_for("0.000000000")
    session.send_text("123s5")
    session.wait_for(lambda: "123.000000000" in session.screen()[3], what="123 on the display")
    # P/R is reached with the marker: from ENTER (26) down to 36, left 3 to 33.
    session.send_keys("Down", "Left", "Left", "Left", "Space")
    session.wait_for("PRGM")
    session.send_text("7")
    session.wait_for("01-        7")


def end_with_escape(session):
    session.send_keys("Escape")


def end_with(sig):
    def end(session):
        os.kill(session.program_pid(), sig)
    return end


ENDINGS = [("ESC", end_with_escape), ("SIGTERM", end_with(signal.SIGTERM)), ("SIGHUP", end_with(signal.SIGHUP))]


def check_ending(binary, name, end):
    ok = True
    workdir = tempfile.mkdtemp(prefix="mero-e2e-state-")
    try:
        with th.Session([binary], workdir=workdir) as session:
            work(session)
            end(session)
            ok &= th.report(session.wait_exit(timeout=5) == 0, "%s: exit status 0" % name)
            ok &= th.report(any(line == es.VERSION_LINE for line in session.screen()), "%s: version line" % name)
        ok &= th.report(state_complete(file_bytes(workdir, "state.log")), "%s: state.log complete" % name)
        ok &= th.report(log_complete(file_bytes(workdir, "data.log"), 7), "%s: data.log complete" % name)
        state = file_bytes(workdir, "state.log") or b""
        ok &= th.report(b"5:  1.2300000000E+02\r\n" in state and b"PROGRAM INDEX AT ROW: 1\r\n" in state
                        and b"01-        7\r\n" in state, "%s: state.log holds R5, pointer and row" % name)
    except th.HarnessError as e:
        ok &= th.report(False, name, str(e))
    finally:
        shutil.rmtree(workdir, ignore_errors=True)
    return ok


def check_restart(binary):
    ok = True
    workdir = tempfile.mkdtemp(prefix="mero-e2e-state-")
    try:
        with th.Session([binary], workdir=workdir) as session:
            work(session)
            session.send_keys("Escape")
            session.wait_exit(timeout=5)
        with th.Session([binary], workdir=workdir) as session:
            session.wait_for("123.000000000")
            ok &= th.report(True, "restart: X comes back")
            session.send_keys("Down", "Left", "Left", "Left", "Space")  # P/R: pointer kept
            session.wait_for("01-        7")
            ok &= th.report(True, "restart: program and pointer come back")
            session.send_keys("Escape")
            session.wait_exit(timeout=5)
    except th.HarnessError as e:
        ok &= th.report(False, "restart", str(e))
    finally:
        shutil.rmtree(workdir, ignore_errors=True)
    return ok


def check_failed_save(binary):
    """A directory mero may not write into: the old state.log stays whole."""
    workdir = tempfile.mkdtemp(prefix="mero-e2e-ro-")
    old = b"MERO 1.1.0 CALC STATE LOG - old\r\nSTACK REGISTERS VALUES:\r\nX:      4.2000000000E+01\r\n"
    with open(os.path.join(workdir, "state.log"), "wb") as f:
        f.write(old)
    os.chmod(os.path.join(workdir, "state.log"), 0o644)
    argv = [binary]
    bindir = None
    if os.geteuid() == 0:
        # root writes anywhere: run as nobody, in a directory nobody cannot
        # write, from a copy of the binary that nobody can reach.
        os.chmod(workdir, 0o755)
        bindir = tempfile.mkdtemp(prefix="mero-e2e-bin-")
        os.chmod(bindir, 0o755)
        shutil.copy(binary, os.path.join(bindir, "mero"))
        argv = ["setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", os.path.join(bindir, "mero")]
    else:
        os.chmod(workdir, 0o555)
    ok = True
    try:
        with th.Session(argv, workdir=workdir) as session:
            session.wait_for("42.000000000")
            session.send_keys("Escape")
            session.wait_exit(timeout=5)
            screen = session.screen()
            warn = [i for i, line in enumerate(screen) if line.startswith("mero: state not saved: ")]
            version = [i for i, line in enumerate(screen) if line == es.VERSION_LINE]
            ok &= th.report(len(warn) == 1 and len(version) == 1 and warn[0] < version[0],
                            "failed save: warning, then the version line", "\n".join(screen))
        ok &= th.report(file_bytes(workdir, "state.log") == old, "failed save: old state.log unchanged")
        leftovers = [n for n in os.listdir(workdir) if n.startswith("state.log.")]
        ok &= th.report(leftovers == [], "failed save: no temporary file left", repr(leftovers))
    except th.HarnessError as e:
        ok &= th.report(False, "failed save", str(e))
    finally:
        os.chmod(workdir, 0o755)
        shutil.rmtree(workdir, ignore_errors=True)
        if bindir:
            shutil.rmtree(bindir, ignore_errors=True)
    return ok

def state_value(data, name):
    """A stack line's number in state.log (b"Y" for Y:), or None."""
    for line in (data or b"").split(b"\r\n"):
        if line.startswith(name + b":"):
            return float(line[len(name) + 1:])
    return None


def check_restored_x_is_a_result(binary):
    """A digit after the start begins a new number above the restored X;
    CHS on a restored X shows it in the display format, not as typed."""
    ok = True
    for x, keys, display, want_x, want_y in ((7.0, "3", "3", 3.0, 7.0),
                                             (42.0, "c", "-42.000000000", -42.0, 0.0)):
        name = "restored %g, then %s" % (x, keys)
        workdir = tempfile.mkdtemp(prefix="mero-e2e-state-")
        try:
            write_bytes(os.path.join(workdir, "state.log"), state_valid_text(x))
            with th.Session([binary], workdir=workdir) as session:
                session.wait_for("%.9f" % x)
                session.send_text(keys)
                ok &= es.expect_display(session, display, "%s: the display" % name)
                session.send_keys("Escape")
                session.wait_exit(timeout=5)
            state = file_bytes(workdir, "state.log")
            got = (state_value(state, b"X"), state_value(state, b"Y"))
            ok &= th.report(got == (want_x, want_y), "%s: X and Y saved" % name, "X, Y = %r" % (got,))
        except th.HarnessError as e:
            ok &= th.report(False, name, str(e))
        finally:
            shutil.rmtree(workdir, ignore_errors=True)
    return ok


def check_title_line_end(binary):
    """A lone CR in a hand-edited title line is the title's byte 0Dh: the
    face and a script each save it as a blank, say so, and exit 0; the file
    then loads clean, with its title on one line."""
    ok = True
    workdir = tempfile.mkdtemp(prefix="mero-e2e-title-")
    said = b"mero: title: line end replaced by a blank\n"
    try:
        write_bytes(os.path.join(workdir, "state.log"), state_valid_text(5.0, title=b"A\rB"))
        with MeroIn(binary, workdir) as session:
            session.wait_face()
            session.send_keys("Escape")
            status = session.wait_exit(timeout=5)
            ok &= th.report(status == 0 and session.stderr() == said, "the face: saved, the blank said",
                            repr((status, session.stderr())))
        lines = (file_bytes(workdir, "state.log") or b"").split(b"\r\n")
        ok &= th.report(len(lines) == 123 and lines[18] == b"PROGRAM TITLE: A B", "the face: the title on its line",
                        repr(lines[18:19]))
        write_bytes(os.path.join(workdir, "state.log"), state_valid_text(5.0, title=b"\rA\rB\r"))
        status, out, err = run([binary, "-e", "1 +", "--save"], workdir)
        ok &= th.report((status, out, err) == (0, b"6.000000000\n", said), "a script: saved, the blank said",
                        repr((status, out, err)))
        status, out, err = run([binary, "--list"], workdir)
        ok &= th.report((status, err) == (0, b"") and out.startswith(b"A B \n# 00 rows"),
                        "the next start reads the file clean", repr((status, out, err)))
    except th.HarnessError as e:
        ok &= th.report(False, "title line end", str(e))
    finally:
        shutil.rmtree(workdir, ignore_errors=True)
    return ok


def main(binary):
    ok = True
    for name, end in ENDINGS:
        ok &= check_ending(binary, name, end)
    ok &= check_restart(binary)
    ok &= check_restored_x_is_a_result(binary)
    ok &= check_failed_save(binary)
    ok &= check_title_line_end(binary)
    return ok


if __name__ == "__main__":
    th.run_script(main)
