#include "engine/number_format.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

// std::to_chars with a precision is exact, so it differs from the rule
// only where the dropped digits are exactly 5 followed by zeros and it
// takes the even neighbour below.  Those cases are found from the bits of
// the double, and one is added to the last digit, which being even never
// carries.

namespace {

int clamp_precision(int precision)
{
    if (precision < 0) return 0;
    return precision > MAX_FORMAT_PRECISION ? MAX_FORMAT_PRECISION : precision;
}

char* write_sign(char* p, double v, PositiveSign sign)
{
    if (std::signbit(v))
        *p++ = '-';
    else if (sign == PositiveSign::blank)
        *p++ = ' ';
    return p;
}

int finish(char* out, char* end)
{
    *end = '\0';
    return static_cast<int>(end - out);
}

int write_non_finite(char* out, char* p, double v, bool upper_case)
{
    const char* text = std::isnan(v) ? (upper_case ? "NAN" : "nan") : (upper_case ? "INF" : "inf");
    std::memcpy(p, text, 3);
    return finish(out, p + 3);
}

constexpr int MAX_FIVE_POWER = 22;  // 5^22 is the last power of five below 2^53

constexpr uint64_t power_of_five(int k) { return k == 0 ? 1 : 5 * power_of_five(k - 1); }

constexpr uint64_t FIVE_POWERS[MAX_FIVE_POWER + 1] = {
    power_of_five(0),  power_of_five(1),  power_of_five(2),  power_of_five(3),  power_of_five(4),  power_of_five(5),
    power_of_five(6),  power_of_five(7),  power_of_five(8),  power_of_five(9),  power_of_five(10), power_of_five(11),
    power_of_five(12), power_of_five(13), power_of_five(14), power_of_five(15), power_of_five(16), power_of_five(17),
    power_of_five(18), power_of_five(19), power_of_five(20), power_of_five(21), power_of_five(22)};

// True when a > 0 lies exactly halfway between two neighbouring multiples
// of 10^-d (d < 0 for places left of the point) and the even one is the
// lower.  With a = m * 2^e and m odd, w = 2 * a * 10^d = m * 5^d * 2^(e+1+d)
// is an odd integer only when e = -d - 1 and, for d < 0, 5^-d divides m.
// The lower neighbour is (w - 1) / 2, even when w % 4 == 1, and w % 4 is
// m % 4 because 5 % 4 is 1.
bool is_tie_below_even(double a, int d)
{
    uint64_t bits = std::bit_cast<uint64_t>(a);
    uint64_t m = bits & ((uint64_t{1} << 52) - 1);
    int biased_exponent = static_cast<int>(bits >> 52) & 0x7FF;
    int e = -1074;
    if (biased_exponent != 0) {
        m |= uint64_t{1} << 52;
        e = biased_exponent - 1075;
    }
    if (m == 0) return false;
    int zeros = std::countr_zero(m);
    m >>= zeros;
    e += zeros;
    if (e != -d - 1) return false;
    if (d < 0 && (-d > MAX_FIVE_POWER || m % FIVE_POWERS[-d] != 0)) return false;
    return m % 4 == 1;
}

// to_chars ends the scientific form in "e+dd" or "e-ddd".
char* find_exponent(char* end) { return end[-4] == 'e' ? end - 4 : end - 5; }

int read_exponent(const char* e)
{
    int x = 0;
    for (const char* p = e + 2; *p >= '0' && *p <= '9'; ++p) x = 10 * x + (*p - '0');
    return e[1] == '-' ? -x : x;
}

}  // namespace

int format_e(char* out, double v, int precision, PositiveSign sign)
{
    precision = clamp_precision(precision);
    char* p = write_sign(out, v, sign);
    if (!std::isfinite(v)) return write_non_finite(out, p, v, true);
    double a = std::fabs(v);
    char* end = std::to_chars(p, out + E_TEXT_SIZE - 1, a, std::chars_format::scientific, precision).ptr;
    char* e = find_exponent(end);
    *end = '\0';  // read_exponent stops here
    // After a carry to the next power of ten (9.96 to 1.0E+01) the
    // exponent is one too high for a tie, but that was rounding up anyway.
    if (is_tie_below_even(a, precision - read_exponent(e))) ++e[-1];
    *e = 'E';
    return static_cast<int>(end - out);
}

int format_fixed(char* out, double v, int precision, PositiveSign sign, Point point)
{
    precision = clamp_precision(precision);
    char* p = write_sign(out, v, sign);
    if (!std::isfinite(v)) return write_non_finite(out, p, v, false);
    double a = std::fabs(v);
    char* end = std::to_chars(p, out + FIXED_TEXT_SIZE - 1, a, std::chars_format::fixed, precision).ptr;
    if (is_tie_below_even(a, precision)) ++end[-1];
    if (precision == 0 && point == Point::always) *end++ = '.';
    return finish(out, end);
}

int format_fixed_zero_padded(char* out, double v, int width, int precision)
{
    int n = format_fixed(out, v, precision, PositiveSign::none);
    if (n >= width) return n;
    size_t pad = static_cast<size_t>(width - n);
    // printf pads inf and nan with blanks in front, numbers with zeros after the sign
    char fill = std::isfinite(v) ? '0' : ' ';
    char* from = out + (fill == '0' && std::signbit(v) ? 1 : 0);
    std::memmove(from + pad, from, static_cast<size_t>(out + n + 1 - from));
    std::memset(from, fill, pad);
    return width;
}
