"""A terminal that cannot show the face gets the same calculator, as lines.

Usage: python3 test_terminal_first.py <path to mero>

TERM names a terminal curses does not know: mero starts the line mode,
with the state of the directory (X is 42), and Ctrl-D saves and quits
with status 0; the session rotated data.log as a face's would.  Nor does
it hold the directory: a face started afterwards runs at once, with what
the line mode saved.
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

PROMPT = "mero>"


def main(binary):
    ok = True
    workdir = tempfile.mkdtemp(prefix="mero-e2e-term-")
    try:
        ef.write_bytes(os.path.join(workdir, "state.log"), ef.state_valid_text(42.0))
        ef.write_bytes(os.path.join(workdir, "data.log"), b"the last real session\r\n")
        with ef.MeroIn("env", workdir, "TERM=foo", binary) as session:
            session.wait_for(lambda: PROMPT in session.screen_text(), what="the prompt")
            session.send_text("1 +")
            session.send_keys("Enter")
            session.wait_for(lambda: "43.000000000" in session.screen_text(), what="X after 1 +")
            session.send_keys("C-d")
            status = session.wait_exit(timeout=5)
            ok &= th.report(status == 0 and session.stderr() == b"",
                            "TERM=foo: the line mode, on the state found; Ctrl-D ends it with status 0",
                            "status %r, stderr %r" % (status, session.stderr()))
        with ef.MeroIn(binary, workdir) as session:
            session.wait_face()
            ok &= es.expect_display(session, "43.000000000", "then a usable terminal: the line mode's state is there")
            ok &= es.expect_escape_ends(session, "then a usable terminal: ESC ends mero")
        # Each session rotates the log: the line mode's is the one before the face's.
        line_log = ef.read_bytes(os.path.join(workdir, "data.log.1")) or b""
        ok &= th.report(line_log.startswith(ef.LOG_HEADER) and b"the last real session" not in line_log,
                        "the line mode's session logged its presses: data.log.1", repr(line_log[:80]))
    except th.HarnessError as e:
        ok &= th.report(False, "terminal first", str(e))
    finally:
        shutil.rmtree(workdir, ignore_errors=True)
    return ok


if __name__ == "__main__":
    th.run_script(main)
