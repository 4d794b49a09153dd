#include "app/command_line.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/key_chart.h"
#include "engine/version.h"
#include "text/quoted_text.h"

static const char USAGE_LINE[] = "usage: mero [--log-limit SIZE] | -h | --help | --version\n";

static const char USAGE_HEAD[] =
    "\n"
    "MERO is a full-screen RPN scientific calculator for an 80x24 terminal or larger.\n"
    "\n"
    "  -h, --help        this text\n"
    "  --version         the version line\n"
    "  --log-limit SIZE  largest size of data.log (default 64M; K, M or G;\n"
    "                    0 turns the log off)\n"
    "\n"
    "Keys, laid out like the face: for each button its second function and\n"
    "the keys for it, then the keys for its primary function and that one.\n"
    "The names are also the words -e reads.  F is 2ndF; letters work in\n"
    "either case.\n"
    "\n";

static const char USAGE_TAIL[] =
    "\n"
    "Other keys: Backspace CLx (deletes a row in PRGM mode), arrows move the\n"
    "      marker, Space presses the marked button, H help, K stack window,\n"
    "      M registers, B back side, U undo, Y copies X to the\n"
    "      clipboard, a pasted number enters X, Ctrl-L repaints, Esc quit.\n"
    "Mouse: click a key cap for its function, the label above it for the\n"
    "      second function.\n"
    "\n"
    "Files in the current directory (one calculator per directory):\n"
    "  state.log    stack, registers and program, read at start, written at exit\n"
    "  data.log     every button press with the stack after it\n"
    "  data.log.1   the previous data.log\n";

static const char SCRIPT_USAGE_LINES[] =
    "       mero -e KEYS|- [--timeout SECONDS] [--no-state] [--save] [--log]\n"
    "       mero --list | --load-program FILE|-\n";

static const char SCRIPT_USAGE[] =
    "\n"
    "Without a screen, for scripts:\n"
    "  -e KEYS           run the keys (numbers and button names, blank-separated;\n"
    "                    - reads them from standard input) and print X\n"
    "  --timeout SECONDS stop a program still running after SECONDS (default 10)\n"
    "  --no-state        start clean instead of from state.log\n"
    "  --save            write state.log back afterwards\n"
    "  --log             write data.log\n"
    "  --list            print the program of state.log as a listing\n"
    "  --load-program FILE  make a listing (- for standard input) the program\n"
    "                    of state.log\n";

bool parse_size(const char* text, uint64_t* out)
{
    constexpr uint64_t MAX_SIZE = uint64_t{1} << 62;
    uint64_t value = 0;
    const char* p = text;
    if (*p < '0' || *p > '9') return false;
    for (; *p >= '0' && *p <= '9'; ++p) {
        value = value * 10 + static_cast<uint64_t>(*p - '0');
        if (value > MAX_SIZE) return false;
    }
    int shift = 0;
    switch (*p) {
    case '\0': break;
    case 'K': case 'k': shift = 10; ++p; break;
    case 'M': case 'm': shift = 20; ++p; break;
    case 'G': case 'g': shift = 30; ++p; break;
    default: return false;
    }
    if (*p != '\0' || value > (MAX_SIZE >> shift)) return false;
    *out = value << shift;
    return true;
}

static int refuse(const char* what, const char* argument)
{
    std::fprintf(stderr, "mero: %s '%s'\n", what, quoted_text(argument).c_str());
    std::fputs(USAGE_LINE, stderr);
    std::fputs(SCRIPT_USAGE_LINES, stderr);
    return 2;
}

// SECONDS: a decimal number above 0, at most a day.
static bool parse_seconds(const char* text, uint64_t* ms)
{
    char* end = nullptr;
    double seconds = std::strtod(text, &end);
    if (end == text || *end != '\0' || !(seconds > 0) || seconds > 86400) return false;
    *ms = static_cast<uint64_t>(std::ceil(seconds * 1000));
    return true;
}

