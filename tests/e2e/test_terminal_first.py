"""A terminal mero cannot use stops it before any file is touched.

Usage: python3 test_terminal_first.py <path to mero>

TERM names a terminal curses does not know: mero says so on stderr and
exits 1, twice in a row, and the directory is as it was: data.log not
rotated, no space reserved for a save, nothing left behind.  Nor does it
hold the directory: a calculator started afterwards runs at once.
"""

import os
import shutil
import sys
import tempfile

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tmux_harness as th  # noqa: E402
import e2e_screens as es  # noqa: E402
import e2e_files as ef  # noqa: E402

REFUSED = b"mero: this terminal cannot show the calculator; try mero -e\n"


def main(binary):
    ok = True
    workdir = tempfile.mkdtemp(prefix="mero-e2e-term-")
    try:
        ef.write_bytes(os.path.join(workdir, "state.log"), ef.state_valid_text(42.0))
        ef.write_bytes(os.path.join(workdir, "data.log"), b"the last real session\r\n")
        before = ef.snapshot(workdir)
        for attempt in ("first", "second"):
            with ef.MeroIn("env", workdir, "TERM=foo", binary) as session:
                status = session.wait_exit(timeout=5)
                ok &= th.report(status == 1 and session.stderr() == REFUSED,
                                "%s start with TERM=foo: exit status 1, the reason on stderr" % attempt,
                                "status %r, stderr %r" % (status, session.stderr()))
            difference = ef.snapshot_difference(before, ef.snapshot(workdir))
            ok &= th.report(difference == "", "%s start with TERM=foo: no file touched" % attempt, difference)
        with ef.MeroIn(binary, workdir) as session:
            session.wait_face()
            ok &= es.expect_display(session, "42.000000000", "then a usable terminal: the state is there")
            ok &= es.expect_escape_ends(session, "then a usable terminal: ESC ends mero")
        ok &= th.report(ef.read_bytes(os.path.join(workdir, "data.log.1")) == b"the last real session\r\n",
                        "the last real session's log is data.log.1")
    except th.HarnessError as e:
        ok &= th.report(False, "terminal first", str(e))
    finally:
        shutil.rmtree(workdir, ignore_errors=True)
    return ok


if __name__ == "__main__":
    th.run_script(main)
