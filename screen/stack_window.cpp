#include <cmath>
#include <cstdio>

#include "core/calc_state.h"
#include "platform/surface.h"
#include "screen/info_screens.h"

namespace {

constexpr int WINDOW_TOP = 2;
constexpr int WINDOW_LEFT = 45;
constexpr int WINDOW_BOTTOM = 6;
constexpr int WINDOW_RIGHT = 77;
constexpr int WINDOW_BACKGROUND = 7;
constexpr int FIXED_WIDTH = 21;
constexpr int FIXED_PRECISION = 10;
constexpr int E_PRECISION = 9;

// Zero, tiny and huge values (and NaN) take the exponent form.
bool fits_fixed_form(double v)
{
    double m = std::fabs(v);
    return m >= 1e-12 && m <= 1e12;
}

void write_stack_line(const char* label, double v, const char* end)
{
    // The fixed form stays below 26 characters up to 1e12.
    char line[48];
    if (fits_fixed_form(v))
        std::snprintf(line, sizeof line, "%s%0*.*f%s", label, FIXED_WIDTH, FIXED_PRECISION, v, end);
    else
        std::snprintf(line, sizeof line, "%s%1.*E%s", label, E_PRECISION, v, end);
    write_text(line);
}

void open_stack_area()
{
    text_window(WINDOW_TOP, WINDOW_LEFT, WINDOW_BOTTOM, WINDOW_RIGHT);
    text_background(WINDOW_BACKGROUND);
    text_color(0);
    clear_window();
}

}  // namespace

void show_stack_window()
{
    open_stack_area();
    set_position(1, 1);
    write_stack_line("     T:", calc.t, "\n");
    write_stack_line("     Z:", calc.z, "\n");
    write_stack_line("     Y:", calc.y, "\n");
    write_stack_line("     X:", calc.x, "\n");
    write_stack_line("Last X:", calc.last_x, "");
}

void hide_stack_window() { open_stack_area(); }
