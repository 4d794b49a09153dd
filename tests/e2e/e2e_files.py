"""mero's files in a working directory, for the end-to-end scripts.

MeroIn runs mero in a directory of the test's choosing while the tmux
wrapper keeps its own files (run.sh, program.pid, program.rc) elsewhere,
so that a directory listing shows only what mero made; its standard error
stream goes to a file of the wrapper's.  The rest reads state.log and
data.log back, compares directories before and after, and keys in the
looping program the log tests run.
"""

import hashlib
import os
import pwd
import shutil
import stat
import subprocess
import tempfile

import tmux_harness as th
import e2e_screens as es

STATE_HEADER = b"MERO 1.1.0 CALC STATE LOG - "
END_STATE = b"END STATE FILE"
STATE_LINES = 123
LOG_HEADER = b"MERO 1.1.0 DATALOG - "
LOG_HEADER_LINES = 3
END_LOG = b"END LOG FILE"
TEMP_PREFIX = "state.log.tmp-"


# ------------------------------------------------------------ running

class MeroIn(th.Session):
    """mero started in directory; stderr to a file unless to_pane."""

    def __init__(self, binary, directory, *args, to_pane=False):
        super().__init__([])
        self.directory = directory
        # Anything at the name tells of an earlier use: no first hint then.
        self.first_start = not os.path.lexists(os.path.join(directory, "state.log"))
        self.stderr_path = None if to_pane else os.path.join(self.workdir, "mero.stderr")
        if to_pane:
            self.argv = ["sh", "-c", 'cd "$1" || exit 125; shift; exec "$@"', "sh", directory, binary, *args]
        else:
            self.argv = ["sh", "-c", 'cd "$1" || exit 125; e=$2; shift 2; exec "$@" 2>"$e"',
                         "sh", directory, self.stderr_path, binary, *args]

    def stderr(self):
        return read_bytes(self.stderr_path) if self.stderr_path else None

    def notice(self):
        return es.notice(self)

    def wait_face(self):
        self.wait_for("M E R O - T A B L E T")
        self.wait_for(lambda: es.display(self), what="the display")


def run(argv, cwd, stdin=b"", stdout=None):
    """Runs a command without a terminal: (status, stdout, stderr) as bytes;
    stdout may instead go to an open file."""
    p = subprocess.run(argv, cwd=cwd, input=stdin, stdout=stdout or subprocess.PIPE, stderr=subprocess.PIPE,
                       timeout=30)
    return p.returncode, p.stdout or b"", p.stderr


def each_in_fresh_directory(binary, checks, prefix):
    """Runs check(binary, workdir) for each check in a directory of its own,
    removed afterwards; a harness failure fails that check alone."""
    ok = True
    for check in checks:
        workdir = tempfile.mkdtemp(prefix=prefix)
        try:
            ok &= check(binary, workdir)
        except th.HarnessError as e:
            ok &= th.report(False, check.__name__, str(e))
        finally:
            shutil.rmtree(workdir, ignore_errors=True)
    return ok


def is_root():
    return os.geteuid() == 0


def nobody():
    """uid and gid of the unprivileged user nobody."""
    entry = pwd.getpwnam("nobody")
    return entry.pw_uid, entry.pw_gid


class AsNobody:
    """The command that runs mero as the unprivileged user nobody when we
    are root, from a copy of the binary nobody can reach; as ourselves
    otherwise.  uid and gid are those the user's own files should have."""

    def __init__(self, binary):
        self.binary = binary
        self.bindir = None

    def __enter__(self):
        if not is_root():
            self.uid, self.gid = os.geteuid(), os.getegid()
            self.argv = [self.binary]
            return self
        self.uid, self.gid = nobody()
        self.bindir = tempfile.mkdtemp(prefix="mero-e2e-bin-")
        os.chmod(self.bindir, 0o755)
        shutil.copy(self.binary, os.path.join(self.bindir, "mero"))
        self.argv = ["setpriv", "--reuid=%d" % self.uid, "--regid=%d" % self.gid, "--clear-groups",
                     os.path.join(self.bindir, "mero")]
        return self

    def __exit__(self, *exc):
        if self.bindir:
            shutil.rmtree(self.bindir, ignore_errors=True)
        return False

    def own(self, path):
        """Makes path (a file or a directory) the user's."""
        os.lchown(path, self.uid, self.gid)


def skip(name, reason):
    print("SKIP: %s - %s" % (name, reason))
    return True


