#include "screen/number_text.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/calc_state.h"
#include "engine/number_format.h"

namespace {

constexpr int MAX_DIGITS = 9;
constexpr int MANTISSA_DIGITS = 10;
constexpr double FIX_LOWER = 1e-12;  // both bounds exclusive
constexpr double FIX_UPPER = 1e12;
constexpr int SCRATCH_SIZE = FIXED_TEXT_SIZE;  // the fixed form of any double

const char* non_finite_text(double v)
{
    if (std::isnan(v)) return " Not a number";
    return v < 0 ? "-Infinity" : " Infinity";
}

int print_fixed(char* s, double v, int decimals, bool point)
{
    return format_fixed(s, v, decimals, PositiveSign::blank, point ? Point::always : Point::with_decimals);
}

void print_e_form(char* s, double v, int decimals) { format_e(s, v, decimals, PositiveSign::blank); }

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
    int n = print_fixed(s, m, decimals, false);
    std::snprintf(s + n, static_cast<size_t>(SCRATCH_SIZE - n), "E%03i", 3 * k);
}

void print_fix(char* s, double v, int decimals, bool point)
{
    double a = std::fabs(v);
    if (v == 0 || (a > FIX_LOWER && a < FIX_UPPER))
        print_fixed(s, v, decimals, point);
    else
        print_e_form(s, v, decimals);
}

// A typed mantissa has at most ten digits, but EEX adopts any finished X
// as its mantissa, so the fixed text can be hundreds of digits long.  Then
// ten significant digits in E form are shown instead: 17 characters, which
// also end just before the exponent field.
void print_entry(char* s, double v, int typed_decimals, bool point)
{
    int decimals = std::clamp(typed_decimals, 0, MAX_DIGITS);
    if (print_fixed(s, v, decimals, point) >= DISPLAY_TEXT_SIZE) print_e_form(s, v, MAX_DIGITS);
}

void copy_display_text(char out[DISPLAY_TEXT_SIZE], const char* text)
{
    size_t n = std::strlen(text);
    if (n >= DISPLAY_TEXT_SIZE) n = DISPLAY_TEXT_SIZE - 1;
    std::memcpy(out, text, n);
    out[n] = '\0';
}

// What a number text is formatted from.  The display, the cursor's place
// and the tape all ask for the text of the same X in a press: the last
// one is kept.
struct TextSource {
    uint64_t x_bits;  // bits, so that -0 and 0 differ
    int16_t digits, format, decimals;
    bool entry, point;
    bool operator==(const TextSource&) const = default;
};

TextSource source_of(const CalcState& state)
{
    return TextSource{std::bit_cast<uint64_t>(state.x),
                      state.display_digits,
                      state.display_format,
                      state.entry_decimals,
                      state.show_as_typed || state.exponent_entry,
                      state.entry_has_point != 0};
}

// The last number text and what it was formatted from.
struct KeptText {
    TextSource last_source{};
    char last_text[DISPLAY_TEXT_SIZE] = "";
    bool formatted_any = false;  // last_text holds one
    long formatted = 0;          // texts formatted, not taken from here
} kept;

void format_number_text(const CalcState& state, char out[DISPLAY_TEXT_SIZE]);

}  // namespace

long display_texts_formatted() { return kept.formatted; }

void format_display_text(const CalcState& state, char out[DISPLAY_TEXT_SIZE])
{
    TextSource source = source_of(state);
    if (!kept.formatted_any || !(source == kept.last_source)) {
        format_number_text(state, kept.last_text);
        kept.last_source = source;
        kept.formatted_any = true;
        ++kept.formatted;
    }
    std::memcpy(out, kept.last_text, DISPLAY_TEXT_SIZE);
}

namespace {

void format_number_text(const CalcState& state, char out[DISPLAY_TEXT_SIZE])
{
    char s[SCRATCH_SIZE];
    double x = state.x;
    int digits = std::clamp(static_cast<int>(state.display_digits), 0, MAX_DIGITS);
    bool point = state.entry_has_point != 0;
    if (!std::isfinite(x))
        std::snprintf(s, SCRATCH_SIZE, "%s", non_finite_text(x));
    else if (state.show_as_typed || state.exponent_entry)
        print_entry(s, x, state.entry_decimals, point);
    else if (state.display_format == FORMAT_SCI)
        print_e_form(s, x, digits);
    else if (state.display_format == FORMAT_ENG)
        print_eng(s, x, digits);
    else
        print_fix(s, x, digits, point);
    copy_display_text(out, s);
}

}  // namespace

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
