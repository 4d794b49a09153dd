"""mero -e: keys as text run without a terminal, X printed; and the files
such a run reads, writes or leaves alone.

Usage: python3 test_batch.py <path to mero>

Every run starts in a fresh directory, with no terminal; a program it
needs is put into state.log with --load-program first.
"""

import fcntl
import os
import re
import resource
import shutil
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tmux_harness as th  # noqa: E402
import e2e_files as ef  # noqa: E402

# Programs the runs below use, as listings.
PROGRAMS = {
    "hypotenuse": "Hypotenuse of X and Y\nx^2\nx<>y\nx^2\n+\nsqrt\n",
    # 1^2 + ... + n^2 for n in X, pausing on every term
    "squares": """Sum of squares
STO 1
0
STO 2
RCL 1       # row 04
x=0
GTO 13
x^2
STO + 2
1
STO - 1
PSE
GTO 04
RCL 2       # row 13
""",
    "negative": "Root of minus X\nCHS\nsqrt\n",
    "digits": "Eleven digits\n" + "1\n" * 11,
    "endless": "Endless\nGTO 01\n",
    "two": "Two rows\n1\n+\n",
}

# (keys, program, X printed, exit status, standard error)
RUNS = [
    # numbers: one whole number each, the stack lifting between them
    ("12.5", None, "12.500000000", 0, ""),
    ("-3e-4", None, "-0.000300000", 0, ""),
    ("+7 .5 +", None, "7.500000000", 0, ""),
    ("1E2 1. +", None, "101.000000000", 0, ""),
    ("2 3 4 + +", None, "9.000000000", 0, ""),
    ("", None, "0.000000000", 0, ""),
    # names as the face and the data log write them, and their aliases
    ("2 ENTER 3 -", None, "-1.000000000", 0, ""),
    ("9 \u221ax 2 x\u00b2 \u00f7", None, "0.750000000", 0, ""),
    ("9 sqrt 2 x^2 /", None, "0.750000000", 0, ""),
    ("9 SQRT 2 X^2 /", None, "0.750000000", 0, ""),
    ("1 2 x\u2194y -", None, "1.000000000", 0, ""),
    ("1 2 x<>y -", None, "1.000000000", 0, ""),
    ("1 2 3 R\u2193", None, "2.000000000", 0, ""),
    ("1 2 3 rdown", None, "2.000000000", 0, ""),
    ("\u03c0 >deg", None, "180.000000000", 0, ""),
    ("pi \u00bbDEG", None, "180.000000000", 0, ""),
    ("180 >rad", None, "3.141592654", 0, ""),
    ("1.5 >h.ms", None, "1.300000000", 0, ""),
    ("1.3 \u00bbH", None, "1.500000000", 0, ""),
    ("1 ENTER 1 >p", None, "1.414213562", 0, ""),
    ("0 ENTER 2 >r", None, "2.000000000", 0, ""),
    ("2 sigma+ 4 \u03a3+ x", None, "3.000000000", 0, ""),
    ("2 sigma+ 4 sigma+ 6 sigma+ 6 sigma- x", None, "3.000000000", 0, ""),
    # second functions press 2ndF first, unless it is pending already
    ("2 LN", None, "0.693147181", 0, ""),
    ("2 2ndF e^x", None, "0.693147181", 0, ""),
    ("2 2ndF LN", None, "0.693147181", 0, ""),
    ("3 4 + Lastx", None, "4.000000000", 0, ""),
    ("5 x!", None, "120.000000000", 0, ""),
    ("0.5 SIN-1", None, "30.000000000", 0, ""),
    ("RAD pi 2 / SIN", None, "1.000000000", 0, ""),
    # digits for STO, RCL, FIX/SCI/ENG, GTO and EEX, keyed one by one
    ("5 STO 3 CLx RCL 3", None, "5.000000000", 0, ""),
    ("5 STO 3 2 STO + 3 RCL 3", None, "7.000000000", 0, ""),
    ("FIX 2 pi", None, "3.14", 0, ""),
    ("fix 0 2.5", None, "3", 0, ""),
    ("SCI 2 12345", None, "1.23E+04", 0, ""),
    ("ENG 1 12345", None, "12.3E003", 0, ""),
    ("EEX 3", None, "1               E+003", 0, ""),
    ("EEX -3 ENTER", None, "0.001000000", 0, ""),
    ("16 GTO 05 SST", "hypotenuse", "4.000000000", 0, ""),
    # R/S runs the program to its stop; PSE does not wait
    ("3 ENTER 4 R/S", "hypotenuse", "5.000000000", 0, ""),
    ("3 R/S", "squares", "14.000000000", 0, ""),
    ("3 R/S 1 R/S", "two", "2.000000000", 0, ""),
    # keys that do not read: nothing runs
    ("1 2 frob +", None, "", 2, 'mero: unknown key "frob" (token 3)\n'),
    ("x<->y", None, "", 2, 'mero: unknown key "x<->y" (token 1)\n'),
    ("1e400", None, "", 2, 'mero: number out of range "1e400" (token 1)\n'),
    ("inf", None, "", 2, 'mero: unknown key "inf" (token 1)\n'),
    # numbers that do not fit the digits a key waits for
    ("RCL 12", None, "", 2, 'mero: RCL takes 1 digit, not "12" (token 2)\n'),
    ("5 STO 2.5", None, "", 2, 'mero: STO takes 1 digit, not "2.5" (token 3)\n'),
    ("FIX 10", None, "", 2, 'mero: FIX takes 1 digit, not "10" (token 2)\n'),
    ("GTO 7", None, "", 2, 'mero: GTO takes 2 digits, not "7" (token 2)\n'),
    ("EEX 1.5", None, "", 2, 'mero: EEX takes up to 3 exponent digits, not "1.5" (token 2)\n'),
    # the digits go to the key the mode gives them to: STO before FIX when
    # acting, FIX first in PRGM mode; the exponent before FIX
    ("7 FIX STO 5 3 RCL 5", None, "7.000", 0, ""),
    # a second function's name presses 2ndF, which ends a pending STO or RCL:
    # INT acts on its own and 5 is a number, R5 stays 0
    ("7.5 STO INT 5 RCL 5", None, "0.000000000", 0, ""),
    ("7.5 RCL FRC 5", None, "5.000000000", 0, ""),
    ("FIX STO 12", None, "", 2, 'mero: STO takes 1 digit, not "12" (token 3)\n'),
    ("P/R FIX STO 12", None, "", 2, 'mero: FIX takes 1 digit, not "12" (token 4)\n'),
    ("P/R FIX STO 5 3 P/R 7 R/S", None, "7.00000", 0, ""),
    ("2 EEX FIX 3 ENTER 4", None, "1000.0000", 0, ""),
    ("P/R GTO 7", None, "", 2, 'mero: GTO takes 2 digits, not "7" (token 3)\n'),
    # errors of the calculator stop the run
    ("-4 sqrt 5", None, "", 1, "mero: Negative number! (token 2)\n"),
    ("-1 LN", None, "", 1, "mero: Negative number! (token 2)\n"),
    ("-1 LOG", None, "", 1, "mero: Negative number! (token 2)\n"),
    ("-1 x!", None, "", 1, "mero: Negative number! (token 2)\n"),
    ("2 SIN-1", None, "", 1, "mero: number outside function domain (token 2)\n"),
    ("2 COS-1", None, "", 1, "mero: number outside function domain (token 2)\n"),
    ("x", None, "", 1, "mero: Error 2: n=0 (token 1)\n"),
    ("1 s", None, "", 1, "mero: Error 2: n=0 (token 2)\n"),
    ("1 ENTER 2 L.R.", None, "", 1, "mero: Error 2: n=0 (token 4)\n"),
    ("4 R/S", "negative", "", 1, "mero: Negative number! (token 2, program row 02)\n"),
    ("R/S", "digits", "", 1, "mero: Too many digits (token 1, program row 11)\n"),
]


