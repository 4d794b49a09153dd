"""The progressive keyboard protocol, where the terminal has it, makes ESC unambiguous.

Usage: python3 test_keyboard_protocol.py <path to mero>

mero runs on a pseudo-terminal whose other side this script plays: a fake
terminal that reads what mero writes and answers its question about the
keyboard protocol as told (the protocol's answer then the device
attributes, the device attributes alone, or nothing).  mero runs in a
process group of its own in the foreground, below a parent in the same
session, as under a shell with job control, so that Ctrl-Z stops it.

With the protocol: it is pushed once the alternate screen is entered and
popped before that screen is left (at the end, on Ctrl-Z, in a crash) and
pushed again on SIGCONT; key reports type (keypad 1, also split in two by
a slow link), quit (ESC, Ctrl-C, both saving), and an arrow split in two
after its ESC does not quit.
Without it: nothing is pushed or popped, the face never waits for an
answer, keys typed before it act, a late answer changes nothing, and a
lone ESC quits after its wait, which ESCDELAY lengthens.
A terminal not of the ANSI kind (a VT52) is never asked, nor sent
bracketed paste or OSC 52.
"""

import fcntl
import os
import pty
import resource
import select
import shutil
import signal
import struct
import sys
import tempfile
import termios
import threading
import time

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tmux_harness as th  # noqa: E402
from e2e_files import file_bytes, press_names, state_x  # noqa: E402

QUESTION = b"\x1b[?u\x1b[c"
PROTOCOL_ANSWER = b"\x1b[?0u"
DEVICE_ATTRIBUTES = b"\x1b[?62;22c"
PUSH = b"\x1b[>1u"
POP = b"\x1b[<u"
ENTER_ALTERNATE = b"\x1b[?1049h"
LEAVE_ALTERNATE = b"\x1b[?1049l"
FACE = b"T A B L E T"
KEYPAD_1, KEYPAD_2 = b"\x1b[57400u", b"\x1b[57401u"
REPORTED_ESC = b"\x1b[27u"
REPORTED_CTRL_C, REPORTED_CTRL_Z = b"\x1b[99;5u", b"\x1b[122;5u"
# Longer than mero waits for an answer (1 s), with room for a loaded machine.
PAST_THE_DEADLINE_S = 1.5
# Well before that deadline, with room for a loaded machine.
FACE_WITHIN_S = 0.8
# Beyond the default ESC wait (100 ms), as a slow link splits a sequence.
SPLIT_S = 0.3


