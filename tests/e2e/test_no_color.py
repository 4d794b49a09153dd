"""NO_COLOR, --color and --no-color choose between the coloured face and the
one a terminal without colours shows.

Usage: python3 test_no_color.py <path to mero>

On a terminal with colours (xterm-256color): NO_COLOR set and not empty
gives the monochrome face (no colour anywhere, reverse video on the caps
and the panel); NO_COLOR set but empty keeps the colours; --no-color and
--color decide whatever NO_COLOR says.  The two options are checked only
once --help lists them.
"""

import os
import shutil
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tmux_harness as th  # noqa: E402
import e2e_screens as es  # noqa: E402
import e2e_files as ef  # noqa: E402

# name, NO_COLOR (None: unset), arguments, whether the face has colours
CASES = [
    ("NO_COLOR=1", "1", [], False),
    ("NO_COLOR empty", "", [], True),
    ("--no-color", None, ["--no-color"], False),
    ("--color with NO_COLOR=1", "1", ["--color"], True),
]


def colour_faults(session, expected_text):
    """Glyphs not in the colours the surface gave them, or in reverse video."""
    return es.face_look_faults(session, expected_text, lambda fg, bg: es.want_look(fg, bg, False)[:2] + (False,),
                               lambda cell: (cell.fg, cell.bg, cell.reverse), "fg/bg/reverse")


def check(binary, name, no_color, args, colours):
    argv = ["env", "-u", "NO_COLOR"] + (["NO_COLOR=" + no_color] if no_color is not None else [])
    expected = es.face_lines()
    workdir = tempfile.mkdtemp(prefix="mero-e2e-")
    ef.put_used_state(workdir)  # the golden face has no first hint
    with th.Session(argv + [binary] + args, workdir=workdir) as session:
        session.wait_for(lambda: session.screen() == expected, timeout=5, what="the face")
        codes = es.colour_codes(session)
        if colours:
            wrong = colour_faults(session, expected)
            ok = th.report(codes and not wrong, "%s: the face in colour" % name,
                           "no colour codes" if not codes else "\n  ".join(wrong[:20]))
        else:
            wrong = es.monochrome_faults(session, expected)
            ok = th.report(not codes and not wrong, "%s: no colour, caps and panel in reverse video" % name,
                           "colour codes %s" % sorted(codes) if codes else "\n  ".join(wrong[:20]))
        ok &= es.expect_escape_ends(session, "%s: ESC ends mero" % name)
    shutil.rmtree(workdir, ignore_errors=True)
    return ok


def knows_colour_options(binary):
    result = subprocess.run([binary, "--help"], capture_output=True, timeout=10)
    return b"--no-color" in result.stdout and b"--color" in result.stdout.replace(b"--no-color", b"")


def main(binary):
    ok = True
    options = knows_colour_options(binary)
    for name, no_color, args, colours in CASES:
        if args and not options:
            print("SKIP: %s - --help lists no --color/--no-color yet" % name)
            continue
        try:
            ok &= check(binary, name, no_color, args, colours)
        except th.HarnessError as e:
            ok &= th.report(False, name, str(e))
    return ok


if __name__ == "__main__":
    th.run_script(main)
