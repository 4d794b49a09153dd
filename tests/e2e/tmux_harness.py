"""Drives a program in a private tmux server for end-to-end tests.

Each Session owns its own tmux server (its own socket name and an empty
configuration), one detached 80x25 window running the program inside a
small shell script in a temporary directory, and kills the server on exit
whatever happened.  Tests synchronise only by polling the screen or the
files the script leaves behind; nothing relies on a fixed sleep.
"""

import os
import re
import shlex
import shutil
import subprocess
import sys
import tempfile
import time
import uuid

POLL_INTERVAL = 0.02
# Well within the length of one tmux command, three characters a byte.
SEND_KEYS_MAX_BYTES = 2000

# What the pane shows before the program starts and after it has ended:
# the primary screen must come back with these lines on it.
BEFORE_MARK = "e2e: shell before program"
AFTER_MARK = "e2e: program exit status"

# The wrapper records the program's pid (exec keeps it) and exit status,
# then sleeps so that the pane stays inspectable.
WRAPPER = """\
printf '%s\\n' {before}
sh -c 'echo $$ > program.pid; exec "$@"' program {command}
status=$?
echo $status > program.rc
printf '%s %s\\n' {after} "$status"
exec sleep 100000
"""


class HarnessError(Exception):
    pass


def _tmux_env():
    env = dict(os.environ)
    env.pop("TMUX", None)
    env["LANG"] = "C.UTF-8"
    env.pop("LC_ALL", None)
    # The tester's own key map must not change what the keys do.
    env["XDG_CONFIG_HOME"] = "/nonexistent/mero-e2e-config"
    return env


