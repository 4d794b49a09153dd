"""Keys of other keyboards, added in the user's key map file.

Usage: python3 test_key_map.py <path to mero>

XDG_CONFIG_HOME points at a directory of the test; mero/keys in it is the
map.  Under a UTF-8 locale a mapped key (a German u umlaut for y^x) acts
as its button and is logged like it; a map with a bad line, or one that
would change the built-in S, is refused on the bottom row and the
built-in keys work; a FIFO in the file's place does not hold the start
up.  --key-map prints the map, or why it is refused; a format character
(a bidi isolate, say) is no key and never printed raw.
"""

import os
import sys

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tmux_harness as th  # noqa: E402
import e2e_screens as es  # noqa: E402
import e2e_files as ef  # noqa: E402

USING_BUILT_IN = "; using the built-in keys"


def config_with(workdir, keys):
    """The config directory of a test, its mero/keys holding keys (bytes),
    or made by keys(path) when it is callable."""
    config = os.path.join(workdir, "config")
    os.makedirs(os.path.join(config, "mero"))
    path = os.path.join(config, "mero", "keys")
    if callable(keys):
        keys(path)
    elif keys is not None:
        ef.write_bytes(path, keys, 0o644)
    return config


def mero_with(binary, workdir, config, *args):
    return ef.MeroIn("/usr/bin/env", workdir, "XDG_CONFIG_HOME=" + config, binary, *args)


def mapped_keys_press_their_functions(binary, workdir):
    name = "mapped keys"
    config = config_with(workdir, "# German keys\n\u00fc y^x\r\n\u00e9  x^2\n".encode())
    ok = True
    with mero_with(binary, workdir, config) as session:
        session.wait_face()
        session.send_text("2")
        session.send_keys("Enter")
        session.send_text("3\u00fc")
        ok &= es.expect_display(session, "8.000000000", "%s: 2 ENTER 3 u-umlaut is 2^3" % name)
        session.send_text("\u00e9")
        ok &= es.expect_display(session, "64.000000000", "%s: e-acute, a second function, squares" % name)
        ok &= th.report(session.notice() == "", "%s: nothing said" % name, repr(session.notice()))
        ok &= es.expect_escape_ends(session, "%s: ESC ends mero" % name)
    log = ef.read_bytes(os.path.join(workdir, "data.log")) or b""
    ok &= th.report(b"\r\n14\ty^x\t 8.0000000000E+00\t" in log and b"\r\n11\tx\xfd\t 6.4000000000E+01\t" in log,
                    "%s: logged as the buttons' presses" % name, repr(log[-400:]))
    return ok


def refused(binary, workdir, keys, notice, keys_after, display, what):
    """A refused map: the notice, then the built-in keys at work."""
    name = "refused map, %s" % what
    config = config_with(workdir, keys)
    ok = True
    with mero_with(binary, workdir, config) as session:
        session.wait_face()
        ok &= th.expect(session, lambda: session.notice() == notice + USING_BUILT_IN, "%s: notice" % name,
                        lambda: "bottom row %r" % session.notice(), timeout=3)
        session.send_text(keys_after)
        ok &= es.expect_display(session, display, "%s: built-in keys work" % name)
        ok &= th.report(session.notice() == "", "%s: a key took the notice away" % name, repr(session.notice()))
        ok &= es.expect_escape_ends(session, "%s: ESC ends mero" % name)
    return ok


def a_bad_line_refuses_the_map(binary, workdir):
    # 5, a u umlaut that presses nothing, 3: the number 53.
    return refused(binary, workdir, "\u00fc y^x\n\nvv sqrt\n".encode(),
                   'keys line 3: "vv" is not one character', "5\u00fc3", "53", "a bad line")


def rebinding_s_refuses_the_map(binary, workdir):
    # S stays STO: 9 into R1, X cleared (Z), R1 recalled.
    return refused(binary, workdir, b"# mine\nS sqrt\n", 'keys line 2: "S" is already a key',
                   "9S1Zr1", "9.000000000", "S")