class FakeTerminal:
    """mero on a pseudo-terminal; answer: "protocol", "attributes" or None."""

    def __init__(self, binary, answer, env_extra=None):
        self.answer = answer
        self.workdir = tempfile.mkdtemp(prefix="mero-e2e-")
        self.output = bytearray()
        self.lock = threading.Lock()
        self.answered_at = None
        self.started = time.monotonic()
        self.master, slave = pty.openpty()
        fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
        env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "TERM": "xterm-256color", "LANG": "C.UTF-8"}
        env.update(env_extra or {})
        pid_pipe = os.pipe()
        self.parent = os.fork()
        if self.parent == 0:
            self._lead_session(binary, slave, env, pid_pipe)
        os.close(slave)
        os.close(pid_pipe[1])
        self.pid = int(os.read(pid_pipe[0], 32))
        os.close(pid_pipe[0])
        self.status = None
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()

    def _lead_session(self, binary, slave, env, pid_pipe):
        """In the child: the session's leader, mero's parent, until mero ends."""
        try:
            os.close(self.master)
            os.close(pid_pipe[0])
            os.setsid()
            fcntl.ioctl(slave, termios.TIOCSCTTY, 0)
            child = os.fork()
            if child == 0:
                os.setpgid(0, 0)
                signal.signal(signal.SIGTTOU, signal.SIG_IGN)
                os.tcsetpgrp(slave, os.getpgrp())
                signal.signal(signal.SIGTTOU, signal.SIG_DFL)
                resource.setrlimit(resource.RLIMIT_CORE, (0, 0))
                for fd in (0, 1, 2):
                    os.dup2(slave, fd)
                os.chdir(self.workdir)
                os.execve(binary, [binary], env)
            try:
                os.setpgid(child, child)
            except PermissionError:
                pass  # the child has exec'd, after setting its group itself
            os.write(pid_pipe[1], b"%d" % child)
            _, status = os.waitpid(child, 0)
            code = os.waitstatus_to_exitcode(status)
            os._exit(code if code >= 0 else 128 - code)
        finally:
            os._exit(127)

    def _read(self):
        while True:
            try:
                ready, _, _ = select.select([self.master], [], [], 0.05)
                data = os.read(self.master, 65536) if ready else b""
            except OSError:
                return
            if ready and not data:
                return
            with self.lock:
                self.output += data
                asked = QUESTION in self.output
            if asked and self.answered_at is None:
                self.answered_at = time.monotonic()
                if self.answer == "protocol":
                    self.send(PROTOCOL_ANSWER + DEVICE_ATTRIBUTES)
                elif self.answer == "attributes":
                    self.send(DEVICE_ATTRIBUTES)

    def written(self):
        with self.lock:
            return bytes(self.output)

    def send(self, data):
        os.write(self.master, data)

    def wait_for(self, condition, what, timeout=5.0):
        deadline = time.monotonic() + timeout
        while not condition():
            if time.monotonic() > deadline:
                raise th.HarnessError("timed out waiting for %s; mero wrote %r" % (what, self.written()[-200:]))
            time.sleep(0.01)

    def wait_written(self, data, after=0, timeout=5.0):
        self.wait_for(lambda: self.written().find(data, after) >= 0, repr(data), timeout)
        return self.written().find(data, after)

    def running(self):
        if self.status is None:
            done, status = os.waitpid(self.parent, os.WNOHANG)
            if done:
                self.status = os.waitstatus_to_exitcode(status)
        return self.status is None

    def wait_end(self, timeout=5.0):
        self.wait_for(lambda: not self.running(), "mero to end", timeout)
        self.reader.join(2)
        return self.status

    def stopped(self):
        try:
            with open("/proc/%d/stat" % self.pid) as f:
                return f.read().rsplit(")", 1)[1].split()[0] == "T"
        except OSError:
            return False  # ended

    def close(self):
        if self.running():
            os.killpg(self.pid, signal.SIGKILL)
            os.kill(self.pid, signal.SIGCONT)
            self.wait_end()
        os.close(self.master)
        presses = press_names(file_bytes(self.workdir, "data.log"))
        x = state_x(file_bytes(self.workdir, "state.log"))
        shutil.rmtree(self.workdir, ignore_errors=True)
        return presses, x


def leaves_in_order(written):
    """Why the protocol was not pushed and popped in pairs inside the
    alternate screen; empty when it was."""
    pushed = False
    events = []
    for i in range(len(written)):
        for name, token in (("enter", ENTER_ALTERNATE), ("leave", LEAVE_ALTERNATE), ("push", PUSH), ("pop", POP)):
            if written.startswith(token, i):
                events.append(name)
    alternate = False
    for event in events:
        if event == "enter":
            alternate = True
        elif event == "leave":
            if pushed:
                return "left the alternate screen pushed: %s" % events
            alternate = False
        elif event == "push":
            if pushed or not alternate:
                return "pushed twice or outside the alternate screen: %s" % events
            pushed = True
        elif not pushed:
            return "popped what was not pushed: %s" % events
        else:
            pushed = False
    return "pushed at the end: %s" % events if pushed else ""


