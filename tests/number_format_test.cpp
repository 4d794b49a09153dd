#include "engine/number_format.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfenv>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <string>

namespace {

// The printf forms the formatter stands in for.
enum class Form { e_blank, e_bare, fixed_blank, fixed_bare, fixed_point, zero_padded_21, zero_padded_32 };

constexpr Form ALL_FORMS[] = {Form::e_blank,     Form::e_bare,         Form::fixed_blank,   Form::fixed_bare,
                              Form::fixed_point, Form::zero_padded_21, Form::zero_padded_32};

bool is_e_form(Form form) { return form == Form::e_blank || form == Form::e_bare; }

const char* form_name(Form form)
{
    switch (form) {
    case Form::e_blank: return "% 1.*E";
    case Form::e_bare: return "%1.*E";
    case Form::fixed_blank: return "% 1.*f";
    case Form::fixed_bare: return "%1.*f";
    case Form::fixed_point: return "% #1.*f";
    case Form::zero_padded_21: return "%021.*f";
    case Form::zero_padded_32: return "%032.*f";
    }
    return "";
}

// The formatter's text, written into a heap block of exactly the size the
// header promises is enough, so that ASan sees any write past it.
std::string formatted(Form form, double v, int precision)
{
    static const std::unique_ptr<char[]> e_block = std::make_unique<char[]>(E_TEXT_SIZE);
    static const std::unique_ptr<char[]> fixed_block = std::make_unique<char[]>(FIXED_TEXT_SIZE);
    const std::unique_ptr<char[]>& out = is_e_form(form) ? e_block : fixed_block;
    int n = 0;
    switch (form) {
    case Form::e_blank: n = format_e(out.get(), v, precision, PositiveSign::blank); break;
    case Form::e_bare: n = format_e(out.get(), v, precision, PositiveSign::none); break;
    case Form::fixed_blank: n = format_fixed(out.get(), v, precision, PositiveSign::blank); break;
    case Form::fixed_bare: n = format_fixed(out.get(), v, precision, PositiveSign::none); break;
    case Form::fixed_point: n = format_fixed(out.get(), v, precision, PositiveSign::blank, Point::always); break;
    case Form::zero_padded_21: n = format_fixed_zero_padded(out.get(), v, 21, precision); break;
    case Form::zero_padded_32: n = format_fixed_zero_padded(out.get(), v, 32, precision); break;
    }
    EXPECT_EQ(static_cast<size_t>(n), std::strlen(out.get())) << "the length returned is the text's";
    return std::string(out.get());
}

// printf's text in the given rounding mode, which glibc's printf follows.
std::string printed(Form form, double v, int precision, int rounding = FE_TONEAREST)
{
    char text[FIXED_TEXT_SIZE];
    bool directed = rounding != FE_TONEAREST;  // fesetround is slow; most calls need none
    if (directed) std::fesetround(rounding);
    switch (form) {
    case Form::e_blank: std::snprintf(text, sizeof text, "% 1.*E", precision, v); break;
    case Form::e_bare: std::snprintf(text, sizeof text, "%1.*E", precision, v); break;
    case Form::fixed_blank: std::snprintf(text, sizeof text, "% 1.*f", precision, v); break;
    case Form::fixed_bare: std::snprintf(text, sizeof text, "%1.*f", precision, v); break;
    case Form::fixed_point: std::snprintf(text, sizeof text, "% #1.*f", precision, v); break;
    case Form::zero_padded_21: std::snprintf(text, sizeof text, "%0*.*f", 21, precision, v); break;
    case Form::zero_padded_32: std::snprintf(text, sizeof text, "%0*.*f", 32, precision, v); break;
    }
    if (directed) std::fesetround(FE_TONEAREST);
    return text;
}

// True when the digits dropped at this precision are exactly a 5 and then
// zeros.  Then the text one digit longer is exact, so truncating and
// rounding away from zero write the same, and it ends in that 5.
bool is_exact_tie(Form form, double v, int precision)
{
    if (!std::isfinite(v)) return false;
    Form bare = is_e_form(form) ? Form::e_bare : Form::fixed_bare;
    double a = std::fabs(v);
    std::string truncated = printed(bare, a, precision + 1, FE_TOWARDZERO);
    size_t last = is_e_form(form) ? truncated.find('E') - 1 : truncated.size() - 1;
    if (truncated[last] != '5') return false;
    return truncated == printed(bare, a, precision + 1, FE_UPWARD);
}

// What the rule gives, from printf's text: on an exact tie that text
// rounded away from zero instead.
std::string expected_text(Form form, double v, int precision, const std::string& printf_text)
{
    if (!is_exact_tie(form, v, precision)) return printf_text;
    return printed(form, v, precision, std::signbit(v) ? FE_DOWNWARD : FE_UPWARD);
}

std::string expected_text(Form form, double v, int precision)
{
    return expected_text(form, v, precision, printed(form, v, precision));
}

std::string describe(Form form, double v, int precision)
{
    char text[96];
    std::snprintf(text, sizeof text, "%s with precision %i of %.17g (%a)", form_name(form), precision, v, v);
    return text;
}

TEST(NumberFormat, ExactTiesRoundTheMagnitudeUp)
{
    const struct {
        Form form;
        int precision;
        double v;
        const char* shown;
    } cases[] = {
        {Form::fixed_blank, 0, 0.5, " 1"},
        {Form::fixed_blank, 0, 1.5, " 2"},
        {Form::fixed_blank, 0, 2.5, " 3"},
        {Form::fixed_blank, 0, -2.5, "-3"},
        {Form::fixed_bare, 0, 4.5, "5"},
        {Form::fixed_blank, 2, 0.125, " 0.13"},
        {Form::fixed_blank, 2, -0.125, "-0.13"},
        {Form::fixed_blank, 2, 0.625, " 0.63"},
        {Form::fixed_blank, 1, 0.25, " 0.3"},
        {Form::fixed_blank, 0, 999999.5, " 1000000"},  // carry makes a new digit
        {Form::fixed_blank, 0, -99.5, "-100"},
        {Form::fixed_point, 0, 0.5, " 1."},
        {Form::fixed_point, 0, 999999.5, " 1000000."},
        {Form::fixed_blank, 10, 1.0 / 2048, " 0.0004882813"},
        {Form::fixed_blank, 3, 4503599627370495.5, " 4503599627370495.500"},  // exact, not a tie
        {Form::fixed_blank, 0, 4503599627370495.5, " 4503599627370496"},     // the last half below 2^52
        {Form::zero_padded_21, 10, 1.0 / 2048, "0000000000.0004882813"},
        {Form::zero_padded_21, 10, -1.0 / 2048, "-000000000.0004882813"},
        {Form::zero_padded_21, 0, 99.5, "000000000000000000100"},
        {Form::e_blank, 10, -31097599856.5, "-3.1097599857E+10"},
        {Form::e_blank, 10, 31097599856.5, " 3.1097599857E+10"},
        {Form::e_blank, 0, 2.5, " 3E+00"},
        {Form::e_blank, 0, -2.5, "-3E+00"},
        {Form::e_blank, 0, 9.5, " 1E+01"},  // carry into the exponent
        {Form::e_bare, 2, 999.5, "1.00E+03"},
        {Form::e_blank, 0, -9.5, "-1E+01"},
        {Form::e_blank, 1, 0.125, " 1.3E-01"},
        {Form::e_bare, 9, 1000000000500.0, "1.000000001E+12"},
        {Form::e_bare, 10, 1000000000050.0, "1.0000000001E+12"},
        // Halves of a power of ten far left of the point: 5^q must divide
        // the 53-bit mantissa, which limits them to below about 1.6e22.
        {Form::e_blank, 0, 2.5e20, " 3E+20"},
        {Form::e_blank, 0, 2.5e21, " 3E+21"},
        {Form::e_blank, 0, 8.5e21, " 9E+21"},
        {Form::e_blank, 0, -8.5e21, "-9E+21"},
        {Form::e_blank, 1, 4.65e21, " 4.7E+21"},
        {Form::e_blank, 0, 1.5e22, " 2E+22"},
        {Form::e_blank, 0, 1e22, " 1E+22"},            // exact: nothing dropped
        {Form::e_blank, 12, 9.5367431640625e-07, " 9.536743164063E-07"},  // 2^-20
        // Not ties, whatever their decimal spelling suggests: 0.15 is
        // 0.1499999..., 1.005 is 1.00499999..., 0.45 is 0.4500000...1.
        {Form::fixed_blank, 1, 0.15, " 0.1"},
        {Form::fixed_blank, 2, 1.005, " 1.00"},
        {Form::fixed_blank, 1, 0.45, " 0.5"},
        {Form::e_blank, 0, 0.5, " 5E-01"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(formatted(c.form, c.v, c.precision), c.shown) << describe(c.form, c.v, c.precision);
        // The independent test of the rule agrees with the table.
        EXPECT_EQ(expected_text(c.form, c.v, c.precision), c.shown) << describe(c.form, c.v, c.precision);
    }
}

TEST(NumberFormat, WhatIsNotANumberAndSignedZeroAsPrintfWritesThem)
{
    constexpr double INF = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double minus_nan = std::copysign(nan, -1.0);
    const struct {
        Form form;
        int precision;
        double v;
        const char* shown;
    } cases[] = {
        {Form::e_blank, 10, INF, " INF"},
        {Form::e_blank, 10, -INF, "-INF"},
        {Form::e_blank, 10, nan, " NAN"},
        {Form::e_blank, 10, minus_nan, "-NAN"},
        {Form::e_bare, 9, INF, "INF"},
        {Form::e_bare, 9, minus_nan, "-NAN"},
        {Form::fixed_blank, 2, -INF, "-inf"},
        {Form::fixed_point, 0, nan, " nan"},
        {Form::zero_padded_21, 10, INF, "                  inf"},
        {Form::zero_padded_21, 10, -INF, "                 -inf"},
        {Form::zero_padded_21, 10, minus_nan, "                 -nan"},
        {Form::e_blank, 10, -0.0, "-0.0000000000E+00"},
        {Form::e_blank, 10, 0.0, " 0.0000000000E+00"},
        {Form::e_bare, 0, -0.0, "-0E+00"},
        {Form::fixed_blank, 0, -0.0, "-0"},
        {Form::fixed_point, 0, -0.0, "-0."},
        {Form::zero_padded_21, 10, -0.0, "-000000000.0000000000"},
        {Form::fixed_blank, 2, -0.001, "-0.00"},  // rounds to zero, keeps its sign
        {Form::e_blank, 0, -0.0, "-0E+00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(formatted(c.form, c.v, c.precision), c.shown) << describe(c.form, c.v, c.precision);
        EXPECT_EQ(printed(c.form, c.v, c.precision), c.shown) << describe(c.form, c.v, c.precision);
    }
}

// The longest texts at the largest precision, in blocks of exactly the
// promised size.
TEST(NumberFormat, ExtremesFitTheirBuffers)
{
    const double extremes[] = {DBL_MAX, -DBL_MAX, DBL_MIN, -DBL_TRUE_MIN, 1e308, 9.999999999999999e307, 1e-300};
    for (double v : extremes)
        for (Form form : ALL_FORMS)
            for (int precision : {0, MAX_FORMAT_PRECISION})
                EXPECT_EQ(formatted(form, v, precision), printed(form, v, precision)) << describe(form, v, precision);
}

TEST(NumberFormat, PrecisionOutsideTheRangeIsTakenAsItsNearestEnd)
{
    for (Form form : ALL_FORMS) {
        EXPECT_EQ(formatted(form, -DBL_MAX, 40), formatted(form, -DBL_MAX, MAX_FORMAT_PRECISION)) << form_name(form);
        EXPECT_EQ(formatted(form, 2.0 / 3, -3), formatted(form, 2.0 / 3, 0)) << form_name(form);
    }
}

// Values of the kinds the calculator meets, and any double at all.
class Numbers {
public:
    explicit Numbers(uint64_t seed) : random_(seed) {}

    double next(int kind)
    {
        switch (kind) {
        case 0: return any_bits();
        case 1: return sign() * std::pow(10.0, uniform(-15.0, 15.0));
        case 2: return sign() * typed_decimal();
        case 3: return sign() * halves();
        default: return sign() * nines();
        }
    }

    static constexpr int KINDS = 5;

private:
    std::mt19937_64 random_;

    int below(int n) { return static_cast<int>(random_() % static_cast<uint64_t>(n)); }
    double sign() { return random_() & 1 ? -1.0 : 1.0; }
    double uniform(double low, double high) { return std::uniform_real_distribution<double>(low, high)(random_); }

    double any_bits()
    {
        for (;;) {
            double v = std::bit_cast<double>(random_());
            if (std::isfinite(v)) return v;
        }
    }

    // Up to ten digits with the point anywhere in or before them, as typed.
    double typed_decimal()
    {
        int digits = 1 + below(10);
        double mantissa = static_cast<double>(random_() % static_cast<uint64_t>(std::pow(10.0, digits)));
        return mantissa / std::pow(10.0, below(13));
    }

    // Integers over powers of two: exact decimals, often exact ties.
    double halves()
    {
        int bits = 1 + below(53);
        return std::ldexp(static_cast<double>(random_() >> (64 - bits)), -below(20));
    }

    // Runs of nines ending in 5 or near it, where rounding carries far.
    double nines()
    {
        int n = 1 + below(15);
        double run = std::pow(10.0, n) - 1;
        double v = (run * 10 + 5) / std::pow(10.0, below(n + 2));
        int nudge = below(3) - 1;
        return nudge == 0 ? v : std::nextafter(v, nudge * HUGE_VAL);
    }
};

// Over a million numbers, each in one form and precision in turn: the
// formatter writes what printf writes except on exact ties, and there
// what printf writes when rounding away from zero.
TEST(NumberFormat, MatchesPrintfExceptOnExactTies)
{
    constexpr int COUNT = 1 << 20;
    constexpr int PRECISIONS = MAX_FORMAT_PRECISION + 1;
    constexpr int FORMS = sizeof ALL_FORMS / sizeof ALL_FORMS[0];
    Numbers numbers(20260115);
    int failures = 0, ties_printf_rounds_down = 0;
    for (int i = 0; i < COUNT; ++i) {
        double v = numbers.next(i % Numbers::KINDS);
        Form form = ALL_FORMS[i % FORMS];
        int precision = (i / FORMS) % PRECISIONS;
        std::string ours = formatted(form, v, precision);
        std::string printf_text = printed(form, v, precision);
        std::string expected = expected_text(form, v, precision, printf_text);
        if (expected != printf_text) ++ties_printf_rounds_down;
        if (ours != expected && ++failures <= 10)
            ADD_FAILURE() << describe(form, v, precision) << ": \"" << ours << "\", expected \"" << expected << "\"";
    }
    EXPECT_EQ(failures, 0);
    // Enough ties that printf settles on the even neighbour below to
    // show the rounding up is really tried.
    EXPECT_GT(ties_printf_rounds_down, 2000);
}

}  // namespace
