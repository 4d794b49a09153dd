#include "engine/conversions.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/machine.h"

namespace {

constexpr int HMS_DIGITS = 10;
// From here on the ten digits leave fewer than four decimals for minutes
// and seconds, so an H.MMSS form can no longer be built or read.
constexpr double HMS_LIMIT = 1e8;

// A value a >= 0 written as 0.d0 d1 ... d9 × 10^point, rounded to nearest.
struct TenDigits {
    int digit[HMS_DIGITS];
    int point;
};

int digit_char_value(char c) { return c - '0'; }
bool is_digit_char(char c) { return c >= '0' && c <= '9'; }

// Reads "d.ddddddddde±xx" without trusting the decimal point character,
// which follows the locale; every read stops at the terminator.
TenDigits ten_digits(double a)
{
    TenDigits r{};
    char text[48];
    int n = std::snprintf(text, sizeof text, "%.*e", HMS_DIGITS - 1, a);
    if (n <= 0 || n >= static_cast<int>(sizeof text)) return r;
    const char* p = text;
    int count = 0;
    for (; *p != '\0' && *p != 'e' && *p != 'E'; ++p)
        if (is_digit_char(*p) && count < HMS_DIGITS) r.digit[count++] = digit_char_value(*p);
    if (*p == '\0') return r;
    ++p;
    int sign = 1;
    if (*p == '-' || *p == '+') sign = *p++ == '-' ? -1 : 1;
    int exponent = 0;
    for (; is_digit_char(*p) && exponent < 10000; ++p) exponent = exponent * 10 + digit_char_value(*p);
    r.point = sign * exponent + 1;
    return r;
}

int digit_at(const TenDigits& t, int i) { return i >= 0 && i < HMS_DIGITS ? t.digit[i] : 0; }

bool in_hms_range(double v) { return std::isfinite(v) && std::fabs(v) < HMS_LIMIT; }

}  // namespace

// Going through the decimal digits absorbs the binary rounding of the
// arithmetic: 1.3 reads as 1 h 30 min, not 1 h 29 min 59.99… s.
HmsParts split_hms(double v)
{
    HmsParts parts{0.0, 0.0, 0.0, static_cast<int16_t>(std::signbit(v) ? 1 : 0)};
    double a = std::fabs(v);
    if (!std::isfinite(a)) {  // no digits to split: all of it is hours
        parts.h = a;
        return parts;
    }
    TenDigits t = ten_digits(a);
    int e = t.point;  // digit i stands at the place 10^(e-1-i)
    for (int i = 0; i < e; ++i) parts.h = parts.h * 10.0 + digit_at(t, i);
    for (int i = std::max(0, e); i <= e + 1; ++i) parts.m = parts.m * 10.0 + digit_at(t, i);
    for (int i = std::max(0, e + 2); i < HMS_DIGITS; ++i)
        parts.s = parts.s + digit_at(t, i) * std::pow(10.0, e + 3 - i);
    return parts;
}

// Values of 10^8 and more, and infinities and NaN, come back unchanged:
// they have no room for minutes and seconds in ten digits.
double hours_to_hms(double v)
{
    if (!in_hms_range(v)) return v;
    double h = std::trunc(v);
    double t = (v - h) * 60.0;
    double m = std::trunc(t);
    double s = (t - m) * 60.0;
    HmsParts p = split_hms((m / 100.0 + h) + s / 10000.0);
    // The ten-digit rounding can make 60 seconds or 60 minutes: carry them.
    double q = std::trunc(p.s / 60.0);
    p.s = p.s - q * 60.0;
    p.m = p.m + q;
    q = std::trunc(p.m / 60.0);
    p.m = p.m - q * 60.0;
    p.h = p.h + q;
    double result = (p.m / 100.0 + p.h) + p.s / 10000.0;
    return p.negative ? -result : result;
}

// Minutes or seconds of 60 and more are taken as they stand.
double hms_to_hours(double v)
{
    if (!in_hms_range(v)) return v;
    HmsParts p = split_hms(v);
    double result = (p.s / 60.0 + p.m) / 60.0 + p.h;
    return p.negative ? -result : result;
}

void to_polar()
{
    double px = calc.x;
    double py = calc.y;
    calc.x = std::sqrt(std::pow(px, 2) + std::pow(py, 2));
    // Two arguments keep the quadrant; the origin has no direction, call it 0.
    calc.y = (px == 0.0 && py == 0.0) ? 0.0 : std::atan2(py, px);
}

void to_rectangular()
{
    double r = calc.x;
    double theta = calc.y;
    calc.x = std::cos(theta) * r;
    calc.y = std::sin(theta) * r;
}
