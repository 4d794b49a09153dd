#include <cmath>
#include <cstdio>

#include "core/calc_state.h"
#include "platform/surface.h"
#include "screen/info_screens.h"

namespace {

constexpr int FIXED_WIDTH = 21;
constexpr int PRECISION = 10;

// Zero, tiny and huge values (and NaN) take the exponent form.
bool fits_fixed_form(double v)
{
    double m = std::fabs(v);
    return m >= 1e-12 && m <= 1e12;
}

void write_register(int i, double v)
{
    // Fixed form is at most 25 characters below 1e12; the E form far less.
    char line[48];
    if (fits_fixed_form(v))
        std::snprintf(line, sizeof line, "%1i: %0*.*f\n", i, FIXED_WIDTH, PRECISION, v);
    else
        std::snprintf(line, sizeof line, "%1i: %1.*E\n", i, PRECISION, v);
    write_text(line);
}

}  // namespace

void show_registers_screen()
{
    text_window(8, 21, 23, 60);
    text_background(2);
    text_color(7);
    clear_window();
    set_position(2, 12);
    write_text("Registers content:");
    for (int i = 0; i < 10; ++i) {
        set_position(i + 4, 7);
        write_register(i, calc.reg[i]);
    }
    write_text("\n       Press any key to continue");
    close_info_screen();
}
