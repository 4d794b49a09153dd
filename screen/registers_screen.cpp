#include <cstdio>

#include "platform/surface.h"
#include "screen/info_screens.h"
#include "screen/palette.h"
#include "screen/stored_value_text.h"

namespace {

constexpr int E_PRECISION = 10;

void write_register(int i, double v)
{
    // Fixed form is at most 25 characters below 1e12; the E form far less.
    char value[32];
    char line[48];
    format_stored_value(value, sizeof value, v, E_PRECISION);
    std::snprintf(line, sizeof line, "%1i: %s\n", i, value);
    write_text(line);
}

}  // namespace

void show_registers_screen(const CalcState& state)
{
    text_window(8, 21, 23, 60);
    use_role(ROLE_REGISTERS);
    clear_window();
    set_position(2, 12);
    write_text("Registers content:");
    for (int i = 0; i < 10; ++i) {
        set_position(i + 4, 7);
        write_register(i, state.reg[i]);
    }
    write_text("\n       Press any key to continue");
}