def check_notice_then_key(session, notices, key, display, name):
    """Each of notices must be readable in full on the bottom row while the
    face is usable, together with as many of the others as fit on it; each
    key takes away what the row shows, bringing the next, and acts as
    usual.  On a first start in the directory the first hint follows them.
    After the last the row is blank and the display reads display, or
    display(number of keys sent) when it is callable."""
    remaining = list(notices) + ([es.FIRST_HINT] if getattr(session, "first_start", False) else [])
    ok = True
    sent = 0
    while remaining:
        first = remaining[0]
        ok &= th.expect(session, lambda: first in session.notice(), "%s: notice on row %d" % (name, es.NOTICE_ROW),
                        lambda: "row %d reads %r, want %r" % (es.NOTICE_ROW, session.notice(), first), timeout=3)
        row = session.notice()
        shown = 1
        while shown < len(remaining) and remaining[shown] in row:
            shown += 1
        remaining = remaining[shown:]
        session.send_keys(key)  # a tmux key name: "7", "c", "BSpace"
        sent += 1
        if remaining:
            following = remaining[0]
            ok &= th.expect(session, lambda: following in session.notice(),
                            "%s: a key brings the next notice" % name,
                            lambda: "row %d reads %r, want %r" % (es.NOTICE_ROW, session.notice(), following),
                            timeout=3)
    want = display(sent) if callable(display) else display
    ok &= th.expect(session, lambda: session.notice() == "" and es.display(session) == want,
                    "%s: the next key clears the notice and acts" % name,
                    lambda: "row %d %r, display %r (want %r)" % (es.NOTICE_ROW, session.notice(), es.display(session),
                                                                 want), timeout=5)
    return ok


# -------------------------------------------------------------- files

def read_bytes(path):
    try:
        with open(path, "rb") as f:
            return f.read()
    except OSError:
        return None


def write_bytes(path, data, mode=0o644):
    with open(path, "wb") as f:
        f.write(data)
    os.chmod(path, mode)


def temp_names(directory):
    return sorted(n for n in os.listdir(directory) if n.startswith(TEMP_PREFIX))


def entry(path):
    """What a directory entry is, for comparing before and after."""
    st = os.lstat(path)
    what = {"ino": st.st_ino, "mode": st.st_mode, "uid": st.st_uid, "size": st.st_size,
            "mtime": st.st_mtime_ns}
    if stat.S_ISREG(st.st_mode):
        with open(path, "rb") as f:
            what["sha1"] = hashlib.sha1(f.read()).hexdigest()
    elif stat.S_ISLNK(st.st_mode):
        what["target"] = os.readlink(path)
    return what


def snapshot(directory):
    """Every entry of directory (not below it) as entry() sees it, and as
    "." the directory itself, whose times show a file made and removed."""
    names = ["."] + sorted(os.listdir(directory))
    return {n: entry(os.path.join(directory, n)) for n in names}


def snapshot_difference(before, after):
    """The names that appeared, went or changed, as text; empty when none."""
    parts = []
    for n in sorted(set(before) | set(after)):
        if n not in after:
            parts.append("%s removed" % n)
        elif n not in before:
            parts.append("%s created" % n)
        elif before[n] != after[n]:
            changed = [k for k in before[n] if before[n][k] != after[n].get(k)]
            parts.append("%s changed (%s)" % (n, ", ".join(changed)))
    return "; ".join(parts)


# ---------------------------------------------------------- state.log

def state_valid_text(x, title=b"program title (max 60 characters)"):
    """A complete state file, as mero writes one, with X = x."""
    lines = [STATE_HEADER + b"Tue Dec 15 09:00:00 2026", b"STACK REGISTERS VALUES:",
             b"X:      %.10E" % x, b"Y:      0.0000000000E+00", b"Z:      0.0000000000E+00",
             b"T:      0.0000000000E+00", b"LastX:  0.0000000000E+00", b"MEMORY REGISTERS VALUES:"]
    lines += [b"%d:  0.0000000000E+00" % i for i in range(10)]
    lines += [b"PROGRAM TITLE: " + title, b"PROGRAM INDEX AT ROW: 0", b"PROGRAM LAST ROW AT:  0",
              b"PROGRAM LIST: (keep the format RR- XX YY ZZ to avoid error in loading)"]
    lines += [b"00-         "] + [b"%02d-    22 00" % row for row in range(1, 100)]
    lines.append(END_STATE)
    return b"\r\n".join(lines)


def put_used_state(directory):
    """A state.log with X = 0 in directory, as an earlier run leaves it: the
    face then starts exactly as the golden face, without the first hint."""
    write_bytes(os.path.join(directory, "state.log"), state_valid_text(0.0))


def state_lines(directory):
    """The lines of directory's state.log; one empty line without one."""
    return (file_bytes(directory, "state.log") or b"").split(b"\r\n")


def state_problem(data):
    """Why data is no complete state file; empty when it is one."""
    if data is None:
        return "no file"
    lines = data.split(b"\r\n")
    if len(lines) != STATE_LINES:
        return "%d lines, want %d" % (len(lines), STATE_LINES)
    if not lines[0].startswith(STATE_HEADER):
        return "first line %r" % lines[0][:40]
    if lines[-1] != END_STATE:
        return "last line %r" % lines[-1][-40:]
    if any(b"\n" in line or b"\r" in line for line in lines):
        return "a bare CR or LF"
    return ""


