"""A terminal that cannot show the face gets the line mode instead.

Usage: python3 test_dumb_terminal.py <path to mero>

mero runs on a pseudo-terminal of the test's own, standard error to a pipe,
so that every byte it sends to the terminal is seen.  Where TERM is unset,
unknown, dumb, or names a description without cursor addressing, a printing
terminal or a generic type, mero starts the line mode: its prompt, not one
escape byte, and Ctrl-D ends it with the version line and status 0.
Scripts still run there.
"""

import os
import pty
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tmux_harness as th  # noqa: E402

PROMPT = b"mero> "
VERSION = b"MERO Calculator version 1.1.0.\r\n"

# Descriptions that name a real size but cannot have a face drawn on them.
TERMINFO_SOURCE = """\
mero-nocup|glass terminal without cursor addressing,
\tcols#80, lines#25, bel=^G, clear=\\E[H\\E[J, cr=\\r, cud1=\\n, ind=\\n,
mero-hardcopy|printing terminal,
\thc, cols#80, lines#25, cr=\\r, cup=\\E[%i%p1%d;%p2%dH, ind=\\n,
mero-generic|generic line,
\tgn, cols#80, lines#25, cr=\\r, cup=\\E[%i%p1%d;%p2%dH, ind=\\n,
"""

# TERM (None: unset) for each terminal without a face.
REFUSED_TERMS = [None, "dumb", "nonexistent-xyz", "mero-nocup", "mero-hardcopy", "mero-generic"]


def run_on_pty(argv, cwd, env, answer=None):
    """(exit status, bytes sent to the terminal, standard error).

    answer: typed once the prompt has come.
    """
    master, slave = pty.openpty()
    try:
        process = subprocess.Popen(argv, cwd=cwd, env=env, stdin=slave, stdout=slave, stderr=subprocess.PIPE,
                                   start_new_session=True)
        os.close(slave)
        slave = None
        sent = b""
        while True:
            ready, _, _ = select.select([master], [], [], 10)
            if not ready:  # it took the terminal and waits for keys
                os.killpg(process.pid, signal.SIGKILL)
                sent += b"<still running after 10 s>"
                break
            try:
                chunk = os.read(master, 4096)
            except OSError:  # EIO: every holder of the terminal has closed it
                break
            if not chunk:
                break
            sent += chunk
            if answer and PROMPT in sent:
                time.sleep(0.1)  # the line editor takes the terminal after its prompt
                os.write(master, answer)
                answer = None
        stderr = process.stderr.read()
        status = process.wait(timeout=10)
        process.stderr.close()
        return status, sent, stderr
    finally:
        os.close(master)
        if slave is not None:
            os.close(slave)


def environment(term, terminfo):
    env = {k: v for k, v in os.environ.items() if k not in ("TERM", "TERMINFO", "TERMINFO_DIRS")}
    env.update(LANG="C.UTF-8", TERMINFO=terminfo)
    if term is not None:
        env["TERM"] = term
    return env


def descriptions_readable(terminfo):
    """The planted descriptions are found, so a refusal is for what they say."""
    for term in REFUSED_TERMS[3:]:
        found = subprocess.run(["infocmp", term], env=environment(term, terminfo), capture_output=True)
        if found.returncode != 0:
            return th.report(False, "terminfo entry %s compiled" % term, found.stderr.decode(errors="replace"))
    return True


def check_line_mode(binary, term, terminfo):
    name = "TERM=%s" % term if term is not None else "TERM unset"
    workdir = tempfile.mkdtemp(prefix="mero-e2e-dumb-")
    try:
        status, sent, stderr = run_on_pty([binary], workdir, environment(term, terminfo), answer=b"\x04")
    finally:
        shutil.rmtree(workdir, ignore_errors=True)
    problems = []
    if status != 0:
        problems.append("exit status %r, want 0" % status)
    if stderr:
        problems.append("stderr %r" % stderr)
    if not sent.startswith(PROMPT) or not sent.endswith(VERSION) or b"\x1b" in sent:
        problems.append("sent to the terminal %r" % sent[:120])
    return th.report(not problems, "%s: the line mode's prompt, no escape, Ctrl-D ends it" % name,
                     "; ".join(problems))


def check_script(binary, terminfo):
    workdir = tempfile.mkdtemp(prefix="mero-e2e-dumb-")
    try:
        status, sent, stderr = run_on_pty([binary, "-e", "2 3 +"], workdir, environment("dumb", terminfo))
    finally:
        shutil.rmtree(workdir, ignore_errors=True)
    return th.report(status == 0 and sent == b"5.000000000\r\n" and stderr == b"",
                     "TERM=dumb: mero -e '2 3 +' prints 5",
                     "status %r, sent %r, stderr %r" % (status, sent, stderr))


def main(binary):
    terminfo = tempfile.mkdtemp(prefix="mero-e2e-terminfo-")
    try:
        source = os.path.join(terminfo, "planted.src")
        with open(source, "w") as f:
            f.write(TERMINFO_SOURCE)
        subprocess.run(["tic", "-o", terminfo, source], check=True, capture_output=True)
        ok = descriptions_readable(terminfo)
        for term in REFUSED_TERMS:
            ok &= check_line_mode(binary, term, terminfo)
        ok &= check_script(binary, terminfo)
        return ok
    finally:
        shutil.rmtree(terminfo, ignore_errors=True)


if __name__ == "__main__":
    th.run_script(main)
