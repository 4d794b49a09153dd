"""The one-calculator rule holds for the files, whatever name leads to them.

Usage: python3 test_lock_follows_file.py <path to mero>

dirA's state.log and data.log are links to dirB's, where a calculator
runs.  Every run in dirA that would write them (--save, --log,
--load-program) is refused with status 4 and changes nothing; a calculator
started in dirA exits 1; a run that only reads works.  Once dirB's
calculator has ended, dirA's runs reach its files.  Two calculators in
directories of their own whose state.log links lead to one file: the
second is refused too.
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

# (the run in dirA, which file leads it to dirB)
WRITING_RUNS = [
    (["--save", "-e", "1 +"], "state.log"),
    (["--save", "-e", "1 +"], "state.log"),
    (["--save", "-e", "1 +"], "state.log"),
    (["--load-program", "-"], "state.log"),
    (["--log", "-e", "1"], "data.log"),
]


def busy(directory, name):
    return b"mero: another MERO is running in %s, where %s leads\n" % (directory.encode(), name.encode())


def check_runs_beside(binary, top, dir_a, dir_b):
    ok = True
    with ef.MeroIn(binary, dir_b) as calculator:
        calculator.wait_face()
        calculator.send_text("7")
        ok &= es.expect_display(calculator, "7", "dirB's calculator: keys work", quiet=True)
        before = ef.snapshot(dir_a), ef.snapshot(dir_b)
        for args, name in WRITING_RUNS:
            status, out, err = ef.run([binary, *args], dir_a, b"Sine\nSIN\n")
            ok &= th.report((status, out, err) == (4, b"", busy(dir_b, name)),
                            "dirA %s: refused with status 4" % " ".join(args), repr((status, out, err)))
        status, out, err = ef.run([binary, "-e", "1 +"], dir_a)
        ok &= th.report((status, out) == (0, b"43.000000000\n"), "dirA -e: a run that only reads works",
                        repr((status, out, err)))
        with ef.MeroIn(binary, dir_a) as second:
            status = second.wait_exit(timeout=5)
            ok &= th.report(status == 1 and second.stderr() == busy(dir_b, "state.log"),
                            "a calculator in dirA: exit status 1, the reason on stderr",
                            "status %r, stderr %r" % (status, second.stderr()))
        after = ef.snapshot(dir_a), ef.snapshot(dir_b)
        difference = "; ".join(ef.snapshot_difference(b, a) for b, a in zip(before, after))
        ok &= th.report(difference.strip("; ") == "", "nothing in dirA or dirB changed", difference)
        ok &= es.expect_escape_ends(calculator, "dirB's calculator ends")
    state = ef.read_bytes(os.path.join(dir_b, "state.log"))
    ok &= th.report(ef.state_x(state) == 7.0, "dirB's state is its calculator's", repr(ef.state_x(state)))
    status, out, err = ef.run([binary, "--save", "-e", "1 +"], dir_a)
    state = ef.read_bytes(os.path.join(dir_b, "state.log"))
    ok &= th.report(status == 0 and ef.state_x(state) == 8.0, "afterwards dirA's --save reaches dirB's file",
                    repr((status, err, ef.state_x(state))))
    return ok


def check_two_calculators_one_file(binary, top):
    name = "state.log links from two directories to one file"
    common = os.path.join(top, "common")
    os.mkdir(common)
    target = os.path.join(common, "state.log")
    dirs = []
    for d in ("c", "d"):
        dirs.append(os.path.join(top, d))
        os.mkdir(dirs[-1])
        os.symlink(target, os.path.join(dirs[-1], "state.log"))
    ok = True
    with ef.MeroIn(binary, dirs[0]) as first:
        first.wait_face()
        first.send_text("1")
        ok &= es.expect_display(first, "1", "%s: the first works" % name, quiet=True)
        with ef.MeroIn(binary, dirs[1]) as second:
            status = second.wait_exit(timeout=5)
            ok &= th.report(status == 1 and second.stderr() == busy(common, "state.log"),
                            "%s: the second is refused" % name, "status %r, stderr %r" % (status, second.stderr()))
        ok &= es.expect_escape_ends(first, "%s: the first ends" % name)
    state = ef.read_bytes(target)
    ok &= th.report(ef.state_problem(state) == "" and ef.state_x(state) == 1.0, "%s: the first's state saved" % name,
                    ef.state_problem(state) or repr(ef.state_x(state)))
    ok &= th.report(ef.temp_names(common) == [], "%s: no temporary file left" % name, repr(ef.temp_names(common)))
    return ok


def main(binary):
    top = tempfile.mkdtemp(prefix="mero-e2e-lockfile-")
    ok = True
    try:
        dir_a, dir_b = os.path.join(top, "dirA"), os.path.join(top, "dirB")
        os.mkdir(dir_a)
        os.mkdir(dir_b)
        ef.write_bytes(os.path.join(dir_b, "state.log"), ef.state_valid_text(42.0))
        ef.write_bytes(os.path.join(dir_b, "data.log"), b"dirB's previous log\r\n")
        for name in ("state.log", "data.log"):
            os.symlink(os.path.join(dir_b, name), os.path.join(dir_a, name))
        ok &= check_runs_beside(binary, top, dir_a, dir_b)
        ok &= check_two_calculators_one_file(binary, top)
    except th.HarnessError as e:
        ok &= th.report(False, "lock follows the file", str(e))
    finally:
        shutil.rmtree(top, ignore_errors=True)
    return ok


if __name__ == "__main__":
    th.run_script(main)
