"""Keeps the layers in order: fails when a file includes a header of a
layer above its own, or of a layer it may not use.

Usage: python3 check_layers.py <source root>
       python3 check_layers.py --self-test

    app        may include  app, screen, files, engine, platform, text
    screen     may include  screen, engine, platform, text
    files      may include  files, engine, text
    engine     may include  engine, text
    platform   may include  platform, text
    text       may include  text

Besides: no header includes itself through others, only the terminal
backend includes curses, the screen and the files never name the live
machine, program or view (they draw, read and write the state they are
given, so they cannot reach another), a
program's rows are run and a button is pressed only by the engine and
app/program_run.cpp, the one driver of presses and runs for every front
end, and only platform/ fills the platform table.  No header of the
engine, the screen or the surface declares a callback for code above to
fill in (a std::function, a virtual function, a function pointer): they
answer with values and never call up.  The button catalogue's own table
of engine actions is the one function-pointer table they hold.  Only
app/main.cpp ends the process, by returning its status: nothing calls
exit, _exit, _Exit or quick_exit.
"""

import os
import re
import sys
import tempfile

ALLOWED = {
    "app": {"app", "screen", "files", "engine", "platform", "text"},
    "screen": {"screen", "engine", "platform", "text"},
    "files": {"files", "engine", "text"},
    "engine": {"engine", "text"},
    "platform": {"platform", "text"},
    "text": {"text"},
}

PROJECT_INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"/]+)/[^"]+"', re.M)
HEADER_INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+\.h)"', re.M)
CURSES_INCLUDE = re.compile(r'^\s*#\s*include\s*<(ncursesw/)?n?curses\.h>', re.M)
# A live object named by itself; a member of that name (m.calc) is a field.
GLOBAL_STATE = re.compile(r"(?<![.>\w])(calc|machine|program_rows|view_state)\b")
RUN_STEPPING = re.compile(r"\b(run_program_step|continue_run|end_pause_if_over)\s*\(")
PRESSING = re.compile(r"\b(dispatch_button|press_button|press_key_word)\s*\(")
DRIVER = "app/program_run.cpp"
CALLBACK = re.compile(r"\bstd\s*::\s*function\b|\bvirtual\b|\(\s*\*\s*\w*\s*\)\s*\(")
CATALOGUE_ACTIONS = "engine/button_function.h"
# Installs a table, defines one, or writes into the one installed.
ENDING = re.compile(r"(?<![\w.>])(std\s*::\s*)?(exit|_exit|_Exit|quick_exit)\s*\(")
MAIN = "app/main.cpp"
PLATFORM_FILLING = re.compile(
    r"\bplatform\s*(->\s*\w+\s*)?=(?!=)|\bPlatform\s*(\w+\s*)?[={]|const_cast\s*<\s*Platform\b")


def without_comments(text):
    text = re.sub(r"/\*.*?\*/", "", text, flags=re.S)
    text = re.sub(r"//[^\n]*", "", text)
    return re.sub(r'"(\\.|[^"\\\n])*"', '""', text)


def source_files(root, layer):
    folder = os.path.join(root, layer)
    for name in sorted(os.listdir(folder)):
        if name.endswith((".h", ".cpp")):
            yield os.path.join(layer, name), os.path.join(folder, name)


def include_cycles(root):
    """Cycles among the project's headers, each as a list of paths."""
    graph = {}
    for layer in ALLOWED:
        for shown, path in source_files(root, layer):
            if shown.endswith(".h"):
                with open(path, encoding="utf-8", errors="replace") as f:
                    graph[shown] = HEADER_INCLUDE.findall(f.read())
    cycles, state = [], {}

    def visit(node, trail):
        state[node] = "open"
        for nxt in graph.get(node, []):
            if state.get(nxt) == "open":
                cycles.append(trail[trail.index(nxt):] + [nxt])
            elif nxt in graph and nxt not in state:
                visit(nxt, trail + [nxt])
        state[node] = "done"

    for node in graph:
        if node not in state:
            visit(node, [node])
    return cycles