def fresh_dir():
    return tempfile.mkdtemp(prefix="mero-e2e-batch-")


def run(binary, args, cwd, stdin=b""):
    p = subprocess.run([binary, *args], cwd=cwd, input=stdin, capture_output=True, timeout=30)
    return p.returncode, p.stdout.decode("utf-8", "replace"), p.stderr.decode("utf-8", "replace")


def load(binary, directory, listing):
    rc, out, err = run(binary, ["--load-program", "-"], directory, listing.encode())
    if rc != 0:
        raise th.HarnessError("cannot load a program: %r" % err)


def table(binary):
    ok = True
    for keys, program, want_out, want_rc, want_err in RUNS:
        directory = fresh_dir()
        try:
            if program:
                load(binary, directory, PROGRAMS[program])
            rc, out, err = run(binary, ["-e", keys], directory)
            want = (want_rc, want_out + "\n" if want_rc == 0 else "", want_err)
            ok &= th.report((rc, out, err) == want, "-e %r%s" % (keys, " with " + program if program else ""),
                            "got %r, want %r" % ((rc, out, err), want))
        finally:
            shutil.rmtree(directory, ignore_errors=True)
    return ok


def other_ways_in(binary):
    ok = True
    directory = fresh_dir()
    try:
        rc, out, err = run(binary, ["-e", "-"], directory, b"3\nENTER\r\n4\t+\n\n")
        ok &= th.report((rc, out, err) == (0, "7.000000000\n", ""), "-e - reads the keys from standard input",
                        repr((rc, out, err)))
        rc, out, err = run(binary, ["-e", "-"], directory, b"")
        ok &= th.report((rc, out) == (0, "0.000000000\n"), "-e - with nothing to read", repr((rc, out, err)))
        # Five pauses would take five seconds at least in the terminal.
        load(binary, directory, "Pauses\n" + "PSE\n" * 5)
        started = time.monotonic()
        rc, out, err = run(binary, ["-e", "R/S"], directory)
        elapsed = time.monotonic() - started
        ok &= th.report(rc == 0 and elapsed < 2.5, "PSE does not wait", repr((rc, err, elapsed)))
        load(binary, directory, PROGRAMS["endless"])
        rc, out, err = run(binary, ["--timeout", "0.3", "-e", "1 R/S"], directory)
        ok &= th.report(rc == 3 and out == "" and
                        err == "mero: the program still ran after 0.3 seconds and was stopped (token 2)\n",
                        "--timeout ends an endless program with status 3", repr((rc, out, err)))
        for args in (["--save"], ["--timeout", "5"], ["--log"], ["--no-state", "--list"], ["-e"],
                     ["--timeout", "0", "-e", "1"], ["--timeout", "x", "-e", "1"], ["-e", "1", "--list"],
                     ["--list", "--load-program", "f"], ["--load-program"]):
            rc, out, err = run(binary, args, directory)
            ok &= th.report(rc == 2 and out == "" and "usage: mero" in err,
                            "%s is refused with status 2" % " ".join(args), repr((rc, out, err)))
    finally:
        shutil.rmtree(directory, ignore_errors=True)
    return ok


