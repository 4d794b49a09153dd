"""A resize, Ctrl-L, a paste, a lost terminal and SIGTERM meet every wait alike.

Usage: python3 test_waits.py <path to mero>

The waits: the error line, PREFX's 3 s mantissa, the help, program
listing (MEM), registers and back side screens, the tape, a PSE pause in
a running program, and the size notice of a window below 80x24.  Each
event is tried in each of them:

- resize: the window grows to 100x30 and comes back (the size notice: to
  another size too small and back); at every size the wait is drawn whole
  where it belongs, and it goes on;
- shrink: the window becomes too small, so the size notice shows and a
  key typed there is ignored; back at 80x25 the wait is drawn whole and
  goes on;
- Ctrl-L over text someone else wrote: the wait drawn whole again, and it
  goes on;
- a paste: dropped, the wait goes on (in a run it is refused on the
  bottom row and the run goes on);
- a lost terminal: mero ends within a second, with status 0, state.log
  whole with X as the wait left it, data.log closed;
- SIGTERM: the same, the terminal given back and no temporary file left.

After each of the first four the wait ends as the user ends it (a key,
the 3 s, the window made large enough, the pause running out) and what is
left is what it would be without the event: nothing pasted, no key
typed in the small window acted.
"""

import difflib
import os
import re
import signal
import sys
import time

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tmux_harness as th  # noqa: E402
import e2e_screens as es  # noqa: E402
import e2e_files as ef  # noqa: E402
from e2e_files import file_bytes  # noqa: E402

FACE = "M E R O - T A B L E T"
ERROR = "Negative number! - press any key to continue"
TAPE_TITLE = "The tape of this session"
RUN_REFUSAL = "No paste while programming or running"
SMALL = (60, 15)
OTHER_SMALL = (70, 20)
LARGE = (100, 30)
EXIT_WITHIN_S = 1.0
MANTISSA_S = 3.0

# mero outside the pane's session, SIGHUP ignored: only the terminal's
# loss tells it to end.  The shell outlives the pane to note the status.
DETACHED = ('trap "" HUP; exec 3<&0; setsid "$0" <&3 3<&- & echo $! > mero.pid; '
            'wait $!; echo $? > mero.rc')


# ------------------------------------------------------------ screens

