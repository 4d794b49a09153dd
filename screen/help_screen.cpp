/*
 * Draws the help screen over the face in a window from row 2, column 3 to row 24, column 78. It
 * writes a title with the version, then each help line padded with blanks to its width, so the
 * help colours cover every cell of the text. help_first_text reports where the title's first
 * non-blank character lands.
 */
#include <cstdio>
#include <cstring>

#include "engine/version.h"
#include "platform/surface.h"
#include "screen/info_screens.h"
#include "screen/palette.h"

namespace {

constexpr int LINE_WIDTH = 73;
// The B line is wider than the window and runs on into the next row.
constexpr int WRAPPED_LINE_WIDTH = 96;
constexpr int WINDOW_TOP = 2;
constexpr int WINDOW_LEFT = 3;
constexpr int TITLE_ROW = 2;  // in the window
constexpr char TITLE_FORMAT[] = "            MERO %s is an RPN calculator inspired by TALLIS\n";

struct HelpLine {
    const char* text;
    int width;  // padded with blanks to this many characters
};

// Code page 437: \x19 is the down arrow, \xE3 is pi.
const HelpLine help_lines[] = {
    {"              A keystroke-programmable RPN calculator for the terminal", LINE_WIDTH},
    {"         Four-level stack, ten registers and a program of 99 steps", LINE_WIDTH},
    {"", LINE_WIDTH},
    {"                   -> See README and LICENSE documents <-", LINE_WIDTH},
    {"", LINE_WIDTH},
    {"       For fuctions behaviour and programming refer to TALLIS manual", LINE_WIDTH},
    {"      Use arrow and SPACE to select the button or mouse or shortcuts:", LINE_WIDTH},
    {"", LINE_WIDTH},
    {"                All numbers + - / * . ENTER key can be used", LINE_WIDTH},
    {"  T -> roTaTe stack R\x19       L -> recall last X    F -> second function", LINE_WIDTH},
    {"  S -> STOre in register     R -> ReCaLl register  G --> GOTO function", LINE_WIDTH},
    {"  E -> EEX add 10^ exp.      P -> \xE3                C -> CHS", LINE_WIDTH},
    {"  BACKSPACE -> CLx in EXEC mode, delete row in PRGM mode   H -> HELP", LINE_WIDTH},
    {"", LINE_WIDTH},
    {"                          Stand-alone functions:", LINE_WIDTH},
    {"  M -> show memory content   K -> show/hide stack  ESC -> Quit MERO calc", LINE_WIDTH},
    {"  B -> show calc backside", WRAPPED_LINE_WIDTH},
    {"   A 'data.log' file is created with buttons pressed and stack values", LINE_WIDTH},
    {" A 'state.log' is created & read with stack, registers and program list", LINE_WIDTH},
    {" In PROGRAM mode, new lines are instered in the list instead of overriden", LINE_WIDTH},
};
constexpr int HELP_LINE_COUNT = static_cast<int>(sizeof help_lines / sizeof help_lines[0]);

void write_help_text()
{
    // Sized for the widest padded line plus its newline and terminator.
    char line[WRAPPED_LINE_WIDTH + 2];
    std::snprintf(line, sizeof line, TITLE_FORMAT, MERO_VERSION);
    write_text(line);
    for (int i = 0; i < HELP_LINE_COUNT; ++i) {
        // No newline after the last line: it ends on the window's last row.
        const char* end = i + 1 < HELP_LINE_COUNT ? "\n" : "";
        // "%-*s" pads the text with trailing blanks to its width; an empty entry becomes 73
        // blanks.
        std::snprintf(line, sizeof line, "%-*s%s", help_lines[i].width, help_lines[i].text, end);
        write_text(line);
    }
}

}  // namespace

void show_help_screen()
{
    text_window(WINDOW_TOP, WINDOW_LEFT, 24, 78);
    use_role(ROLE_HELP);
    clear_window();
    // The title goes on window row 2, so window row 1 stays blank.
    set_position(TITLE_ROW, 1);
    write_help_text();
}

CursorSpot help_first_text()
{
    // Window row 2 is screen row 3. The column is the window's left edge plus the number of blanks
    // that lead the title format.
    return CursorSpot{WINDOW_TOP + TITLE_ROW - 1, WINDOW_LEFT + static_cast<int>(std::strspn(TITLE_FORMAT, " "))};
}