def a_fifo_does_not_hold_the_start(binary, workdir):
    name = "a FIFO as the keys file"
    config = config_with(workdir, lambda path: os.mkfifo(path, 0o600))
    ok = True
    with mero_with(binary, workdir, config) as session:
        session.wait_face()
        ok &= th.expect(session, lambda: session.notice().startswith("keys file is a FIFO" + USING_BUILT_IN),
                        "%s: the face starts and says so" % name, lambda: "bottom row %r" % session.notice(),
                        timeout=3)
        ok &= es.expect_escape_ends(session, "%s: ESC ends mero" % name)
    status, out, err = ef.run(["/usr/bin/env", "XDG_CONFIG_HOME=" + config, binary, "--key-map"], workdir)
    want = ("mero: %s/mero/keys is a FIFO\n" % config).encode()
    ok &= th.report((status, out, err) == (1, b"", want), "%s: --key-map refuses it" % name,
                    repr((status, out, err)))
    return ok


def key_map_prints_the_added_keys(binary, workdir):
    ok = True
    cases = [
        ("a map", "\u00fc y^x\n# comment\n\u00e9 \u221ax\r\n\u00df ->H\n".encode(),
         (0, "\u00fc y^x\n\u00e9 sqrt\n\u00df >H\n".encode(), b"")),
        ("no file", None, (0, b"", b"")),
        ("a refused map", b"+ sqrt\n", (1, b"", None)),
    ]
    for what, keys, want in cases:
        directory = os.path.join(workdir, what.replace(" ", "-"))
        os.makedirs(directory)
        config = config_with(directory, keys)
        got = ef.run(["/usr/bin/env", "XDG_CONFIG_HOME=" + config, binary, "--key-map"], directory)
        if want[2] is None:
            want = (1, b"", ('mero: %s/mero/keys line 1: "+" is already a key\n' % config).encode())
        ok &= th.report(got == want, "--key-map, %s" % what, repr(got))
    return ok


def format_characters_are_refused(binary, workdir):
    """Bidi isolates and other invisible format characters are no keys, and
    --key-map never writes one raw."""
    ok = True
    cases = [("\u2066", "U+2066"), ("\u2069", "U+2069"), ("\u061c", "U+061C"), ("\U000e0001", "U+E0001")]
    for key, name in cases:
        directory = os.path.join(workdir, name)
        os.makedirs(directory)
        config = config_with(directory, ("\u00fc y^x\n%s sqrt\n" % key).encode())
        got = ef.run(["/usr/bin/env", "XDG_CONFIG_HOME=" + config, binary, "--key-map"], directory)
        want = (1, b"", ("mero: %s/mero/keys line 2: %s is an invisible format character, not a key\n"
                         % (config, name)).encode())
        ok &= th.report(got == want, "--key-map refuses %s on its line" % name, repr(got))
    directory = os.path.join(workdir, "in a name")
    os.makedirs(directory)
    config = config_with(directory, "\u00fc \u2067\n".encode())
    got = ef.run(["/usr/bin/env", "XDG_CONFIG_HOME=" + config, binary, "--key-map"], directory)
    raw = [c for c in "\u2066\u2067\u2068\u2069" if c.encode() in got[1] + got[2]]
    ok &= th.report(got[0] == 1 and not raw and b'unknown name "\\xe2\\x81\\xa7"' in got[2],
                    "--key-map quotes a format character in a name escaped", repr(got))
    return ok


def main(binary):
    checks = [mapped_keys_press_their_functions, a_bad_line_refuses_the_map, rebinding_s_refuses_the_map,
              a_fifo_does_not_hold_the_start, key_map_prints_the_added_keys, format_characters_are_refused]
    return ef.each_in_fresh_directory(binary, checks, "mero-e2e-keymap-")


if __name__ == "__main__":
    th.run_script(main)
