"""Exit statuses a script can trust, and each message once.

Usage: python3 test_exit_statuses.py <path to mero>

mero -e prints X before it saves: when standard output cannot take it (a
full disk, a pipe whose reader has left), nothing is saved, no temporary
file stays and the status is 5, so a script may run the keys again.
--log exits 1 when data.log could not be written.  A state.log that is
refused is reported once.  A working directory removed meanwhile is named
as such.
"""

import os
import shutil
import sys

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tmux_harness as th  # noqa: E402
import e2e_screens as es  # noqa: E402
import e2e_files as ef  # noqa: E402

FULL = b"mero: cannot write to standard output: No space left on device\n"
BROKEN_PIPE = b"mero: cannot write to standard output: Broken pipe\n"
GONE = b"mero: state not saved: the working directory was removed\n"


def files(directory):
    """The entries, not the directory's own times: the space reserved for a
    save comes and goes."""
    return {name: what for name, what in ef.snapshot(directory).items() if name != "."}


def onto_a_full_disk(binary, args, workdir):
    with open("/dev/full", "wb") as full:
        return ef.run([binary, *args], workdir, stdout=full)


def into_a_pipe_nobody_reads(binary, args, workdir):
    """As `| true` once true has ended."""
    read_end, write_end = os.pipe()
    os.close(read_end)
    try:
        return ef.run([binary, *args], workdir, stdout=write_end)
    finally:
        os.close(write_end)


def check_full_output(binary, workdir):
    ok = True
    ef.write_bytes(os.path.join(workdir, "state.log"), ef.state_valid_text(42.0))
    for write, shown, reason in ((onto_a_full_disk, ">/dev/full", FULL),
                                 (into_a_pipe_nobody_reads, "| (reader gone)", BROKEN_PIPE)):
        for args in (["-e", "1 +", "--save"], ["--list"]):
            before = files(workdir)
            status, out, err = write(binary, args, workdir)
            name = "%s %s" % (" ".join(args), shown)
            ok &= th.report((status, err) == (5, reason), "%s: status 5, the reason" % name, repr((status, err)))
            difference = ef.snapshot_difference(before, files(workdir))
            ok &= th.report(difference == "", "%s: nothing saved, no file left" % name, difference)
    return ok


def check_failed_log(binary, workdir):
    os.mkdir(os.path.join(workdir, "data.log"))
    status, out, err = ef.run([binary, "--log", "-e", "1"], workdir)
    return th.report((status, out, err) == (1, b"1.000000000\n", b"mero: data.log is a directory: no data log this session\n"),
                     "--log without a log: status 1, the reason once", repr((status, out, err)))


def check_refused_once(binary, workdir):
    os.mkfifo(os.path.join(workdir, "state.log"))
    status, out, err = ef.run([binary, "--save", "-e", "1"], workdir)
    return th.report((status, out, err) == (1, b"", b"mero: state not saved: state.log is a FIFO\n"),
                     "--save with a FIFO as state.log: refused, said once", repr((status, out, err)))


def check_removed_directory(binary, workdir):
    ok = True
    gone = os.path.join(workdir, "gone")
    os.mkdir(gone)
    status, out, err = ef.run(["sh", "-c", 'cd gone && rmdir "$PWD" && exec "$0" --save -e 1', binary], workdir)
    ok &= th.report((status, out, err) == (1, b"", GONE), "--save in a removed directory: named as such",
                    repr((status, out, err)))
    os.mkdir(gone)
    with ef.MeroIn(binary, gone) as session:
        session.wait_face()
        session.send_text("5")
        ok &= es.expect_display(session, "5", "the face: keys work", quiet=True)
        shutil.rmtree(gone)
        session.send_keys("Escape")
        status = session.wait_exit(timeout=5)
        ok &= th.report(status == 1 and session.stderr() == GONE,
                        "the face in a directory removed meanwhile: named as such, status 1",
                        "status %r, stderr %r" % (status, session.stderr()))
    return ok


def main(binary):
    return ef.each_in_fresh_directory(binary, (check_full_output, check_failed_log, check_refused_once, check_removed_directory), "mero-e2e-status-")


if __name__ == "__main__":
    th.run_script(main)
