"""A file system that fills up under mero, or is full before it starts.

Usage: python3 test_full_disk.py <path to mero>

Runs mero in a 64 KiB tmpfs (mounting needs root; otherwise the script
says why it skips).  Filled while mero runs, the data log stops with one
notice and the calculator goes on; the save at exit still succeeds, on
the space reserved at start.  Full before the start, mero says at once
that no space could be reserved, and the old state.log stays whole.
"""

import os
import shutil
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tmux_harness as th  # noqa: E402
import e2e_screens as es  # noqa: E402
import e2e_files as ef  # noqa: E402

LOG_STOPPED = "data.log: No space left on device; logging stopped"
NO_RESERVATION = "no space can be reserved for state.log: No space left on device"


class SmallDisk:
    """A 64 KiB tmpfs on a new directory, unmounted and removed on exit."""

    def __enter__(self):
        self.path = tempfile.mkdtemp(prefix="mero-e2e-disk-")
        result = subprocess.run(["mount", "-t", "tmpfs", "-o", "size=64k,mode=0755", "tmpfs", self.path],
                                capture_output=True, text=True)
        self.mounted = result.returncode == 0
        self.error = result.stderr.strip()
        return self

    def fill(self):
        """Writes a file until no block is left."""
        subprocess.run(["dd", "if=/dev/zero", "of=" + os.path.join(self.path, "filler"), "bs=4096"],
                       capture_output=True)
        return os.statvfs(self.path).f_bavail == 0

    def __exit__(self, *exc):
        if self.mounted:
            subprocess.run(["umount", self.path], capture_output=True)
        shutil.rmtree(self.path, ignore_errors=True)
        return False


def filled_while_running(binary, disk):
    name = "filled while running"
    ok = True
    with ef.MeroIn(binary, disk.path) as session:
        session.wait_face()
        ef.key_counting_program(session)
        ok &= th.report(disk.fill(), "%s: the file system is full" % name)
        ef.start_run(session)
        ok &= th.expect(session, lambda: session.notice() == LOG_STOPPED,
                        "%s: one notice that logging stopped, while the program runs" % name,
                        lambda: "row 25 reads %r" % session.notice(), timeout=5)
        ef.stop_run(session)
        ok &= th.report(session.notice() == "", "%s: the next key clears it" % name, repr(session.notice()))
        session.send_keys("BSpace")
        session.send_text("4321")
        ok &= es.expect_display(session, "4321", "%s: the calculator goes on" % name)
        session.send_keys("Escape")
        status = session.wait_exit(timeout=5)
        ok &= th.report(status == 0 and session.stderr() == b"", "%s: exit status 0, nothing on stderr" % name,
                        "status %d, stderr %r" % (status, session.stderr()))
    state = ef.read_bytes(os.path.join(disk.path, "state.log"))
    ok &= th.report(ef.state_problem(state) == "" and ef.state_x(state) == 4321.0
                    and b"PROGRAM LAST ROW AT:  3\r\n" in state,
                    "%s: state.log saved, new content and the program" % name,
                    ef.state_problem(state) or "X %r" % ef.state_x(state))
    ok &= th.report(ef.temp_names(disk.path) == [], "%s: no temporary file left" % name)
    return ok


def full_at_start(binary, disk):
    name = "full at start"
    old = ef.state_valid_text(42.0)
    ef.write_bytes(os.path.join(disk.path, "state.log"), old)
    ok = th.report(disk.fill(), "%s: the file system is full" % name)
    before = ef.entry(os.path.join(disk.path, "state.log"))
    with ef.MeroIn(binary, disk.path) as session:
        session.wait_face()
        ok &= es.expect_display(session, "42.000000000", "%s: the state is read" % name)
        # The data log's own failure follows on the same row.
        ok &= th.expect(session, lambda: session.notice().startswith(NO_RESERVATION),
                        "%s: says at once that no space could be reserved" % name,
                        lambda: "row 25 reads %r" % session.notice(), timeout=3)
        session.send_keys("BSpace")
        ok &= es.expect_display(session, "0.000000000", "%s: keys work" % name)
        session.send_keys("Escape")
        status = session.wait_exit(timeout=5)
        err = session.stderr() or b""
        ok &= th.report(status == 1 and err.startswith(b"mero: state not saved: ")
                        and err.endswith(b"No space left on device\n") and err.count(b"\n") == 1,
                        "%s: exit status 1, the reason on stderr" % name, "status %d, stderr %r" % (status, err))
    ok &= th.report(ef.entry(os.path.join(disk.path, "state.log")) == before, "%s: the old state.log untouched" % name)
    ok &= th.report(ef.temp_names(disk.path) == [], "%s: no temporary file left" % name,
                    repr(ef.temp_names(disk.path)))
    return ok


CASES = [("filled while running", filled_while_running), ("full at start", full_at_start)]


def main(binary):
    ok = True
    for name, check in CASES:
        if not ef.is_root():
            ef.skip(name, "mounting a small tmpfs needs root")
            continue
        with SmallDisk() as disk:
            if not disk.mounted:
                ef.skip(name, "cannot mount a tmpfs here: %s" % disk.error)
                continue
            try:
                ok &= check(binary, disk)
            except th.HarnessError as e:
                ok &= th.report(False, name, str(e))
    return ok


if __name__ == "__main__":
    th.run_script(main)
