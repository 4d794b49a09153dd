"""What a SIGKILL leaves behind, and what the next start clears away.

Usage: python3 test_sigkill_files.py <path to mero>

The next start removes the temporary files an interrupted save left (only
its own regular files of that exact name) and reserves the file for its
own save.  A SIGKILL while mero waits for a key loses no data-log line;
one during a run or during the save at exit never leaves a partial
state.log.  The kills during the save come after a random delay; the seed
is printed so that a failure can be repeated.
"""

import os
import random
import shutil
import signal
import stat
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tmux_harness as th  # noqa: E402
import e2e_screens as es  # noqa: E402
import e2e_files as ef  # noqa: E402

RESERVED = 16384
KILL_TRIES = 30


def kill(session):
    try:
        os.kill(session.program_pid(), signal.SIGKILL)
    except ProcessLookupError:
        pass  # it had already ended
    return session.wait_exit(timeout=5)


def reservation_problem(directory, old_names):
    """At start: exactly one new state.log.tmp-XXXXXX, a regular file with
    RESERVED bytes allocated; returns why not, or an empty text."""
    new = [n for n in ef.temp_names(directory) if n not in old_names]
    if len(new) != 1:
        return "new temporary files %r" % new
    st = os.lstat(os.path.join(directory, new[0]))
    if len(new[0]) != len(ef.TEMP_PREFIX) + 6 or not stat.S_ISREG(st.st_mode):
        return "%s: not a regular file of the temporary name" % new[0]
    if st.st_blocks * 512 < RESERVED:
        return "%s: %d bytes allocated, want %d" % (new[0], st.st_blocks * 512, RESERVED)
    return ""


# ------------------------------------------------- leftovers at start

def own_file(path):
    ef.write_bytes(path, b"left by an interrupted save")


def nobodys_file(path):
    own_file(path)
    os.chown(path, *ef.nobody())


def directory(path):
    os.mkdir(path)


def link(path):
    own_file(os.path.join(os.path.dirname(path), "link-target"))
    os.symlink("link-target", path)


# (name, how to make it, removed at start, needs root)
LEFTOVERS = [
    ("state.log.tmp-abcdef", own_file, True, False),
    ("state.log.tmp-abcdefg", own_file, False, False),
    ("state.log.tmp-abcde", own_file, False, False),
    ("state.log.tmp-dirxyz", directory, False, False),
    ("state.log.tmp-lnkxyz", link, False, False),
    ("data.log.tmp-abcdef", own_file, False, False),
    ("state.log.tmp-nobody", nobodys_file, False, True),
]


def check_leftovers(binary):
    workdir = tempfile.mkdtemp(prefix="mero-e2e-leftover-")
    ok = True
    try:
        made = []
        for name, make, removed, needs_root in LEFTOVERS:
            if needs_root and not ef.is_root():
                ef.skip("leftover %s" % name, "a file owned by nobody needs root")
                continue
            make(os.path.join(workdir, name))
            made.append((name, removed))
        before = ef.snapshot(workdir)
        with ef.MeroIn(binary, workdir) as session:
            session.wait_face()
            now = ef.snapshot(workdir)
            for name, removed in made:
                gone = name not in now
                ok &= th.report(gone == removed, "leftover %s %s at start" % (name, "removed" if removed else "kept"))
            kept = {n: before[n] for n, removed in made if not removed}
            kept["link-target"] = before["link-target"]
            ok &= th.report(all(now.get(n) == e for n, e in kept.items()), "the kept ones unchanged",
                            ef.snapshot_difference(kept, {n: now.get(n) for n in kept}))
            problem = reservation_problem(workdir, [n for n, _ in made])
            ok &= th.report(problem == "", "the save's temporary file reserved at start", problem)
            ok &= es.expect_escape_ends(session)
        left = [n for n in ef.temp_names(workdir) if n not in dict(made)]
        ok &= th.report(left == [], "the reservation used up by the save", repr(left))
        ok &= th.report(all(n in os.listdir(workdir) for n, removed in made if not removed),
                        "the kept ones still there after the save")
    except th.HarnessError as e:
        ok &= th.report(False, "leftovers", str(e))
    finally:
        shutil.rmtree(workdir, ignore_errors=True)
    return ok


# ------------------------------------------------------- idle kills

KEYS_TYPED = ["1", "2", "ENTER", "3", "4", "+", "5", "*"]


def on_face(session):
    pass


def on_help_screen(session):
    session.send_text("h")
    session.wait_for(lambda: "M E R O - T A B L E T" not in session.screen_text(), what="the help screen")


