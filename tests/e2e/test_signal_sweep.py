"""Every ending signal, and output nobody takes, in the runs without a face.

Usage: python3 test_signal_sweep.py <path to mero>

The line mode (on a pseudo-terminal, TERM=dumb) ends in order at every
ending signal but SIGINT (its Ctrl-C), at the prompt and while a program
runs: status 0, the version line, state.log saved with what the lines did,
data.log closed, no temporary file.  `mero -e '0 R/S' --save` ends by the
signal itself (a shell sees 128+n) with nothing saved: the old state.log
stays and the space reserved for the save goes, whether the signal finds
it running a program or waiting for standard output to take X.  A signal
already pending at the start (the starter's mask held it) does the same
at once.  A line mode whose standard output fails (a pipe whose reader
left, a full disk) ends saved, with status 5 and the reason.
"""

import os
import signal
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tmux_harness as th  # noqa: E402
import e2e_files as ef  # noqa: E402
from e2e_signals import ending_signals, no_core_file, pending_at_start, sampled_realtime_signals  # noqa: E402
from test_line_mode import LOOP_KEYS, PROMPT, VERSION, LinePty  # noqa: E402

SCRIPT = ["-e", "0 R/S", "--save"]
# The program the script runs until it is stopped: 1 + GTO 01 for ever.
COUNTING_LISTING = b"counting\n01 1\n02 +\n03 GTO 01\n"
ENDED_S = 5  # a signal ends mero well within this


def sweep_signals():
    return ending_signals() + sampled_realtime_signals()


def line_mode_signals():
    """SIGINT is the line mode's Ctrl-C: it stops a run or clears a line."""
    return [(name, sig) for name, sig in sweep_signals() if sig != signal.SIGINT]


def fresh_directory():
    return tempfile.TemporaryDirectory(prefix="mero-e2e-sweep-")


def stack_value(state, name):
    """X, Y, Z or T as state.log holds it, or None."""
    for line in (state or b"").split(b"\r\n"):
        if line.startswith(name + b":"):
            return float(line[2:])
    return None


def counted(state):
    """The counting program ran: stopped between its 1 and its +, X is 1
    and the count is in Y."""
    values = [stack_value(state, name) for name in (b"X", b"Y")]
    return None not in values and max(values) > 1


def saved_problems(workdir, want_x):
    """What an orderly end left wrong in workdir; want_x: X as saved, or a
    callable that says whether the state read is right."""
    problems = []
    state = ef.file_bytes(workdir, "state.log")
    if not ef.state_complete(state):
        problems.append("state.log not whole: %s" % ef.state_problem(state))
    if not (want_x(state) if callable(want_x) else ef.state_x(state) == want_x):
        problems.append("state.log holds X %r, Y %r" % (stack_value(state, b"X"), stack_value(state, b"Y")))
    log = ef.log_problem(ef.file_bytes(workdir, "data.log"), closed=True)
    if log:
        problems.append("data.log: %s" % log)
    if ef.temp_names(workdir):
        problems.append("left %s" % ef.temp_names(workdir))
    return problems


# ------------------------------------------------------------- line mode

def at_the_prompt(m):
    """42 typed, then the signal at the next prompt: 42 is saved."""
    return m.type_line(b"42"), 42.0


def in_a_line_run(m):
    """The counting program runs: its count is saved."""
    ready = m.type_line(LOOP_KEYS.encode())
    m.type(b"R/S\r")
    time.sleep(0.3)
    return ready, counted


def ended_within(m, seconds):
    """Whether mero has ended by then; what little it writes at its end
    fits the terminal's buffer, and finish() reads it."""
    try:
        m.process.wait(timeout=seconds)
        return True
    except subprocess.TimeoutExpired:
        return False


