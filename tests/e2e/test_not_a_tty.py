"""Without a terminal mero refuses to start and touches no file.

Usage: python3 test_not_a_tty.py <path to mero>
"""

import os
import subprocess
import sys
import tempfile

MESSAGE = b"mero: needs an interactive terminal\n"


def main():
    if len(sys.argv) != 2:
        print("usage: test_not_a_tty.py <mero binary>")
        return 2
    binary = os.path.abspath(sys.argv[1])
    with tempfile.TemporaryDirectory(prefix="mero-e2e-") as workdir:
        result = subprocess.run([binary], stdin=subprocess.DEVNULL, capture_output=True,
                                cwd=workdir, timeout=10)
        left_behind = sorted(os.listdir(workdir))
    problems = []
    if result.returncode != 1:
        problems.append("exit status %d, want 1" % result.returncode)
    if result.stderr != MESSAGE:
        problems.append("stderr %r, want %r" % (result.stderr, MESSAGE))
    if result.stdout:
        problems.append("stdout %r, want nothing" % result.stdout)
    if left_behind:
        problems.append("files created: %s" % ", ".join(left_behind))
    print("%s: mero < /dev/null%s" % ("FAIL" if problems else "PASS",
                                      (" - " + "; ".join(problems)) if problems else ""))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