PLACES = [("on the face", on_face), ("on the help screen", on_help_screen)]


def check_idle_kill(binary, place, reach):
    name = "SIGKILL %s" % place
    workdir = tempfile.mkdtemp(prefix="mero-e2e-idle-")
    ok = True
    try:
        with ef.MeroIn(binary, workdir) as session:
            session.wait_face()
            session.send_text("12")
            session.send_keys("Enter")
            session.send_text("34+5*")
            session.wait_for("230.000000000")
            reach(session)
            status = kill(session)
        ok &= th.report(status == 128 + signal.SIGKILL, "%s: killed" % name, "exit status %d" % status)
        log = ef.read_bytes(os.path.join(workdir, "data.log"))
        names = ef.press_names(log)
        ok &= th.report(ef.log_problem(log, closed=False) == "" and names == KEYS_TYPED,
                        "%s: data.log holds every press, whole, and no END LOG FILE" % name,
                        "%s; presses %r, want %r" % (ef.log_problem(log, closed=False), names, KEYS_TYPED))
        print("  %s: %d of %d press lines on disk, %d bytes after the last whole line"
              % (name, len(names), len(KEYS_TYPED), len(log or b"") - (log or b"").rfind(b"\r\n") - 2))
        leftovers = ef.temp_names(workdir)
        with ef.MeroIn(binary, workdir) as session:
            session.wait_face()
            ok &= th.report(not set(leftovers) & set(ef.temp_names(workdir)),
                            "%s: the next start removes the killed one's temporary file" % name,
                            "%r then %r" % (leftovers, ef.temp_names(workdir)))
            ok &= th.report(ef.read_bytes(os.path.join(workdir, "data.log.1")) == log,
                            "%s: the killed one's log kept as data.log.1" % name)
            ok &= es.expect_escape_ends(session, "%s: the next ends" % name)
        ok &= th.report(ef.temp_names(workdir) == [], "%s: no temporary file left" % name)
    except th.HarnessError as e:
        ok &= th.report(False, name, str(e))
    finally:
        shutil.rmtree(workdir, ignore_errors=True)
    return ok


# -------------------------------------------------- kill during a run

def check_run_kill(binary):
    name = "SIGKILL during a run"
    workdir = tempfile.mkdtemp(prefix="mero-e2e-run-")
    ok = True
    try:
        with ef.MeroIn(binary, workdir) as session:
            session.wait_face()
            ef.key_counting_program(session)
            ok &= es.expect_escape_ends(session, "%s: the program saved first" % name)
        saved = ef.read_bytes(os.path.join(workdir, "state.log"))
        with ef.MeroIn(binary, workdir) as session:
            session.wait_face()
            session.send_keys("Down", "Left", "Left", "Left")  # the marker on P/R, as after keying
            ef.start_run(session)  # the program came back from state.log
            session.wait_for(lambda: len(ef.read_bytes(os.path.join(workdir, "data.log")) or b"") > 200000,
                             what="200 kB of log")
            status = kill(session)
            leftovers = ef.temp_names(workdir)
        ok &= th.report(status == 128 + signal.SIGKILL, "%s: killed while running" % name, "exit status %d" % status)
        ok &= th.report(ef.read_bytes(os.path.join(workdir, "state.log")) == saved,
                        "%s: state.log as the last save left it" % name)
        log = ef.read_bytes(os.path.join(workdir, "data.log")) or b""
        whole = log[:log.rfind(b"\r\n") + 2]
        lines = ef.press_lines(whole)
        gaps = ef.counting_gaps(lines)
        ok &= th.report(ef.log_problem(whole, closed=False) == "" and len(lines) > 1000 and not gaps,
                        "%s: data.log is whole lines of the run, none missing" % name,
                        "%s; %d lines, gaps %r" % (ef.log_problem(whole, closed=False), len(lines), gaps[:3]))
        print("  %s: %d press lines on disk, %d bytes of a partial line after them"
              % (name, len(lines), len(log) - len(whole)))
        with ef.MeroIn(binary, workdir) as session:
            session.wait_face()
            ok &= th.report(not set(leftovers) & set(ef.temp_names(workdir)),
                            "%s: the next start removes the killed one's temporary file" % name)
            ok &= es.expect_escape_ends(session, "%s: the next ends" % name)
        ok &= th.report(ef.temp_names(workdir) == [], "%s: no temporary file left" % name)
    except th.HarnessError as e:
        ok &= th.report(False, name, str(e))
    finally:
        shutil.rmtree(workdir, ignore_errors=True)
    return ok


