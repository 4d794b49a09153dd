// Numbers read from text, as a paste brings them: what passes, the double
// it gives to the last bit, and what is refused.
#include "engine/number_reading.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace {

bool same_bits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(NumberReading, NumbersGiveTheNearestDouble)
{
    constexpr double DOUBLE_MAX = std::numeric_limits<double>::max();
    constexpr double SMALLEST = std::numeric_limits<double>::denorm_min();
    const struct {
        const char* text;
        double want;
    } cases[] = {
        {"-2.5e-3", -2.5e-3},
        {" 42 ", 42},
        {"1E300", 1e300},
        {"0.1", 0.1},
        {"+7", 7},
        {"-0", -0.0},
        {"0", 0.0},
        {".5", 0.5},
        {"3.", 3},
        {"-.25E+2", -25},
        {"1e+300", 1e300},
        {"007", 7},
        {"\t 6.02214076e23\r\n", 6.02214076e23},  // a copied line brings its line end
        {"42\n", 42},
        // More digits than a double holds still round once, to nearest.
        {"0.1000000000000000055511151231257827021181583404541015625", 0.1},
        {"0.6666666666666666", 2.0 / 3.0},
        {"9007199254740993", 9007199254740992.0},  // 2^53 + 1: a tie, to even
        {"1.7976931348623157e308", DOUBLE_MAX},
        {"-1.7976931348623157e308", -DOUBLE_MAX},
        {"4.9406564584124654e-324", SMALLEST},
        {"0e-999", 0.0},  // zero is zero at any exponent
        {"123456789012345678901234567890", 1.2345678901234568e29},
    };
    for (const auto& c : cases) {
        double value = 12345;
        EXPECT_EQ(read_number(c.text, &value), NumberReading::number) << c.text;
        EXPECT_TRUE(same_bits(value, c.want)) << c.text << " gave " << value;
    }
}

TEST(NumberReading, EverythingElseIsRefusedAndLeavesTheValue)
{
    const struct {
        const char* text;
        NumberReading want;
    } cases[] = {
        {"1,5", NumberReading::not_a_number},
        {"1 000", NumberReading::not_a_number},
        {"1 2", NumberReading::not_a_number},
        {"--1", NumberReading::not_a_number},
        {"+-1", NumberReading::not_a_number},
        {"1e", NumberReading::not_a_number},
        {"1e+", NumberReading::not_a_number},
        {"1e--3", NumberReading::not_a_number},
        {"1e3.5", NumberReading::not_a_number},
        {"e5", NumberReading::not_a_number},
        {"abc", NumberReading::not_a_number},
        {"", NumberReading::not_a_number},
        {" \t\r\n", NumberReading::not_a_number},
        {".", NumberReading::not_a_number},
        {"-", NumberReading::not_a_number},
        {"-.", NumberReading::not_a_number},
        {"1.2.3", NumberReading::not_a_number},
        {"inf", NumberReading::not_a_number},
        {"-infinity", NumberReading::not_a_number},
        {"nan", NumberReading::not_a_number},
        {"0x1p3", NumberReading::not_a_number},
        {"1d5", NumberReading::not_a_number},
        {"- 1", NumberReading::not_a_number},
        {"1 e5", NumberReading::not_a_number},
        {"5%", NumberReading::not_a_number},
        {"\xd9\xa3", NumberReading::not_a_number},  // an Arabic-Indic digit
        {"1e400", NumberReading::out_of_range},
        {"-1e400", NumberReading::out_of_range},
        {"1.8e308", NumberReading::out_of_range},
        {"1e-400", NumberReading::out_of_range},
        {"2e-324", NumberReading::out_of_range},  // rounds to zero
    };
    for (const auto& c : cases) {
        double value = 12345;
        EXPECT_EQ(read_number(c.text, &value), c.want) << '"' << c.text << '"';
        EXPECT_EQ(value, 12345) << '"' << c.text << '"';
    }
}

// A NUL inside the text is a byte like any other, not its end.
TEST(NumberReading, TheLengthCountsNotANul)
{
    double value = 0;
    EXPECT_EQ(read_number(std::string_view("4\0" "2", 3), &value), NumberReading::not_a_number);
    EXPECT_EQ(read_number(std::string_view("42\0", 2), &value), NumberReading::number);
    EXPECT_EQ(value, 42);
}

// What copying X offers (to_chars' shortest form) reads back as the same
// double.
TEST(NumberReading, TheShortestFormOfADoubleReadsBackExactly)
{
    const double values[] = {
        0.1, 2.0 / 3.0, 0.1 + 0.2, -2.5e-3, 1e300, 1e-7, 123456789012345680000.0, -0.0,
        std::numeric_limits<double>::max(), std::numeric_limits<double>::min(),
        std::numeric_limits<double>::denorm_min(), std::nextafter(1.0, 2.0), M_PI,
    };
    for (double x : values) {
        char text[64];
        *std::to_chars(text, text + sizeof text - 1, x).ptr = '\0';
        double back = 0;
        EXPECT_EQ(read_number(text, &back), NumberReading::number) << text;
        EXPECT_TRUE(same_bits(back, x)) << text;
    }
}

}  // namespace