def size_notice(width, height):
    text = {SMALL: "need 80x24, have 60x15; Esc quits",
            OTHER_SMALL: "MERO needs a terminal of at least 80x24; this one is 70x20. Esc quits."}[(width, height)]
    lines = [""] * height
    lines[(height - 1) // 2] = " " * ((width - len(text)) // 2) + text
    return lines


def settled(session):
    """The screen once two looks 50 ms apart agree."""
    last = session.screen()
    while True:
        time.sleep(0.05)
        now = session.screen()
        if now == last:
            return now
        last = now


def display_number(session):
    try:
        return float(es.display(session))
    except ValueError:
        return None


def strip(session):
    return session.screen()[es.STATUS_ROW - 1].strip()


def masked(lines):
    """The display row's digits as #: a run counts on under a PSE."""
    lines = list(lines)
    if len(lines) >= es.DISPLAY_ROW:
        lines[es.DISPLAY_ROW - 1] = re.sub(r"\d", "#", lines[es.DISPLAY_ROW - 1])
    return lines


def difference(want, have):
    return "\n" + "\n".join(difflib.unified_diff(want, have, "want", "terminal", lineterm=""))


def centred(lines, width, height):
    """80x25 lines as a window of width x height shows them."""
    return lines if (width, height) == (80, 25) else es.centred(lines, width, height)


# ------------------------------------------------------------- waits

class Wait:
    """One wait: how to reach it, how the user ends it.

    prepare(session) runs once in a session; enter(session) reaches the
    wait and returns once it shows; end(session, before) ends it as the
    user does and returns once it is over (before: the screen as enter()
    left it).  x: X in the state saved from inside it (None: a run's
    count, at least 1).  mask: the display counts on meanwhile.
    paste_screen(lines): the wait's screen after a paste.
    """

    def __init__(self, name, enter, end, x=3.0, prepare=None, mask=False, paste_screen=None):
        self.name, self.enter, self.end, self.x = name, enter, end, x
        self.prepare = prepare or typed_three
        self.mask = mask
        self.paste_screen = paste_screen or (lambda lines: lines)

    def shows(self, lines):
        return masked(lines) if self.mask else lines


def on_face(session):
    session.wait_for(FACE)
    session.wait_for("0.000000000")


def type_three(session):
    """7 ENTER 3: Y 7, X 3 as typed."""
    session.send_text("7\r3")
    session.wait_for(lambda: es.display(session) == "3", what="3 typed")


def typed_three(session):
    on_face(session)
    type_three(session)


def by_key(keys, shown):
    """Enters a wait by keys; shown(lines) tells it is there."""
    def enter(session):
        session.send_text(keys)
        session.wait_for(lambda: shown(session.screen()), what="the wait")
    return enter


def closed_by(key):
    """The wait swallows key and is gone."""
    def end(session, before):
        session.send_text(key)
        session.wait_for(lambda: session.screen() != before, what="the wait to end")
    return end


def has(text):
    return lambda lines: any(text in line for line in lines)


def error_prepare(session):
    on_face(session)
    session.send_text("7\r1c")
    session.wait_for(lambda: es.display(session) == "-1", what="-1 typed")


def error_shown(lines):
    return lines[es.NOTICE_ROW - 1].strip() == ERROR


def prefx_enter(session):
    """7 ENTER 3 after a result (the start's 0, the last round's sum): the
    mantissa leaves 3 being typed, which a 7 would join."""
    type_three(session)
    session.send_text("f")
    session.send_keys("BSpace")
    session.wait_for(lambda: es.display(session) == "3000000000", what="the mantissa")


def prefx_end(session, before):
    """+ typed during the 3 s waits its turn: 7 + 3 once they are over."""
    session.send_text("+")
    session.wait_for(lambda: es.display(session) == "10.000000000" and strip(session) == "DEG  FIX  RUN",
                     timeout=MANTISSA_S + 3, what="7 + 3 after the 3 s")


def pse_prepare(session):
    """01 1, 02 +, 03 PSE, 04 GTO 01: counting, nearly always in the pause."""
    on_face(session)
    session.send_text("w")
    session.wait_for("PRGM")
    session.send_text("1+f=g01")
    session.wait_for("04-    22  1")
    session.send_text("w")
    session.wait_for(lambda: strip(session) == "DEG  FIX  RUN", what="PRGM mode left")


def pse_enter(session):
    session.send_text("=")
    session.wait_for(lambda: strip(session) == "DEG  FIX  EXEC" and (display_number(session) or 0) >= 1,
                     what="the run")


def pse_end(session, before):
    """The run counts on past the pause; R/S then stops it."""
    count = display_number(session)
    session.wait_for(lambda: (display_number(session) or 0) > count and strip(session) == "DEG  FIX  EXEC",
                     what="the run to count on past %s" % count)
    session.send_text("=")
    session.wait_for(lambda: strip(session) == "DEG  FIX  RUN", what="R/S to stop the run")


def notice_enter(session):
    session.resize(*SMALL)
    session.wait_for(lambda: session.screen() == size_notice(*SMALL), what="the size notice")


def notice_end(session, before):
    session.resize(80, 25)
    session.wait_for(FACE)


def screen_wait(name, keys, text):
    return Wait(name, by_key(keys, has(text)), closed_by("7"))


WAITS = [
    Wait("error line", by_key("q", error_shown), closed_by("5"), x=-1.0, prepare=error_prepare),
    Wait("PREFX", prefx_enter, prefx_end, prepare=on_face),
    screen_wait("help", "h", "Stand-alone functions:"),
    screen_wait("MEM listing", "fw", "Last program row at:"),
    screen_wait("registers", "m", "Registers content:"),
    screen_wait("back side", "b", "cm \u00f7 2.54"),
    screen_wait("tape", "v", TAPE_TITLE),
    Wait("PSE", pse_enter, pse_end, x=None, prepare=pse_prepare, mask=True,
         paste_screen=lambda lines: es.with_notice(lines, RUN_REFUSAL)),
    Wait("size notice", notice_enter, notice_end),
]


# ------------------------------------------------------------ events
# Each returns the problem with what the wait shows meanwhile, or "".

def expect_shown(session, wait, want, what):
    """Waits until the screen is want; else the problem, with the difference."""
    want = wait.shows(want)
    try:
        session.wait_for(lambda: wait.shows(session.screen()) == want, timeout=4, what=what)
        return ""
    except th.HarnessError:
        return "not %s:%s" % (what, difference(want, wait.shows(session.screen())))


def resize(session, wait, before):
    if wait.name == "size notice":
        session.resize(*OTHER_SMALL)
        problem = expect_shown(session, wait, size_notice(*OTHER_SMALL), "the notice for 70x20")
        session.resize(*SMALL)
        return problem or expect_shown(session, wait, size_notice(*SMALL), "the notice for 60x15 again")
    session.resize(*LARGE)
    problem = expect_shown(session, wait, centred(before, *LARGE), "the wait drawn whole in the middle of 100x30")
    session.resize(80, 25)
    return problem or expect_shown(session, wait, before, "the wait drawn whole at 80x25 again")


def shrink(session, wait, before):
    session.resize(*SMALL)
    problem = expect_shown(session, wait, size_notice(*SMALL), "the size notice")
    session.send_text("7")  # ignored: it would act unseen
    session.resize(80, 25)
    return problem or expect_shown(session, wait, before, "the wait drawn whole at 80x25 again")


def ctrl_l(session, wait, before):
    session.write_to_pane("\033[1;1Hsomething else")
    session.wait_for("something else")
    session.send_keys("C-l")
    return expect_shown(session, wait, before, "the wait drawn again over what else wrote")


def paste(session, wait, before):
    session.paste("42")
    return expect_shown(session, wait, wait.paste_screen(before), "the wait unchanged by the paste")


EVENTS = [("resize", resize), ("shrink", shrink), ("Ctrl-L", ctrl_l), ("paste", paste)]


def applies(wait, event):
    return not (wait.name == "size notice" and event == "shrink")


def no_event(session, wait, before):
    return ""


def round_through(session, wait, event):
    """Enters the wait, lets event happen, ends the wait: (the problem, the screen left)."""
    wait.enter(session)
    before = settled(session)
    problem = event(session, wait, before)
    if problem:
        return problem, None
    wait.end(session, before)
    return "", wait.shows(settled(session))


class Prepared:
    """A session in which wait has been reached and ended once, without an
    event: left is the screen it leaves."""

    def __init__(self, binary, wait):
        self.session = th.Session([binary]).start()
        try:
            wait.prepare(self.session)
            self.problem, self.left = round_through(self.session, wait, no_event)
        except th.HarnessError as error:
            self.problem, self.left = str(error), None

    def close(self):
        self.session.close()


def check_events(binary, wait):
    """The events that leave mero running, one after another in one
    session; after a failure the next one starts afresh."""
    events = [(name, event) for name, event in EVENTS if applies(wait, name)]
    ok = True
    prepared = Prepared(binary, wait)
    try:
        ok &= th.report(not prepared.problem, "%s: reached and ended" % wait.name, prepared.problem)
        for name, event in events:
            if prepared.problem:
                prepared.close()
                prepared = Prepared(binary, wait)
            if prepared.problem:
                return False
            try:
                problem, after = round_through(prepared.session, wait, event)
                if not problem and after != prepared.left:
                    problem = "after the wait, not what it leaves without %s:%s" % (name, difference(prepared.left,
                                                                                                    after))
            except th.HarnessError as error:
                problem = str(error)
            ok &= th.report(not problem, "%s, %s" % (wait.name, name), problem)
            prepared.problem = problem  # the session is in no known state
    finally:
        prepared.close()
    return ok


# ----------------------------------------------------- ends from a wait

def saved_problems(workdir, wait):
    problems = []
    state = file_bytes(workdir, "state.log")
    if not ef.state_complete(state):
        problems.append("state.log not whole: " + (ef.state_problem(state) or "?"))
    else:
        x = ef.state_x(state)
        if wait.x is None and not (x and x >= 1):
            problems.append("state.log holds X %r, not the run's count" % x)
        elif wait.x is not None and x != wait.x:
            problems.append("state.log holds X %r, want %r" % (x, wait.x))
    log = ef.log_problem(file_bytes(workdir, "data.log"), closed=True)
    if log:
        problems.append("data.log: " + log)
    if ef.temp_names(workdir):
        problems.append("left %s" % ef.temp_names(workdir))
    return problems


def ended_by_sigterm(binary, wait):
    with th.Session([binary]) as session:
        wait.prepare(session)
        wait.enter(session)
        pid = session.program_pid()
        os.kill(pid, signal.SIGTERM)
        status = session.wait_exit(timeout=5)
        problems = [] if status == 0 else ["exit status %d" % status]
        if th.process_alive(pid):
            problems.append("process still there")
        # Given back at the size it has: a small window still gets the lines.
        lines = session.lines_after_exit()
        if lines != es.after_exit_lines(status):
            problems.append("screen after exit: %r" % lines)
        return problems + saved_problems(session.workdir, wait)


class Detached(th.Session):
    """mero run by DETACHED: outside the pane's session, it hears of no
    resize, so each is signalled to it as the terminal would."""

    def __init__(self, binary):
        super().__init__(["sh", "-c", DETACHED, binary])
        self.binary = binary

    def mero_pid(self):
        pid = int(self.wait_for(lambda: (self.file_text("mero.pid") or "").strip(), what="mero.pid"))
        self.wait_for(lambda: os.path.realpath("/proc/%d/exe" % pid) == os.path.realpath(self.binary),
                      what="mero itself at the pid noted")
        return pid

    def resize(self, width, height):
        super().resize(width, height)
        os.kill(self.mero_pid(), signal.SIGWINCH)


def ended_by_lost_terminal(binary, wait):
    with Detached(binary) as session:
        wait.prepare(session)
        wait.enter(session)
        pid = session.mero_pid()
        session.tmux("kill-server", check=False)
        start = time.monotonic()
        while th.process_alive(pid) and time.monotonic() - start < 5:
            time.sleep(0.005)
        elapsed = time.monotonic() - start
        if th.process_alive(pid):
            os.kill(pid, signal.SIGKILL)
            return ["still running after 5 s"]
        problems = [] if elapsed <= EXIT_WITHIN_S else ["took %.0f ms" % (elapsed * 1000)]
        rc = session.wait_for(lambda: (session.file_text("mero.rc") or "").strip(), timeout=2, what="mero.rc")
        if rc != "0":
            problems.append("exit status %s" % rc)
        return problems + saved_problems(session.workdir, wait)


ENDS = [("lost terminal", ended_by_lost_terminal), ("SIGTERM", ended_by_sigterm)]


def check_end(binary, wait, name, end):
    label = "%s, %s: mero ends in order, state saved" % (wait.name, name)
    try:
        problems = end(binary, wait)
    except th.HarnessError as error:
        problems = [str(error)]
    return th.report(not problems, label, "; ".join(problems))


def main(binary):
    ok = True
    for wait in WAITS:
        ok &= check_events(binary, wait)
        for name, end in ENDS:
            ok &= check_end(binary, wait, name, end)
    return ok


if __name__ == "__main__":
    th.run_script(main)