# ---------------------------------------------- kills during the save

def quit_time(session):
    """Seconds from ESC to the end of the process, polled each millisecond."""
    pid = session.program_pid()
    session.send_keys("Escape")
    start = time.monotonic()
    while th.process_alive(pid) and time.monotonic() - start < 5:
        time.sleep(0.001)
    return time.monotonic() - start


def enter_number(session, n):
    session.send_keys("BSpace")
    session.send_text(str(n))
    session.wait_for(lambda: es.display(session) == str(n), what="%d on the display" % n)


def wait_for_save(path, timeout=2.0):
    """Polls the reserved file until the save touches it (its first step
    changes the file's mode, hence its ctime) or renames it away."""
    try:
        first = os.stat(path).st_ctime_ns
        deadline = time.monotonic() + timeout
        while os.stat(path).st_ctime_ns == first and time.monotonic() < deadline:
            pass
    except FileNotFoundError:
        pass


def check_save_kills(binary):
    """Half the kills come a random time after ESC, half a random time
    after the save has begun on the reserved file, which lands them in
    the few milliseconds the save takes."""
    name = "SIGKILL during the save"
    seed = random.randrange(1 << 30)
    rng = random.Random(seed)
    print("  %s: random seed %d" % (name, seed))
    workdir = tempfile.mkdtemp(prefix="mero-e2e-save-")
    ok = True
    outcomes = {"ended": 0, "killed after the rename": 0, "killed in the save": 0, "killed before the save": 0}
    try:
        with ef.MeroIn(binary, workdir) as session:
            session.wait_face()
            enter_number(session, 1000)
            full = quit_time(session)
            session.wait_exit(timeout=5)
        saved_x = 1000.0
        leftovers = []
        bad = []
        for n in range(1, KILL_TRIES + 1):
            with ef.MeroIn(binary, workdir) as session:
                session.wait_face()
                problem = reservation_problem(workdir, [])
                if set(leftovers) & set(ef.temp_names(workdir)) or problem:
                    bad.append("try %d: at start %r (before %r) %s" % (n, ef.temp_names(workdir), leftovers, problem))
                reserved = os.path.join(workdir, (ef.temp_names(workdir) or ["none"])[0])
                enter_number(session, n)
                session.send_keys("Escape")
                if n % 2:
                    time.sleep(rng.uniform(0, 1.5 * full))
                else:
                    wait_for_save(reserved)
                    time.sleep(rng.uniform(0, 0.003))
                status = kill(session)
            state = ef.read_bytes(os.path.join(workdir, "state.log"))
            x = ef.state_x(state)
            leftovers = ef.temp_names(workdir)
            if ef.state_problem(state) or x not in (saved_x, float(n)):
                bad.append("try %d: state.log %s, X %r" % (n, ef.state_problem(state) or "complete", x))
            if status == 0:
                outcomes["ended"] += 1
            elif x == n:
                outcomes["killed after the rename"] += 1
            elif any(ef.read_bytes(os.path.join(workdir, t)) != bytes(RESERVED) for t in leftovers):
                outcomes["killed in the save"] += 1
            else:
                outcomes["killed before the save"] += 1
            saved_x = x if x is not None else saved_x
        print("  %s: %d tries, quitting takes %.0f ms; %s" % (
            name, KILL_TRIES, full * 1000, ", ".join("%s %d" % kv for kv in outcomes.items())))
        ok &= th.report(not bad, "%s: state.log always complete, the old or the new" % name, "; ".join(bad))
        with ef.MeroIn(binary, workdir) as session:
            session.wait_face()
            ok &= th.report(not set(leftovers) & set(ef.temp_names(workdir)),
                            "%s: a later start removes what the last kill left" % name)
            ok &= es.expect_escape_ends(session, "%s: the later one ends" % name)
        ok &= th.report(ef.temp_names(workdir) == [], "%s: no temporary file left" % name,
                        repr(ef.temp_names(workdir)))
        ok &= th.report(ef.state_problem(ef.read_bytes(os.path.join(workdir, "state.log"))) == "",
                        "%s: state.log complete at the end" % name)
    except th.HarnessError as e:
        ok &= th.report(False, name, str(e))
    finally:
        shutil.rmtree(workdir, ignore_errors=True)
    return ok


def main(binary):
    ok = check_leftovers(binary)
    for place, reach in PLACES:
        ok &= check_idle_kill(binary, place, reach)
    ok &= check_run_kill(binary)
    ok &= check_save_kills(binary)
    return ok


if __name__ == "__main__":
    th.run_script(main)
