"""mero -e against bc: a long sum and the start-up, CPU and peak memory.

Usage: python3 bench/batch_sum_bench.py <path to mero> [n] [repetitions]

The sum 1 + 2 + ... + n (n = 200000): for mero as keys read from
standard input, one token a line (0, then i and + for each i); for bc as
one line "1+2+...+n".  The start-up: mero -e '2 3 +' in a directory of its
own (it reads and saves state.log there) against bc reading "2+3".

CPU is user and system time from wait4, the two programs run in turn so
that a busy machine slows both alike: for the sum the best of the
repetitions (3), the least disturbed run; for the start-up, a few
milliseconds that one stray interruption would decide, the median of 21.  Peak memory is the
maximum resident size GNU time reports: a child's own figure also counts
the memory of the process it was forked from, so a run forked from this
script would report the script's.  The target: mero takes no more CPU
than bc.
"""

import os
import statistics
import subprocess
import sys
import tempfile
import time

TIME = "/usr/bin/time"
START_UP_RUNS = 21


def measured(args, source, cwd=None):
    """CPU seconds, wall seconds and standard output of one run."""
    source.seek(0)
    start = time.monotonic()
    p = subprocess.Popen(args, stdin=source, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, cwd=cwd)
    out = p.stdout.read()
    _, status, usage = os.wait4(p.pid, 0)
    wall = time.monotonic() - start
    if status != 0:
        sys.exit("%s failed: status %d" % (args[0], status))
    return usage.ru_utime + usage.ru_stime, wall, out.decode().strip()


def peak_kib(args, source, cwd=None):
    source.seek(0)
    p = subprocess.run([TIME, "-f", "%M", *args], stdin=source, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                       cwd=cwd)
    return int(p.stderr.split()[-1])


def taken_in_turn(runs, repetitions, want, pick):
    """Each run's CPU and wall time, pick of the repetitions, the runs taken in turn."""
    times = {name: ([], []) for name in runs}
    for _ in range(repetitions):
        for name, (args, source, cwd) in runs.items():
            cpu, wall, out = measured(args, source, cwd)
            if not out.startswith(want):
                sys.exit("%s printed %r, want %s" % (name, out[:80], want))
            times[name][0].append(cpu)
            times[name][1].append(wall)
    return {name: (pick(cpu), pick(wall)) for name, (cpu, wall) in times.items()}


def verdict(figures):
    ratio = figures["mero"][0] / max(figures["bc"][0], 1e-6)
    return "mero/bc CPU %.2f: %s" % (ratio, "within the target" if ratio <= 1 else "OVER the target (at most 1)")


def sum_runs(binary, n, repetitions, keys, line):
    keys.write(("\n".join(["0"] + ["%d\n+" % i for i in range(1, n + 1)]) + "\n").encode())
    line.write(("+".join(str(i) for i in range(1, n + 1)) + "\n").encode())
    keys.flush()
    line.flush()
    runs = {"mero": ([binary, "--no-state", "-e", "-"], keys, None), "bc": (["bc"], line, None)}
    best = taken_in_turn(runs, repetitions, str(n * (n + 1) // 2), min)
    for name, (args, source, _) in runs.items():
        size = os.fstat(source.fileno()).st_size
        print("%-4s sum 1..%d: %d bytes in, CPU %.1f ms (best of %d), peak resident %d KiB"
              % (name, n, size, best[name][0] * 1000, repetitions, peak_kib(args, source)))
    print("sum:      " + verdict(best))
    size = os.fstat(keys.fileno()).st_size
    budget = (3 * size + (8 << 20)) // 1024
    print("mero's budget for its keys: 3 x %d bytes + 8 MiB = %d KiB" % (size, budget))


def start_up_runs(binary, nothing, line, home):
    line.write(b"2+3\n")
    line.flush()
    runs = {"mero": ([binary, "-e", "2 3 +"], nothing, home), "bc": (["bc"], line, None)}
    median = taken_in_turn(runs, START_UP_RUNS, "5", statistics.median)
    print("start-up: mero -e '2 3 +' CPU %.2f ms, wall %.2f ms; echo 2+3 | bc CPU %.2f ms, wall %.2f ms (median of %d)"
          % (median["mero"][0] * 1000, median["mero"][1] * 1000, median["bc"][0] * 1000, median["bc"][1] * 1000,
             START_UP_RUNS))
    print("start-up: mero peak resident %d KiB" % peak_kib(runs["mero"][0], nothing, home))
    print("start-up: " + verdict(median))


def main():
    binary = os.path.abspath(sys.argv[1])
    n = int(sys.argv[2]) if len(sys.argv) > 2 else 200000
    repetitions = int(sys.argv[3]) if len(sys.argv) > 3 else 3
    with tempfile.TemporaryFile() as keys, tempfile.TemporaryFile() as line:
        sum_runs(binary, n, repetitions, keys, line)
    with tempfile.TemporaryFile() as nothing, tempfile.TemporaryFile() as line, \
            tempfile.TemporaryDirectory() as home:
        start_up_runs(binary, nothing, line, home)


if __name__ == "__main__":
    main()