def calls_up_allowed(shown):
    """False for a header that must declare no callback."""
    below = shown.startswith(("engine/", "screen/")) or shown == "platform/surface.h"
    if not shown.endswith(".h") or not below:
        return None
    return shown == CATALOGUE_ACTIONS


def problems(root):
    found = ["include cycle: " + " -> ".join(c) for c in include_cycles(root)]
    for layer, allowed in ALLOWED.items():
        for shown, path in source_files(root, layer):
            with open(path, encoding="utf-8", errors="replace") as f:
                text = f.read()
            for target in PROJECT_INCLUDE.findall(text):
                if target not in allowed:
                    found.append("%s includes a header of %s/, above or beside its layer" % (shown, target))
            is_terminal = layer == "platform" and os.path.basename(path).startswith("terminal")
            if CURSES_INCLUDE.search(text) and not is_terminal:
                found.append("%s includes curses; only platform/terminal*.cpp may" % shown)
            if layer in ("screen", "files") and GLOBAL_STATE.search(without_comments(text)):
                found.append("%s names the live machine or view; work on the state passed in" % shown)
            code = without_comments(text)
            if layer != "engine" and shown != DRIVER and RUN_STEPPING.search(code):
                found.append("%s steps a program run itself; only the engine and %s may" % (shown, DRIVER))
            if layer != "engine" and shown != DRIVER and PRESSING.search(code):
                found.append("%s presses a button itself; only the engine and %s may" % (shown, DRIVER))
            if layer != "platform" and PLATFORM_FILLING.search(code):
                found.append("%s fills the platform table; only platform/ may" % shown)
            if calls_up_allowed(shown) is False and CALLBACK.search(code):
                found.append("%s declares a callback for code above; answer with a value instead" % shown)
            if shown != MAIN and ENDING.search(code):
                found.append("%s ends the process; hand %s a value to act on instead" % (shown, MAIN))
    return found


# (folder, layer it includes, whether the check must refuse it), written
# out apart from ALLOWED so that a rule loosened there is caught here.
PLANTED = [
    ("text", "platform", True), ("text", "engine", True), ("text", "files", True),
    ("platform", "engine", True), ("engine", "platform", True), ("engine", "files", True),
    ("files", "screen", True), ("files", "platform", True), ("files", "app", True),
    ("screen", "files", True), ("screen", "app", True),
    ("platform", "text", False), ("engine", "text", False), ("files", "text", False),
    ("files", "engine", False), ("screen", "platform", False), ("app", "files", False),
]