def state_files(binary):
    """What a run reads, writes and leaves alone."""
    ok = True
    directory = fresh_dir()
    try:
        def ls():
            return sorted(os.listdir(directory))

        rc, out, err = run(binary, ["-e", "1 2 +"], directory)
        ok &= th.report(rc == 0 and ls() == [], "a run without state.log makes no file", repr((rc, ls())))

        rc, out, err = run(binary, ["--save", "-e", "5 STO 7 8"], directory)
        state = ef.read_bytes(os.path.join(directory, "state.log"))
        ok &= th.report(rc == 0 and ls() == ["state.log"] and ef.state_complete(state) and ef.state_x(state) == 8.0,
                        "--save writes state.log and leaves nothing beside it", repr((rc, err, ls())))
        rc, out, err = run(binary, ["-e", "RCL 7 +"], directory)
        ok &= th.report((rc, out) == (0, "13.000000000\n"), "the next run starts from state.log", repr((rc, out, err)))
        rc, out, err = run(binary, ["--no-state", "-e", "RCL 7"], directory)
        ok &= th.report((rc, out) == (0, "0.000000000\n"), "--no-state starts clean", repr((rc, out, err)))

        # A read-only run: no lock, and it touches nothing, not even a leftover
        # temporary file or the previous log.
        ef.write_bytes(os.path.join(directory, "state.log.tmp-abc123"), b"left by a killed save")
        ef.write_bytes(os.path.join(directory, "data.log"), b"the previous log\r\n")
        before = ef.snapshot(directory)
        holder = os.open(directory, os.O_RDONLY)
        try:
            fcntl.flock(holder, fcntl.LOCK_EX | fcntl.LOCK_NB)
            rc, out, err = run(binary, ["-e", "2 +"], directory)
            ok &= th.report((rc, out) == (0, "10.000000000\n") and ef.snapshot(directory) == before,
                            "a read-only run works while the directory is locked and changes nothing",
                            repr((rc, out, err, ef.snapshot_difference(before, ef.snapshot(directory)))))
            rc, out, err = run(binary, ["--list"], directory)
            ok &= th.report(rc == 0 and out.startswith("program title") and ef.snapshot(directory) == before,
                            "--list works while the directory is locked and changes nothing", repr((rc, out, err)))
            for args in (["--save", "-e", "1"], ["--log", "-e", "1"], ["--load-program", "-"]):
                rc, out, err = run(binary, args, directory, b"t\nSIN\n")
                ok &= th.report(rc == 4 and out == "" and err == "mero: another MERO is running in this directory\n"
                                and ef.snapshot(directory) == before,
                                "%s is refused with status 4 while the directory is locked" % " ".join(args),
                                repr((rc, out, err)))
        finally:
            os.close(holder)

        # Writing runs hold the lock, so they clean what a killed save left.
        rc, out, err = run(binary, ["--save", "--log", "-e", "2 ENTER 3 +"], directory)
        log = ef.read_bytes(os.path.join(directory, "data.log"))
        ok &= th.report(rc == 0 and ls() == ["data.log", "data.log.1", "state.log"] and
                        ef.read_bytes(os.path.join(directory, "data.log.1")) == b"the previous log\r\n",
                        "--log keeps the previous log, --save removes the leftover", repr((rc, err, ls())))
        ok &= th.report(ef.press_names(log) == ["ENTER", "+"] and not ef.log_problem(log, True),
                        "data.log holds a line for each press, none for the numbers", repr(log))

        # A run that fails saves nothing and leaves nothing behind (the
        # space reserved for the save is given back).
        def files():
            return {name: what for name, what in ef.snapshot(directory).items() if name != "."}

        before = files()
        rc, out, err = run(binary, ["--save", "-e", "99 STO 1 -1 sqrt"], directory)
        ok &= th.report(rc == 1 and files() == before, "a failed run saves nothing",
                        repr((rc, err, ef.snapshot_difference(before, files()))))
        rc, out, err = run(binary, ["--save", "-e", "1 frob"], directory)
        ok &= th.report(rc == 2 and files() == before, "keys that do not read save nothing",
                        repr((rc, err, ef.snapshot_difference(before, files()))))

        # Keys recorded in PRGM mode, numbers as the keys that type them.
        rc, out, err = run(binary, ["--save", "-e", "P/R -2.5e-3 STO + 1 GTO 01 P/R"], directory)
        rc2, listing, err2 = run(binary, ["--list"], directory)
        rows = [re.sub(r"\s+", " ", line) for line in listing.splitlines()[1:-1]]  # the rows, not the check line
        want = ["01 2 2", "02 48 .", "03 5 5", "04 16 CHS", "05 26 EEX", "06 3 3", "07 16 CHS",
                "08 44 40 1 STO + 1", "09 22 1 GTO 01"]
        ok &= th.report(rc == 0 and rows == want, "numbers in PRGM mode are recorded as their keys",
                        repr((rc, err, rows)))
    finally:
        shutil.rmtree(directory, ignore_errors=True)
    return ok