def check_pushed_session(binary):
    """Pushed after the alternate screen; reports type, split or not; a
    split arrow does not quit; Ctrl-Z pops and SIGCONT pushes again; ESC
    quits and pops."""
    name = "protocol"
    term = FakeTerminal(binary, "protocol")
    ok = True
    try:
        push_at = term.wait_written(PUSH)
        ok &= th.report(0 <= term.written().find(ENTER_ALTERNATE) < push_at,
                        "%s: pushed once the alternate screen is entered" % name, repr(term.written()[:push_at + 8]))
        term.wait_written(FACE)
        term.send(KEYPAD_1[:6])
        time.sleep(SPLIT_S)
        term.send(KEYPAD_1[6:])
        term.send(b"\x1b")
        time.sleep(SPLIT_S)
        term.send(b"[A")
        time.sleep(SPLIT_S)
        ok &= th.report(term.running(), "%s: an arrow split by %.1f s does not quit" % (name, SPLIT_S), "")
        term.send(KEYPAD_2)
        time.sleep(0.1)

        before = len(term.written())
        term.send(REPORTED_CTRL_Z)
        term.wait_for(term.stopped, "mero to stop on Ctrl-Z")
        time.sleep(0.1)
        suspended = term.written()[before:]
        ok &= th.report(0 <= suspended.find(POP) < suspended.find(LEAVE_ALTERNATE) and PUSH not in suspended,
                        "%s: Ctrl-Z pops before leaving the alternate screen" % name, repr(suspended))
        before = len(term.written())
        os.kill(term.pid, signal.SIGCONT)
        term.wait_written(PUSH, before)
        resumed = term.written()[before:]
        ok &= th.report(0 <= resumed.find(ENTER_ALTERNATE) < resumed.find(PUSH),
                        "%s: pushed again after SIGCONT" % name, repr(resumed[:200]))

        before = len(term.written())
        term.send(REPORTED_ESC)
        status = term.wait_end()
        ending = term.written()[before:]
        ok &= th.report(status == 0, "%s: the reported ESC quits" % name, "status %r" % status)
        ok &= th.report(0 <= ending.find(POP) < ending.find(LEAVE_ALTERNATE),
                        "%s: popped before leaving the alternate screen at the end" % name, repr(ending[-120:]))
        problem = leaves_in_order(term.written())
        ok &= th.report(not problem, "%s: pushes and pops pair up inside the alternate screen" % name, problem)
    except th.HarnessError as error:
        ok = th.report(False, name, str(error))
    presses, x = term.close()
    ok &= th.report(presses == ["1", "2"] and x == 12.0, "%s: keypad 1 and 2 typed 12, saved" % name,
                    "presses %r, X %r" % (presses, x))
    return ok


def check_quits(binary, answer, quit_bytes, name):
    """A 1 typed, then quit_bytes: mero saves and ends as after ESC."""
    term = FakeTerminal(binary, answer)
    ok = True
    try:
        term.wait_written(FACE)
        if answer == "protocol":
            term.wait_written(PUSH)
        term.send(b"1")
        time.sleep(0.1)
        term.send(quit_bytes)
        status = term.wait_end()
        ok &= th.report(status == 0, "%s: ends in order" % name, "status %r" % status)
        ok &= th.report(not leaves_in_order(term.written()), "%s: pushes and pops pair up" % name,
                        leaves_in_order(term.written()))
    except th.HarnessError as error:
        ok = th.report(False, name, str(error))
    presses, x = term.close()
    return ok & th.report(presses == ["1"] and x == 1.0, "%s: the 1 saved" % name,
                          "presses %r, X %r" % (presses, x))


def check_legacy(binary, answer, name):
    """No push; the face and a typed key never wait for an answer; an
    answer after the deadline changes nothing; a lone ESC quits."""
    term = FakeTerminal(binary, answer)
    ok = True
    try:
        term.wait_written(FACE)
        term.send(b"1")
        time.sleep(0.1)
        if answer == "attributes":
            ok &= th.report(term.answered_at is not None, "%s: mero asked" % name, "")
        else:
            time.sleep(PAST_THE_DEADLINE_S)
            term.send(PROTOCOL_ANSWER + DEVICE_ATTRIBUTES)
            time.sleep(0.2)
        term.send(b"\x1b")
        status = term.wait_end()
        ok &= th.report(status == 0, "%s: a lone ESC quits" % name, "status %r" % status)
        written = term.written()
        ok &= th.report(PUSH not in written and POP not in written, "%s: nothing pushed or popped" % name,
                        repr(written[-200:]))
    except th.HarnessError as error:
        ok = th.report(False, name, str(error))
    presses, x = term.close()
    return ok & th.report(presses == ["1"] and x == 1.0, "%s: the 1 typed before any answer saved" % name,
                          "presses %r, X %r" % (presses, x))


def check_face_waits_for_nothing(binary):
    """With nothing answering, the face is drawn well before the deadline."""
    term = FakeTerminal(binary, None)
    name = "no answer"
    try:
        term.wait_written(FACE)
        took = time.monotonic() - term.started
        term.send(b"\x1b")
        term.wait_end()
    except th.HarnessError as error:
        term.close()
        return th.report(False, name, str(error))
    term.close()
    return th.report(took < FACE_WITHIN_S, "%s: the face drawn without waiting for an answer" % name, "%.2f s" % took)


