"""mero --help, --version and unknown arguments, without a terminal.

Usage: python3 test_command_line.py <path to mero>
"""

import os
import subprocess
import sys
import tempfile


def run(binary, *args):
    with tempfile.TemporaryDirectory() as tmp:
        p = subprocess.run([binary, *args], cwd=tmp, stdin=subprocess.DEVNULL,
                           capture_output=True, text=True, timeout=10)
        return p.returncode, p.stdout, p.stderr, os.listdir(tmp)


def main():
    binary = os.path.abspath(sys.argv[1])
    ok = True

    def check(cond, name, detail=""):
        nonlocal ok
        print("%s: %s%s" % ("PASS" if cond else "FAIL", name, "" if cond else " - " + detail))
        ok &= cond

    rc, out, err, files = run(binary, "--version")
    check(rc == 0 and out == "MERO Calculator version 1.1.0.\n", "--version prints the version line", repr((rc, out)))
    check(files == [], "--version touches no file", repr(files))

    rc, out, err, files = run(binary, "--help")
    check(rc == 0 and "usage: mero" in out and "state.log" in out and "Esc quit" in out,
          "--help prints usage, keys and files", repr((rc, out)))
    long_help = out
    rc, out, err, files = run(binary, "-h")
    check(rc == 0 and out == long_help and err == "" and files == [], "-h prints what --help prints", repr((rc, out, err)))

    for args in (["-x"], ["--help", "extra"], ["-h", "extra"], ["-help"], ["state.log"]):
        rc, out, err, files = run(binary, *args)
        check(rc == 2 and out == "" and "usage: mero" in err and files == [],
              "%s is an error with status 2" % " ".join(args), repr((rc, out, err, files)))
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
