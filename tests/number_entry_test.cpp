#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/buttons.h"
#include "engine/dispatch.h"
#include "engine/machine.h"
#include "engine/stack.h"
#include "engine/number_entry.h"
#include "platform/test_platform.h"
#include "tests/fresh_state.h"

namespace {

// Feeds keys the way the digit router and the "." EEX CHS buttons do:
// digits go to the exponent while exponent entry runs.
// '0'..'9' digits, '.' point, 'E' EEX, 'C' CHS, 'F' end of exponent entry.
void type_keys(const std::string& keys)
{
    for (char k : keys) {
        if (k >= '0' && k <= '9') {
            if (calc.exponent_entry) enter_exponent_digit(static_cast<int16_t>(k - '0'));
            else enter_mantissa_digit(k - '0');
        } else if (k == '.') {
            enter_decimal_point();
        } else if (k == 'E') {
            start_exponent_entry();
        } else if (k == 'C') {
            change_sign();
        } else if (k == 'F') {
            if (calc.exponent_entry) finish_exponent_entry();
        } else {
            ADD_FAILURE() << "unknown key " << k;
        }
    }
}

class NumberEntryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_all_state();
        calc.replace_x = 1;  // as after ENTER: the first digit starts a number
    }
};

TEST_F(NumberEntryTest, TypedNumbersFoldDigitByDigit)
{
    struct Case {
        const char* keys;
        double x;
    } cases[] = {
        {"0.12", 0.12000000000000001},  // 0.1 + 0.02, each rounded
        {"0.123", 0.12300000000000001},
        {"0.000000001", 1.0000000000000003e-09},  // ten digits: still accepted
        {"1234567890", 1234567890.0},
        {"1.5E3F", 1500.0},  // three exact multiplications
        {"2.5C7", -2.57},    // a negative number grows away from zero
        {"0C5", 5.0},        // -0 counts as positive
        // the exponent is applied in rounded ten-fold steps, not as a power
        {"5E2C5F", 5.0000000000000005e-25},  // sign given after the first digit
        {"5EC25F", 4.999999999999999e+25},   // CHS on exponent 0 is lost
        {"5E3.", 5.0},       // "." drops the typed exponent
        {"5E3.E2F", 500.0},  // and the next EEX starts again from 0
        {"E2F", 100.0},      // EEX on a zero starts from the mantissa 1
        {"7.5.5", 7.55},     // a second point changes nothing
    };
    for (const Case& c : cases) {
        SetUp();
        type_keys(c.keys);
        EXPECT_EQ(c.x, calc.x) << c.keys;
    }
}

TEST_F(NumberEntryTest, DigitCountsIncludeTheImpliedLeadingZero)
{
    type_keys(".5");
    EXPECT_EQ(0.5, calc.x);
    EXPECT_EQ(2, calc.entry_digit_count);
    EXPECT_EQ(1, calc.entry_decimals);
    EXPECT_EQ(1, calc.entry_has_point);
    EXPECT_EQ(1, calc.show_as_typed);
}

TEST_F(NumberEntryTest, EleventhDigitIsRefusedWithAMessage)
{
    struct Case {
        const char* keys;
        double x;
    } cases[] = {
        {"12345678901", 1234567890.0},
        {"0.0000000001", 0.0},  // the implied zero and nine zeros are ten digits
    };
    for (const Case& c : cases) {
        SetUp();
        std::string keys = c.keys;
        for (size_t i = 0; i < keys.size(); ++i) {
            ButtonId key = keys[i] == '.' ? BUTTON_POINT : button_of_keycode(keys[i] - '0');
            PressOutcome out = dispatch_button(key);
            bool last = i + 1 == keys.size();
            ASSERT_EQ(out.moment_count, last ? 1 : 0) << c.keys << " at " << i;
            if (last) {
                EXPECT_TRUE(out.moments[0].is_error) << c.keys;
                EXPECT_EQ(out.moments[0].error, ERROR_TOO_MANY_DIGITS) << c.keys;
            }
        }
        EXPECT_EQ(c.x, calc.x) << c.keys;
        EXPECT_EQ(10, calc.entry_digit_count) << c.keys;
    }
}

TEST_F(NumberEntryTest, ExponentKeepsItsLastThreeDigits)
{
    struct Case {
        const char* keys;
        int16_t exponent;
    } cases[] = {
        {"1E1234", 234},
        {"1E12C34", -234},
        {"1E999", 999},
        {"1E9C99", -999},
    };
    for (const Case& c : cases) {
        SetUp();
        type_keys(c.keys);
        EXPECT_EQ(c.exponent, calc.entry_exponent) << c.keys;
    }
}

TEST_F(NumberEntryTest, FinishingTheExponentSaturatesQuicklyAndClearsIt)
{
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double mantissa;
        int16_t exponent;
        double x;
    } cases[] = {
        {2.0, 308, inf},
        {1.0, 999, inf},
        {1.0, -999, 0.0},
        {-3.0, INT16_MAX, -inf},
        {3.0, INT16_MIN, 0.0},
        {0.0, INT16_MAX, 0.0},
        {1.0, 0, 1.0},
    };
    for (const Case& c : cases) {
        SetUp();
        calc.x = c.mantissa;
        calc.exponent_entry = 1;
        calc.entry_exponent = c.exponent;
        finish_exponent_entry();
        EXPECT_EQ(c.x, calc.x) << c.mantissa << "e" << c.exponent;
        EXPECT_EQ(0, calc.entry_exponent);
        EXPECT_EQ(0, calc.exponent_entry);
    }
}

