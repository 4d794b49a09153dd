"""mero -e R/S --log on the counting loop against the floor of its data log.

Usage: python3 bench/log_run_bench.py <path to mero> <path to log_floor_bench> [passes]

The counting loop is program_run_bench's (R1 counts up to R2 = passes, eleven
data-log lines a pass), run by `mero -e R/S --log` in a directory of its
own; its CPU is user and system time from wait4, the whole process.  The
floor is log_floor_bench on the data.log that run wrote: the same lines
formatted with the project's formatter, every number afresh, into one
buffer and written out, checked to be the same bytes.  One run of each.
The target: the whole run takes at most 0.7 of the floor's CPU, which only
a log that does not format again what did not change can meet.
"""

import os
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from program_run_bench import LINES_PER_PASS, state_file  # noqa: E402

RATIO_AT_MOST = 0.7


def run_cpu(args, cwd):
    p = subprocess.Popen(args, cwd=cwd, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    out = p.stdout.read()
    _, status, usage = os.wait4(p.pid, 0)
    if status != 0:
        sys.exit("%s failed: status %d" % (args[0], status))
    return usage.ru_utime + usage.ru_stime, out.decode().strip()


def main():
    binary = os.path.abspath(sys.argv[1])
    floor = os.path.abspath(sys.argv[2])
    passes = int(sys.argv[3]) if len(sys.argv) > 3 else 50000
    with tempfile.TemporaryDirectory(prefix="mero-log-bench-") as workdir:
        with open(os.path.join(workdir, "state.log"), "wb") as f:
            f.write(state_file(passes))
        # A log limit above the run's lines, so the one file holds them all.
        mero_cpu, shown = run_cpu([binary, "-e", "R/S", "--log", "--log-limit", "1G"], workdir)
        if float(shown) != passes:
            sys.exit("mero printed %r, want %d" % (shown, passes))
        result = subprocess.run([floor, os.path.join(workdir, "data.log"), os.path.join(workdir, "floor.log")],
                                check=True, capture_output=True, text=True).stdout.split()
    floor_cpu, lines = float(result[0]), int(result[1])
    if lines < passes * LINES_PER_PASS:
        sys.exit("data.log holds %d press lines, want at least %d" % (lines, passes * LINES_PER_PASS))
    ratio = mero_cpu / floor_cpu
    print("mero -e R/S --log, counting loop of %d passes: %d log lines, %.3f s of CPU" % (passes, lines, mero_cpu))
    print("floor, the same lines by the formatter into one buffer: %.3f s of CPU" % floor_cpu)
    print("mero -e R/S --log / the log's floor: %.2f (target at most %.2f) %s"
          % (ratio, RATIO_AT_MOST, "PASS" if ratio <= RATIO_AT_MOST else "NOT MET"))


if __name__ == "__main__":
    main()
