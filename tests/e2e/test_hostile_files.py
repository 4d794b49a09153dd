"""Links, FIFOs, directories, devices and read-only files as state.log or data.log.

Usage: python3 test_hostile_files.py <path to mero>

A link is followed only where the kernel's protected-symlinks rule would
follow it; anything else that is no regular file is neither opened for
writing nor replaced.  Whatever mero refuses, it still runs and says so on
the bottom row, the next key clears that row, and a state that was not
saved makes the exit status 1 with the reason on stderr.  The cases run as
root need a second user (nobody) to own links.
"""

import os
import shutil
import stat
import sys
import tempfile

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tmux_harness as th  # noqa: E402
import e2e_screens as es  # noqa: E402
import e2e_files as ef  # noqa: E402

SHARED = "is another user's link in a shared directory"
NOT_ROOTS = "is another user's link, not followed by root"
CONSEQUENCE = {"state.log": "state not saved", "data.log": "no data log this session"}


def link_refused(name, why):
    return "%s %s: %s" % (name, why, CONSEQUENCE[name])

OLD_DATA = b"the data log's target, not to be touched\r\n"


def exit_checks(session, name, state_saved, stderr_want=None):
    """Exit status and stderr after ESC: 1 and the reason exactly when the state was not saved."""
    session.send_keys("Escape")
    status = session.wait_exit(timeout=5)
    ok = th.report(status == (0 if state_saved else 1), "%s: exit status %d" % (name, 0 if state_saved else 1),
                   "got %d" % status)
    if stderr_want is not None:
        got = session.stderr()
        ok &= th.report(got == stderr_want, "%s: stderr" % name, "got %r, want %r" % (got, stderr_want))
    return ok


# ------------------------------------------------- links, sticky directory

# (name, the links planted, owner of the links, owner of the directory,
# why they are refused: None when they are followed).  The cases with
# nobody run as root, which writes through no other user's link, not even
# the directory owner's.
SELF, NOBODY = "self", "nobody"
LINK_CASES = [
    ("another user's state.log link", ("state.log",), NOBODY, SELF, SHARED),
    ("another user's data.log link", ("data.log",), NOBODY, SELF, SHARED),
    ("another user's links as both files", ("state.log", "data.log"), NOBODY, SELF, SHARED),
    ("own links", ("state.log", "data.log"), SELF, SELF, None),
    ("links of the directory's owner", ("state.log", "data.log"), NOBODY, NOBODY, NOT_ROOTS),
]


def owner_ids(who):
    return (os.geteuid(), os.getegid()) if who == SELF else ef.nobody()


def check_link_case(binary, name, links, link_owner, dir_owner, why):
    followed = why is None
    if NOBODY in (link_owner, dir_owner) and not ef.is_root():
        return ef.skip(name, "a link or directory owned by nobody needs root")
    shared = tempfile.mkdtemp(prefix="mero-e2e-sticky-", dir="/tmp")
    private = tempfile.mkdtemp(prefix="mero-e2e-target-")
    ok = True
    try:
        os.chmod(shared, 0o1777)
        os.chown(shared, *owner_ids(dir_owner))
        targets = {"state.log": os.path.join(private, "state-target"), "data.log": os.path.join(private, "data-target")}
        ef.write_bytes(targets["state.log"], ef.state_valid_text(99.0))
        ef.write_bytes(targets["data.log"], OLD_DATA)
        for link in links:
            os.symlink(targets[link], os.path.join(shared, link))
            os.lchown(os.path.join(shared, link), *owner_ids(link_owner))
        links_before = {n: ef.entry(os.path.join(shared, n)) for n in links}
        private_before = ef.snapshot(private)

        with ef.MeroIn(binary, shared) as session:
            session.wait_face()
            state_refused = "state.log" in links and not followed
            if followed:
                # The state came through the link; CLx then 7 is the new state.
                ok &= es.expect_display(session, "99.000000000" if "state.log" in links else "0.000000000",
                                        "%s: state read through the link" % name)
                ok &= th.report(session.notice() == "", "%s: no notice" % name, "row 25: %r" % session.notice())
                session.send_keys("BSpace")
                session.send_keys("7")
                ok &= es.expect_display(session, "7", "%s: keys work" % name)
            else:
                if state_refused:
                    ok &= es.expect_display(session, "0.000000000", "%s: a refused link is not read either" % name)
                ok &= ef.check_notice_then_key(session, [link_refused(n, why) for n in links], "7",
                                               lambda keys: "7" * keys, name)
            not_saved = b"mero: state not saved: state.log %s\n" % (why or "").encode()
            ok &= exit_checks(session, name, not state_refused, not_saved if state_refused else b"")

        links_after = {n: ef.entry(os.path.join(shared, n)) for n in links}
        ok &= th.report(links_after == links_before, "%s: the links stay as they were" % name,
                        repr((links_before, links_after)))
        if not followed:
            ok &= th.report(ef.snapshot(private) == private_before, "%s: targets untouched (bytes, inode)" % name,
                            ef.snapshot_difference(private_before, ef.snapshot(private)))
        else:
            state = ef.read_bytes(targets["state.log"])
            ok &= th.report(ef.state_problem(state) == "" and ef.state_x(state) == 7.0,
                            "%s: the state target gets the state" % name,
                            ef.state_problem(state) or "X %r" % ef.state_x(state))
            log = ef.read_bytes(targets["data.log"])
            ok &= th.report(ef.log_problem(log, closed=True) == "" and ef.press_names(log) == ["CLx", "7"],
                            "%s: the data target gets the log" % name,
                            ef.log_problem(log, closed=True) or repr(ef.press_names(log)))
            ok &= th.report(ef.read_bytes(targets["data.log"] + ".1") == OLD_DATA,
                            "%s: the data target's old content kept as its .1" % name)
        if "state.log" not in links:
            ok &= th.report(ef.state_problem(ef.read_bytes(os.path.join(shared, "state.log"))) == "",
                            "%s: state.log saved beside the link" % name)
        leftovers = ef.temp_names(shared) + ef.temp_names(private)
        ok &= th.report(leftovers == [], "%s: no temporary file left" % name, repr(leftovers))
    except th.HarnessError as e:
        ok &= th.report(False, name, str(e))
    finally:
        shutil.rmtree(shared, ignore_errors=True)
        shutil.rmtree(private, ignore_errors=True)
    return ok


