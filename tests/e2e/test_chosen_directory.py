"""mero --dir DIR and MERO_DIR: state.log and data.log kept in one
directory wherever mero is started; the directory made only by a run
that writes, and refused when it cannot hold them.

Usage: python3 test_chosen_directory.py <path to mero>
"""

import fcntl
import os
import shutil
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import e2e_files as ef  # noqa: E402

MERO = os.path.abspath(sys.argv[1])


def run(cwd, *args, env_dir=None, argv=(MERO,), stdin=b""):
    env = {k: v for k, v in os.environ.items() if k != "MERO_DIR"}
    if env_dir is not None:
        env["MERO_DIR"] = env_dir
    return subprocess.run([*argv, *args], cwd=cwd, env=env, input=stdin, capture_output=True, timeout=30)


def check(condition, what):
    if not condition:
        sys.exit("FAIL: " + what)


def x_of(result):
    check(result.returncode == 0, "status %d: %r" % (result.returncode, result.stderr))
    return result.stdout.decode().strip()


def main():
    with tempfile.TemporaryDirectory() as top:
        here = os.path.join(top, "here")
        os.mkdir(here)
        chosen = os.path.join(top, "a", "b")

        # Saved into the chosen directory, made with its parents, nothing here.
        x_of(run(here, "--dir", chosen, "-e", "2 3 +", "--save", "--log"))
        check(os.path.isfile(os.path.join(chosen, "state.log")), "state.log in the chosen directory")
        check(os.path.isfile(os.path.join(chosen, "data.log")), "data.log in the chosen directory")
        check(os.stat(chosen).st_mode & 0o777 == 0o700, "the directory made with mode 0700")
        check(os.listdir(here) == [], "nothing in the current directory: %r" % os.listdir(here))

        # Read back from another directory, by the variable and by the option.
        check(x_of(run(top, "-e", "1 +", env_dir=chosen)) == "6.000000000", "MERO_DIR read")
        elsewhere = os.path.join(top, "other")
        x_of(run(here, "--dir", elsewhere, "-e", "40", "--save"))
        check(x_of(run(here, "--dir", chosen, "-e", "1 +", env_dir=elsewhere)) == "6.000000000",
              "the option wins over the variable")

        # A relative listing is still read from where mero started.
        with open(os.path.join(here, "p.txt"), "w") as f:
            f.write("Double\n2\n*\n")
        x_of(run(here, "--dir", chosen, "--load-program", "p.txt"))
        check(b"Double" in run(top, "--dir", chosen, "--list").stdout, "the listing loaded there")

        # Busy, it is named: "this directory" would be the one started in.
        holder = os.open(chosen, os.O_RDONLY)
        try:
            fcntl.flock(holder, fcntl.LOCK_EX | fcntl.LOCK_NB)
            r = run(here, "-e", "1", "--save", env_dir=chosen)
        finally:
            os.close(holder)
        check((r.returncode, r.stderr) == (4, b"mero: another MERO is running in %s\n" % chosen.encode()),
              "the busy directory named: %d %r" % (r.returncode, r.stderr))

        # A run that writes nothing starts clean, not from the state where
        # it stands, and makes no directory.
        missing = os.path.join(top, "missing", "dir")
        check(x_of(run(chosen, "--dir", missing, "-e", "1 +")) == "1.000000000", "started clean")
        check(not os.path.exists(os.path.join(top, "missing")), "no directory made by a read-only run")

        # A file is no directory: refused before anything is touched.
        a_file = os.path.join(here, "p.txt")
        for args in (["-e", "1", "--save"], ["-e", "1"], ["--list"]):
            r = run(here, "--dir", a_file, *args)
            check(r.returncode == 2, "status 2 for a file as --dir with %r, got %d" % (args, r.returncode))
            check(b"not a directory" in r.stderr, "the reason said: %r" % r.stderr)
            check(r.stdout == b"", "nothing printed")
        # The line mode, as the face, ends with status 1.
        r = run(here, "--line", env_dir=a_file, stdin=b"1 2 +\n")
        check(r.returncode == 1 and b"not a directory" in r.stderr, "line mode: %d %r" % (r.returncode, r.stderr))

        # Another user's directory, open to all, is still refused and left alone.
        if ef.is_root():
            theirs = os.path.join(top, "theirs")
            os.mkdir(theirs)
            os.chmod(theirs, 0o777)
            os.chmod(top, 0o755)
            with ef.AsNobody(MERO) as user:
                r = run(top, "--dir", theirs, "-e", "1", "--save", argv=user.argv)
            check(r.returncode == 2 and b"another user's directory" in r.stderr,
                  "another user's: %d %r" % (r.returncode, r.stderr))
            check(os.listdir(theirs) == [], "nothing written in another user's directory")
        else:
            ef.skip("another user's directory", "needs root to run as nobody")
        # The face keeps its state there as well.
        face_dir = os.path.join(top, "face")
        with ef.MeroIn(MERO, here, "--dir", face_dir) as session:
            session.wait_face()
            session.send_text("42")
            session.send_keys("Escape")
            status = session.wait_exit()
            check(status == 0, "the face ends with status 0, not %r: %r" % (status, session.stderr()))
        check(ef.state_x(ef.read_bytes(os.path.join(face_dir, "state.log"))) is not None, "the face saved there")
        check(x_of(run(top, "--dir", face_dir, "-e", "1 +")) == "43.000000000", "the face's X read back")
        check(sorted(os.listdir(here)) == ["p.txt"], "the face wrote nothing here: %r" % os.listdir(here))

        # Removed while the face runs, it is named as chosen: the working
        # directory is not the one the user knows.
        removed = os.path.join(top, "removed")
        with ef.MeroIn(MERO, here, "--dir", removed) as session:
            session.wait_face()
            shutil.rmtree(removed)
            session.send_keys("Escape")
            status = session.wait_exit()
            gone = b"mero: state not saved: the directory %s was removed\n" % removed.encode()
            check((status, session.stderr()) == (1, gone), "the removed directory named: %r %r"
                  % (status, session.stderr()))
    print("PASS")


main()