class Session:
    """A program running in a fresh tmux server; use it as a context manager."""

    def __init__(self, argv, term="xterm-256color", width=80, height=25, workdir=None):
        self.argv = list(argv)
        self.term = term
        self.width = width
        self.height = height
        self.socket = "mero-e2e-%d-%s" % (os.getpid(), uuid.uuid4().hex[:8])
        self.own_workdir = workdir is None
        self.workdir = workdir or tempfile.mkdtemp(prefix="mero-e2e-")
        self.started = False
        self.socket_path = None

    # ------------------------------------------------------------ tmux

    def tmux(self, *args, check=True):
        result = subprocess.run(
            ["tmux", "-u", "-L", self.socket, "-f", "/dev/null", *args],
            capture_output=True, env=_tmux_env(), timeout=20)
        if check and result.returncode != 0:
            raise HarnessError("tmux %s failed: %s" % (" ".join(args), result.stderr.decode(errors="replace")))
        return result.stdout.decode("utf-8", errors="replace")

    def start(self):
        script = WRAPPER.format(
            before=shlex.quote(BEFORE_MARK),
            after=shlex.quote(AFTER_MARK),
            command=" ".join(shlex.quote(a) for a in self.argv))
        with open(os.path.join(self.workdir, "run.sh"), "w") as f:
            f.write(script)
        shell = "env TERM=%s LANG=C.UTF-8 sh run.sh" % shlex.quote(self.term)
        self.started = True
        self.tmux("new-session", "-d", "-s", "e2e", "-x", str(self.width), "-y", str(self.height),
                  "-c", self.workdir, shell)
        self.socket_path = self.pane("#{socket_path}")
        return self

    def resize(self, width, height):
        """Resizes the window under the running program."""
        self.tmux("resize-window", "-t", "e2e", "-x", str(width), "-y", str(height))
        self.width, self.height = width, height

    def close(self):
        if self.started:
            self.tmux("kill-server", check=False)
            self.started = False
            # tmux leaves its socket file behind.
            if self.socket_path:
                try:
                    os.unlink(self.socket_path)
                except OSError:
                    pass
        if self.own_workdir:
            shutil.rmtree(self.workdir, ignore_errors=True)

    def __enter__(self):
        try:
            return self.start()
        except BaseException:
            self.close()
            raise

    def __exit__(self, *exc):
        self.close()
        return False

    # ------------------------------------------------------------ input

    def send_text(self, text):
        """Types text literally, byte for byte."""
        self.tmux("send-keys", "-t", "e2e", "-l", text)

    def send_keys(self, *names):
        """Presses named keys: Escape, Up, Down, Left, Right, Enter, BSpace, C-c..."""
        self.tmux("send-keys", "-t", "e2e", *names)

    def send_bytes(self, data):
        """Sends raw bytes, as a terminal would for a key or a mouse report.

        More than one send-keys command can hold go through a tmux buffer,
        pasted unmarked and unchanged."""
        if len(data) <= SEND_KEYS_MAX_BYTES:
            self.tmux("send-keys", "-t", "e2e", "-H", *("%02x" % b for b in data))
            return
        path = os.path.join(self.workdir, "e2e-bytes")
        with open(path, "wb") as f:
            f.write(data)
        self.tmux("load-buffer", "-b", "e2e-bytes", path)
        self.tmux("paste-buffer", "-d", "-r", "-b", "e2e-bytes", "-t", "e2e")

    def paste(self, text):
        """Pastes text as a user would: marked as a paste when the program
        asked for bracketed paste, line ends turned into CR.  Bytes are
        pasted as they are, also those that are no UTF-8."""
        if isinstance(text, bytes):
            path = os.path.join(self.workdir, "e2e-paste")
            with open(path, "wb") as f:
                f.write(text)
            self.tmux("load-buffer", "-b", "e2e", path)
        else:
            self.tmux("set-buffer", "-b", "e2e", "--", text)
        self.tmux("paste-buffer", "-p", "-b", "e2e", "-t", "e2e")

    def write_to_pane(self, text):
        """Writes to the pane's terminal beside the program, as a stray
        process or a wall message would."""
        with open(self.pane("#{pane_tty}"), "w") as tty:
            tty.write(text)

    # ----------------------------------------------------------- output

    def screen(self):
        """The visible screen as a list of lines, trailing blanks stripped."""
        text = self.tmux("capture-pane", "-p", "-t", "e2e")
        lines = [line.rstrip() for line in text.split("\n")[:self.height]]
        return lines + [""] * (self.height - len(lines))

    def screen_text(self):
        return "\n".join(self.screen()) + "\n"

    def screen_escaped(self):
        """The screen with its colours as SGR escape sequences."""
        return self.tmux("capture-pane", "-p", "-e", "-t", "e2e")

    def cells(self):
        """The screen as rows of Cell(ch, fg, bg, bold, reverse)."""
        return parse_sgr_screen(self.screen_escaped(), self.width, self.height)

    def pane(self, fmt):
        """One tmux format value of the pane, e.g. '#{alternate_on}'."""
        return self.tmux("display-message", "-p", "-t", "e2e", fmt).strip()

    def cursor(self):
        """Where the terminal's cursor stands: (row, column), 1-based."""
        x, y = self.pane("#{cursor_x} #{cursor_y}").split()
        return int(y) + 1, int(x) + 1

    def file_text(self, name):
        try:
            with open(os.path.join(self.workdir, name)) as f:
                return f.read()
        except OSError:
            return None

    def program_pid(self):
        text = self.wait_for(lambda: (self.file_text("program.pid") or "").strip(), what="program.pid")
        return int(text)

    def exit_status(self):
        """The program's exit status once it has ended, else None."""
        text = self.file_text("program.rc")
        return int(text) if text and text.strip() else None

    def wait_for(self, condition, timeout=10.0, what=None):
        """Polls until condition holds and returns its value.

        condition: a callable returning something true when done, or a text
        that must appear on the screen (then the screen lines are returned).
        """
        if isinstance(condition, str):
            text = condition

            def condition():
                lines = self.screen()
                return lines if any(text in line for line in lines) else None

            what = what or repr(text)
        deadline = time.monotonic() + timeout
        while True:
            value = condition()
            if value:
                return value
            if time.monotonic() > deadline:
                raise HarnessError("timed out after %.1f s waiting for %s; screen:\n%s"
                                   % (timeout, what or "condition", self.screen_text()))
            time.sleep(POLL_INTERVAL)

    def wait_exit(self, timeout=10.0):
        return self.wait_for(lambda: self.exit_status() is not None and (self.exit_status(),),
                             timeout, what="the program to exit")[0]

    def lines_after_exit(self):
        """The non-blank screen lines once the wrapper has shown the exit status."""
        return [line for line in self.wait_for(AFTER_MARK) if line]


# ------------------------------------------------------- mouse reports

def sgr_press(col, row):
    """An SGR report of button 1 going down at a 1-based cell."""
    return b"\x1b[<0;%d;%dM" % (col, row)


def sgr_release(col, row):
    """An SGR report of button 1 coming up."""
    return b"\x1b[<0;%d;%dm" % (col, row)


def sgr_click(col, row):
    """An SGR press and release together."""
    return sgr_press(col, row) + sgr_release(col, row)