# ------------------------------------- FIFOs, directories and devices

def make_fifo(path):
    os.mkfifo(path, 0o644)


def make_directory(path):
    os.mkdir(path)
    ef.write_bytes(os.path.join(path, "inside"), b"stays\n")


def make_device_link(path):
    os.symlink("/dev/null", path)


# (file, what it is, how to make it, the reason mero gives)
NOT_REGULAR_CASES = [
    ("data.log", "a FIFO", make_fifo, "is a FIFO"),
    ("state.log", "a FIFO", make_fifo, "is a FIFO"),
    ("data.log", "a directory", make_directory, "is a directory"),
    ("state.log", "a directory", make_directory, "is a directory"),
    ("data.log", "a link to /dev/null", make_device_link, "is a device"),
    ("state.log", "a link to /dev/null", make_device_link, "is a device"),
]

def check_not_regular(binary, file, what, make, reason):
    name = "%s as %s" % (file, what)
    workdir = tempfile.mkdtemp(prefix="mero-e2e-odd-")
    path = os.path.join(workdir, file)
    reader = None
    ok = True
    try:
        make(path)
        before = ef.entry(path)
        inside_before = ef.snapshot(path) if os.path.isdir(path) and not os.path.islink(path) else None
        if what == "a FIFO":
            # Anything written into the FIFO would wait here for us to find.
            reader = os.open(path, os.O_RDONLY | os.O_NONBLOCK)
        with ef.MeroIn(binary, workdir, to_pane=True) as session:
            session.wait_face()
            ok &= ef.check_notice_then_key(session, ["%s %s: %s" % (file, reason, CONSEQUENCE[file])], "7",
                                           lambda keys: "7" * keys, name)
            session.send_keys("Escape")
            status = session.wait_exit(timeout=5)
            want = [th.BEFORE_MARK] + (["mero: state not saved: %s %s" % (file, reason)] if file == "state.log" else [])
            want += [es.VERSION_LINE, "%s %d" % (th.AFTER_MARK, 1 if file == "state.log" else 0)]
            lines = session.lines_after_exit()
            ok &= th.report(lines == want, "%s: exit status, the reason on stderr before the version line" % name,
                            repr(lines))
        ok &= th.report(ef.entry(path) == before, "%s: still what it was" % name, repr((before, ef.entry(path))))
        if inside_before is not None:
            ok &= th.report(ef.snapshot(path) == inside_before, "%s: its content untouched" % name)
        if reader is not None:
            try:
                written = os.read(reader, 4096)
            except BlockingIOError:
                written = b""
            ok &= th.report(written == b"", "%s: nothing written into it" % name, repr(written[:80]))
        # The other file is not affected.
        if file == "state.log":
            log = ef.read_bytes(os.path.join(workdir, "data.log"))
            ok &= th.report(ef.log_problem(log, closed=True) == "" and ef.press_names(log) == ["7"],
                            "%s: data.log still written" % name, ef.log_problem(log, closed=True))
        else:
            state = ef.read_bytes(os.path.join(workdir, "state.log"))
            ok &= th.report(ef.state_x(state) == 7.0 and ef.state_problem(state) == "",
                            "%s: state.log still saved" % name, ef.state_problem(state))
        leftovers = [n for n in os.listdir(workdir) if n not in ("state.log", "data.log")]
        ok &= th.report(leftovers == [], "%s: nothing else made" % name, repr(leftovers))
    except th.HarnessError as e:
        ok &= th.report(False, name, str(e))
    finally:
        if reader is not None:
            os.close(reader)
        shutil.rmtree(workdir, ignore_errors=True)
    return ok


