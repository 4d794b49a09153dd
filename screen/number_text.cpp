#include "screen/number_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/calc_state.h"

namespace {

constexpr int MAX_DIGITS = 9;
constexpr int MANTISSA_DIGITS = 10;
constexpr double FIX_LOWER = 1e-12;  // both bounds exclusive
constexpr double FIX_UPPER = 1e12;
// The fixed form of the largest double has 309 integer digits; with sign,
// point and ten decimals it still fits here.
constexpr int SCRATCH_SIZE = 400;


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
    print_fixed(s, v, decimals, point);
    if (std::strlen(s) >= DISPLAY_TEXT_SIZE) print_e_form(s, v, MAX_DIGITS);
}

void copy_display_text(char out[DISPLAY_TEXT_SIZE], const char* text)
{
    size_t n = std::strlen(text);
    if (n >= DISPLAY_TEXT_SIZE) n = DISPLAY_TEXT_SIZE - 1;
    std::memcpy(out, text, n);
    out[n] = '\0';
}

}  // namespace

void format_display_text(const CalcState& state, char out[DISPLAY_TEXT_SIZE])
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