def line_mode_end(binary, argv_tail, reach, stop, name):
    """Starts the line mode, reaches a place, stops it; reports the end."""
    with fresh_directory() as workdir:
        m = LinePty(binary, workdir, *argv_tail)
        try:
            ready = m.read_until(lambda s: PROMPT in s)
            reached, want_x = reach(m) if ready else (False, None)
            stop(m)
            ended = ended_within(m, ENDED_S)
            status, stderr = m.finish() if ended else (None, b"")
        finally:
            m.kill()
        problems = [] if reached else ["the place was not reached: %r" % m.sent[-200:]]
        if status != 0 or stderr != b"":
            problems.append("status %r, stderr %r" % (status, stderr))
        if not m.sent.endswith(VERSION):
            problems.append("output ends %r" % m.sent[-60:])
        problems += saved_problems(workdir, want_x)
        return th.report(not problems, name, "; ".join(problems))


def signal_to(sig):
    return lambda m: m.process.send_signal(sig)


def check_line_mode_sweep(binary):
    ok = True
    for reach, place in ((at_the_prompt, "at the prompt"), (in_a_line_run, "in a run")):
        for name, sig in line_mode_signals():
            ok &= line_mode_end(binary, (), reach, signal_to(sig), "line mode: %s %s ends it saved" % (name, place))
    return ok


def check_line_mode_pending_at_start(binary):
    """The signal waits in the starter's mask: the line mode ends at once."""
    ok = True
    for sig in (signal.SIGTERM, signal.SIGRTMIN):
        argv = pending_at_start(sig, [binary])
        with fresh_directory() as workdir:
            m = LinePty(argv[0], workdir, *argv[1:])
            try:
                ended = ended_within(m, ENDED_S)
                status, stderr = m.finish() if ended else (None, b"")
            finally:
                m.kill()
            problems = [] if status == 0 and stderr == b"" else ["status %r, stderr %r" % (status, stderr)]
            problems += saved_problems(workdir, 0.0)
            ok &= th.report(not problems, "line mode: %s pending at start ends it saved" % signal.Signals(sig).name,
                            "; ".join(problems))
    return ok


def reader_leaves_after_one_line(binary, workdir):
    """As `mero --line | head -1`: a line read, the reader gone, a line more."""
    p = subprocess.Popen([binary, "--line"], cwd=workdir, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                         stderr=subprocess.PIPE)
    try:
        p.stdin.write(b"5\n")
        p.stdin.flush()
        first = p.stdout.readline()
        p.stdout.close()
        p.stdin.write(b"7\n")
        p.stdin.flush()
        status = p.wait(timeout=ENDED_S)
        return status, p.stderr.read(), first == b"5.000000000\n", 7.0
    except (subprocess.TimeoutExpired, BrokenPipeError):
        return None, b"", False, 7.0
    finally:
        if p.poll() is None:
            p.kill()
            p.wait()
        p.stderr.close()


def onto_a_full_disk(binary, workdir):
    with open("/dev/full", "wb") as full:
        status, _, stderr = ef.run([binary, "--line"], workdir, stdin=b"5\n", stdout=full)
    return status, stderr, True, 5.0


def check_line_mode_output_fails(binary):
    ok = True
    for write, reason in ((reader_leaves_after_one_line, b"Broken pipe"),
                          (onto_a_full_disk, b"No space left on device")):
        with fresh_directory() as workdir:
            status, stderr, read, want_x = write(binary, workdir)
            want = b"mero: cannot write to standard output: " + reason + b"\n"
            problems = [] if read else ["the first line did not come"]
            if (status, stderr) != (5, want):
                problems.append("status %r, stderr %r" % (status, stderr))
            problems += saved_problems(workdir, want_x)
            ok &= th.report(not problems, "line mode: standard output fails (%s): saved, status 5, the reason"
                            % reason.decode(), "; ".join(problems))
    return ok


# --------------------------------------------------------------- scripts

