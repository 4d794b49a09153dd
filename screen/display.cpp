#include "screen/display.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "core/calc_state.h"
#include "platform/platform.h"
#include "platform/surface.h"
#include "program/program_memory.h"
#include "screen/info_screens.h"
#include "screen/number_text.h"

namespace {

constexpr int PANEL_BACKGROUND = 3;
constexpr int PANEL_TEXT = 0;
constexpr int PANEL_LEFT = 15;
constexpr int PANEL_RIGHT = 42;
constexpr int NUMBER_TOP = 3;
constexpr int NUMBER_BOTTOM = 4;
constexpr int NUMBER_ROW = 2;     // window row of the number text
constexpr int NUMBER_COL = 4;     // screen column 18
constexpr int EXPONENT_COL = 21;  // screen column 35
constexpr int STATUS_ROW = 5;
constexpr int ERROR_ROW = 25;
constexpr int MANTISSA_MS = 3000;

// A corrupted mode must not index past a name table.
int name_index(int mode) { return std::clamp(mode, 0, 2); }

void open_number_window()
{
    text_window(NUMBER_TOP, PANEL_LEFT, NUMBER_BOTTOM, PANEL_RIGHT);
    text_background(PANEL_BACKGROUND);
    text_color(PANEL_TEXT);
    clear_window();
    set_position(NUMBER_ROW, NUMBER_COL);
}

void show_mantissa_for_a_while()
{
    calc.show_mantissa = 0;
    char digits[DISPLAY_TEXT_SIZE];
    format_mantissa_digits(calc.x, digits);
    write_text(digits);
    platform->present();
    platform->delay_ms(MANTISSA_MS);
    clear_window();
    set_position(NUMBER_ROW, NUMBER_COL);
}

void write_exponent_field()
{
    char text[16];
    std::snprintf(text, sizeof text, "E%+04i", static_cast<int>(calc.entry_exponent));
    set_position(NUMBER_ROW, EXPONENT_COL);
    write_text(text);
}

void write_program_row()
{
    char row[ROW_TEXT_SIZE];
    format_program_row(calc.cur_row, row);
    clear_window();
    set_position(NUMBER_ROW, NUMBER_COL);
    write_text(row);
}

void put_status(int col, const char* text)
{
    set_position(1, col);
    write_text(text);
}

const char* prefix_indicator()
{
    if (calc.sto_pending) return "STO";
    if (calc.rcl_pending) return "RCL";
    return "   ";
}

// What the last full refresh drew, and the surface's generation just after
// it.  A running program refreshes after every press and again after every
// row, mostly with nothing changed; when neither the state shown nor the
// surface has changed since, a refresh would only redraw the same cells.
struct ShownState {
    uint64_t x_bits;  // bits, so that -0 and 0 differ
    int16_t digits, format, decimals, exponent, angle, mode;
    uint8_t typed, eex, point, shift, sto, rcl;
    char row[ROW_TEXT_SIZE];  // PRGM mode only
    bool operator==(const ShownState&) const = default;
};

ShownState shown{};
uint64_t shown_generation = 0;  // the surface starts at 1: nothing drawn yet

ShownState state_to_show()
{
    ShownState s{};
    s.x_bits = std::bit_cast<uint64_t>(calc.x);
    s.digits = calc.display_digits;
    s.format = calc.display_format;
    s.decimals = calc.entry_decimals;
    s.exponent = calc.entry_exponent;
    s.angle = calc.angle_mode;
    s.mode = calc.calc_mode;
    s.typed = calc.show_as_typed;
    s.eex = calc.exponent_entry;
    s.point = calc.entry_has_point;
    s.shift = calc.shift;
    s.sto = calc.sto_pending;
    s.rcl = calc.rcl_pending;
    if (calc.calc_mode == MODE_PRGM) format_program_row(calc.cur_row, s.row);
    return s;
}

bool display_already_shows(const ShownState& s)
{
    return !calc.show_mantissa && !calc.stack_window_shown && surface_generation() == shown_generation && s == shown;
}

}  // namespace

void wait_for_any_key()
{
    if (platform->read_key() == 0) platform->read_key();  // scan code of an extended key
}

void refresh_display()
{
    ShownState to_show = state_to_show();
    if (display_already_shows(to_show)) {
        calc.show_as_typed = 0;
        return;
    }
    open_number_window();
    if (calc.show_mantissa) show_mantissa_for_a_while();

    char text[DISPLAY_TEXT_SIZE];
    format_display_text(text);
    calc.show_as_typed = 0;
    write_text(text);
    if (calc.exponent_entry) write_exponent_field();

    // In PRGM mode the row being edited takes the number's place.
    if (calc.calc_mode == MODE_PRGM) write_program_row();

    draw_status_line();
    if (calc.stack_window_shown) show_stack_window();
    shown = to_show;
    shown_generation = surface_generation();
}

void draw_status_line()
{
    text_window(STATUS_ROW, PANEL_LEFT, STATUS_ROW, PANEL_RIGHT);
    text_background(PANEL_BACKGROUND);
    text_color(PANEL_TEXT);
    clear_window();
    put_status(3, calc.shift ? "f" : " ");
    put_status(7, prefix_indicator());
    put_status(12, angle_mode_names[name_index(calc.angle_mode)]);
    put_status(17, display_format_names[name_index(calc.display_format)]);
    put_status(22, calc_mode_names[name_index(calc.calc_mode)]);
}

void show_error_message(int text_colour, const char* message)
{
    text_window(ERROR_ROW, 1, ERROR_ROW, SCREEN_COLS);
    text_background(0);
    text_color(text_colour);
    clear_window();
    // Centres the message together with the 28-character prompt.
    int n = static_cast<int>(std::strlen(message));
    set_position(1, 26 - n / 2);
    write_text(message);
    write_text(" - press any key to continue");
    platform->present();
    wait_for_any_key();
    clear_window();
}
