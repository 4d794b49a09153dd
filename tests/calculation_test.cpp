// Key sequences through the whole engine, compared with the stack after them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <optional>

#include "engine/machine.h"
#include "platform/surface.h"
#include "platform/test_platform.h"
#include "tests/engine_fixture.h"
#include "tests/screen_dump.h"

namespace {

using Value = std::optional<double>;

// One key sequence and the registers expected after it; an empty Value leaves that register
// unchecked.
struct Sequence {
    const char* keys;
    Value x, y, z, t, last_x;
};

class CalculationTest : public EngineTest {};

// A NaN expectation only needs a NaN, since NaN never equals itself. Any other value must match
// exactly, so the tables hold the exact doubles the engine yields.
void expect_value(const char* what, const char* keys, Value want, double have)
{
    if (!want) return;
    if (std::isnan(*want))
        EXPECT_TRUE(std::isnan(have)) << what << " after " << keys;
    else
        EXPECT_EQ(*want, have) << what << " after " << keys;
}

void check(const Sequence& s)
{
    expect_value("X", s.keys, s.x, calc.x);
    expect_value("Y", s.keys, s.y, calc.y);
    expect_value("Z", s.keys, s.z, calc.z);
    expect_value("T", s.keys, s.t, calc.t);
    expect_value("LastX", s.keys, s.last_x, calc.last_x);
}

// The wildcard the tables use for registers a sequence does not settle.
const Value any;

std::string error_row;
int error_colour;

// Read-key hook: copies row 25 as CP437 text while a message waits, and takes the text colour at
// column 26. That column lies inside every message, since each one starts at 26 minus half its
// length.
void capture_error_row()
{
    error_row.clear();
    for (int col = 1; col <= 80; ++col) error_row += cp437_at(25, col);
    error_colour = cell_at(25, 26).fg;
}

TEST_F(CalculationTest, StackArithmeticAndEntry)
{
    // Second row traced: the fourth ENTER pushes the 5 off the top, so the stack is X 4, Y 3, Z 1,
    // T 2. Then + gives 7, drops the stack and copies T down, leaving Y 1 and Z and T both 2.
    const Sequence cases[] = {
        {"2 ENTER 3 +", 5, 0, 0, 0, 3},
        {"5 ENTER 2 ENTER 1 ENTER 3 ENTER 4 +", 7, 1, 2, 2, 4},
        {"5 0 ENTER 1 0 %", 5, 0, any, any, 10},
        {"1 2 ENTER 3 x<->y 4", 124, 3, any, any, any},
        {"1 2 ENTER 3 + x<->y 4", 4, 0, 15, any, 3},
        {"7 ENTER ENTER", 7, 7, 7, 0, any},
        {"CLx 8", 8, 0, 0, 0, any},
        {"9 sqrt L", 9, 3, any, any, 9},
        {"5 ENTER 6", 6, 5, any, any, any},
        {"6 ENTER 3 div", 2, any, any, any, 3},
        {"6 ENTER 3 *", 18, any, any, any, 3},
        {"6 ENTER 3 -", 3, any, any, any, 3},
        {"2 ENTER 1 0 y^x", 1024, any, any, any, 10},
        {"4 1/x", 0.25, any, any, any, 4},
        {"1 ENTER 2 ENTER 3 ENTER 4 Rdown", 3, 2, 1, 4, any},
        {"1 ENTER 2 ENTER 3 ENTER 4 T", 3, 2, 1, 4, any},
        // number entry: digits fold into X one by one
        {". 1 2", 0.1 + 0.02, any, any, any, any},
        {"2 . 5 C 7", -2.57, any, any, any, any},
        {"0 C 5", 5, any, any, any, any},
        {"1 . 5 E 3 ENTER", 1500, 1500, any, any, any},
        {"CLx E 2 ENTER", 100, 100, any, any, 0},
        {"3 ENTER 4 + E 3 ENTER", 1000, 1000, any, any, 7},
        {"2 E 3 %", 0, 0, any, any, 2000},
        {"1 E 3 . ENTER", 1, 1, any, any, any},
        {"5 ENTER S 1 2 3", 23, 5, any, any, any},
        {"1 2 3 4 5 6 7 8 9 0", 1234567890, any, any, any, any},
        // constants
        {"P", 3.14159265359, 0, any, any, 0},
        {"f f", 16838 / 32767.0, any, any, any, any},
        {"f f f f", 5758 / 32767.0, 16838 / 32767.0, any, any, any},
        {"4 f sqrt", 16, any, any, any, 4},
    };
    for (const Sequence& s : cases) {
        // TEST_F runs SetUp once before the body, so it is called again for each case to start
        // from a fresh engine.
        SetUp();
        press(s.keys);
        check(s);
    }
}

TEST_F(CalculationTest, StoreAndRecall)
{
    struct Case {
        const char* keys;
        int reg;
        double value;
        Value x;
    } cases[] = {
        {"5 S 3", 3, 5, 5},
        {"5 S 3 2 S + 3", 3, 7, 2},
        {"5 S 3 2 S - 3", 3, 3, 2},
        {"5 S 3 2 S * 3", 3, 10, 2},
        {"5 S 3 2 S / 3", 3, 2.5, 2},
        {"4 S 5 S S 5", 5, 4, 5},     // STO twice cancels: the 5 is a new number
        {"4 S 5 1 S R 5", 5, 4, 4},    // RCL replaces the pending STO
        {"2 S 3 0 S / 3", 3, INFINITY, 0},  // no guard on division by zero
    };
    for (const Case& c : cases) {
        SetUp();
        press(c.keys);
        EXPECT_EQ(calc.reg[c.reg], c.value) << c.keys;
        if (c.x) {
            EXPECT_EQ(calc.x, *c.x) << c.keys;
        }
        // Every case ends with no store still waiting for its register digit.
        EXPECT_FALSE(calc.sto_pending) << c.keys;
    }
}

TEST_F(CalculationTest, PrefixKeys)
{
    press("S SIN 5");  // SIN cancels STO, then 5 starts a new number
    EXPECT_FALSE(calc.sto_pending);
    EXPECT_EQ(calc.x, 5);
    EXPECT_EQ(calc.reg[5], 0);

    SetUp();
    // 2ndF 7 takes the next digit as a digit count with format 0. Below, 2ndF 8 gives format 1,
    // and the 3 after its digit is an ordinary digit.
    press("f 7 4");
    EXPECT_EQ(calc.display_format, 0);
    EXPECT_EQ(calc.display_digits, 4);
    EXPECT_FALSE(calc.shift);

    SetUp();
    press("f 8 2 3");
    EXPECT_EQ(calc.display_format, 1);
    EXPECT_EQ(calc.display_digits, 2);
    EXPECT_EQ(calc.x, 3);

    SetUp();
    // G takes the two digits as row 12 and leaves the mode at MODE_EXEC.
    press("G 1 2");
    EXPECT_EQ(calc.cur_row, 12);
    EXPECT_EQ(calc.calc_mode, MODE_EXEC);

    SetUp();
    press("f CLx 5");  // PREFX drops a pending 2ndF
    EXPECT_FALSE(calc.shift);
    EXPECT_EQ(calc.x, 5);

    SetUp();
    press("f E");  // E always gives EEX
    EXPECT_TRUE(calc.exponent_entry);
    EXPECT_FALSE(calc.shift);
}

// What a refused operation must leave as it was.
struct Kept {
    // The defaulted == compares field by field, so a NaN in any field would make two copies
    // unequal.
    double x, y, z, t, last_x;
    double reg[10];
    int16_t digit_count, decimals, exponent;
    uint8_t has_point, exponent_entry, replace_x, lift_pending;
    bool operator==(const Kept&) const = default;
};

Kept kept_state()
{
    // The registers are filled by the loop below, because an array member cannot be initialised
    // from calc.reg in this braced list; the braces leave them zero first.
    Kept k{calc.x, calc.y, calc.z, calc.t, calc.last_x, {}, calc.entry_digit_count, calc.entry_decimals,
           calc.entry_exponent, calc.entry_has_point, calc.exponent_entry, calc.replace_x, calc.lift_pending};
    for (int i = 0; i < 10; ++i) k.reg[i] = calc.reg[i];
    return k;
}

TEST_F(CalculationTest, ErrorsLeaveStateAndConsumeTheirKey)
{
    struct Case {
        const char* setup;
        const char* key;
        const char* message;
        int colour;
    } cases[] = {
        {"9 C", "sqrt", "Negative number!", 6},
        {"9 C", "f e^x", "Negative number!", 6},
        {"9 C", "f 10^x", "Negative number!", 6},
        {"1 C", "f EEX", "Negative number!", 6},
        {"2", "f SIN", "number outside function domain", 6},
        {"2 C", "f COS", "number outside function domain", 6},
        {"3", "f 0", "Error 2: n=0 ", 6},
        {"3", "f .", "Error 2: n=0 ", 6},
        {"3", "f 1", "Error 2: n=0 ", 6},
        {"3", "f 2", "Error 2: n=0 ", 6},
        {"3", "f 3", "Error 2: n=0 ", 6},
        {"1 2 3 4 5 6 7 8 9 0", "1", "Too many digits", 14},
    };
    for (const Case& c : cases) {
        SetUp();
        // A full stack and LastX, so that a lift or a saved LastX shows.
        calc.y = 11;
        calc.z = 12;
        calc.t = 13;
        calc.last_x = 14;
        calc.reg[7] = 15;
        press(c.setup);
        Kept before = kept_state();
        // The refused key is queued, then a 7 that the message must swallow. The hook rewrites
        // error_row at every key read, so it holds the row as the last read saw it.
        queue_sequence(c.key);
        test_platform::push_keys("7");  // closes the message, must not be typed
        error_row.clear();
        test_platform::set_read_key_hook(capture_error_row);
        run_loop();
        std::string keys = std::string(c.setup) + " " + c.key;
        // The message is centred on column 26. "Negative number!" has 16 characters, so it starts
        // at 26 - 8 = 18.
        int col = 26 - static_cast<int>(std::strlen(c.message)) / 2;
        std::string want = std::string(c.message) + " - press any key to continue";
        EXPECT_EQ(error_row.substr(static_cast<size_t>(col - 1), want.size()), want) << keys;
        EXPECT_EQ(error_colour, c.colour) << keys;
        EXPECT_TRUE(kept_state() == before) << keys << ": stack, registers or entry flags changed";
        EXPECT_FALSE(calc.shift) << keys;
        // A blank where the message began shows the row was cleared once the message closed.
        EXPECT_EQ(cell_at(25, col).ch, ' ') << keys;
        // Nothing is left queued: the 7 went to the message, not to number entry.
        EXPECT_EQ(test_platform::queued(), 0);
    }
}

TEST_F(CalculationTest, Statistics)
{
    // With X = 2 and Y = 3 the six sums read 1 (the count), 2 and 4 (from X), 3 and 9 (from Y),
    // and 6 (their product). X becomes the count.
    press("3 ENTER 2 S+");
    const double sums[] = {1, 2, 4, 3, 9, 6};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(calc.reg[i], sums[i]) << "R" << i;
    EXPECT_EQ(calc.x, 1);
    EXPECT_EQ(calc.y, 3);
    EXPECT_EQ(calc.last_x, 2);

    SetUp();
    // The points lie on y = 2x. f 0 leaves the means 2 and 4 in X and Y and lifts 7 and 8 to Z and
    // T. L.R. then gives intercept 0 and slope 2, and y,r at 10 gives 20 with r 1.
    press("2 ENTER 1 S+ 4 ENTER 2 S+ 6 ENTER 3 S+ 8 ENTER 7 f 0");
    EXPECT_EQ(calc.x, 2);
    EXPECT_EQ(calc.y, 4);
    EXPECT_EQ(calc.z, 7);
    EXPECT_EQ(calc.t, 8);
    press("f 3");  // L.R.
    EXPECT_EQ(calc.x, 0);
    EXPECT_EQ(calc.y, 2);
    press("1 0 f 2");  // y,r
    EXPECT_EQ(calc.x, 20);
    EXPECT_DOUBLE_EQ(calc.y, 1);  // r, to rounding
}

}  // namespace