def full_pipe():
    """(read end, write end) of a pipe that takes no byte more: a write to
    it waits until someone reads."""
    read_end, write_end = os.pipe()
    os.set_blocking(write_end, False)
    try:
        while True:
            os.write(write_end, b"x" * 4096)
    except BlockingIOError:
        pass
    os.set_blocking(write_end, True)
    return read_end, write_end


def wait_for_reservation(workdir, p):
    """The script holds its reservation: it has started its session."""
    deadline = time.monotonic() + ENDED_S
    while time.monotonic() < deadline and p.poll() is None:
        if ef.temp_names(workdir):
            time.sleep(0.1)  # into the run, or into the write of X
            return True
        time.sleep(0.01)
    return False


def script_end(binary, workdir, argv, stdout, sig, name, wait=True):
    """Runs argv in workdir, signals it once it holds its reservation (wait),
    and reports whether it ended by the signal with nothing saved."""
    before = ef.file_bytes(workdir, "state.log")
    p = subprocess.Popen(argv, cwd=workdir, stdout=stdout, stderr=subprocess.PIPE, preexec_fn=no_core_file)
    try:
        reserved = not wait or wait_for_reservation(workdir, p)
        if wait:
            p.send_signal(sig)
        status = p.wait(timeout=ENDED_S)
    except subprocess.TimeoutExpired:
        status = "still running"
    finally:
        if p.poll() is None:
            p.kill()
            p.wait()
    stderr = p.stderr.read()
    p.stderr.close()
    problems = [] if reserved else ["no reservation made (status %r)" % p.returncode]
    if status != -sig or stderr != b"":
        problems.append("status %r (want the signal, %d), stderr %r" % (status, -sig, stderr))
    if ef.file_bytes(workdir, "state.log") != before:
        problems.append("state.log changed")
    if ef.temp_names(workdir):
        problems.append("left %s" % ef.temp_names(workdir))
    return th.report(not problems, name, "; ".join(problems))


def with_counting_program(binary, workdir):
    status, _, err = ef.run([binary, "--load-program", "-"], workdir, stdin=COUNTING_LISTING)
    if status != 0:
        raise th.HarnessError("--load-program: %r" % err)


def check_script_sweep(binary):
    ok = True
    for name, sig in sweep_signals():
        with fresh_directory() as workdir:
            with_counting_program(binary, workdir)
            ok &= script_end(binary, workdir, [binary, *SCRIPT], subprocess.DEVNULL, sig,
                             "-e '0 R/S' --save: %s in a run ends it by the signal, nothing saved" % name)
        with fresh_directory() as workdir:
            # No program: R/S stops at once, and X waits for the pipe.
            ef.write_bytes(os.path.join(workdir, "state.log"), ef.state_valid_text(42.0))
            read_end, write_end = full_pipe()
            try:
                ok &= script_end(binary, workdir, [binary, *SCRIPT], write_end, sig,
                                 "-e '0 R/S' --save: %s while X waits for its reader ends it, nothing saved"
                                 % name)
            finally:
                os.close(read_end)
                os.close(write_end)
    return ok


def check_script_pending_at_start(binary):
    ok = True
    for sig in (signal.SIGTERM, signal.SIGRTMIN):
        with fresh_directory() as workdir:
            with_counting_program(binary, workdir)
            ok &= script_end(binary, workdir, pending_at_start(sig, [binary, *SCRIPT]), subprocess.DEVNULL, sig,
                             "-e '0 R/S' --save: %s pending at start ends it at once, nothing saved"
                             % signal.Signals(sig).name, wait=False)
    return ok


def main(binary):
    checks = (check_line_mode_sweep, check_line_mode_pending_at_start, check_line_mode_output_fails,
              check_script_sweep, check_script_pending_at_start)
    ok = True
    for check in checks:
        try:
            ok &= check(binary)
        except th.HarnessError as e:
            ok &= th.report(False, check.__name__, str(e))
    return ok


if __name__ == "__main__":
    th.run_script(main)
