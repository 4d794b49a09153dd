#include "screen/display.h"

#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/calc_state.h"
#include "platform/platform.h"
#include "platform/surface.h"
#include "program/program_memory.h"
#include "screen/info_screens.h"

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
constexpr int MAX_DIGITS = 9;
constexpr int MANTISSA_DIGITS = 10;
constexpr double FIX_LOWER = 1e-12;  // both bounds exclusive
constexpr double FIX_UPPER = 1e12;
// The fixed form of the largest double has 309 integer digits; with sign,
// point and ten decimals it still fits here.
constexpr int SCRATCH_SIZE = 400;

int clamp_int(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

// A corrupted mode must not index past a name table.
int name_index(int mode) { return clamp_int(mode, 0, 2); }

const char* non_finite_text(double v)
{
    if (std::isnan(v)) return " Not a number";
    return v < 0 ? "-Infinity" : " Infinity";
}

// True when a * 10^decimals lies exactly halfway between two integers,
// that is when 2 * a * 10^decimals is an odd integer.
bool is_exact_half(double a, int decimals)
{
    if (!std::isfinite(a) || a == 0) return false;
    if (decimals >= 0) {
        // 2 * a * 10^d = a * 2^(d+1) * 5^d, and 5^d is odd.
        double u = std::ldexp(a, decimals + 1);
        return std::floor(u) == u && std::fmod(u, 2.0) == 1.0;
    }
    // 2 * a / 10^k = (a / 2^(k-1)) / 5^k; an odd multiple of 5^k beyond
    // 5^22 would exceed the 53-bit integers.
    int k = -decimals;
    if (k > 22) return false;
    double w = std::ldexp(a, 1 - k);
    double five_k = 1.0;
    for (int i = 0; i < k; ++i) five_k *= 5.0;
    return std::floor(w) == w && std::fmod(w, 2.0) == 1.0 && std::fmod(w, five_k) == 0.0;
}

int decimal_exponent(double a) { return static_cast<int>(std::floor(std::log10(a))); }

// Adds one to the last of the digits from first up to end, carrying over
// nines and the point; false when the carry runs past the first digit,
// which leaves every digit '0'.
bool add_one_to_digits(char* first, char* end)
{
    for (char* p = end; p-- > first;) {
        if (*p == '.') continue;
        if (*p < '9') {
            ++*p;
            return true;
        }
        *p = '0';
    }
    return false;
}

// printf settles an exact half on the even neighbour, but the display
// rounds halves up.  s is the exact half printed with one more decimal, so
// its digits end (before any "E") in a 5: the 5 is dropped, with a point
// it leaves bare, and one is added to the digits before it.
void round_exact_half_up(char* s, int decimals, bool keep_point)
{
    char* exponent = std::strchr(s, 'E');
    char* end = exponent ? exponent : s + std::strlen(s);
    char* cut = end - 1;
    if (decimals == 0 && !keep_point) --cut;
    std::memmove(cut, end, std::strlen(end) + 1);
    end = cut;
    char* first = s + 1;  // after the sign or the blank
    if (add_one_to_digits(first, end)) return;
    if (!exponent) {
        std::memmove(first + 1, first, std::strlen(first) + 1);
        *first = '1';
        return;
    }
    // 9.95E+00 to one decimal is 1.0E+01
    *first = '1';
    int e = std::atoi(end + 1);
    std::snprintf(end, static_cast<size_t>(SCRATCH_SIZE - (end - s)), "E%+03i", e + 1);
}

void print_fixed(char* s, double v, int decimals, bool point)
{
    bool half = is_exact_half(std::fabs(v), decimals);
    int shown = half ? decimals + 1 : decimals;
    if (point)
        std::snprintf(s, SCRATCH_SIZE, "% #1.*f", shown, v);
    else
        std::snprintf(s, SCRATCH_SIZE, "% 1.*f", shown, v);
    if (half) round_exact_half_up(s, decimals, point);
}

void print_e_form(char* s, double v, int decimals)
{
    double a = std::fabs(v);
    bool half = a != 0 && std::isfinite(a) && is_exact_half(a, decimals - decimal_exponent(a));
    std::snprintf(s, SCRATCH_SIZE, "% 1.*E", half ? decimals + 1 : decimals, v);
    if (half) round_exact_half_up(s, decimals, false);
}

void print_eng(char* s, double v, int decimals)
{
    double m = v;
    int k = 0;
    if (std::fabs(m) > 1) {
        while (std::fabs(m) > 1000 && std::isfinite(m)) {
            m /= 1000;
            ++k;
        }
    } else {
        while (m != 0 && std::fabs(m) < 1) {
            m *= 1000;
            --k;
        }
    }
    print_fixed(s, m, decimals, false);
    size_t n = std::strlen(s);
    std::snprintf(s + n, SCRATCH_SIZE - n, "E%03i", 3 * k);
}

void print_fix(char* s, double v, int decimals)
{
    double a = std::fabs(v);
    if (v == 0 || (a > FIX_LOWER && a < FIX_UPPER))
        print_fixed(s, v, decimals, calc.entry_has_point);
    else
        print_e_form(s, v, decimals);
}

// A typed mantissa has at most ten digits, but EEX adopts any finished X
// as its mantissa, so the fixed text can be hundreds of digits long.  Then
// ten significant digits in E form are shown instead: 17 characters, which
// also end just before the exponent field.
void print_entry(char* s, double v)
{
    int decimals = clamp_int(calc.entry_decimals, 0, MAX_DIGITS);
    print_fixed(s, v, decimals, calc.entry_has_point);
    if (std::strlen(s) >= DISPLAY_TEXT_SIZE) print_e_form(s, v, MAX_DIGITS);
}

void copy_display_text(char out[DISPLAY_TEXT_SIZE], const char* text)
{
    size_t n = std::strlen(text);
    if (n >= DISPLAY_TEXT_SIZE) n = DISPLAY_TEXT_SIZE - 1;
    std::memcpy(out, text, n);
    out[n] = '\0';
}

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

void wait_for_any_key()
{
    if (platform->read_key() == 0) platform->read_key();  // scan code of an extended key
}

}  // namespace

void format_display_text(char out[DISPLAY_TEXT_SIZE])
{
    char s[SCRATCH_SIZE];
    double x = calc.x;
    int digits = clamp_int(calc.display_digits, 0, MAX_DIGITS);
    if (!std::isfinite(x))
        std::snprintf(s, SCRATCH_SIZE, "%s", non_finite_text(x));
    else if (calc.show_as_typed || calc.exponent_entry)
        print_entry(s, x);
    else if (calc.display_format == FORMAT_SCI)
        print_e_form(s, x, digits);
    else if (calc.display_format == FORMAT_ENG)
        print_eng(s, x, digits);
    else
        print_fix(s, x, digits);
    copy_display_text(out, s);
}

void format_mantissa_digits(double v, char out[DISPLAY_TEXT_SIZE])
{
    double a = std::fabs(v);
    if (!std::isfinite(a)) {
        copy_display_text(out, non_finite_text(a) + 1);  // no sign, no blank
        return;
    }
    char s[SCRATCH_SIZE];
    print_e_form(s, a, MANTISSA_DIGITS - 1);
    int n = 0;
    for (const char* p = s + 1; *p && *p != 'E' && n < MANTISSA_DIGITS; ++p)
        if (*p != '.') out[n++] = *p;
    out[n] = '\0';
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
