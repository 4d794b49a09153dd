"""A state.log whose one program row holds R/S and SST: the run ends.

Usage: python3 test_stop_and_step_row.py <path to mero>

R/S in the row stops the run and SST after it, in the same row, does
nothing; stepping the row again from inside itself would never end.  Run
by mero -e and by R/S on the face, mero ends the run after the row, goes
on working and saves its state at ESC.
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

ROW = b"01-    31 32"  # R/S, SST
X = "5.000000000"


def crafted_state():
    text = ef.state_valid_text(5.0)
    text = text.replace(b"PROGRAM LAST ROW AT:  0", b"PROGRAM LAST ROW AT:  1")
    return text.replace(b"01-    22 00", ROW)


def in_fresh_dir(check):
    directory = tempfile.mkdtemp(prefix="mero-e2e-row-")
    try:
        ef.write_bytes(os.path.join(directory, "state.log"), crafted_state())
        return check(directory)
    except th.HarnessError as e:
        return th.report(False, check.__name__, str(e))
    finally:
        shutil.rmtree(directory, ignore_errors=True)


def script_runs(binary):
    ok = True
    for keys in ("R/S", "SST", "R/S R/S"):
        def check(directory):
            try:
                p = subprocess.run([binary, "-e", keys], cwd=directory, capture_output=True, timeout=30)
            except subprocess.TimeoutExpired:
                return th.report(False, "mero -e %r ends" % keys, "still running after 30 s")
            return th.report((p.returncode, p.stdout, p.stderr) == (0, (X + "\n").encode(), b""),
                             "mero -e %r prints X and exits 0" % keys,
                             "status %d, stdout %r, stderr %r" % (p.returncode, p.stdout, p.stderr[:200]))
        ok &= in_fresh_dir(check)
    return ok


def on_the_face(binary):
    def check(directory):
        ok = True
        with ef.MeroIn(binary, directory) as session:
            session.wait_face()
            session.send_text("=")  # R/S
            # The log reaches the disk once the loop waits for a key again.
            ok &= th.expect(session, lambda: ef.press_names(ef.file_bytes(directory, "data.log"))
                            == ["R/S", "R/S", "SST"], "R/S: the row runs once and the run ends",
                            lambda: "exit status %r, presses %r" % (
                                session.exit_status(), ef.press_names(ef.file_bytes(directory, "data.log"))[:6]),
                            timeout=5)
            ok &= es.expect_display(session, X, "R/S: X unchanged on the display")
            ok &= es.expect_escape_ends(session, "ESC after the run ends mero with status 0")
        state = ef.file_bytes(directory, "state.log")
        ok &= th.report(ef.state_complete(state) and b"PROGRAM INDEX AT ROW: 2\r\n" in state
                        and ROW + b"\r\n" in state, "state.log saved, the pointer after the row",
                        "state.log %r" % (state or b"")[:80])
        return ok
    return in_fresh_dir(check)


def main(binary):
    return script_runs(binary) & on_the_face(binary)


if __name__ == "__main__":
    th.run_script(main)
