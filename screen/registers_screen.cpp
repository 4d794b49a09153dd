/*
 * Draws the ten storage registers in a window of their own, one per row under a heading, each
 * value written by the shared stored-value formatter with ten E-form digits. It also reports the
 * screen spot where the heading's text begins, so a caller can put the cursor there.
 */
#include <cstdio>

#include "platform/surface.h"
#include "screen/info_screens.h"
#include "screen/palette.h"
#include "screen/stored_value_text.h"

namespace {

constexpr int E_PRECISION = 10;
constexpr int WINDOW_TOP = 8;
constexpr int WINDOW_LEFT = 21;
constexpr int HEADING_ROW = 2;  // in the window
constexpr int HEADING_COL = 12;

void write_register(int i, double v)
{
    // Fixed form is at most 25 characters below 1e12; the E form far less.
    char value[32];
    char line[48];
    format_stored_value(value, sizeof value, v, E_PRECISION);
    // The line goes wherever the caller last set the position; the trailing newline moves the
    // cursor to the next row.
    std::snprintf(line, sizeof line, "%1i: %s\n", i, value);
    write_text(line);
}

}  // namespace

void show_registers_screen(const CalcState& state)
{
    text_window(WINDOW_TOP, WINDOW_LEFT, 23, 60);
    use_role(ROLE_REGISTERS);
    clear_window();
    set_position(HEADING_ROW, HEADING_COL);
    write_text("Registers content:");
    for (int i = 0; i < 10; ++i) {
        set_position(i + 4, 7);
        write_register(i, state.reg[i]);
    }
    // After register 9's newline, the extra newline leaves one blank row before the prompt.
    write_text("\n       Press any key to continue");
}

// Window positions count from 1, so heading position (2, 12) in a window at (8, 21) is screen row
// 9, column 32.
CursorSpot registers_first_text() { return CursorSpot{WINDOW_TOP + HEADING_ROW - 1, WINDOW_LEFT + HEADING_COL - 1}; }
