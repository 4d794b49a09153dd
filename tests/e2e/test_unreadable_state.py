"""A state.log that cannot be read, or did not load cleanly, is never replaced.

Usage: python3 test_unreadable_state.py <path to mero>

The user (nobody, when the test runs as root) may write their state.log
but not read it.  --save and --load-program refuse with status 1 and
change nothing; the face sets the file aside as state.log.bad at once,
says so on the bottom row, starts blank and saves as usual.  A damaged
file stops the scripts in the same way.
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

UNREADABLE = "cannot read state.log: Permission denied"
DAMAGED = "state.log: cut short"
LISTING = b"Sine\nSIN\n"

# (what state.log is, its bytes, its mode, why it is refused)
FILES = [
    ("unreadable", ef.state_valid_text(42.0), 0o200, UNREADABLE),
    ("cut short", ef.state_valid_text(42.0)[:400], 0o644, DAMAGED),
]
SCRIPTS = [["--save", "-e", "1 +"], ["--load-program", "-"], ["--save", "--log", "-e", "1"]]


def user_directory(user):
    directory = tempfile.mkdtemp(prefix="mero-e2e-unread-")
    os.chmod(directory, 0o755)
    user.own(directory)
    return directory


def put_state(user, directory, data, mode):
    path = os.path.join(directory, "state.log")
    ef.write_bytes(path, data, mode)
    user.own(path)


def check_scripts(user, what, data, mode, why):
    ok = True
    directory = user_directory(user)
    try:
        put_state(user, directory, data, mode)
        before = ef.snapshot(directory)
        for args in SCRIPTS:
            name = "%s state.log, %s" % (what, " ".join(args))
            status, out, err = ef.run(user.argv + args, directory, LISTING)
            want = b"mero: state not saved: %s; it is left as it is\n" % why.encode()
            ok &= th.report((status, out, err) == (1, b"", want), "%s: refused with status 1" % name,
                            repr((status, out, err)))
            difference = ef.snapshot_difference(before, ef.snapshot(directory))
            ok &= th.report(difference == "", "%s: nothing changed, nothing set aside" % name, difference)
    finally:
        shutil.rmtree(directory, ignore_errors=True)
    return ok


def check_face(user):
    name = "the face, unreadable state.log"
    directory = user_directory(user)
    old = ef.state_valid_text(42.0)
    ok = True
    try:
        put_state(user, directory, old, 0o200)
        with ef.MeroIn(user.argv[0], directory, *user.argv[1:]) as session:
            session.wait_face()
            ok &= th.report(not os.path.exists(os.path.join(directory, "state.log")),
                            "%s: set aside at once" % name)
            ok &= es.expect_display(session, "0.000000000", "%s: starts blank" % name)
            ok &= ef.check_notice_then_key(session, [UNREADABLE + "; kept as state.log.bad"], "5", "5", name)
            ok &= es.expect_escape_ends(session, "%s: ESC ends mero" % name)
            ok &= th.report(session.stderr() == b"", "%s: nothing on stderr" % name, repr(session.stderr()))
        ok &= th.report(ef.read_bytes(os.path.join(directory, "state.log.bad")) == old,
                        "%s: kept as state.log.bad byte for byte" % name)
        state = ef.read_bytes(os.path.join(directory, "state.log"))
        ok &= th.report(ef.state_problem(state) == "" and ef.state_x(state) == 5.0,
                        "%s: the session saved as usual" % name, ef.state_problem(state) or repr(ef.state_x(state)))
    except th.HarnessError as e:
        ok &= th.report(False, name, str(e))
    finally:
        shutil.rmtree(directory, ignore_errors=True)
    return ok


def main(binary):
    ok = True
    with ef.AsNobody(binary) as user:
        for case in FILES:
            ok &= check_scripts(user, *case)
        ok &= check_face(user)
    return ok


if __name__ == "__main__":
    th.run_script(main)
