"""The example programs in programs/: each loads with its check line and
lists back as the file's rows, gives on known inputs the results its
comments promise (worked out here by Python, not taken from mero), and
gives the same X on the face when its inputs are typed there as keys.

Usage: python3 test_example_programs.py <path to mero>
"""

import math
import os
import re
import sys
import tempfile
from decimal import Decimal, getcontext

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tmux_harness as th  # noqa: E402
import e2e_screens as es  # noqa: E402
import e2e_files as ef  # noqa: E402

PROGRAMS = os.path.join(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))), "programs")
CHECK_LINE = re.compile(r"# \d\d rows, check [0-9A-F]{4}$")

# Appended to the keys of a run to print the stack level, then every
# digit the display can show, whatever the size of the number.
LEVELS = ["", "x<>y", "Rdown Rdown"]
ALL_DIGITS = "SCI 9"

getcontext().prec = 40


def quadratic(a, b, c):
    """(X, Y, Z) the program promises: the roots larger in size first and
    the discriminant, or the real and the imaginary part and the discriminant;
    a root is never -0."""
    a, b, c = Decimal(a), Decimal(b), Decimal(c)
    d = b * b - 4 * a * c
    if d < 0:
        return (-b / (2 * a) + 0, (-d).sqrt() / (2 * abs(a)), d)
    roots = sorted(((-b + d.sqrt()) / (2 * a), (-b - d.sqrt()) / (2 * a)), key=abs, reverse=True)
    return (roots[0] + 0, roots[1] + 0, d)


def loan(amount, rate, n):
    i = rate / 100
    return amount / n if rate == 0 else amount * i / (1 - (1 + i) ** -n)


def smallest_factor(n):
    return next((k for k in range(2, math.isqrt(n) + 1) if n % k == 0), n)


def prime_test(n):
    """(X, Y): 1 and n for a prime; 0 and its smallest factor for a
    composite; 0 and n for a number below 2 or a fraction."""
    if n != int(n) or n < 2:
        return (0, n)
    factor = smallest_factor(int(n))
    return (1 if factor == n else 0, factor)


def series(p, n):
    return math.fsum(1 / k ** p for k in range(1, n + 1))


# File: [(keys before R/S, the results in X, Y, Z as far as they are promised)].
CASES = {
    "hypotenuse.txt": [
        ("3 ENTER 4", (math.hypot(3, 4),)),
        ("5 ENTER 12", (math.hypot(5, 12),)),
        ("-0.7 ENTER 2.4", (math.hypot(0.7, 2.4),)),
        ("0 ENTER 0", (0.0,)),
    ],
    "quadratic_roots.txt": [
        ("1 ENTER -3 ENTER 2", quadratic(1, -3, 2)),
        ("-2 ENTER 3 ENTER 5", quadratic(-2, 3, 5)),
        ("1 ENTER 3 ENTER 0", quadratic(1, 3, 0)),
        ("4 ENTER 4 ENTER 1", quadratic(4, 4, 1)),
        ("1 ENTER 0 ENTER 0", quadratic(1, 0, 0)),
        ("1 ENTER -1e6 ENTER 1", quadratic(1, -10 ** 6, 1)),
        ("1 ENTER 1e6 ENTER 1", quadratic(1, 10 ** 6, 1)),
        ("1 ENTER 2 ENTER 5", quadratic(1, 2, 5)),
        ("1 ENTER 0 ENTER 4", quadratic(1, 0, 4)),
        ("-1 ENTER 2 ENTER -5", quadratic(-1, 2, -5)),
    ],
    "compound_interest.txt": [
        ("1000 ENTER 5 ENTER 10", (1000 * 1.05 ** 10,)),
        ("250 ENTER 0.25 ENTER 120", (250 * 1.0025 ** 120,)),
        ("100 ENTER 0 ENTER 7", (100.0,)),
        ("2500 ENTER 3.5 ENTER 0", (2500.0,)),
    ],
    "loan_payment.txt": [
        ("200000 ENTER 0.5 ENTER 360", (loan(200000, 0.5, 360),)),
        ("10000 ENTER 1 ENTER 1", (10100.0,)),
        ("1200 ENTER 0 ENTER 12", (loan(1200, 0, 12),)),
    ],
    "factorial.txt": [(str(n), (math.factorial(n),)) for n in (0, 1, 5, 18, 25, 170)] + [
        ("-3", (1,)),
        ("5.7", (math.factorial(5),)),
    ],
    "greatest_common_divisor.txt": [
        ("84 ENTER 36", (math.gcd(84, 36),)),
        ("1071 ENTER -462", (math.gcd(1071, -462),)),
        ("17 ENTER 5", (math.gcd(17, 5),)),
        ("0 ENTER 7", (7,)),
        ("-12 ENTER 0", (12,)),
        ("0 ENTER 0", (0,)),
        ("%d ENTER %d" % (2 ** 52 - 2, 3 * 2 ** 40), (math.gcd(2 ** 52 - 2, 3 * 2 ** 40),)),
    ],
    "prime_test.txt": [(str(n), prime_test(n)) for n in (
        2, 3, 4, 9, 25, 91, 97, 2 ** 31 - 1, 1000003 * 1000033, 999999999989, 1, 0, -7, 7.5)],
    "series_sum.txt": [
        ("2 ENTER 1000", (series(2, 1000),)),
        ("1 ENTER 10", (series(1, 10),)),
        ("1.5 ENTER 3", (series(1.5, 3),)),
        ("1 ENTER 0", (0.0,)),
        ("1 ENTER -2", (0.0,)),
    ],
    "fahrenheit_celsius.txt": [(f, ((float(f) - 32) / 1.8,)) for f in ("212", "32", "-40", "98.6")] + [
        ("%s GTO 10" % c, (float(c) * 1.8 + 32,)) for c in ("100", "37", "-273.15")] + [
        ("7 8 212", (100.0, 8.0, 7.0)),  # Y and Z are kept
    ],
}

