"""A stored program run by the real binary in a pseudo-terminal, against
the cost of formatting its data-log lines with fprintf.

Usage: python3 bench/program_run_bench.py <path to mero> <path to program_bench> [iterations]

The program is a counting loop in the shape of a real one:

    01- 1            02- STO + 1      03- RCL 1       04- RCL 2
    05- x<=y         06- R/S          07- GTO 01

R1 counts up to R2; x<=y skips the R/S until the count reaches it.  Each
pass runs six rows and writes eleven data-log lines (one per field a row
dispatches).  The run is started with R/S from the keyboard; its CPU time
(user and system, from /proc) is taken from that key to the moment the
status strip shows the run has ended.  The same run's log lines, formatted
by fprintf to a file, are measured by program_bench's log_lines_only in
the same invocation of this script.

The run is measured with the stack window shut and with it open (K before
R/S), the fprintf floor between them, three times interleaved, and the
medians are compared, so that a busy machine disturbs the ratios less.
"""

import json
import os
import statistics
import select
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from terminal_bench import cpu_seconds, read_until, spawn  # noqa: E402

RUN_TIMEOUT = 120  # seconds a measured run may take
ROWS_PER_PASS = 6
LINES_PER_PASS = 11
ROUNDS = 3
# CPU per row against fprintf of its log lines, with the stack window shut
# and open, and how much more an open one may cost.
ROW_RATIO_AT_MOST = 0.35
OPEN_OVER_SHUT_AT_MOST = 1.1



def state_file(limit):
    """A state.log holding the counting loop, R1 = 0 and R2 = limit."""
    number = lambda v: "% .10E" % v
    lines = ["MERO 1.1.0 CALC STATE LOG - Tue Dec 15 03:56:51 2026", "STACK REGISTERS VALUES:"]
    lines += ["%s     %s" % (n, number(0)) for n in ("X:", "Y:", "Z:", "T:")]
    lines += ["LastX: " + number(0), "MEMORY REGISTERS VALUES:"]
    lines += ["%d: %s" % (i, number(limit if i == 2 else 0)) for i in range(10)]
    lines += ["PROGRAM TITLE: counting loop", "PROGRAM INDEX AT ROW: 0", "PROGRAM LAST ROW AT:  7",
              "PROGRAM LIST: (keep the format RR- XX YY ZZ to avoid error in loading)"]
    rows = ["      ", "       1", "44 40  1", "   45  1", "   45  2", "   42 10", "      31", "   22  1"]
    for r in range(100):
        fields = rows[r] if r < len(rows) else "   22 00"
        lines.append("%02d- %s" % (r, fields.rjust(8)))
    lines.append("END STATE FILE")
    return "\r\n".join(lines).encode()


def fprintf_ns_per_line(program_bench):
    with tempfile.NamedTemporaryFile(suffix=".json") as result:
        subprocess.run([program_bench, "--benchmark_filter=log_lines_only", "--benchmark_out=" + result.name,
                        "--benchmark_out_format=json", "--benchmark_repetitions=3",
                        "--benchmark_report_aggregates_only=true"], check=True, capture_output=True)
        runs = json.load(open(result.name))["benchmarks"]
    median = [r for r in runs if r.get("aggregate_name") == "median"] or runs
    return median[0]["cpu_time"]  # ns, the benchmark's default unit


def start(binary, passes):
    """mero in a pty on a directory holding the loop; returns (pid, fd, workdir)."""
    workdir = tempfile.mkdtemp(prefix="mero-run-bench-")
    with open(os.path.join(workdir, "state.log"), "wb") as f:
        f.write(state_file(passes))
    pid, fd = spawn([binary], workdir)
    out = read_until(fd, b" M E R O - T A B L E T ", b"")
    read_until(fd, b"RUN ", out)
    time.sleep(0.3)
    while select.select([fd], [], [], 0.1)[0]:
        os.read(fd, 65536)
    return pid, fd, workdir


def open_stack_window(fd):
    os.write(fd, b"k")
    read_until(fd, b"Last X:", b"")
    while select.select([fd], [], [], 0.2)[0]:
        os.read(fd, 65536)


