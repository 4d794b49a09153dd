/*
 * Draws T, Z, Y, X and LastX in a small window at the top right, each value through the shared
 * stored-value formatter with nine E-form digits. Hiding clears the same area in the window's
 * colour. The spot of the first text is worked out from the T label's leading blanks, so it
 * follows the label if the label changes.
 */
#include <cstdio>
#include <cstring>

#include "platform/surface.h"
#include "screen/info_screens.h"
#include "screen/palette.h"
#include "screen/stored_value_text.h"

namespace {

constexpr int WINDOW_TOP = 2;
constexpr int WINDOW_LEFT = 45;
constexpr int WINDOW_BOTTOM = 6;
constexpr int WINDOW_RIGHT = 77;
constexpr int E_PRECISION = 9;
constexpr char FIRST_LABEL[] = "     T:";

void write_stack_line(const char* label, double v, const char* end)
{
    // The fixed form stays below 26 characters up to 1e12.
    char value[32];
    char line[48];
    format_stored_value(value, sizeof value, v, E_PRECISION);
    std::snprintf(line, sizeof line, "%s%s%s", label, value, end);
    write_text(line);
}

void open_stack_area()
{
    text_window(WINDOW_TOP, WINDOW_LEFT, WINDOW_BOTTOM, WINDOW_RIGHT);
    use_role(ROLE_STACK_WINDOW);
    clear_window();
}

}  // namespace

void show_stack_window(const CalcState& state)
{
    open_stack_area();
    set_position(1, 1);
    write_stack_line(FIRST_LABEL, state.t, "\n");
    write_stack_line("     Z:", state.z, "\n");
    write_stack_line("     Y:", state.y, "\n");
    write_stack_line("     X:", state.x, "\n");
    // The window's five rows, 2 to 6, take the five lines, and only this last one ends without a
    // newline.
    write_stack_line("Last X:", state.last_x, "");
}

void hide_stack_window() { open_stack_area(); }

CursorSpot stack_window_first_text()
{
    // FIRST_LABEL starts with five blanks, so the T sits at column 45 + 5 = 50 on screen row 2.
    return CursorSpot{WINDOW_TOP, WINDOW_LEFT + static_cast<int>(std::strspn(FIRST_LABEL, " "))};
}
