"""The real binary in a pseudo-terminal: start-up time, CPU and bytes
written to the terminal per keystroke, peak memory.

Usage: python3 bench/terminal_bench.py <path to mero> [keystrokes]

Start-up is the wall time from fork to the moment the terminal has
received the whole first face (its title band and the display).  A
keystroke is measured as the process's own CPU time (user + system, from
/proc) over many presses of CHS, each of which is read, dispatched,
logged, drawn and repainted to the terminal; the bytes the terminal
receives meanwhile (read from the pty master) are counted over the same
presses, and once more for a single typed digit and for a digit appended
to it.  Peak memory is VmHWM.  The start's bytes are everything the
terminal receives from fork until mero has been quiet for a while, at
80x24 in a fresh directory, so with the first-start hint.
"""

import fcntl
import os
import pty
import select
import statistics
import subprocess
import struct
import sys
import tempfile
import termios
import time

HZ = os.sysconf("SC_CLK_TCK")
START_BYTES_AT_MOST = 5000


def cpu_seconds(pid):
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / HZ


def peak_kib(pid):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return -1


def read_until(fd, needle, buffer, timeout=10):
    deadline = time.monotonic() + timeout
    while needle not in buffer:
        left = deadline - time.monotonic()
        if left <= 0:
            raise RuntimeError("timed out waiting for %r" % needle)
        ready, _, _ = select.select([fd], [], [], left)
        if ready:
            buffer += os.read(fd, 65536)
    return buffer


def drain(fd, quiet_for=0.3):
    """Reads until the terminal has been quiet for quiet_for s; the bytes read."""
    total = 0
    while select.select([fd], [], [], quiet_for)[0]:
        try:
            total += len(os.read(fd, 65536))
        except OSError:
            break
    return total


def spawn(argv, workdir, rows=25):
    """argv in an 80-column pseudo-terminal, working in workdir: (pid, fd)."""
    pid, fd = pty.fork()
    if pid == 0:
        os.chdir(workdir)
        fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", rows, 80, 0, 0))
        os.environ.update({"TERM": "xterm-256color", "LANG": "C.UTF-8"})
        os.execv(argv[0], argv)
    return pid, fd


def wait_for_face(fd):
    out = read_until(fd, " M E R O - T A B L E T ".encode(), b"")
    return read_until(fd, b"0.000000000", out)


def time_to_face(argv):
    """ms from fork to the face's title band and display text in the pty."""
    workdir = tempfile.mkdtemp(prefix="mero-bench-")
    start = time.monotonic()
    pid, fd = spawn(argv, workdir)
    wait_for_face(fd)
    elapsed = (time.monotonic() - start) * 1000
    drain(fd, 0.05)
    os.write(fd, b"\x1b")
    drain(fd, 0.3)
    os.waitpid(pid, 0)
    subprocess.run(["rm", "-rf", workdir], check=False)
    return elapsed


def start_bytes(binary):
    """Bytes the terminal receives from fork until mero is quiet, at 80x24
    with the first-start hint."""
    workdir = tempfile.mkdtemp(prefix="mero-bench-")
    pid, fd = spawn([binary], workdir, rows=24)
    written = drain(fd, 1.0)
    os.write(fd, b"\x1b")
    drain(fd, 0.3)
    os.waitpid(pid, 0)
    subprocess.run(["rm", "-rf", workdir], check=False)
    return written


def start_up_figures(binary, runs=15):
    """mero's start-up and, interleaved in the same run, that of printf
    writing the same two texts: the cost of fork, exec and this harness."""
    ours, floor = [], []
    for _ in range(runs):
        ours.append(time_to_face([binary]))
        floor.append(time_to_face(["/usr/bin/printf", " M E R O - T A B L E T  0.000000000"]))
    return statistics.median(ours), statistics.median(floor)


def main():
    binary = os.path.abspath(sys.argv[1])
    presses = int(sys.argv[2]) if len(sys.argv) > 2 else 4000
    workdir = tempfile.mkdtemp(prefix="mero-bench-")
    pid, fd = spawn([binary], workdir)
    wait_for_face(fd)
    drain(fd)

    # One digit typed on the start display, alone, then one appended to it.
    os.write(fd, b"5")
    digit_bytes = drain(fd, 0.5)
    os.write(fd, b"6")
    appended_bytes = drain(fd, 0.5)

    before = cpu_seconds(pid)
    sent = 0
    written = 0
    while sent < presses:
        chunk = min(64, presses - sent)
        os.write(fd, b"c" * chunk)
        sent += chunk
        written += drain(fd, 0.0)
    written += drain(fd, 1.0)
    used = cpu_seconds(pid) - before
    peak = peak_kib(pid)

    os.write(fd, b"\x1b")
    drain(fd, 0.5)
    os.waitpid(pid, 0)
    ours, floor = start_up_figures(binary)
    first_bytes = start_bytes(binary)
    print("start-up to first painted face: %.1f ms (median of 15; printf of the same texts: %.1f ms; "
          "mero's own share %.1f ms, target at most 15)" % (ours, floor, ours - floor))
    print("CPU per keystroke (read, dispatch, log, draw, repaint): %.1f us over %d presses"
          % (used / presses * 1e6, presses))
    print("bytes written to the terminal per keystroke: %.1f over %d presses" % (written / presses, presses))
    print("bytes written to the terminal for one typed digit: %d" % digit_bytes)
    print("bytes written to the terminal for a digit appended to the number being typed: %d (target at most 15)"
          % appended_bytes)
    print("bytes written to the terminal from start until quiet, 80x24, first start: %d (target at most %d) %s"
          % (first_bytes, START_BYTES_AT_MOST, "PASS" if first_bytes <= START_BYTES_AT_MOST else "NOT MET"))
    print("peak memory (VmHWM): %d KiB" % peak)


if __name__ == "__main__":
    main()