def state_x(data):
    """X as state.log holds it, or None."""
    for line in (data or b"").split(b"\r\n"):
        if line.startswith(b"X:"):
            return float(line[2:])
    return None


# ----------------------------------------------------------- data.log

def log_problem(data, closed):
    """Why data is no well-formed data.log; closed: it must end with END LOG FILE.

    A well-formed log has the 3-line header, then press lines of 7 tab
    separated fields, every line ended by CR LF, and nothing after the
    closing text.
    """
    if data is None:
        return "no file"
    if not data.startswith(LOG_HEADER):
        return "no header: starts %r" % data[:40]
    lines = data.split(b"\r\n")
    if closed:
        if lines[-1] != END_LOG:
            return "does not end with %r: ends %r" % (END_LOG, data[-40:])
    elif lines[-1] != b"":
        return "ends with %r" % lines[-1][-60:]
    bad = [line for line in lines[LOG_HEADER_LINES:-1] if len(line.split(b"\t")) != 7]
    if bad:
        return "%d malformed press lines, first %r" % (len(bad), bad[0][:80])
    return ""


def press_lines(data):
    """The press lines of a log (whole lines only), as lists of fields."""
    lines = (data or b"").split(b"\r\n")[LOG_HEADER_LINES:-1]
    return [line.split(b"\t") for line in lines if line != END_LOG]


def press_names(data):
    return [fields[1].decode("cp437") for fields in press_lines(data)]


# --------------------------------------------------------- a program

def key_counting_program(session):
    """Keys in 01: 1, 02: +, 03: GTO 01, a loop that adds 1 to X for ever.

    The marker starts on ENTER (26); P/R is 33, R/S 21.  Leaves PRGM mode
    with the marker on P/R.
    """
    session.send_keys("Down", "Left", "Left", "Left", "Space")
    session.wait_for("PRGM")
    session.send_text("1+g01")
    session.wait_for("03-    22  1")
    session.send_keys("Space")
    session.wait_for(lambda: "PRGM" not in session.screen()[es.STATUS_ROW - 1], what="PRGM mode left")


def start_run(session):
    """From P/R, R/S; waits until the program is running."""
    session.send_keys("Up", "Left", "Left", "Space")
    session.wait_for(lambda: session.screen()[es.STATUS_ROW - 1].rstrip().endswith("EXEC"), what="EXEC")


def stop_run(session):
    """R/S again (the marker is still on it)."""
    session.send_keys("Space")
    session.wait_for(lambda: session.screen()[es.STATUS_ROW - 1].rstrip().endswith("RUN"), what="the run to stop")


PROGRAM_CYCLE = {b"1": b"+", b"+": b"GTO", b"GTO": b"1"}


def counting_gaps(lines):
    """Where the counting program's lines do not follow one another: a
    step other than 1, +, GTO in turn, or X not up by exactly 1 from one
    '+' to the next.  Presses of other buttons (R/S) are passed over."""
    steps = [f for f in lines if f[1] in PROGRAM_CYCLE]
    gaps = ["%s after %s" % (b[1].decode(), a[1].decode()) for a, b in zip(steps, steps[1:])
            if PROGRAM_CYCLE[a[1]] != b[1]]
    xs = [float(f[2]) for f in steps if f[1] == b"+"]
    return gaps + ["X %r after %r" % (b, a) for a, b in zip(xs, xs[1:]) if b != a + 1]


# ------------------------------------------------- whole files after an end

def file_bytes(directory, name):
    """A file's bytes, or None when it cannot be read."""
    return read_bytes(os.path.join(directory, name))


def state_complete(data):
    """A whole state.log: 123 CR LF lines from its header to its last line."""
    if data is None:
        return False
    lines = data.split(b"\r\n")
    return (len(lines) == STATE_LINES and lines[-1] == END_STATE and lines[0].startswith(STATE_HEADER)
            and all(b"\n" not in line and b"\r" not in line for line in lines))


def log_complete(data, presses):
    """A whole data.log with one line for each of presses presses."""
    if data is None:
        return False
    lines = data.split(b"\r\n")
    return (lines[-1] == END_LOG and lines[0].startswith(LOG_HEADER)
            and len(lines) == LOG_HEADER_LINES + presses + 1)


def crc16_ccitt_false(data):
    """A listing's check, worked out here rather than asked of mero."""
    crc = 0xFFFF
    for byte in data:
        crc ^= byte << 8
        for _ in range(8):
            crc = ((crc << 1) ^ 0x1021 if crc & 0x8000 else crc << 1) & 0xFFFF
    return crc


def check_line_of(lines):
    """The check line of the program in state.log's lines, worked out here
    from the title and the row texts as state.log holds them."""
    title = lines[18][len(b"PROGRAM TITLE: "):]
    last = int(lines[20].split(b":")[1])
    return b"# %02d rows, check %04X" % (last, crc16_ccitt_false(title + b"".join(lines[23:23 + last])))
