"""One calculator per directory.

Usage: python3 test_directory_lock.py <path to mero>

While one mero runs, a second started in the same directory (by any path
to it, with any options) says so on stderr and exits 1 without creating
or changing any file; once the first has ended, the directory is free.
A directory the user may write and search but not list (mode 0300)
cannot be locked: every session that would write there refuses, the
face and the line mode with status 1, a script with 4, and nothing there
changes, not even what an interrupted save left; one that only reads
goes on.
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


UNLISTED = b"mero: cannot lock this directory: it cannot be listed\n"


def check_unlistable(binary, top):
    ok = True
    workdir = os.path.join(top, "unlisted")
    os.mkdir(workdir)
    ef.write_bytes(os.path.join(workdir, "state.log"), ef.state_valid_text(42.0))
    ef.write_bytes(os.path.join(workdir, ef.TEMP_PREFIX + "AbC123"), b"what a killed save left")
    with ef.AsNobody(binary) as user:
        for name in os.listdir(workdir):
            user.own(os.path.join(workdir, name))
        user.own(workdir)
        os.chmod(top, 0o755)
        os.chmod(workdir, 0o300)
        before = ef.snapshot(workdir)
        scripts = [
            ("-e --save", ["-e", "1", "--save"], b"", 4, UNLISTED),
            ("-e --log", ["-e", "1", "--log"], b"", 4, UNLISTED),
            ("--load-program", ["--load-program", "-"], b"t\nSIN\n", 4, UNLISTED),
            ("--line", ["--line"], b"1 2 +\n", 1, UNLISTED),
            ("--dir", ["--dir", workdir, "-e", "1", "--save"], b"", 4,
             b"mero: cannot lock %s: it cannot be listed\n" % workdir.encode()),
        ]
        for name, args, stdin, want_status, want_err in scripts:
            status, out, err = ef.run(user.argv + args, workdir, stdin)
            ok &= th.report((status, out, err) == (want_status, b"", want_err),
                            "unlistable, %s: refused with status %d" % (name, want_status), repr((status, out, err)))
        with ef.MeroIn(user.argv[0], workdir, *user.argv[1:]) as face:
            status = face.wait_exit(timeout=5)
            ok &= th.report(status == 1 and face.stderr() == UNLISTED, "unlistable, the face: refused with status 1",
                            "status %d, stderr %r" % (status, face.stderr()))
        difference = ef.snapshot_difference(before, ef.snapshot(workdir))
        ok &= th.report(difference == "", "unlistable: nothing there created, changed or removed", difference)
        status, out, err = ef.run(user.argv + ["-e", "1 +"], workdir)
        ok &= th.report((status, out, err) == (0, b"43.000000000\n", b""), "unlistable: a reading run goes on",
                        repr((status, out, err)))
    os.chmod(workdir, 0o700)
    return ok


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
        ok &= check_unlistable(binary, top)
    except th.HarnessError as e:
        ok &= th.report(False, "directory lock", str(e))
    finally:
        shutil.rmtree(top, ignore_errors=True)
    return ok


if __name__ == "__main__":
    th.run_script(main)