def press_run_stop(fd):
    # The marker starts on ENTER; five steps left is R/S.
    os.write(fd, b"\x1b[D" * 5 + b" ")


def finish(pid, fd, workdir):
    while True:
        try:
            if not os.read(fd, 65536):
                break
        except OSError:
            break
    os.waitpid(pid, 0)
    subprocess.run(["rm", "-rf", workdir], check=False)


def run_loop(binary, passes, stack_open=False):
    pid, fd, workdir = start(binary, passes)
    if stack_open:
        open_stack_window(fd)
    before = cpu_seconds(pid)
    started = time.monotonic()
    press_run_stop(fd)
    out = read_until(fd, b"EXEC", b"", RUN_TIMEOUT)
    read_until(fd, b"RUN ", out[out.index(b"EXEC"):], RUN_TIMEOUT)
    wall = time.monotonic() - started
    used = cpu_seconds(pid) - before
    os.write(fd, b"\x1b")
    finish(pid, fd, workdir)
    return used, wall


def answer_ms(binary):
    """A key pressed while the loop runs: the time until the run has
    stopped and the screen says so (R/S), as the user sees it."""
    pid, fd, workdir = start(binary, 10 ** 12)
    press_run_stop(fd)
    read_until(fd, b"EXEC", b"")
    time.sleep(0.5)
    while select.select([fd], [], [], 0)[0]:
        os.read(fd, 65536)
    sent = time.monotonic()
    os.write(fd, b" ")  # the marker is still on R/S
    read_until(fd, b"RUN ", b"")
    answered = (time.monotonic() - sent) * 1000
    os.write(fd, b"\x1b")
    finish(pid, fd, workdir)
    return answered


def verdict(met):
    return "PASS" if met else "NOT MET"


def main():
    binary = os.path.abspath(sys.argv[1])
    program_bench = os.path.abspath(sys.argv[2])
    passes = int(sys.argv[3]) if len(sys.argv) > 3 else 200000
    rows = passes * ROWS_PER_PASS
    line_ns, shut, opened = [], [], []
    for _ in range(ROUNDS):
        line_ns.append(fprintf_ns_per_line(program_bench))
        shut.append(run_loop(binary, passes))
        opened.append(run_loop(binary, passes, stack_open=True))
    answer = answer_ms(binary)
    floor_ns = statistics.median(line_ns) * LINES_PER_PASS / ROWS_PER_PASS
    shut_cpu = statistics.median(used for used, _ in shut)
    open_cpu = statistics.median(used for used, _ in opened)
    shut_ratio = shut_cpu / rows * 1e9 / floor_ns
    open_ratio = open_cpu / rows * 1e9 / floor_ns
    print("real binary in a pty, counting loop: %d rows in %.2f s of CPU with the stack window shut, "
          "%.2f s open (medians of %d interleaved runs)" % (rows, shut_cpu, open_cpu, ROUNDS))
    print("program rows per second of CPU: %.0f (target at least 600000)" % (rows / shut_cpu))
    print("fprintf of one data-log line: %.0f ns; a row writes %.2f lines"
          % (statistics.median(line_ns), LINES_PER_PASS / ROWS_PER_PASS))
    print("CPU per row / fprintf of its log lines, stack window shut: %.2f (target at most %.2f) %s"
          % (shut_ratio, ROW_RATIO_AT_MOST, verdict(shut_ratio <= ROW_RATIO_AT_MOST)))
    print("CPU per row / fprintf of its log lines, stack window open: %.2f (target at most %.2f) %s"
          % (open_ratio, ROW_RATIO_AT_MOST, verdict(open_ratio <= ROW_RATIO_AT_MOST)))
    print("stack window open / shut: %.2f (target at most %.2f) %s"
          % (open_ratio / shut_ratio, OPEN_OVER_SHUT_AT_MOST,
             verdict(open_ratio / shut_ratio <= OPEN_OVER_SHUT_AT_MOST)))
    print("R/S pressed during a run: stopped and shown after %.1f ms (target at most 50)" % answer)


if __name__ == "__main__":
    main()
