"""mero -e against bc on one long sum: CPU and peak memory.

Usage: python3 bench/batch_sum_bench.py <path to mero> [n] [repetitions]

The sum 1 + 2 + ... + n (n = 200000): for mero as keys read from
standard input, one token a line (0, then i and + for each i); for bc as
one line "1+2+...+n".  CPU is user and system time from wait4, the median
of the repetitions, each program run in turn.  Peak memory is the maximum
resident size GNU time reports: a child's own figure also counts the
memory of the process it was forked from, so a run forked from this
script would report the script's.
"""

import os
import statistics
import subprocess
import sys
import tempfile

TIME = "/usr/bin/time"


def cpu_seconds(args, source):
    source.seek(0)
    p = subprocess.Popen(args, stdin=source, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    out = p.stdout.read()
    _, status, usage = os.wait4(p.pid, 0)
    if status != 0:
        sys.exit("%s failed: status %d" % (args[0], status))
    return usage.ru_utime + usage.ru_stime, out.decode().strip()


def peak_kib(args, source):
    source.seek(0)
    p = subprocess.run([TIME, "-f", "%M", *args], stdin=source, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    return int(p.stderr.split()[-1])


def main():
    binary = os.path.abspath(sys.argv[1])
    n = int(sys.argv[2]) if len(sys.argv) > 2 else 200000
    repetitions = int(sys.argv[3]) if len(sys.argv) > 3 else 5
    want = str(n * (n + 1) // 2)
    with tempfile.TemporaryFile() as keys, tempfile.TemporaryFile() as line:
        keys.write(("\n".join(["0"] + ["%d\n+" % i for i in range(1, n + 1)]) + "\n").encode())
        line.write(("+".join(str(i) for i in range(1, n + 1)) + "\n").encode())
        keys.flush()
        line.flush()
        runs = {"mero": ([binary, "--no-state", "-e", "-"], keys), "bc": (["bc"], line)}
        cpu = {name: [] for name in runs}
        for _ in range(repetitions):
            for name, (args, source) in runs.items():
                used, out = cpu_seconds(args, source)
                if not out.startswith(want):
                    sys.exit("%s printed %r, want %s" % (name, out, want))
                cpu[name].append(used)
        size = {name: os.fstat(source.fileno()).st_size for name, (_, source) in runs.items()}
        for name, (args, source) in runs.items():
            print("%-4s sum 1..%d: %d bytes in, CPU %.1f ms (median of %d), peak resident %d KiB"
                  % (name, n, size[name], statistics.median(cpu[name]) * 1000, repetitions, peak_kib(args, source)))
        budget = (3 * size["mero"] + (8 << 20)) // 1024
        print("mero's budget for its keys: 3 x %d bytes + 8 MiB = %d KiB" % (size["mero"], budget))


if __name__ == "__main__":
    main()
