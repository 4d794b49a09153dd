"""The man page as man shows it in a terminal of 80 columns: groff warns
of nothing (a table wider than the line, say) and no line is wider than
the terminal.

Usage: python3 test_man_page.py <path to mero>   (the page is doc/mero.1
beside this test; the binary is not needed)
"""

import os
import subprocess
import sys

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tmux_harness as th  # noqa: E402

SOURCE = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
COLUMNS = 80
# man-db formats for a terminal of 80 columns with a line length of 78.
LINE_LENGTH = "-rLL=%dn" % (COLUMNS - 2)


def main(_binary):
    page = os.path.join(SOURCE, "doc", "mero.1")
    p = subprocess.run(["groff", "-t", "-ww", "-man", "-Tutf8", LINE_LENGTH, page], capture_output=True,
                       timeout=60, env=dict(os.environ, LC_ALL="C.UTF-8"))
    ok = th.report(p.returncode == 0 and p.stderr == b"", "groff formats the man page without a warning",
                   p.stderr.decode(errors="replace"))
    # Bold and underline are overstruck: a character, a backspace, again.
    text = p.stdout.decode(errors="replace")
    while "\b" in text:
        at = text.index("\b")
        text = text[:at - 1] + text[at + 1:]
    wide = [line for line in text.split("\n") if len(line) > COLUMNS]
    ok &= th.report(p.stdout != b"" and not wide, "no line of the page is wider than %d columns" % COLUMNS,
                    "\n".join(wide[:5]))
    return ok


if __name__ == "__main__":
    th.run_script(main)
