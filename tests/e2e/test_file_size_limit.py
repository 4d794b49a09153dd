"""A file size limit (ulimit -f) is a write error, never a reason to quit.

Usage: python3 test_file_size_limit.py <path to mero>

Under a limit smaller than the space reserved for the save, the calculator
comes up, says that no space could be reserved, and saves at ESC.  Under
a limit a running program's log reaches, the log stops with a notice at
its last whole line and the calculator goes on.  The scripts: a save that
fits succeeds, one that does not fit keeps the old file and leaves no
temporary file, and a log that hits the limit makes --log exit 1.
"""

import os
import sys

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tmux_harness as th  # noqa: E402
import e2e_screens as es  # noqa: E402
import e2e_files as ef  # noqa: E402

NO_RESERVE = "no space can be reserved for state.log: File too large"
LOG_STOPPED = "data.log: File too large; logging stopped"


def limited(size, binary):
    return ["prlimit", "--fsize=%d" % size, binary]


def check_face_small_limit(binary, workdir):
    name = "the face under an 8 KiB limit"
    ok = True
    with ef.MeroIn("prlimit", workdir, "--fsize=8192", binary) as session:
        session.wait_face()
        ok &= ef.check_notice_then_key(session, [NO_RESERVE], "5", lambda keys: "5" * keys, name)
        typed = float(es.display(session))
        session.send_keys("Escape")
        status = session.wait_exit(timeout=5)
        ok &= th.report(status == 0 and session.stderr() == b"", "%s: saved at ESC, status 0" % name,
                        "status %r, stderr %r" % (status, session.stderr()))
    state = ef.read_bytes(os.path.join(workdir, "state.log"))
    ok &= th.report(ef.state_problem(state) == "" and ef.state_x(state) == typed, "%s: state.log complete" % name,
                    ef.state_problem(state) or repr(ef.state_x(state)))
    ok &= th.report(ef.temp_names(workdir) == [], "%s: no temporary file left" % name, repr(ef.temp_names(workdir)))
    return ok


def check_face_log_limit(binary, workdir):
    name = "a running program's log under a 100 KiB limit"
    limit = 100 * 1024
    ok = True
    with ef.MeroIn("prlimit", workdir, "--fsize=%d" % limit, binary) as session:
        session.wait_face()
        ef.key_counting_program(session)
        ef.start_run(session)
        session.wait_for(lambda: LOG_STOPPED in session.notice(), timeout=20, what="the log to stop")
        ok &= th.report(True, "%s: the log stops with a notice" % name)
        ef.stop_run(session)
        ok &= th.report(session.exit_status() is None, "%s: the calculator goes on" % name)
        session.send_keys("Escape")
        status = session.wait_exit(timeout=5)
        ok &= th.report(status == 0, "%s: ESC ends mero with status 0" % name, repr(status))
    log = ef.read_bytes(os.path.join(workdir, "data.log"))
    ok &= th.report(len(log) <= limit and ef.log_problem(log, closed=False) == "",
                    "%s: data.log ends with its last whole line" % name,
                    "%d bytes, %s" % (len(log), ef.log_problem(log, closed=False)))
    state = ef.read_bytes(os.path.join(workdir, "state.log"))
    ok &= th.report(ef.state_problem(state) == "", "%s: state.log complete" % name, ef.state_problem(state))
    return ok


def check_scripts(binary, workdir):
    ok = True
    status, out, err = ef.run(limited(8192, binary) + ["--save", "-e", "7"], workdir)
    state = ef.read_bytes(os.path.join(workdir, "state.log"))
    ok &= th.report((status, out, err) == (0, b"7.000000000\n", ("mero: %s\n" % NO_RESERVE).encode())
                    and ef.state_x(state) == 7.0 and ef.temp_names(workdir) == [],
                    "--save under an 8 KiB limit: saved", repr((status, out, err, ef.temp_names(workdir))))
    status, out, err = ef.run(limited(1000, binary) + ["--save", "-e", "8"], workdir)
    lines = err.decode().splitlines()
    ok &= th.report(status == 1 and len(lines) == 2 and lines[1].startswith("mero: state not saved: cannot write ")
                    and lines[1].endswith(": File too large"), "--save under a 1000-byte limit: status 1, the reason",
                    repr((status, err)))
    ok &= th.report(ef.read_bytes(os.path.join(workdir, "state.log")) == state and ef.temp_names(workdir) == [],
                    "--save under a 1000-byte limit: the old state.log kept, no temporary file left")
    status, out, err = ef.run(limited(2000, binary) + ["--no-state", "--log", "-e", " 1 +" * 40], workdir)
    log = ef.read_bytes(os.path.join(workdir, "data.log"))
    ok &= th.report((status, out, err) == (1, b"40.000000000\n", ("mero: %s\n" % LOG_STOPPED).encode()),
                    "--log under a 2000-byte limit: status 1, the log's notice", repr((status, out, err)))
    ok &= th.report(len(log) <= 2000 and ef.log_problem(log, closed=False) == "",
                    "--log under a 2000-byte limit: data.log ends with its last whole line",
                    ef.log_problem(log, closed=False))
    return ok


def main(binary):
    return ef.each_in_fresh_directory(binary, (check_face_small_limit, check_face_log_limit, check_scripts), "mero-e2e-fsize-")


if __name__ == "__main__":
    th.run_script(main)
