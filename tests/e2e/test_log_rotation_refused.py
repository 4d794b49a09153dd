"""The previous data.log is never destroyed, and no other user's file is used.

Usage: python3 test_log_rotation_refused.py <path to mero>

When data.log cannot become data.log.1 (a directory of that name, or
another user's data.log.1 in a shared sticky directory), it stays byte for
byte and the session runs without a log, with a notice on the bottom row;
`--log` then exits 1.  In a shared sticky directory another user's regular
data.log or state.log is neither read nor written.  The cases with
another user need root: mero runs as nobody, the directory belongs to a
third user.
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

PREVIOUS = b"MERO 1.1.0 DATALOG - the last real session\r\nits presses\r\nEND LOG FILE"
PLANTED_STATE = ef.state_valid_text(99.0)
THIRD_USER = 12345  # owns the shared directory: neither mero's user nor the planter
NO_LOG = "no data log this session"


def make_dir_log_1(directory, user):
    os.mkdir(os.path.join(directory, "data.log.1"))
    put(directory, "data.log", PREVIOUS, user.uid, user.gid)


def plant_log_1(directory, user):
    put(directory, "data.log", PREVIOUS, user.uid, user.gid)
    put(directory, "data.log.1", b"planted by another user\r\n", 0, 0)


def plant_log(directory, user):
    put(directory, "data.log", PREVIOUS, 0, 0, 0o666)


def plant_state(directory, user):
    put(directory, "state.log", PLANTED_STATE, 0, 0, 0o666)


def put(directory, name, data, uid, gid, mode=0o644):
    path = os.path.join(directory, name)
    ef.write_bytes(path, data, mode)
    os.chown(path, uid, gid)


# (name, shared sticky directory, how it is prepared, the notices, the file that must stay)
CASES = [
    ("a directory named data.log.1", False, make_dir_log_1,
     ["cannot rotate data.log: Is a directory; " + NO_LOG], "data.log"),
    ("another user's data.log.1", True, plant_log_1,
     ["cannot rotate data.log: Operation not permitted; " + NO_LOG], "data.log"),
    ("another user's world-writable data.log", True, plant_log,
     ["data.log is another user's file in a shared directory: " + NO_LOG], "data.log"),
    ("another user's state.log", True, plant_state,
     ["state.log is another user's file in a shared directory: state not saved"], "state.log"),
]


def make_directory(user, shared):
    directory = tempfile.mkdtemp(prefix="mero-e2e-rotation-")
    if shared:
        os.chmod(directory, 0o1777)
        os.chown(directory, THIRD_USER, THIRD_USER)
    else:
        os.chmod(directory, 0o755)
        user.own(directory)
    return directory


def check_face(user, name, shared, prepare, notices, kept):
    directory = make_directory(user, shared)
    ok = True
    try:
        prepare(directory, user)
        before = ef.entry(os.path.join(directory, kept))
        with ef.MeroIn(user.argv[0], directory, *user.argv[1:]) as session:
            session.wait_face()
            if kept == "state.log":
                ok &= es.expect_display(session, "0.000000000", "%s: not read" % name)
            ok &= ef.check_notice_then_key(session, notices, "5", lambda keys: "5" * keys, name)
            session.send_keys("Escape")
            status = session.wait_exit(timeout=5)
            ok &= th.report(status == (1 if kept == "state.log" else 0), "%s: exit status" % name, repr(status))
        after = ef.entry(os.path.join(directory, kept))
        ok &= th.report(after == before, "%s: %s untouched" % (name, kept), repr((before, after)))
        if kept == "data.log":
            ok &= th.report(not any(n.startswith("data.log.1") and n != "data.log.1" for n in os.listdir(directory)),
                            "%s: no other name taken" % name, repr(os.listdir(directory)))
    except th.HarnessError as e:
        ok &= th.report(False, name, str(e))
    finally:
        shutil.rmtree(directory, ignore_errors=True)
    return ok


def check_script(user, name, shared, prepare, notices, kept):
    """--log: the same refusal, and status 1 for the log that was not written."""
    if kept != "data.log":
        return True
    directory = make_directory(user, shared)
    try:
        prepare(directory, user)
        before = ef.entry(os.path.join(directory, "data.log"))
        status, out, err = ef.run(user.argv + ["--log", "-e", "1"], directory)
        want = (1, b"1.000000000\n", ("mero: %s\n" % notices[0]).encode())
        ok = th.report((status, out, err) == want, "%s, --log: exit status 1, the reason once" % name,
                       repr((status, out, err)))
        ok &= th.report(ef.entry(os.path.join(directory, "data.log")) == before, "%s, --log: data.log untouched" % name)
        return ok
    finally:
        shutil.rmtree(directory, ignore_errors=True)


def main(binary):
    ok = True
    with ef.AsNobody(binary) as user:
        for case in CASES:
            if case[1] and not ef.is_root():
                ok &= ef.skip(case[0], "another user's file needs root")
                continue
            ok &= check_face(user, *case)
            ok &= check_script(user, *case)
    return ok


if __name__ == "__main__":
    th.run_script(main)
