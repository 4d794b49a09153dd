"""Root writes through no other user's link.

Usage: python3 test_root_links.py <path to mero>  (as root; skipped otherwise)

In a directory of nobody's, nobody's data.log and state.log are links to
files of root's.  Root's mero neither renames nor writes those files: the
face says so on the bottom row and runs without a log; the scripts refuse
with status 1.

--dir through a link that is swapped between root's directory and
nobody's while root's scripts run: each run either saves into root's
directory or refuses nobody's, and nothing is ever written into nobody's.
"""

import os
import shutil
import sys
import tempfile
import threading

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tmux_harness as th  # noqa: E402
import e2e_screens as es  # noqa: E402
import e2e_files as ef  # noqa: E402

NOT_ROOTS = "is another user's link, not followed by root"
CONFIG = b"root's configuration, not to be touched\n"


def setup(top, links):
    """nobody's directory with links to root's files; returns both directories."""
    users, roots = os.path.join(top, "users"), os.path.join(top, "roots")
    os.mkdir(users, 0o755)
    os.mkdir(roots, 0o755)
    os.chown(users, *ef.nobody())
    for name in links:
        ef.write_bytes(os.path.join(roots, name), CONFIG)
        os.symlink(os.path.join(roots, name), os.path.join(users, name))
        os.lchown(os.path.join(users, name), *ef.nobody())
    return users, roots


def check_face(binary, top):
    name = "root's face, nobody's data.log link"
    users, roots = setup(top, ["data.log"])
    before = ef.snapshot(roots)
    ok = True
    with ef.MeroIn(binary, users) as session:
        session.wait_face()
        ok &= ef.check_notice_then_key(session, ["data.log %s: no data log this session" % NOT_ROOTS], "5",
                                       lambda keys: "5" * keys, name)
        ok &= es.expect_escape_ends(session, "%s: ESC ends mero" % name)
    difference = ef.snapshot_difference(before, ef.snapshot(roots))
    ok &= th.report(difference == "", "%s: root's file neither renamed nor written" % name, difference)
    ok &= th.report(os.path.islink(os.path.join(users, "data.log")), "%s: the link stays" % name)
    return ok


def check_scripts(binary, top):
    ok = True
    cases = [(["--save", "-e", "1"], "state.log", b"", b"mero: state not saved: state.log %s\n" % NOT_ROOTS.encode()),
             (["--log", "-e", "1"], "data.log", b"1.000000000\n",
              b"mero: data.log %s: no data log this session\n" % NOT_ROOTS.encode())]
    for args, link, want_out, want_err in cases:
        name = "root's %s, nobody's %s link" % (" ".join(args), link)
        users, roots = setup(tempfile.mkdtemp(dir=top), [link])
        before = ef.snapshot(roots)
        status, out, err = ef.run([binary, *args], users)
        ok &= th.report((status, out, err) == (1, want_out, want_err), "%s: refused with status 1" % name,
                        repr((status, out, err)))
        difference = ef.snapshot_difference(before, ef.snapshot(roots))
        ok &= th.report(difference == "", "%s: root's file neither renamed nor written" % name, difference)
    return ok


RACE_RUNS = 300


def check_swapped_dir_link(binary, top):
    name = "--dir through a link swapped to nobody's directory"
    mine, theirs = os.path.join(top, "mine"), os.path.join(top, "theirs")
    os.mkdir(mine, 0o700)
    os.mkdir(theirs)
    os.chmod(theirs, 0o777)
    os.chown(theirs, *ef.nobody())
    link = os.path.join(top, "dir-link")
    os.symlink(mine, link)
    stop = threading.Event()

    def swap():
        targets = [theirs, mine]
        while not stop.is_set():
            target = targets[0]
            targets.reverse()
            os.symlink(target, link + ".new")
            os.rename(link + ".new", link)

    swapper = threading.Thread(target=swap)
    swapper.start()
    saved = refused = written_there = 0
    others = []
    try:
        for _ in range(RACE_RUNS):
            status, out, err = ef.run([binary, "--dir", link, "-e", "1", "--save"], top)
            if status == 0:
                saved += 1
            elif status == 2 and b"another user's directory" in err:
                refused += 1
            else:
                others.append((status, err))
            if os.listdir(theirs):
                written_there += 1
                for entry in os.listdir(theirs):
                    os.unlink(os.path.join(theirs, entry))
    finally:
        stop.set()
        swapper.join()
    ok = th.report(written_there == 0, "%s: nothing written into nobody's directory" % name,
                   "written there in %d of %d runs" % (written_there, RACE_RUNS))
    ok &= th.report(saved > 0 and refused > 0 and not others,
                    "%s: each run saved into root's directory or refused nobody's" % name,
                    "saved %d, refused %d, other outcomes %r" % (saved, refused, others[:3]))
    return ok


def main(binary):
    if not ef.is_root():
        return ef.skip("root and links", "needs root")
    top = tempfile.mkdtemp(prefix="mero-e2e-root-")
    os.chmod(top, 0o755)
    ok = True
    try:
        ok &= check_face(binary, top)
        ok &= check_scripts(binary, top)
        ok &= check_swapped_dir_link(binary, top)
    except th.HarnessError as e:
        ok &= th.report(False, "root and links", str(e))
    finally:
        shutil.rmtree(top, ignore_errors=True)
    return ok


if __name__ == "__main__":
    th.run_script(main)
