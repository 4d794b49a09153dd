"""data.log: the previous one kept, the size cap, and rotation under a running program.

Usage: python3 test_data_log_rotation.py <path to mero>

At start the previous data.log becomes data.log.1; --log-limit 0 leaves
both untouched.  With a small cap a looping program fills file after
file: each closes with END LOG FILE only when the next line would pass
the cap, replaces data.log.1, and a new data.log starts with its header;
no line is lost between the two.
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

# Code page 437 text, as a log is, with bytes no UTF-8 decoder would pass.
PREVIOUS = b"MERO 1.1.0 DATALOG - previous session\r\n\x81\xe9\xfe one line\r\nEND LOG FILE"
OLDER = b"the session before that\r\n"

# (name, arguments, whether a log is kept this session)
PREVIOUS_CASES = [
    ("default limit", [], True),
    ("--log-limit 0", ["--log-limit", "0"], False),
]


def check_previous(binary, name, args, logging):
    workdir = tempfile.mkdtemp(prefix="mero-e2e-previous-")
    ok = True
    try:
        ef.write_bytes(os.path.join(workdir, "data.log"), PREVIOUS)
        ef.write_bytes(os.path.join(workdir, "data.log.1"), OLDER)
        before = ef.snapshot(workdir)
        with ef.MeroIn(binary, workdir, *args) as session:
            session.wait_face()
            session.send_text("12+")
            ok &= es.expect_display(session, "12.000000000", "%s: keys work" % name, quiet=True)
            ok &= es.expect_escape_ends(session, "%s: ESC ends mero" % name)
        after = ef.snapshot(workdir)
        if logging:
            ok &= th.report(ef.read_bytes(os.path.join(workdir, "data.log.1")) == PREVIOUS,
                            "%s: the previous data.log is data.log.1, byte for byte" % name)
            log = ef.read_bytes(os.path.join(workdir, "data.log"))
            ok &= th.report(ef.log_problem(log, closed=True) == "" and ef.press_names(log) == ["1", "2", "+"],
                            "%s: a new data.log of this session" % name,
                            ef.log_problem(log, closed=True) or repr(ef.press_names(log)))
        else:
            logs = {n: after.get(n) for n in ("data.log", "data.log.1")}
            ok &= th.report(logs == {n: before[n] for n in logs}, "%s: data.log and data.log.1 untouched" % name,
                            ef.snapshot_difference(before, after))
        made = sorted(set(after) - set(before) - {"state.log"})
        ok &= th.report(made == [], "%s: no other file made" % name, repr(made))
    except th.HarnessError as e:
        ok &= th.report(False, name, str(e))
    finally:
        shutil.rmtree(workdir, ignore_errors=True)
    return ok


# (--log-limit as typed, the cap in bytes)
CAP_CASES = [("8K", 8192), ("5000", 5000)]


def first_x(data):
    """X of the first '+' line of a log, or 0."""
    xs = [float(f[2]) for f in ef.press_lines(data) if f[1] == b"+"]
    return xs[0] if xs else 0


def check_files(workdir, cap, name, closed):
    """Both files within the cap, each a well-formed log, and nothing lost between them."""
    ok = True
    older = ef.read_bytes(os.path.join(workdir, "data.log.1"))
    current = ef.read_bytes(os.path.join(workdir, "data.log"))
    for file, data, must_close in (("data.log.1", older, True), ("data.log", current, closed)):
        if data is None:
            return th.report(False, "%s: %s exists" % (name, file))
        ok &= th.report(len(data) <= cap, "%s: %s within the cap" % (name, file), "%d bytes > %d" % (len(data), cap))
        problem = ef.log_problem(data, closed=must_close)
        ok &= th.report(problem == "", "%s: %s begins with the header%s" % (
            name, file, ", ends with END LOG FILE" if must_close else ""), problem)
    lines = ef.press_lines(older) + ef.press_lines(current)
    gaps = ef.counting_gaps(lines)
    ok &= th.report(lines and not gaps, "%s: no line lost between data.log.1 and data.log" % name,
                    "gaps %r" % gaps[:5])
    # data.log.1 was closed by the line that now opens data.log.
    first_line = current.split(b"\r\n")[ef.LOG_HEADER_LINES] + b"\r\n"
    ok &= th.report(len(older) + len(first_line) > cap, "%s: data.log.1 closed only when the next line would not fit"
                    % name, "%d + %d bytes <= %d" % (len(older), len(first_line), cap))
    return ok


def check_cap(binary, typed, cap):
    name = "--log-limit %s" % typed
    workdir = tempfile.mkdtemp(prefix="mero-e2e-cap-")
    ok = True
    try:
        with ef.MeroIn(binary, workdir, "--log-limit", typed) as session:
            session.wait_face()
            ef.key_counting_program(session)
            ef.start_run(session)
            # Many files' worth: the first data.log.1 has long been replaced.
            session.wait_for(lambda: first_x(ef.read_bytes(os.path.join(workdir, "data.log.1"))) > 1000,
                             what="a data.log.1 from well into the run")
            ef.stop_run(session)
            ok &= check_files(workdir, cap, "%s, stopped" % name, closed=False)
            ok &= es.expect_escape_ends(session, "%s: ESC ends mero" % name)
        ok &= check_files(workdir, cap, "%s, after quitting" % name, closed=True)
    except th.HarnessError as e:
        ok &= th.report(False, name, str(e))
    finally:
        shutil.rmtree(workdir, ignore_errors=True)
    return ok


def main(binary):
    ok = True
    for case in PREVIOUS_CASES:
        ok &= check_previous(binary, *case)
    for case in CAP_CASES:
        ok &= check_cap(binary, *case)
    return ok


if __name__ == "__main__":
    th.run_script(main)
