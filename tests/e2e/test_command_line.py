"""mero --help, --version, unknown arguments and the options' numbers,
without a terminal.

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

    # Keys of -e typed as several arguments: the refusal says they are one.
    rc, out, err, files = run(binary, "-e", "3", "ENTER", "4", "+")
    first = err.split("\n")[0]
    check(rc == 2 and files == [] and first == "mero: unknown argument 'ENTER' "
          "(the keys of -e are one argument: mero -e '3 ENTER 4 +')",
          "-e 3 ENTER 4 +: the hint that the keys are one argument", repr((rc, err)))

    # --timeout and --log-limit read their numbers by one rule and name
    # the largest value.
    seconds = "a number of seconds (digits, at most one point), not"
    size = "a size (digits, then K, M, G or nothing), not"
    for option, value, why in (("--timeout", " 5", seconds), ("--timeout", "5 ", seconds),
                               ("--timeout", "1e9", seconds), ("--timeout", "100000", "at most 86400 seconds, not"),
                               ("--log-limit", " 1M", size), ("--log-limit", "1e3", size),
                               ("--log-limit", "4294967297G", "at most 4294967296G, not")):
        rc, out, err, files = run(binary, option, value, "--no-state", "-e", "1")
        want = "mero: %s: %s '%s'" % (option, why, value)
        check(rc == 2 and out == "" and err.split("\n")[0] == want, "%s %r refused: %s" % (option, value, want),
              repr((rc, out, err)))
    for option, value in (("--timeout", "86400"), ("--timeout", "0.5"), ("--log-limit", "4294967296G")):
        rc, out, err, files = run(binary, option, value, "--no-state", "-e", "1")
        check((rc, out, err) == (0, "1.000000000\n", ""), "%s %s taken" % (option, value), repr((rc, out, err)))
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