# ---------------------------------------------------- read-only state

def check_read_only(binary):
    """A state.log nobody may write, root included, stays as it is."""
    name = "read-only state.log"
    workdir = tempfile.mkdtemp(prefix="mero-e2e-readonly-")
    path = os.path.join(workdir, "state.log")
    ok = True
    try:
        ef.write_bytes(path, ef.state_valid_text(42.0), mode=0o444)
        before = ef.entry(path)
        with ef.MeroIn(binary, workdir) as session:
            session.wait_face()
            ok &= es.expect_display(session, "42.000000000", "%s: the state is read" % name)
            ok &= ef.check_notice_then_key(session, ["state.log is read-only: state not saved"], "BSpace",
                                           "0.000000000", name)
            ok &= exit_checks(session, name, False, b"mero: state not saved: state.log is read-only\n")
            lines = session.lines_after_exit()
            ok &= th.report(lines == es.after_exit_lines(1), "%s: the version line on stdout" % name, repr(lines))
        after = ef.entry(path)
        ok &= th.report(after == before and stat.S_IMODE(after["mode"]) == 0o444,
                        "%s: content, mode and inode unchanged" % name, repr((before, after)))
        ok &= th.report(ef.temp_names(workdir) == [], "%s: no temporary file left" % name,
                        repr(ef.temp_names(workdir)))
    except th.HarnessError as e:
        ok &= th.report(False, name, str(e))
    finally:
        shutil.rmtree(workdir, ignore_errors=True)
    return ok


# ------------------------------------------- state that did not load

def over_one_mib():
    return ef.state_valid_text(42.0) + b"\r\n" + b"#" * (1 << 20)


def garbage():
    # Fixed bytes, not random, so that a failure repeats; no CR, which would
    # come back inside a line of the new file as it was read.
    return bytes(b for b in ((i * 97 + 13) % 256 for i in range(4096)) if b != 13)


BAD_CASES = [
    ("a state.log over 1 MiB", over_one_mib, "state.log: longer than 1 MiB; kept as state.log.bad.1"),
    ("a state.log of binary garbage", garbage, "kept as state.log.bad.1"),
]
OLDER_BAD = b"an older bad file, to be kept too\n"


def check_bad_state(binary, name, make, notice):
    workdir = tempfile.mkdtemp(prefix="mero-e2e-bad-")
    ok = True
    try:
        old = make()
        ef.write_bytes(os.path.join(workdir, "state.log"), old)
        ef.write_bytes(os.path.join(workdir, "state.log.bad"), OLDER_BAD)
        with ef.MeroIn(binary, workdir) as session:
            session.wait_face()
            ok &= th.report(not os.path.exists(os.path.join(workdir, "state.log")),
                            "%s: set aside at start, before anything could replace it" % name)
            ok &= ef.check_notice_then_key(session, [notice], "BSpace", "0.000000000", name)
            session.send_keys("5")
            ok &= es.expect_display(session, "5", "%s: keys work" % name, quiet=True)
            ok &= exit_checks(session, name, True, b"")
        ok &= th.report(ef.read_bytes(os.path.join(workdir, "state.log.bad.1")) == old,
                        "%s: kept as state.log.bad.1 byte for byte" % name)
        ok &= th.report(ef.read_bytes(os.path.join(workdir, "state.log.bad")) == OLDER_BAD,
                        "%s: the older state.log.bad kept as it was" % name)
        state = ef.read_bytes(os.path.join(workdir, "state.log"))
        ok &= th.report(ef.state_problem(state) == "" and ef.state_x(state) == 5.0,
                        "%s: a new complete state.log" % name, ef.state_problem(state) or "X %r" % ef.state_x(state))
    except th.HarnessError as e:
        ok &= th.report(False, name, str(e))
    finally:
        shutil.rmtree(workdir, ignore_errors=True)
    return ok


def main(binary):
    ok = True
    for case in LINK_CASES:
        ok &= check_link_case(binary, *case)
    for case in NOT_REGULAR_CASES:
        ok &= check_not_regular(binary, *case)
    ok &= check_read_only(binary)
    for case in BAD_CASES:
        ok &= check_bad_state(binary, *case)
    return ok


if __name__ == "__main__":
    th.run_script(main)
