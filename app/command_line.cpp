#include "app/command_line.h"

#include <cstdio>
#include <cstring>

#include "engine/version.h"

static const char USAGE[] =
    "usage: mero [--help | --version]\n"
    "\n"
    "MERO is a full-screen RPN scientific calculator for an 80x25 terminal.\n"
    "It has no options; run it without arguments.\n"
    "\n"
    "Keys: digits . Enter + - * /   Backspace CLx (deletes a row in PRGM mode)\n"
    "      C CHS   E EEX   F 2ndF   L Lastx   P pi   S STO   R RCL   T roll down\n"
    "      G GTO   arrows move the marker, Space presses the marked button\n"
    "      H help  K stack window  M registers  B back side  Esc quit\n"
    "Mouse: click a key cap for its function, the label above it for the\n"
    "      second function.\n"
    "\n"
    "Files in the current directory:\n"
    "  state.log  stack, registers and program, read at start, written at exit\n"
    "  data.log   every button press with the stack after it (created anew)\n";

int handle_command_line(int argc, char** argv)
{
    if (argc <= 1) return -1;
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::fputs(USAGE, stdout);
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("MERO Calculator version %s.\n", MERO_VERSION);
        return 0;
    }
    std::fprintf(stderr, "mero: unknown argument '%s'\n", argv[1]);
    std::fputs("usage: mero [--help | --version]\n", stderr);
    return 2;
}