# (file, its text, whether the check must refuse it): who may step a run,
# press a button and fill the platform table.
PLANTED_FILES = [
    ("app/steps_rows.cpp", "void f() { continue_run(); }\n", True),
    ("app/waits_pause.cpp", "void f() { end_pause_if_over(now); }\n", True),
    ("screen/steps_one.cpp", "void f() { run_program_step (); }\n", True),
    ("app/program_run.cpp", "void f() { continue_run(); press_button(b, SHIFT_KEEP); }\n", False),
    ("engine/steps_inside.cpp", "void f() { run_program_step(); }\n", False),
    ("app/only_says.cpp", "// continue_run() is the driver's\nconst char* s = \"continue_run()\";\n", False),
    ("app/presses_key.cpp", "void f() { dispatch_button(BUTTON_5); }\n", True),
    ("app/clicks.cpp", "void f() { press_button(b, SHIFT_SET); }\n", True),
    ("files/keys_word.cpp", "void f() { press_key_word(w); }\n", True),
    ("engine/presses_inside.cpp", "void f() { dispatch_button(b); press_key_word(w); }\n", False),
    ("app/names_press.cpp", "// dispatch_button() is the driver's\nvoid f() { scratch.press(b); }\n", False),
    ("app/fills_platform.cpp", "const Platform ops = {};\n", True),
    ("screen/swaps_platform.cpp", "void f() { platform = &mine; }\n", True),
    ("engine/patches_platform.cpp", "void f() { const_cast<Platform*>(platform)->present = nullptr; }\n", True),
    ("app/writes_member.cpp", "void f() { platform->present = g; }\n", True),
    ("platform/fills_own.cpp", "const Platform ops = {};\nvoid f() { platform = &ops; }\n", False),
    ("app/reads_platform.cpp", "void f() { if (platform == nullptr) return; const Platform* p = platform; }\n", False),
    ("engine/host_table.h", "struct Host { void (*refresh)(const CalcState&); };\n", True),
    ("engine/sets_hook.h", "void set_hook(void (* hook)(int));\n", True),
    ("screen/asks_up.h", "#include <functional>\nvoid draw(std::function<int()> rule);\n", True),
    ("screen/overridden.h", "struct Panel { virtual void draw() = 0; };\n", True),
    ("platform/surface.h", "void set_cursor_rule(CursorSpot (*rule)());\n", True),
    ("engine/button_function.h", "using Action = bool (*)();\nstruct F { void (*prgm)(); };\n", False),
    ("engine/answers.h", "// no (*callback)() here\nPressOutcome dispatch_button(ButtonId button);\n", False),
    ("platform/platform.h", "struct Platform { void (*present)(); };\n", False),
    ("app/policy.h", "struct PressPolicy { void (*answer)(const PressOutcome&); };\n", False),
    ("engine/acts.cpp", "bool (*act)() = act_enter;\n", False),
    ("screen/reads_live.cpp", "void f() { int r = calc.cur_row; }\n", True),
    ("files/writes_live.cpp", "void f() { machine.program.rows[1][0][0] = 0; }\n", True),
    ("files/lists_live.cpp", "void f() { g(program_rows[1]); }\n", True),
    ("files/given_machine.cpp", "void f(const Machine& m) { int r = m.calc.cur_row; h(into->calc); }\n", False),
    ("platform/gives_up.cpp", "void f() { std::printf(\"no\"); std::exit(1); }\n", True),
    ("files/quits.cpp", "void f() { _exit(2); }\n", True),
    ("app/leaves.cpp", "void f() { exit (0); }\n", True),
    ("app/main.cpp", "int main() { std::exit(0); }\n", False),
    ("app/names_exit.cpp", "// exit(1) is main's\nvoid f() { on_exit_key(); loop.exit(); s = \"exit(\"; }\n", False),
]


def self_test():
    """Plants each include of PLANTED and each file of PLANTED_FILES in a
    scratch tree and checks the verdict."""
    with tempfile.TemporaryDirectory() as root:
        for layer in ALLOWED:
            os.mkdir(os.path.join(root, layer))
        for layer, other, _ in PLANTED:
            with open(os.path.join(root, layer, "uses_%s.cpp" % other), "w") as f:
                f.write('#include "%s/planted.h"\n' % other)
        for name, text, _ in PLANTED_FILES:
            with open(os.path.join(root, name), "w") as f:
                f.write(text)
        found = problems(root)
    verdicts = [("%s/uses_%s.cpp" % (layer, other), refused) for layer, other, refused in PLANTED]
    verdicts += [(name, refused) for name, _, refused in PLANTED_FILES]
    wrong = []
    for name, refused in verdicts:
        if any(line.startswith(name + " ") for line in found) != refused:
            wrong.append("%s %s" % (name, "passed" if refused else "was refused"))
    for line in wrong:
        print("layers self-test: " + line)
    if wrong:
        return 1
    print("layers self-test: each planted include, run, press, platform table, callback and exit gets its verdict")
    return 0


def main():
    if sys.argv[1:] == ["--self-test"]:
        return self_test()
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
    found = problems(root)
    for line in found:
        print("layers: " + line)
    if found:
        return 1
    print("layers: every include stays within its layer")
    return 0


if __name__ == "__main__":
    sys.exit(main())