TEST_F(NumberEntryTest, ExponentDigitOutsideZeroToNineIsIgnored)
{
    type_keys("1E12");
    enter_exponent_digit(10);
    enter_exponent_digit(-1);
    enter_exponent_digit(INT16_MAX);
    EXPECT_EQ(12, calc.entry_exponent);
}

// The first key of a number after an operation (lift pending) or after
// ENTER (replace pending).
TEST_F(NumberEntryTest, FirstKeyAfterAnOperationOrEnter)
{
    struct Case {
        const char* what;
        const char* keys;
        uint8_t lift;  // else replace
        double x, y, z;
        double want_x, want_y, want_z, want_t, want_last_x;
        uint8_t want_lift, want_replace, want_point;
        int16_t want_digits;
    } cases[] = {
        {"a digit lifts the stack", "4", 1, 3, 2, 1, 4, 3, 2, 1, 0, 0, 0, 0, 1},
        {"a point lifts like a digit", ".", 1, 8, 0, 0, 0, 8, 0, 0, 0, 0, 0, 1, 1},
        {"a point replaces X after ENTER", ".", 0, 8, 9, 0, 0, 9, 0, 0, 0, 0, 0, 1, 1},
        {"EEX starts from 1 without a lift", "E3F", 1, 7, 6, 0, 1000, 6, 0, 0, 7, 1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SetUp();
        calc.replace_x = c.lift ? 0 : 1;
        calc.lift_pending = c.lift;
        calc.x = c.x;
        calc.y = c.y;
        calc.z = c.z;
        type_keys(c.keys);
        EXPECT_EQ(c.want_x, calc.x) << c.what;
        EXPECT_EQ(c.want_y, calc.y) << c.what;
        EXPECT_EQ(c.want_z, calc.z) << c.what;
        EXPECT_EQ(c.want_t, calc.t) << c.what;
        EXPECT_EQ(c.want_last_x, calc.last_x) << c.what;
        EXPECT_EQ(c.want_lift, calc.lift_pending) << c.what;
        EXPECT_EQ(c.want_replace, calc.replace_x) << c.what;
        EXPECT_EQ(c.want_point, calc.entry_has_point) << c.what;
        EXPECT_EQ(c.want_digits, calc.entry_digit_count) << c.what;
    }
}

TEST_F(NumberEntryTest, EexOnANonzeroNumberKeepsItAsMantissa)
{
    calc.x = 4.0;  // after ENTER: replace pending, nonzero
    calc.last_x = 9.0;
    type_keys("E");
    EXPECT_EQ(4.0, calc.x);
    EXPECT_EQ(9.0, calc.last_x);
    type_keys("E");  // a second EEX changes nothing
    EXPECT_EQ(4.0, calc.x);
    EXPECT_EQ(1, calc.exponent_entry);
}

TEST_F(NumberEntryTest, ChsKeepsTypedFormOnlyWhileTyping)
{
    type_keys("5C");
    EXPECT_EQ(-5.0, calc.x);
    EXPECT_EQ(1, calc.show_as_typed);

    SetUp();
    calc.replace_x = 0;
    calc.lift_pending = 1;
    calc.x = 0.0;
    type_keys("C");
    EXPECT_TRUE(std::signbit(calc.x));
    EXPECT_EQ(0, calc.show_as_typed);
    EXPECT_EQ(1, calc.lift_pending);
}

}  // namespace

namespace {

TEST_F(NumberEntryTest, AWholeNumberEndsTypingAndPendingKeys)
{
    struct Case {
        const char* what;
        void (*before)();
        double want_y;  // 9 after a lift of the typed or finished X; 5 when X was replaced
    } cases[] = {
        {"after ENTER it replaces X", [] { calc.replace_x = 1; }, 5},
        {"after an operation it lifts", [] { calc.replace_x = 0, calc.lift_pending = 1; }, 9},
        {"a number being typed is finished first", [] { type_keys("9"); }, 9},
        {"a pending exponent is completed first", [] { type_keys("9E1"); }, 90},
        {"pending keys are cancelled", [] { calc.replace_x = 0, calc.sto_pending = 1, calc.shift = 1,
                                            calc.format_pending = 1, calc.gto_jump_digits = 2; }, 9},
    };
    for (const Case& c : cases) {
        SetUp();
        calc.x = 9;
        calc.y = 5;
        c.before();
        enter_whole_number(-2.5e-3);
        EXPECT_EQ(calc.x, -2.5e-3) << c.what;
        EXPECT_EQ(calc.y, c.want_y) << c.what;
        EXPECT_FALSE(calc.shift || calc.sto_pending || calc.rcl_pending || calc.format_pending || calc.gto_jump_digits ||
                     calc.exponent_entry || calc.show_as_typed || calc.replace_x)
            << c.what;
        EXPECT_TRUE(calc.lift_pending) << c.what << ": a finished result";
        type_keys("4");
        EXPECT_EQ(calc.x, 4) << c.what << ": the next digit starts a new number";
        EXPECT_EQ(calc.y, -2.5e-3) << c.what;
    }
}

}  // namespace
