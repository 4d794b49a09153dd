"""The shell completions the build writes beside mero: each file read by its
own shell, completed for real, and held against mero --help: every option
there is offered and nothing else, and after -e every word offered is a
name mero -e takes.

Usage: python3 test_completions.py <path to mero>
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tmux_harness as th  # noqa: E402

# A few names that need quoting in every shell, and one outside ASCII.
SPECIAL = ["x<>y", "y^x", "1/x", "%", "x!", "Σ+"]

BASH_COMPLETE = r'''
source "$1"; shift
COMP_WORDS=(mero "$@"); COMP_CWORD=$(( ${#COMP_WORDS[@]} - 1 ))
_mero mero "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD-1]}" 2>/dev/null
printf '%s\n' "${COMPREPLY[@]}"
'''

# _arguments and compadd stand in for zsh's own: they print what the file
# hands them, as zsh has read it.
ZSH_READ = r'''
_arguments() { print -rl -- "$@" }
compadd() { print -rl -- "${(@P)${@[-1]}}" }
source "$1"
print -r -- ----
_mero_key_words
'''


def own_home(cwd):
    """Shells keep settings and history under HOME and the XDG folders:
    the test's own folder, never the tester's or a shared path."""
    return {"HOME": cwd, "XDG_CONFIG_HOME": os.path.join(cwd, ".config"),
            "XDG_DATA_HOME": os.path.join(cwd, ".local", "share"), "XDG_CACHE_HOME": os.path.join(cwd, ".cache")}


def run(argv, cwd, stdin=b""):
    env = dict(os.environ, **own_home(cwd))
    p = subprocess.run(argv, cwd=cwd, env=env, input=stdin, capture_output=True, timeout=60)
    return p.returncode, p.stdout.decode("utf-8", "replace"), p.stderr.decode("utf-8", "replace")


def help_options(binary, cwd):
    """The spellings of the option lines of --help: "  -h, --help  ..." """
    _, out, _ = run([binary, "--help"], cwd)
    found = set()
    for line in out.split("\n"):
        m = re.match(r"  (-{1,2}[a-z][a-z-]*)(?:, (--[a-z-]+))?(?: [A-Z]+)?(?:  | *$| [a-z])", line)
        if m:
            found.update(g for g in m.groups() if g)
    return found


def lines(text):
    return [line for line in text.split("\n") if line]


def refused_words(binary, words, cwd):
    """The words mero -e does not take as a name."""
    return [w for w in words
            if "unknown key" in run([binary, "--no-state", "--timeout", "0.1", "-e", w], cwd)[2]]


def check_shell_syntax(files):
    ok = True
    for shell, name in (("bash", "mero"), ("zsh", "_mero"), ("fish", "mero.fish")):
        rc, out, err = run([shell, "-n", files[name]], ".")
        ok &= th.report(rc == 0 and err == "", "%s -n reads %s" % (shell, name), err)
    return ok


def check_offers(shell, offered_options, offered_words, expected_options, binary, cwd):
    ok = th.report(set(offered_options) == expected_options,
                   "%s offers the options of --help and no other" % shell,
                   "offered %r, --help has %r" % (sorted(offered_options), sorted(expected_options)))
    missing = [w for w in SPECIAL if w not in offered_words]
    ok &= th.report(not missing, "%s offers the names with special characters after -e" % shell,
                    "missing %r of %r" % (missing, offered_words))
    refused = refused_words(binary, offered_words, cwd)
    ok &= th.report(not refused and len(offered_words) == len(set(offered_words)),
                    "every word %s offers after -e is a name mero -e takes, once" % shell,
                    "refused %r" % refused)
    return ok


def bash_checks(binary, files, options, cwd):
    def complete(*words):
        return lines(run(["bash", "--norc", "--noprofile", "-c", BASH_COMPLETE, "bash", files["mero"], *words], cwd)[1])

    every_word = complete("-e", "")
    ok = check_offers("bash", complete("-"), every_word, options, binary, cwd)
    long_options = {o for o in options if o.startswith("--")}
    ok &= th.report(set(complete("--")) == long_options, "bash offers the long options after mero --",
                    repr(complete("--")))
    x_words = complete("-e", "X")
    ok &= th.report(x_words and all(w.lower().startswith("x") for w in x_words) and "x<>y" in x_words,
                    "bash offers after mero -e X the names beginning with x", repr(x_words))
    ok &= th.report(complete("--load-program", "pro") == ["program.txt"],
                    "bash offers files after --load-program", repr(complete("--load-program", "pro")))
    # Readline makes "--log-limit=" two words and the value a third.
    numbers = complete("--timeout", "") + complete("--log-limit", "=", "")
    ok &= th.report(numbers == [], "bash offers nothing for a number", repr(numbers))
    ok &= th.report(complete("--load-program", "=", "pro") == ["program.txt"],
                    "bash offers files after --load-program=", repr(complete("--load-program", "=", "pro")))
    return ok, every_word


def zsh_checks(binary, files, options, cwd):
    _, out, err = run(["zsh", "-f", "-c", ZSH_READ, "zsh", files["_mero"]], cwd)
    argument_lines, _, words = out.partition("----\n")
    offered = set()
    for argument in lines(argument_lines):
        if argument == "-s":
            continue
        m = re.match(r"(?:\([^)]*\))?(-{1,2}[a-z-]+?)=?\[", argument)
        offered.add(m.group(1) if m else argument)
    return check_offers("zsh", offered, lines(words), options, binary, cwd)


def fish_checks(binary, files, options, cwd):
    def fish(command):
        script = "source %s; %s" % (shell_quoted(files["mero.fish"]), command)
        return lines(run(["fish", "--no-config", "-c", script], cwd)[1])

    def complete(line):
        return [entry.split("\t")[0] for entry in fish("complete -C " + shell_quoted(line))]

    # What fish offers after -e before it hides, as with file names, the
    # words that begin with a point until one is typed.
    every_word = fish("__mero_key_words")
    hidden = set(every_word) - set(complete("mero -e "))
    ok = th.report(all(w.startswith(".") for w in hidden), "fish completes mero -e with those words",
                   repr(hidden))
    ok &= check_offers("fish", complete("mero -"), every_word, options, binary, cwd)
    x_words = complete("mero -e x")
    ok &= th.report(x_words and all(w.lower().startswith("x") for w in x_words) and "x<>y" in x_words,
                    "fish offers after mero -e x the names beginning with x", repr(x_words))
    ok &= th.report("program.txt" in complete("mero --load-program pro"),
                    "fish offers files after --load-program", repr(complete("mero --load-program pro")))
    return ok, every_word


def shell_quoted(text):
    return "'" + text.replace("\\", "\\\\").replace("'", "\\'") + "'"


def typed_in(shell, setup, typed, completed, printed, binary, cwd):
    """In a real interactive shell in tmux: the setup lines, then `typed`
    and Tab must give `completed` on the command line, and Enter must run
    it: mero prints `printed`."""
    argv = {"bash": ["bash", "--norc", "--noprofile", "-i"], "zsh": ["zsh", "-f", "-i"],
            "fish": ["fish", "--no-config", "-i"]}[shell]
    home = ["%s=%s" % item for item in own_home(cwd).items()]
    with th.Session(["env", *home, "PS1=$ ", "PROMPT=$ ", "PATH=%s:/usr/bin:/bin" % os.path.dirname(binary),
                     *argv], workdir=cwd) as s:
        for line in setup:
            s.send_text(line)
            s.send_keys("Enter")
        s.send_text(typed)
        s.send_keys("Tab")
        ok = th.expect(s, completed, "%s completes %r to %r" % (shell, typed, completed),
                       lambda: s.screen_text(), 5)
        s.send_keys("Enter")
        ok &= th.expect(s, printed, "%s then runs it as that name" % shell, lambda: s.screen_text(), 5)
    return ok


def main(binary):
    folder = os.path.join(os.path.dirname(binary), "completions")
    files = {name: os.path.join(folder, name) for name in ("mero", "_mero", "mero.fish")}
    absent = [path for path in files.values() if not os.path.isfile(path)]
    if absent:
        return th.report(False, "the build writes the completions", "no %r" % absent)
    cwd = tempfile.mkdtemp(prefix="mero-e2e-completions-")
    try:
        open(os.path.join(cwd, "program.txt"), "w").close()
        options = help_options(binary, cwd)
        ok = th.report({"--help", "-h", "-e", "--color", "--no-color", "--key-map", "--screen-reader"} <= options,
                       "--help lists the options", repr(options))
        ok &= check_shell_syntax(files)
        bash_ok, bash_words = bash_checks(binary, files, options, cwd)
        fish_ok, fish_words = fish_checks(binary, files, options, cwd)
        ok &= bash_ok & fish_ok & zsh_checks(binary, files, options, cwd)
        ok &= th.report(sorted(fish_words) == sorted(bash_words), "fish and bash offer the same words after -e",
                        repr(set(fish_words) ^ set(bash_words)))
        # Each shell quotes what it inserts; mero must get the name back.
        cases = [
            ("bash", "mero --no-state -e x\\<\\>", "mero --no-state -e x\\<\\>y", "0.000000000"),
            ("bash", "mero --no-state -e √", "-e √x", "0.000000000"),
            ("bash", "mero --no-state -e 'x<>", "-e 'x<>y'", "0.000000000"),
            ("zsh", "mero --no-state -e x\\<\\>", "mero --no-state -e x\\<\\>y", "0.000000000"),
            ("zsh", "mero --no-state -e y^", "mero --no-state -e y\\^x", "1.000000000"),
            ("fish", "mero --no-state -e x\\<\\>", "mero --no-state -e x\\<\\>y", "0.000000000"),
            ("fish", "mero --no-state -e 'x<>", "-e 'x<>y'", "0.000000000"),
        ]
        setup = {
            "bash": ["source " + files["mero"]],
            "zsh": ["fpath=(%s $fpath); autoload -Uz compinit; compinit -u -D" % folder],
            "fish": ["source " + files["mero.fish"]],
        }
        for shell, typed, completed, printed in cases:
            ok &= typed_in(shell, setup[shell], typed, completed, printed, binary, cwd)
        return ok
    finally:
        shutil.rmtree(cwd, ignore_errors=True)


if __name__ == "__main__":
    th.run_script(main)