// The value of an option as "--name VALUE" or "--name=VALUE": the number of
// arguments taken (0 when argv[i] is not this option), -1 when it is missing.
static int option_value(int argc, char** argv, int i, const char* name, const char** value)
{
    size_t n = std::strlen(name);
    if (std::strcmp(argv[i], name) == 0) {
        if (i + 1 >= argc) return -1;
        *value = argv[i + 1];
        return 2;
    }
    if (std::strncmp(argv[i], name, n) == 0 && argv[i][n] == '=' && name[1] == '-') {
        *value = argv[i] + n + 1;
        return 1;
    }
    return 0;
}

// For the option parsers that return -1 after a refusal.
static int refused(const char* what, const char* argument)
{
    refuse(what, argument);
    return -1;
}

static int choose_command(ScriptOptions* s, ScriptCommand command, const char* argument)
{
    if (s->command != ScriptCommand::none) return refuse("only one of -e, --list and --load-program, not also", argument);
    s->command = command;
    return 0;
}

// The options of the runs without a screen.  Returns the number of
// arguments taken (0: argv[i] is none of them), or -1 after a refusal.
static int take_script_option(int argc, char** argv, int i, ScriptOptions* s)
{
    const char* arg = argv[i];
    const char* value = nullptr;
    int taken = 0;
    if ((taken = option_value(argc, argv, i, "-e", &value)) != 0) {
        if (taken < 0) return refused("missing KEYS after", arg);
        if (choose_command(s, ScriptCommand::keys, arg)) return -1;
        s->keys = value;
        return taken;
    }
    if ((taken = option_value(argc, argv, i, "--load-program", &value)) != 0) {
        if (taken < 0) return refused("missing FILE after", arg);
        if (choose_command(s, ScriptCommand::load_program, arg)) return -1;
        s->program_file = value;
        return taken;
    }
    if ((taken = option_value(argc, argv, i, "--timeout", &value)) != 0) {
        if (taken < 0) return refused("missing SECONDS after", arg);
        if (!parse_seconds(value, &s->timeout_ms)) return refused("not a number of seconds", value);
        s->timeout_given = true;
        return taken;
    }
    if (std::strcmp(arg, "--list") == 0) return choose_command(s, ScriptCommand::list, arg) ? -1 : 1;
    bool* flag = std::strcmp(arg, "--save") == 0       ? &s->save
                 : std::strcmp(arg, "--log") == 0      ? &s->log
                 : std::strcmp(arg, "--no-state") == 0 ? &s->no_state
                                                       : nullptr;
    if (!flag) return 0;
    *flag = true;
    return 1;
}

// -1 when the options go together, else the exit status after saying why not.
static int check_script_options(const ScriptOptions& s)
{
    if (s.command == ScriptCommand::keys) return -1;
    const char* keys_only = s.timeout_given ? "--timeout" : s.save ? "--save" : s.log ? "--log" : s.no_state ? "--no-state" : nullptr;
    if (keys_only) return refuse("only with -e:", keys_only);
    return -1;
}

int handle_command_line(int argc, char** argv, Options* options)
{
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(USAGE_LINE, stdout);
        std::fputs(SCRIPT_USAGE_LINES, stdout);
        std::fputs(USAGE_HEAD, stdout);
        std::fputs(key_chart().c_str(), stdout);
        std::fputs(USAGE_TAIL, stdout);
        std::fputs(SCRIPT_USAGE, stdout);
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("MERO Calculator version %s.\n", MERO_VERSION);
        return 0;
    }
    for (int i = 1; i < argc; ++i) {
        int taken = take_script_option(argc, argv, i, &options->script);
        if (taken < 0) return 2;
        if (taken > 0) {
            i += taken - 1;
            continue;
        }
        const char* size = nullptr;
        if (std::strcmp(argv[i], "--log-limit") == 0) {
            if (i + 1 >= argc) return refuse("missing SIZE after", argv[i]);
            size = argv[++i];
        } else if (std::strncmp(argv[i], "--log-limit=", 12) == 0) {
            size = argv[i] + 12;
        } else {
            return refuse("unknown argument", argv[i]);
        }
        if (!parse_size(size, &options->log_limit)) return refuse("not a size", size);
    }
    return check_script_options(options->script);
}
