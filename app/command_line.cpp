#include "app/command_line.h"

#include <cstdio>
#include <cstring>

#include "engine/version.h"

static const char USAGE_LINE[] = "usage: mero [--log-limit SIZE] | --help | --version\n";

static const char USAGE[] =
    "\n"
    "MERO is a full-screen RPN scientific calculator for an 80x25 terminal.\n"
    "\n"
    "  --log-limit SIZE  largest size of data.log (default 64M; K, M or G;\n"
    "                    0 turns the log off)\n"
    "\n"
    "Keys: digits . Enter + - * /   Backspace CLx (deletes a row in PRGM mode)\n"
    "      C CHS   E EEX   F 2ndF   L Lastx   P pi   S STO   R RCL   T roll down\n"
    "      G GTO   arrows move the marker, Space presses the marked button\n"
    "      H help  K stack window  M registers  B back side  Esc quit\n"
    "      Y copies X to the clipboard, a pasted number enters X, Ctrl-L repaints\n"
    "Mouse: click a key cap for its function, the label above it for the\n"
    "      second function.\n"
    "\n"
    "Files in the current directory (one calculator per directory):\n"
    "  state.log    stack, registers and program, read at start, written at exit\n"
    "  data.log     every button press with the stack after it\n"
    "  data.log.1   the previous data.log\n";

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
    std::fprintf(stderr, "mero: %s '%s'\n", what, argument);
    std::fputs(USAGE_LINE, stderr);
    return 2;
}

int handle_command_line(int argc, char** argv, Options* options)
{
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::fputs(USAGE_LINE, stdout);
        std::fputs(USAGE, stdout);
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("MERO Calculator version %s.\n", MERO_VERSION);
        return 0;
    }
    for (int i = 1; i < argc; ++i) {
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
    return -1;
}
