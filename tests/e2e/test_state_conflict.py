"""A state.log that someone else changed while mero ran is kept, not overwritten.

Usage: python3 test_state_conflict.py <path to mero>

While the calculator runs, another state.log is copied over its own (in
place, as cp does) or appears where there was none.  At ESC mero keeps
that file as state.log.conflict (the next free name when that one is
taken), saves its own state, says so on stderr and exits 1.  Without such
a change it exits 0 and keeps nothing.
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

THEIRS = ef.state_valid_text(99.0)

# (name, state.log at start, whether state.log.conflict is taken already,
#  the change made while mero runs, the name theirs is kept as)
CASES = [
    ("copied over it", ef.state_valid_text(1.0), False, True, "state.log.conflict"),
    ("appeared", None, True, True, "state.log.conflict.1"),
    ("no change", ef.state_valid_text(1.0), False, False, None),
]


def check(binary, name, at_start, conflict_taken, change, kept_as):
    workdir = tempfile.mkdtemp(prefix="mero-e2e-conflict-")
    path = os.path.join(workdir, "state.log")
    ok = True
    try:
        if at_start is not None:
            ef.write_bytes(path, at_start)
        if conflict_taken:
            ef.write_bytes(path + ".conflict", b"an earlier conflict\r\n")
        with ef.MeroIn(binary, workdir) as session:
            session.wait_face()
            session.send_text("5")
            ok &= es.expect_display(session, "5", "%s: keys work" % name, quiet=True)
            if change:
                with open(os.path.join(workdir, "other"), "wb") as f:
                    f.write(THEIRS)
                shutil.copyfile(os.path.join(workdir, "other"), path)  # in place, as cp
            session.send_keys("Escape")
            status = session.wait_exit(timeout=5)
            want = b"mero: state.log was changed while mero ran; that file is kept as %s\n" % kept_as.encode() \
                if kept_as else b""
            ok &= th.report(status == (1 if kept_as else 0) and session.stderr() == want,
                            "%s: exit status and stderr" % name, "status %r, stderr %r" % (status, session.stderr()))
        state = ef.read_bytes(path)
        ok &= th.report(ef.state_problem(state) == "" and ef.state_x(state) == 5.0,
                        "%s: mero's state saved" % name, ef.state_problem(state) or repr(ef.state_x(state)))
        if kept_as:
            ok &= th.report(ef.read_bytes(os.path.join(workdir, kept_as)) == THEIRS,
                            "%s: theirs kept as %s" % (name, kept_as))
        if conflict_taken:
            ok &= th.report(ef.read_bytes(path + ".conflict") == b"an earlier conflict\r\n",
                            "%s: the earlier conflict kept as it was" % name)
        kept = sorted(n for n in os.listdir(workdir) if ".conflict" in n)
        want_kept = sorted(filter(None, [kept_as, "state.log.conflict" if conflict_taken else None]))
        ok &= th.report(kept == want_kept, "%s: nothing else kept" % name, repr(kept))
    except th.HarnessError as e:
        ok &= th.report(False, name, str(e))
    finally:
        shutil.rmtree(workdir, ignore_errors=True)
    return ok


def main(binary):
    ok = True
    for case in CASES:
        ok &= check(binary, *case)
    return ok


if __name__ == "__main__":
    th.run_script(main)