def check_crash(binary, answer, want_pop, name):
    """A crash gives the terminal back, popping the protocol only if pushed."""
    term = FakeTerminal(binary, answer)
    ok = True
    try:
        term.wait_written(FACE)
        if want_pop:
            term.wait_written(PUSH)
        else:
            term.wait_for(lambda: term.answered_at is not None, "the answer")
            time.sleep(0.2)
        before = len(term.written())
        os.kill(term.pid, signal.SIGSEGV)
        term.wait_end()
        given_back = term.written()[before:]
        popped = 0 <= given_back.find(POP) < given_back.find(LEAVE_ALTERNATE)
        ok &= th.report(LEAVE_ALTERNATE in given_back and popped == want_pop and given_back.count(POP) == want_pop,
                        "%s: the crash restore %s" % (name, "pops before leaving" if want_pop else "pops nothing"),
                        repr(given_back))
    except th.HarnessError as error:
        ok = th.report(False, name, str(error))
    term.close()
    return ok


def check_escdelay(binary):
    """Without the protocol, ESCDELAY lengthens the wait: a split arrow
    does not quit, a lone ESC still does."""
    name = "ESCDELAY=800"
    term = FakeTerminal(binary, "attributes", {"ESCDELAY": "800"})
    ok = True
    try:
        term.wait_written(FACE)
        term.send(b"\x1b")
        time.sleep(SPLIT_S)
        term.send(b"[A")
        time.sleep(1.0)
        ok &= th.report(term.running(), "%s: an arrow split by %.1f s does not quit" % (name, SPLIT_S), "")
        term.send(b"\x1b")
        status = term.wait_end()
        ok &= th.report(status == 0, "%s: a lone ESC quits" % name, "status %r" % status)
    except th.HarnessError as error:
        ok = th.report(False, name, str(error))
    term.close()
    return ok


def check_not_ansi(binary):
    """A VT52 places its cursor otherwise than with CSI: it is sent neither
    the protocol's question nor bracketed paste nor, on Y, OSC 52, and the
    bottom row says there is no clipboard."""
    name = "TERM=vt52"
    term = FakeTerminal(binary, None, {"TERM": "vt52"})
    ok = True
    try:
        term.wait_written(FACE)
        term.send(b"1Y")
        term.wait_written(b"clipboard")
        ok &= th.report(b"No clipboard on this terminal: X not offered" in term.written(),
                        "%s: Y says there is no clipboard" % name, repr(term.written()[-120:]))
        term.send(b"\x1b")
        status = term.wait_end()
        ok &= th.report(status == 0, "%s: the face works, a lone ESC quits" % name, "status %r" % status)
        written = term.written()
        sent = [what for what, data in (("the keyboard protocol's question", QUESTION),
                                        ("bracketed paste", b"\x1b[?2004"), ("OSC 52", b"\x1b]52;"))
                if data in written]
        ok &= th.report(not sent, "%s: none of the ANSI sequences it lacks is sent" % name, ", ".join(sent))
    except th.HarnessError as error:
        ok = th.report(False, name, str(error))
    presses, x = term.close()
    return ok & th.report(presses == ["1"] and x == 1.0, "%s: the 1 saved" % name, "presses %r, X %r" % (presses, x))


def main(binary):
    ok = check_pushed_session(binary)
    ok &= check_quits(binary, "protocol", REPORTED_CTRL_C, "protocol, reported Ctrl-C")
    ok &= check_quits(binary, "attributes", b"\x03", "attributes only, raw Ctrl-C")
    ok &= check_legacy(binary, "attributes", "attributes only")
    ok &= check_legacy(binary, None, "no answer")
    ok &= check_face_waits_for_nothing(binary)
    ok &= check_crash(binary, "protocol", True, "protocol")
    ok &= check_crash(binary, "attributes", False, "attributes only")
    ok &= check_escdelay(binary)
    ok &= check_not_ansi(binary)
    return ok


if __name__ == "__main__":
    th.run_script(main)