# File: (keys typed on the face before R/S, the same inputs for -e).  A
# number typed on the face is still being typed when R/S starts the run,
# so a program whose first rows are digits would run on with them.
FACE = {
    "hypotenuse.txt": ("3 Enter 4", "3 ENTER 4"),
    "quadratic_roots.txt": ("1 Enter 5 Enter 6", "1 ENTER 5 ENTER 6"),
    "compound_interest.txt": ("1000 Enter 5 Enter 10", "1000 ENTER 5 ENTER 10"),
    "loan_payment.txt": ("1200 Enter 1 Enter 12", "1200 ENTER 1 ENTER 12"),
    "factorial.txt": ("6", "6"),
    "greatest_common_divisor.txt": ("84 Enter 36", "84 ENTER 36"),
    "prime_test.txt": ("91", "91"),
    "series_sum.txt": ("2 Enter 10", "2 ENTER 10"),
    "fahrenheit_celsius.txt": ("212", "212"),
}


def shown_as(value):
    """A number as mero prints it in SCI 9."""
    return "%.9E" % float(value)


def mero_e(binary, directory, keys):
    rc, out, err = ef.run([binary, "--dir", directory, "-e", keys], os.path.dirname(directory))
    return rc, out.decode().strip(), err.decode()


def without_comments(text):
    """The lines of a listing but its comments; the check line stays."""
    return [line for line in text.splitlines() if not line.startswith("#") or CHECK_LINE.match(line)]


def loads_and_lists_back(binary, directory, name):
    with open(os.path.join(PROGRAMS, name), encoding="utf-8") as f:
        text = f.read()
    ok = th.report(CHECK_LINE.match(text.rstrip("\n").split("\n")[-1]) is not None,
                   "%s: the last line is a check line" % name, repr(text[-40:]))
    rc, _, err = ef.run([binary, "--dir", directory, "--load-program", os.path.join(PROGRAMS, name)],
                        os.path.dirname(directory))
    ok &= th.report(rc == 0, "%s: loads with its check line" % name, repr((rc, err)))
    rc, listing, err = ef.run([binary, "--dir", directory, "--list"], os.path.dirname(directory))
    ok &= th.report(rc == 0 and listing.decode().splitlines() == without_comments(text),
                    "%s: --list gives the file's title, rows and check line" % name,
                    repr((rc, err, listing[:200])))
    return ok


def gives_its_results(binary, directory, name):
    ok = True
    for keys, results in CASES[name]:
        for level, want in zip(LEVELS, results):
            run_keys = " ".join(k for k in (keys, "R/S", level, ALL_DIGITS) if k)
            rc, x, err = mero_e(binary, directory, run_keys)
            ok &= th.report((rc, x) == (0, shown_as(want)), "%s: %s gives %s" % (name, run_keys, shown_as(want)),
                            repr((rc, x, err)))
    return ok


def same_on_the_face(binary, directory, name):
    typed, keys = FACE[name]
    rc, want, err = mero_e(binary, directory, keys + " R/S")
    ok = th.report(rc == 0, "%s: %s R/S runs" % (name, keys), repr((rc, want, err)))
    with ef.MeroIn(binary, directory) as session:
        session.wait_face()
        for key in typed.split():
            if key == "Enter":
                session.send_keys("Enter")
            else:
                session.send_text(key)
        session.send_text("=")  # R/S
        ok &= th.expect(session, lambda: es.display(session) == want
                        and session.screen()[es.STATUS_ROW - 1].rstrip().endswith("RUN"),
                        "%s: typed on the face, %s R/S ends showing %s" % (name, typed, want),
                        lambda: "display %r, status %r" % (es.display(session),
                                                           session.screen()[es.STATUS_ROW - 1].strip()),
                        timeout=20)
        ok &= es.expect_escape_ends(session)
    return ok


def main(binary):
    names = sorted(n for n in os.listdir(PROGRAMS) if not n.startswith("."))
    ok = th.report(names == sorted(CASES) == sorted(FACE), "every program in programs/ has its cases here",
                   repr((names, sorted(CASES))))
    for name in names:
        if name not in CASES or name not in FACE:
            continue
        with tempfile.TemporaryDirectory(prefix="mero-e2e-programs-") as top:
            directory = os.path.join(top, "calculator")  # made by --load-program
            try:
                ok &= loads_and_lists_back(binary, directory, name)
                ok &= gives_its_results(binary, directory, name)
                ok &= same_on_the_face(binary, directory, name)
            except th.HarnessError as e:
                ok &= th.report(False, name, str(e))
    return ok


if __name__ == "__main__":
    th.run_script(main)
