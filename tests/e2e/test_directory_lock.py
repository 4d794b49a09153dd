"""One calculator per directory.

Usage: python3 test_directory_lock.py <path to mero>

While one mero runs, a second started in the same directory (by any path
to it, with any options) says so on stderr and exits 1 without creating
or changing any file; once the first has ended, the directory is free.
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

BUSY = b"mero: another MERO is running in this directory\n"

# (how the second is started, its arguments, whether it reaches the directory through a link)
SECOND_STARTS = [
    ("plain", [], False),
    ("with --log-limit 8K", ["--log-limit", "8K"], False),
    ("through a link to the directory", [], True),
]


def main(binary):
    ok = True
    top = tempfile.mkdtemp(prefix="mero-e2e-lock-")
    workdir = os.path.join(top, "calc")
    os.mkdir(workdir)
    os.symlink(workdir, os.path.join(top, "link"))
    try:
        ef.write_bytes(os.path.join(workdir, "state.log"), ef.state_valid_text(42.0))
        ef.write_bytes(os.path.join(workdir, "data.log"), b"the previous log\r\n")
        with ef.MeroIn(binary, workdir) as first:
            first.wait_face()
            first.send_keys("BSpace", "3")
            es.expect_display(first, "3", "first: keys work", quiet=True)
            before = ef.snapshot(workdir)
            for name, args, through_link in SECOND_STARTS:
                directory = os.path.join(top, "link") if through_link else workdir
                with ef.MeroIn(binary, directory, *args) as second:
                    status = second.wait_exit(timeout=5)
                    lines = second.lines_after_exit()
                    ok &= th.report(status == 1 and second.stderr() == BUSY and lines == [th.BEFORE_MARK, "%s 1" % th.AFTER_MARK],
                                    "second %s: refused with exit status 1, the reason on stderr, nothing on stdout" % name,
                                    "status %d, stderr %r, screen %r" % (status, second.stderr(), lines))
                difference = ef.snapshot_difference(before, ef.snapshot(workdir))
                ok &= th.report(difference == "", "second %s: no file created or changed" % name, difference)
            ok &= es.expect_display(first, "3", "the first goes on")
            ok &= es.expect_escape_ends(first, "the first ends")
        ok &= th.report(ef.state_x(ef.read_bytes(os.path.join(workdir, "state.log"))) == 3.0,
                        "the first's state saved")
        with ef.MeroIn(binary, workdir) as third:
            third.wait_face()
            ok &= es.expect_display(third, "3.000000000", "after the first, the directory is free")
            ok &= es.expect_escape_ends(third, "the next ends")
    except th.HarnessError as e:
        ok &= th.report(False, "directory lock", str(e))
    finally:
        shutil.rmtree(top, ignore_errors=True)
    return ok


if __name__ == "__main__":
    th.run_script(main)