def x10_click(col, row):
    """Press of button 1, then the X10 release (button code 3)."""
    return bytes([0x1b, ord("["), ord("M"), 32, 32 + col, 32 + row,
                  0x1b, ord("["), ord("M"), 35, 32 + col, 32 + row])


# ------------------------------------------------------------ colours

class Cell:
    __slots__ = ("ch", "fg", "bg", "bold", "reverse")

    def __init__(self, ch, fg, bg, bold, reverse):
        self.ch, self.fg, self.bg, self.bold, self.reverse = ch, fg, bg, bold, reverse

    def __repr__(self):
        return "Cell(%r, fg=%r, bg=%r%s%s)" % (self.ch, self.fg, self.bg,
                                                ", bold" if self.bold else "", ", reverse" if self.reverse else "")


_SGR = re.compile(r"\x1b\[([0-9;:]*)m")


def _apply_sgr(params, state):
    """Updates state [fg, bg, bold, reverse] (colours: ANSI 0-255 or None)."""
    codes = [int(p) if p else 0 for p in re.split(r"[;:]", params)] if params else [0]
    i = 0
    while i < len(codes):
        c = codes[i]
        if c == 0:
            state[:] = [None, None, False, False]
        elif c == 1:
            state[2] = True
        elif c == 22:
            state[2] = False
        elif c == 7:
            state[3] = True
        elif c == 27:
            state[3] = False
        elif 30 <= c <= 37:
            state[0] = c - 30
        elif 90 <= c <= 97:
            state[0] = c - 90 + 8
        elif c == 39:
            state[0] = None
        elif 40 <= c <= 47:
            state[1] = c - 40
        elif 100 <= c <= 107:
            state[1] = c - 100 + 8
        elif c == 49:
            state[1] = None
        elif c in (38, 48) and i + 2 < len(codes) and codes[i + 1] == 5:
            state[0 if c == 38 else 1] = codes[i + 2]
            i += 2
        elif c in (38, 48) and i + 4 < len(codes) and codes[i + 1] == 2:
            state[0 if c == 38 else 1] = tuple(codes[i + 2:i + 5])
            i += 4
        i += 1


def parse_sgr_screen(text, width, height):
    """Turns capture-pane -e output into height rows of width Cells."""
    rows = []
    state = [None, None, False, False]
    for line in text.split("\n")[:height]:
        row = []
        pos = 0
        while pos < len(line):
            m = _SGR.match(line, pos)
            if m:
                _apply_sgr(m.group(1), state)
                pos = m.end()
                continue
            if line[pos] == "\x1b":  # another escape: skip it whole
                m = re.compile(r"\x1b\[[0-9;:?]*[@-~]").match(line, pos)
                pos = m.end() if m else pos + 1
                continue
            row.append(Cell(line[pos], state[0], state[1], state[2], state[3]))
            pos += 1
        while len(row) < width:  # tmux leaves out trailing blanks, colours and all
            row.append(Cell(" ", None, None, False, False))
        rows.append(row[:width])
    while len(rows) < height:
        rows.append([Cell(" ", None, None, False, False) for _ in range(width)])
    return rows


# ----------------------------------------------------------- helpers

def cpu_ticks(pid):
    """utime + stime of a process, in clock ticks."""
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])


def process_alive(pid):
    try:
        with open("/proc/%d/stat" % pid) as f:
            state = f.read().rsplit(")", 1)[1].split()[0]
        return state != "Z"
    except OSError:
        return False


def report(ok, name, detail=""):
    # The detail explains a failure; a pass needs none.
    print("%s: %s%s" % ("PASS" if ok else "FAIL", name, (" - " + detail) if detail and not ok else ""))
    return ok


def expect(session, condition, name, detail, timeout, quiet=False):
    """Waits for condition and reports name; on a timeout the failure says detail().

    quiet leaves a pass unprinted.
    """
    try:
        session.wait_for(condition, timeout=timeout, what=name)
        return quiet or report(True, name)
    except HarnessError:
        return report(False, name, detail())


def run_script(main):
    """A script's entry point: main(binary) for the mero named on the command line.

    Exits 0 when main returns true, 1 when it returns false, 2 on bad usage.
    """
    if len(sys.argv) != 2:
        print("usage: %s <mero binary>" % os.path.basename(sys.argv[0]))
        sys.exit(2)
    sys.exit(0 if main(os.path.abspath(sys.argv[1])) else 1)