def hostile_keys(binary):
    """A key that does not read is quoted with what a terminal would act on
    escaped, and no longer than a line."""
    ok = True
    directory = fresh_dir()
    try:
        cases = [
            (b"1 \x1b]0;owned\x07\x1b[2J +", 'unknown key "\\x1b]0;owned\\x07\\x1b[2J" (token 2)'),
            (b"1\n\x00\x1bc\n+", 'unknown key "\\x00\\x1bc" (token 2)'),
            (b"\xc2\x9b2J", 'unknown key "\\xc2\\x9b2J" (token 1)'),
            (b"x" * (10 << 20), 'unknown key "%s..." (token 1)' % ("x" * 57)),
            (b"STO " + b"1" * 100, 'STO takes 1 digit, not "%s..." (token 2)' % ("1" * 57)),
        ]
        for keys, message in cases:
            rc, out, err = run(binary, ["-e", "-"], directory, keys)
            want = "mero: %s\n" % message
            ok &= th.report((rc, out, err) == (2, "", want), "-e - refuses %r quoted" % keys[:12],
                            repr((rc, out, err[:200])))
    finally:
        shutil.rmtree(directory, ignore_errors=True)
    return ok


def address_space(limit):
    """For preexec_fn: at most limit bytes of address space, and no core file."""
    def set_limits():
        resource.setrlimit(resource.RLIMIT_AS, (limit, limit))
        resource.setrlimit(resource.RLIMIT_CORE, (0, 0))
    return set_limits


