"""How often a program that pauses wakes the process: the real binary in
a pseudo-terminal, running a PSE loop.

Usage: python3 bench/pse_wakeups_bench.py <path to mero> [seconds]

The program, keyed in on the face, counts and pauses:

    01- 1      02- +      03- PSE      04- GTO 01

so the run is nearly always inside a pause.  Once it has run for a while,
the process's voluntary context switches (voluntary_ctxt_switches in
/proc/PID/status: each is a sleep that ended) are read, again after the
measured seconds, and the difference is the wakeups.  A pause lasts one to
two seconds, so a run that sleeps until the second its pause waits for
wakes once a pause; the target is at most one wakeup a second.  The
terminal is read all along, so that no write of mero's waits for it.
"""

import os
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from terminal_bench import drain, spawn, wait_for_face  # noqa: E402

SETTLE_S = 2.5           # the run under way, its first pause begun
WAKEUPS_PER_S_AT_MOST = 1.0


def voluntary_switches(pid):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("voluntary_ctxt_switches:"):
                return int(line.split()[1])
    raise RuntimeError("no voluntary_ctxt_switches in /proc/%d/status" % pid)


def keys(fd, text):
    """Types text one key at a time, the terminal read after each."""
    for key in text:
        os.write(fd, key.encode())
        drain(fd, 0.05)


def read_for(fd, seconds):
    """Reads the terminal for seconds; the bytes read."""
    end = time.monotonic() + seconds
    total = 0
    while True:
        left = end - time.monotonic()
        if left <= 0:
            return total
        total += drain(fd, min(left, 0.2))


def main():
    binary = os.path.abspath(sys.argv[1])
    seconds = float(sys.argv[2]) if len(sys.argv) > 2 else 10.0
    workdir = tempfile.mkdtemp(prefix="mero-bench-")
    pid, fd = spawn([binary], workdir)
    try:
        wait_for_face(fd)
        drain(fd)
        keys(fd, "w1+f=g01w")  # PRGM, the four rows, PRGM left
        keys(fd, "=")          # R/S
        read_for(fd, SETTLE_S)
        before = voluntary_switches(pid)
        shown = read_for(fd, seconds)
        wakeups = voluntary_switches(pid) - before
    finally:
        os.write(fd, b"\x1b")
        drain(fd, 0.5)
        os.waitpid(pid, 0)
        subprocess.run(["rm", "-rf", workdir], check=False)
    if shown == 0:
        raise RuntimeError("the PSE loop showed nothing in %.0f s: it did not run" % seconds)
    at_most = WAKEUPS_PER_S_AT_MOST * seconds
    print("wakeups during a PSE loop (voluntary context switches): %d in %.0f s (target at most %.0f) %s"
          % (wakeups, seconds, at_most, "PASS" if wakeups <= at_most else "NOT MET"))


if __name__ == "__main__":
    main()
