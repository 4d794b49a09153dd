"""The names the chart of --help prints are words that mero -e and program
listings read: each one alone as the keys of -e, and as the one row of a
listing, is taken as a name (what it then does does not matter here).

Usage: python3 test_help_words.py <path to mero>
"""

import os
import shutil
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tmux_harness as th  # noqa: E402

CHART_INDENT = 2
CHART_CELL = 7


def run(binary, args, cwd, stdin=b""):
    p = subprocess.run([binary, *args], cwd=cwd, input=stdin, capture_output=True, timeout=30)
    return p.returncode, p.stdout.decode("utf-8", "replace"), p.stderr.decode("utf-8", "replace")


def chart_names(help_text):
    """The names over and under the keys: the first and fourth line of each
    row of the chart, cut into its cells."""
    lines = help_text.split("\n")
    first = next(i for i, line in enumerate(lines) if line.startswith("  ") and lines[i + 1].startswith("  F "))
    names = []
    for row in range(4):
        top = first + 5 * row
        for line in (lines[top], lines[top + 3]):
            for at in range(CHART_INDENT, len(line), CHART_CELL):
                cell = line[at:at + CHART_CELL].strip()
                if cell:
                    names.append(cell)
    return names


def main(binary):
    directory = tempfile.mkdtemp(prefix="mero-e2e-words-")
    try:
        rc, out, err = run(binary, ["--help"], directory)
        if rc != 0:
            return th.report(False, "--help", err)
        names = chart_names(out)
        ok = th.report(len(names) == 79, "the chart names 79 functions", "got %d: %r" % (len(names), names))
        refused_e, refused_listing = [], []
        for name in names:
            _, _, err = run(binary, ["-e", name, "--no-state", "--timeout", "0.1"], directory)
            if "unknown key" in err:
                refused_e.append(name)
            _, _, err = run(binary, ["--load-program", "-"], directory, ("Words\n%s\n" % name).encode())
            if "unknown name" in err:
                refused_listing.append(name)
        ok &= th.report(not refused_e, "mero -e takes every name of the chart", "refused %r" % refused_e)
        ok &= th.report(not refused_listing, "a listing takes every name of the chart", "refused %r" % refused_listing)
        return ok
    finally:
        shutil.rmtree(directory, ignore_errors=True)


if __name__ == "__main__":
    th.run_script(main)