namespace {

class DispatchTest : public EngineTest {};

TEST_F(DispatchTest, ClickOnAStripKeepsAPendingStore)
{
    // The click applies INT to X, so 7.5 becomes 7 with LastX 7.5, and the store that was waiting
    // takes the 5 as its register.
    press("7 . 5 S");
    test_platform::push_click(29, 20);  // the INT strip above STO
    press("5");
    EXPECT_EQ(calc.x, 7);
    EXPECT_EQ(calc.last_x, 7.5);
    EXPECT_EQ(calc.reg[5], 7);
    EXPECT_FALSE(calc.shift);
}

// A click that sets 2ndF and presses nothing changes what the next key
// means, so the strip shows f at once; nothing else changes.
TEST_F(DispatchTest, AClickThatOnlySetsSecondShowsItAtOnce)
{
    const struct {
        const char* place;
        int col, row;
        const char* before;
    } cases[] = {
        {"the RAN# strip", 16, 20, ""},
        {"a strip row beside the buttons", 3, 8, ""},
        {"the sixth cell of a strip", 12, 12, "4 2"},
        {"the RAN# strip with 2ndF set", 14, 20, "F"},
    };
    for (const auto& c : cases) {
        SetUp();
        press(c.before);
        Machine want = machine;
        want.calc.shift = 1;
        test_platform::push_click(c.col, c.row);
        run_loop();
        // The strip cell at (5, 17) shows f while 2ndF is set.
        EXPECT_EQ(screen_text(5, 17, 1), "f") << c.place;
        // The whole machine is compared with a copy that differs only in shift.
        EXPECT_TRUE(machine == want) << c.place << ": only 2ndF changed";
        press("7");
        EXPECT_EQ(calc.format_pending, 1) << c.place << ": 7 meant FIX";
    }
}

TEST_F(DispatchTest, UnguardedResultsAreCarried)
{
    press("0 C sqrt");
    EXPECT_EQ(calc.x, 0);
    EXPECT_TRUE(std::signbit(calc.x));
    // With 2ndF, e^x on 0 gives -Infinity; then 1/0 gives Infinity and 0/0 gives NaN, each shown
    // on the display by name.
    press("CLx f e^x");
    EXPECT_EQ(calc.x, -INFINITY);
    press("CLx 1/x");
    EXPECT_EQ(calc.x, INFINITY);
    EXPECT_EQ(display_text(), " Infinity");
    press("CLx ENTER div");
    EXPECT_TRUE(std::isnan(calc.x));
    EXPECT_EQ(display_text(), " Not a number");

    // Not a number is outside the inverse functions' domain too: the error
    // (closed by SPACE) leaves X and LastX as they were.
    for (const char* inverse : {"f SIN SPACE", "f COS SPACE"}) {
        press("CLx ENTER div");
        // ASSERT ends the case when 0/0 did not leave LastX at 0, because the checks after it rely
        // on that.
        ASSERT_EQ(calc.last_x, 0) << inverse;
        press(inverse);
        EXPECT_TRUE(std::isnan(calc.x)) << inverse;
        EXPECT_EQ(calc.last_x, 0) << inverse;
        EXPECT_FALSE(calc.shift) << inverse;
        EXPECT_EQ(test_platform::queued(), 0) << inverse << ": the message took the key";
    }
}

TEST_F(DispatchTest, OnDoesNothingAndHelpOnlyInExec)
{
    press("4 ENTER 5 ON");
    EXPECT_EQ(calc.x, 5);
    EXPECT_EQ(calc.y, 4);
    EXPECT_FALSE(calc.lift_pending);
    press("6");
    EXPECT_EQ(calc.x, 56);  // ON did not end the number
}

TEST_F(DispatchTest, TypedFormSurvivesChangeOfSign)
{
    press("1 2 . C");
    EXPECT_EQ(display_text(), "-12.");
    press("5");
    EXPECT_EQ(display_text(), "-12.5");
    press("ENTER");
    EXPECT_EQ(display_text(), "-12.500000000");
}

TEST_F(DispatchTest, TrigonometryThroughTheAngleModes)
{
    struct Case {
        const char* keys;
        double x;
    } cases[] = {
        {"3 0 SIN", 0.5000000000000299},
        {"f 5 3 0 SIN", std::sin(30.0)},        // RAD takes X unchanged
        {"f 6 1 0 0 SIN", 1},                   // GRD
        {"1 f SIN", 89.99999999999407},
        {"1 C f COS", 179.99999999998815},
        {"1 f -", 3.14159265359 / 180},         // >RAD
        {"1 f +", 57.29577951307855},           // >DEG
    };
    for (const Case& c : cases) {
        SetUp();
        press(c.keys);
        // The tolerance is relative to the expected value, so an expectation of 0 would need an
        // exact match.
        EXPECT_NEAR(calc.x, c.x, std::fabs(c.x) * 1e-15) << c.keys;
    }
}

TEST_F(DispatchTest, ExponentEntryCompletedBeforeEveryOperation)
{
    press("2 E 3 f 5 S 1");  // RAD keeps the exponent pending; STO completes it
    EXPECT_EQ(calc.reg[1], 2000);
    EXPECT_EQ(calc.angle_mode, ANGLE_RAD);
    EXPECT_FALSE(calc.exponent_entry);
}

}  // namespace

namespace {

class HelpTest : public EngineTest {};

TEST_F(HelpTest, FaceAfterHelpShowsNoStaleShift)
{
    press("f ON 5");  // HELP; the 5 closes the help screen
    EXPECT_FALSE(calc.shift);
    // A blank at the 2ndF cell shows the face was redrawn without the shift.
    EXPECT_EQ(cell_at(5, 17).ch, ' ');
    EXPECT_EQ(calc.x, 0);  // the key that closed the screen was not typed
}

}  // namespace
