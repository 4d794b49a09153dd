"""make install DESTDIR=... from the build beside the given mero: the
binary stripped of its debugging sections and still working, the man page,
LICENSE, README and the example programs, and the three shell completions
where their shells look.

Usage: python3 test_install.py <path to mero>
"""

import filecmp
import os
import shutil
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tmux_harness as th  # noqa: E402

SOURCE = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
PREFIX = "/usr"

# Installed path under DESTDIR and PREFIX: the file it copies.
INSTALLED = {
    "share/man/man1/mero.1": "{source}/doc/mero.1",
    "share/doc/mero/LICENSE": "{source}/LICENSE",
    "share/doc/mero/README.md": "{source}/README.md",
    "share/bash-completion/completions/mero": "{build}/completions/mero",
    "share/zsh/site-functions/_mero": "{build}/completions/_mero",
    "share/fish/vendor_completions.d/mero.fish": "{build}/completions/mero.fish",
}
INSTALLED.update({"share/doc/mero/programs/" + name: "{source}/programs/" + name
                  for name in sorted(os.listdir(os.path.join(SOURCE, "programs")))})


def sections(binary):
    p = subprocess.run(["readelf", "-S", "-W", binary], capture_output=True, text=True)
    return [word for line in p.stdout.split("\n") for word in line.split() if word.startswith(".")]


def main(binary):
    build = os.path.dirname(binary)
    if not os.path.exists(os.path.join(build, "build.ninja")):
        return th.report(False, "mero is in a build folder", "no build.ninja beside %s" % binary)
    destdir = tempfile.mkdtemp(prefix="mero-e2e-install-")
    try:
        env = {k: v for k, v in os.environ.items() if not k.startswith("MAKE")}
        p = subprocess.run(["make", "-s", "-C", SOURCE, "install", "BUILD=" + build, "DESTDIR=" + destdir,
                            "PREFIX=" + PREFIX], capture_output=True, text=True, env=env, timeout=600)
        ok = th.report(p.returncode == 0, "make install DESTDIR=... succeeds", p.stdout + p.stderr)
        root = destdir + PREFIX
        installed = os.path.join(root, "bin/mero")
        ok &= th.report(any(s.startswith(".debug_") for s in sections(binary)),
                        "the build's mero has debugging sections to strip", repr(sections(binary)))
        left = [s for s in sections(installed) if s.startswith(".debug_") or s == ".symtab"]
        ok &= th.report(os.path.isfile(installed) and not left, "the installed mero is stripped", repr(left))
        version = subprocess.run([installed, "--version"], capture_output=True, text=True) \
            if os.path.isfile(installed) else None
        ok &= th.report(version is not None and version.stdout.startswith("MERO Calculator version"),
                        "the installed mero runs", repr(version))
        for path, source in INSTALLED.items():
            origin = source.format(source=SOURCE, build=build)
            there = os.path.join(root, path)
            ok &= th.report(os.path.isfile(there) and filecmp.cmp(there, origin, shallow=False),
                            "%s installed" % path, "not a copy of " + origin)
        try:
            with open(os.path.join(SOURCE, "LICENSE")) as f:
                licence = f.read()
        except OSError as e:
            licence = str(e)
        ok &= th.report(licence.startswith("MIT License") and "Copyright (c) 2026 the MERO authors" in licence,
                        "LICENSE is the MIT licence of the MERO authors", licence[:80])
        return ok
    finally:
        shutil.rmtree(destdir, ignore_errors=True)


if __name__ == "__main__":
    th.run_script(main)