def memory(binary):
    """Keys are held compactly; running out of memory is an error with a
    message, not an abort."""
    ok = True
    directory = fresh_dir()
    try:
        # The address space bounds the resident memory too, and unlike the
        # peak resident size of a child it is the child's own.
        keys = "\n".join(["0"] + ["%d\n+" % i for i in range(1, 200001)]).encode() + b"\n"
        budget = 3 * len(keys) + (8 << 20)
        p = subprocess.run([binary, "--no-state", "-e", "-"], cwd=directory, input=keys, capture_output=True,
                           preexec_fn=address_space(budget))
        ok &= th.report((p.returncode, p.stdout) == (0, b"20000100000.000000000\n"),
                        "the sum 1..200000 as keys runs in 3 times its text and 8 MiB",
                        "%d bytes of keys in %d bytes: %r" % (len(keys), budget, (p.returncode, p.stdout, p.stderr)))

        # 15 MB of keys where 24 MiB of address space is all there is.
        small = subprocess.run([binary, "--no-state", "-e", "1 2 +"], cwd=directory, capture_output=True,
                               preexec_fn=address_space(24 << 20))
        big = subprocess.run([binary, "--no-state", "-e", "-"], cwd=directory, input=b"1" * 15000000,
                             capture_output=True, preexec_fn=address_space(24 << 20))
        ok &= th.report(small.returncode == 0 and (big.returncode, big.stdout, big.stderr) ==
                        (1, b"", b"mero: out of memory\n"),
                        "keys beyond the memory there is end with status 1 and a message",
                        repr((small.returncode, small.stderr, big.returncode, big.stderr[:200])))
    finally:
        shutil.rmtree(directory, ignore_errors=True)
    return ok


def main(binary):
    return table(binary) & other_ways_in(binary) & state_files(binary) & hostile_keys(binary) & memory(binary)


if __name__ == "__main__":
    th.run_script(main)
