/*
 * Checks what the calculator draws on the test platform's surface: the number window in each
 * display format and entry state, the status strip, the stack window, the centred error line and
 * the mantissa view. Most tests set `calc` fields directly, call one drawing routine and read the
 * cells back through the screen dump helpers. `DisplayAfterKeys` instead drives keys through the
 * real input loop and calls `SetUp` again before each case to start fresh. The error line tests
 * rely on the test platform's starvation handler to look at the screen while a wait is blocked.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "app/face_waits.h"
#include "app/views.h"
#include "engine/machine.h"
#include "engine/view_state.h"
#include "platform/platform.h"
#include "platform/surface.h"
#include "platform/test_platform.h"
#include "screen/display.h"
#include "screen/info_screens.h"
#include "screen/number_text.h"
#include "tests/engine_fixture.h"
#include "tests/fresh_state.h"
#include "tests/screen_dump.h"

namespace {

// Used for the infinity and not-a-number cases of each format and of the stack window.
constexpr double INF = std::numeric_limits<double>::infinity();
constexpr double NOT_A_NUMBER = std::numeric_limits<double>::quiet_NaN();


// Every test starts from `reset_all_state`, called here with no starvation callback, unlike
// `EngineTest`, which passes one.
class Display : public ::testing::Test {
protected:
    void SetUp() override { reset_all_state(); }
};

// One row of the number window table. Every field after `shown` defaults to zero or `MODE_EXEC`,
// so most rows give only the format, digit count, `x` and the expected text.
struct NumberCase {
    const char* what;
    DisplayFormat format;
    int16_t digits;
    double x;
    const char* shown;
    uint8_t typed = 0;  // show_as_typed
    uint8_t point = 0;  // entry_has_point
    // Copied into `calc.entry_decimals`; 300 tests a count that is out of range.
    int16_t decimals = 0;
    uint8_t eex = 0;  // exponent_entry
    // Copied into `calc.entry_exponent`; it is shown only when `eex` is set.
    int16_t exponent = 0;
    CalcMode mode = MODE_EXEC;
    // Copied into `calc.cur_row`, which matters only in `MODE_PRGM` rows.
    int16_t row = 0;
};

// Worked bounds: with 2 digits, 999999999999 stays fixed but 1e12 and 1e-12 switch to E form,
// while 0.00001 and zero stay fixed. ENG shows 1000 and 1e6 as 1000.000 with exponents E000 and
// E003, and a negative exponent takes the sign in place of one digit. A digit count of 99 shows
// nine decimals and -4 shows none.
const NumberCase number_cases[] = {
    {"FIX zero", FORMAT_FIX, 9, 0.0, " 0.000000000"},
    {"FIX keeps fixed form down to tiny values", FORMAT_FIX, 2, 0.00001, " 0.00"},
    {"FIX upper bound exclusive", FORMAT_FIX, 2, 1e12, " 1.00E+12"},
    {"FIX lower bound exclusive", FORMAT_FIX, 2, 1e-12, " 1.00E-12"},
    {"FIX just below the upper bound", FORMAT_FIX, 2, 999999999999.0, " 999999999999.00"},
    {"FIX 0", FORMAT_FIX, 0, 5.0, " 5"},
    {"FIX 0 after a typed point", FORMAT_FIX, 0, 5.0, " 5.", 0, 1},
    {"FIX exact half rounds up", FORMAT_FIX, 0, 2.5, " 3"},
    {"FIX negative exact half", FORMAT_FIX, 2, -0.125, "-0.13"},
    {"FIX corrupted digit count", FORMAT_FIX, 99, 1.0, " 1.000000000"},
    {"FIX negative digit count", FORMAT_FIX, -4, 1.0, " 1"},
    {"SCI", FORMAT_SCI, 4, -12345.678, "-1.2346E+04"},
    {"SCI exact half of a big integer", FORMAT_SCI, 0, 2.5e20, " 3E+20"},
    {"ENG 1000 is not divided", FORMAT_ENG, 3, 1000.0, " 1000.000E000"},
    {"ENG 1e6", FORMAT_ENG, 3, 1e6, " 1000.000E003"},
    {"ENG 1", FORMAT_ENG, 3, 1.0, " 1.000E000"},
    {"ENG 0.001", FORMAT_ENG, 3, 0.001, " 1.000E-03"},
    {"ENG -0.5", FORMAT_ENG, 3, -0.5, "-500.000E-03"},
    {"ENG -12345", FORMAT_ENG, 3, -12345.0, "-12.345E003"},
    {"ENG zero", FORMAT_ENG, 3, 0.0, " 0.000E000"},
    {"ENG 2", FORMAT_ENG, 2, 12345.6, " 12.35E003"},
    {"ENG rounding is not renormalised", FORMAT_ENG, 3, 999.9996, " 1000.000E000"},
    {"ENG three-digit exponents", FORMAT_ENG, 3, 5e-306, " 5.000E-306"},
    {"ENG big positive exponent", FORMAT_ENG, 3, 2e300, " 2.000E300"},
    {"typed point shows", FORMAT_FIX, 9, 12.0, " 12.", 1, 1, 0},
    {"typed decimal", FORMAT_FIX, 9, 12.5, " 12.5", 1, 1, 1},
    {"typed in SCI still as typed", FORMAT_SCI, 2, 12.5, " 12.5", 1, 1, 1},
    {"corrupted entry decimals", FORMAT_FIX, 9, 1.5, " 1.500000000", 1, 1, 300},
    {"exponent field at column 35", FORMAT_FIX, 9, 1.0, " 1               E+005", 0, 0, 0, 1, 5},
    {"negative exponent", FORMAT_FIX, 9, 1.0, " 1               E-005", 0, 0, 0, 1, -5},
    {"long typed X still fits", FORMAT_FIX, 9, 1e24, " 999999999999999983222784", 1},
    {"huge typed X falls back to E form", FORMAT_FIX, 9, -1e300, "-1.000000000E+300", 1},
    {"huge X under EEX", FORMAT_FIX, 9, 1e300, " 1.000000000E+300E+002", 0, 0, 0, 1, 2},
    {"FIX infinity", FORMAT_FIX, 9, INF, " Infinity"},
    {"SCI minus infinity", FORMAT_SCI, 9, -INF, "-Infinity"},
    {"ENG infinity ends", FORMAT_ENG, 3, INF, " Infinity"},
    {"ENG not a number", FORMAT_ENG, 3, NOT_A_NUMBER, " Not a number"},
    {"FIX not a number", FORMAT_FIX, 3, NOT_A_NUMBER, " Not a number"},
    {"infinity under EEX", FORMAT_FIX, 9, INF, " Infinity        E+003", 0, 0, 0, 1, 3},
    {"PRGM shows the empty top row", FORMAT_FIX, 9, 5.0, "00-", 1, 0, 0, 0, 0, MODE_PRGM},
    {"PRGM shows a filler row", FORMAT_FIX, 9, 5.0, "07-    22 00", 0, 0, 0, 0, 0, MODE_PRGM, 7},
};

// Besides the text, each case checks that row 3 from column 15 stays blank and that column 43 of
// row 4 is untouched. It also checks the colours at (4,18) and that the one-shot `show_as_typed`
// was cleared.
TEST_F(Display, NumberWindowText)
{
    for (const NumberCase& c : number_cases) {
        // The surface and `calc` are reset for each case because all cases share one `SetUp`.
        surface_reset();
        reset_calc_state();
        calc.display_format = c.format;
        calc.display_digits = c.digits;
        calc.x = c.x;
        calc.show_as_typed = c.typed;
        calc.entry_has_point = c.point;
        calc.entry_decimals = c.decimals;
        calc.exponent_entry = c.eex;
        calc.entry_exponent = c.exponent;
        calc.calc_mode = c.mode;
        calc.cur_row = c.row;
        show_live_calculator();
        EXPECT_EQ(display_text(), c.shown) << c.what;
        // Row 3 is read across 28 columns, from 15 to 42.
        EXPECT_EQ(trimmed(screen_text(3, 15, 28)), "") << c.what << ": row 3 stays blank";
        EXPECT_EQ(cell_at(4, 43).bg, 0) << c.what << ": drawn past the panel";
        EXPECT_EQ(cell_at(4, 18).bg, 3) << c.what;
        EXPECT_EQ(cell_at(4, 18).fg, 0) << c.what;
        EXPECT_EQ(calc.show_as_typed, 0) << c.what << ": the request is used up";
    }
}

// The first refresh shows the typed " 5." and clears `show_as_typed`. The second falls back to
// fixed form with 2 digits, " 5.00".
TEST_F(Display, EntryFormLastsOnlyOneRefresh)
{
    calc.x = 5.0;
    calc.entry_has_point = 1;
    calc.entry_decimals = 0;
    calc.show_as_typed = 1;
    calc.display_digits = 2;
    show_live_calculator();
    EXPECT_EQ(display_text(), " 5.");
    show_live_calculator();
    EXPECT_EQ(display_text(), " 5.00");
}

// Pending flags and modes go in; the expected text of each strip field comes out.
struct StatusCase {
    uint8_t shift, sto, rcl;
    AngleMode angle;
    DisplayFormat format;
    CalcMode mode;
    const char* f;
    const char* prefix;
    const char* angle_text;
    const char* format_text;
    const char* mode_text;
};

// Fields sit at fixed columns of row 5: `f` at 17, prefix at 21, angle at 26, format at 31 and
// mode at 36. The fourth case has both STO and RCL pending and expects STO.
TEST_F(Display, StatusStrip)
{
    const StatusCase cases[] = {
        {0, 0, 0, ANGLE_DEG, FORMAT_FIX, MODE_EXEC, " ", "   ", "DEG", "FIX", "RUN "},
        {1, 1, 0, ANGLE_RAD, FORMAT_SCI, MODE_PRGM, "f", "STO", "RAD", "SCI", "PRGM"},
        {0, 0, 1, ANGLE_GRD, FORMAT_ENG, MODE_RUN, " ", "RCL", "GRD", "ENG", "EXEC"},
        {0, 1, 1, ANGLE_DEG, FORMAT_FIX, MODE_EXEC, " ", "STO", "DEG", "FIX", "RUN "},
    };
    for (const StatusCase& c : cases) {
        surface_reset();
        calc.shift = c.shift;
        calc.sto_pending = c.sto;
        calc.rcl_pending = c.rcl;
        calc.angle_mode = c.angle;
        calc.display_format = c.format;
        calc.calc_mode = c.mode;
        draw_status_line(calc);
        EXPECT_EQ(screen_text(5, 17, 1), c.f);
        EXPECT_EQ(screen_text(5, 21, 3), c.prefix);
        EXPECT_EQ(screen_text(5, 26, 3), c.angle_text);
        EXPECT_EQ(screen_text(5, 31, 3), c.format_text);
        EXPECT_EQ(screen_text(5, 36, 4), c.mode_text);
        // The whole strip, columns 15 to 42, must carry background 3 and foreground 0, with
        // columns 14 and 43 left alone.
        for (int col = 15; col <= 42; ++col) {
            EXPECT_EQ(cell_at(5, col).bg, 3) << "column " << col;
            EXPECT_EQ(cell_at(5, col).fg, 0) << "column " << col;
        }
        EXPECT_EQ(cell_at(5, 14).bg, 0);
        EXPECT_EQ(cell_at(5, 43).bg, 0);
    }
}

// `show_live_calculator` draws the stack window only while `view_state.stack_window_shown` is set.
// Row 5 from column 45 is the X line.
TEST_F(Display, RefreshRedrawsAnOpenStackWindow)
{
    calc.x = 3.5;
    show_live_calculator();
    EXPECT_EQ(cell_at(5, 45).bg, 0) << "closed window is not drawn";
    view_state.stack_window_shown = 1;
    show_live_calculator();
    EXPECT_EQ(screen_text(5, 45, 28), "     X:0000000003.5000000000");
}

// These tests go through `EngineTest`, so an empty key queue during a wait fails the test.
class DisplayAfterKeys : public EngineTest {};

// A press that changes the strip without a refresh still leaves it saying
// what the calculator has; the number stays as it was shown.
TEST_F(DisplayAfterKeys, TheStripFollowsEveryPress)
{
    const struct {
        const char* keys;
        const char* strip;
        const char* shown;
    } cases[] = {
        {"1 . 5 S G", "DEG  FIX  RUN", " 1.5"},  // GTO ends a pending STO
        {"1 . 5 R G", "DEG  FIX  RUN", " 1.5"},  // or RCL
        {"1 . 5 S", "STO  DEG  FIX  RUN", " 1.5"},
        {"P/R S G", "DEG  FIX  PRGM", "00-"},  // a recorded GTO too
        {"P/R f ?", "DEG  FIX  PRGM", "00-"},  // HELP ends 2ndF in PRGM mode
    };
    for (const auto& c : cases) {
        // `SetUp` is called again so each case starts from fresh state inside one test.
        SetUp();
        press(c.keys);
        EXPECT_EQ(strip_text(), c.strip) << c.keys;
        EXPECT_EQ(display_text(), c.shown) << c.keys << ": the number as it was";
    }
}

// A screen or message that closes while a number is being typed leaves it
// shown as typed, the press it closed in included; typing goes on.
TEST_F(DisplayAfterKeys, ANumberBeingTypedStaysTypedAfterAScreenOrMessage)
{
    // The `more` keys prove typing resumed: "1 . 5" then "2" gives 1.52. With STO waiting the "2"
    // leaves x at 1.5. After "1 E 5" the "2" extends the exponent to 52.
    const struct {
        const char* what;
        const char* keys;
        const char* shown;
        const char* more;
        double x;  // after more
    } cases[] = {
        {"help screen", "1 . 5 H ESC", " 1.5", "2", 1.52},
        {"registers screen", "1 . 5 M SPACE", " 1.5", "2", 1.52},
        {"back side", "1 . 5 B SPACE", " 1.5", "2", 1.52},
        {"tape", "1 . 5 V ESC", " 1.5", "2", 1.52},
        {"HELP pressed", "1 . 5 HELP SPACE", " 1.5", "2", 1.52},
        {"MEM pressed: its refresh follows the listing", "1 . 5 MEM SPACE", " 1.5", "2", 1.52},
        {"a refused press", "1 . 5 C Q SPACE", "-1.5", "2", -1.52},
        {"too many digits", "1 2 3 4 5 6 7 8 9 0 1 SPACE", " 1234567890", "ENTER", 1234567890},
        {"STO waiting", "1 . 5 S H ESC", " 1.5", "2", 1.5},
        {"an exponent", "1 E 5 H ESC", " 1               E+005", "2 ENTER", 1e52},
    };
    for (const auto& c : cases) {
        SetUp();
        press(c.keys);
        EXPECT_EQ(display_text(), c.shown) << c.what;
        press(c.more);
        EXPECT_DOUBLE_EQ(calc.x, c.x) << c.what;
    }
}

// What was shown finished stays finished, and the typed form is held only
// until the next key: 2ndF then shows the number finished, as it would
// without the screen.
TEST_F(DisplayAfterKeys, TheTypedFormIsHeldOnlyUntilTheNextKey)
{
    // Plain function pointers, from captureless lambdas, let a case mix `press` with a queued
    // paste.
    const struct {
        const char* what;
        void (*keys)();
        const char* shown;
    } cases[] = {
        {"a finished number", [] { press("1 . 5 ENTER H ESC"); }, " 1.500000000"},
        {"2ndF after the screen", [] { press("1 . 5 H ESC f"); }, " 1.500000000"},
        {"ENTER after a refused paste", [] {
             press("1 . 5");
             // The paste is queued between the digits and "SPACE ENTER"; the finished form "
             // 1.500000000" must still follow ENTER.
             test_platform::push_paste("abc");
             press("SPACE ENTER");
         }, " 1.500000000"},
    };
    for (const auto& c : cases) {
        SetUp();
        c.keys();
        EXPECT_EQ(display_text(), c.shown) << c.what;
    }
}

// Global because the starvation handler is a plain function with no context. It records the row 25
// text, the colours at column 18 and the present count at the moment a wait starves.
struct ErrorLineSeen {
    bool seen = false;
    std::string text;
    int fg = -1, bg = -1;
    int presents = 0;
} error_line;

// Called by the test platform when the open wait finds no queued key.
void capture_error_line()
{
    error_line.seen = true;
    error_line.text = screen_text(25, 1, 80);
    error_line.fg = cell_at(25, 18).fg;
    error_line.bg = cell_at(25, 18).bg;
    error_line.presents = test_platform::present_count();
}

// The message is on screen exactly while it waits for its key; with no key
// queued the test platform's starvation handler sees that moment.
TEST_F(Display, ErrorMessageIsCentredWhileItWaits)
{
    // Reset because the global record would otherwise carry over from an earlier test.
    error_line = ErrorLineSeen{};
    test_platform::set_starve_handler(capture_error_line);
    wait_on_error(ERROR_NEGATIVE);
    // The queue is empty, so the wait starves at once and `capture_error_line` sees the message on
    // screen.
    serve_open_wait();
    ASSERT_TRUE(error_line.seen);
    // The message is 44 characters long, columns 18 to 61, after 17 blanks, and the rest of the 80
    // columns are blank.
    std::string expected = std::string(17, ' ') + "Negative number! - press any key to continue";
    expected += std::string(80 - expected.size(), ' ');
    EXPECT_EQ(error_line.text, expected) << "starts at column 18, ends at column 61";
    EXPECT_EQ(error_line.fg, 6);
    EXPECT_EQ(error_line.bg, 0);
    // A nonzero count means a frame was presented before the wait began.
    EXPECT_GT(error_line.presents, 0) << "shown before the wait";
}

// Two keys are queued: the UP key is taken by the message, leaving exactly the 'q'. Afterwards all
// 80 cells of row 25 are blanks on background 0.
TEST_F(Display, ErrorMessageTakesOneKeyAndClearsTheRow)
{
    test_platform::push_key(named_key(KeyName::up));
    test_platform::push_keys("q");
    wait_on_error(ERROR_TOO_MANY_DIGITS);
    serve_open_wait();
    EXPECT_EQ(test_platform::queued(), 1);
    EXPECT_EQ(platform->read_key(), char_key('q'));
    for (int col = 1; col <= 80; ++col) {
        EXPECT_EQ(cell_at(25, col).ch, ' ') << "column " << col;
        EXPECT_EQ(cell_at(25, col).bg, 0) << "column " << col;
    }
}

// Ten mantissa digits with no sign or point. 9.99999999996 rounds at the tenth digit and the carry
// turns every 9 into 0, giving 1000000000. 1.0009765625 is exactly 1+1/1024, so its digits
// 1000976562 followed by 5 round up to 563. -INF shows as "Infinity" with no sign.
TEST_F(Display, MantissaDigits)
{
    const struct {
        double v;
        const char* digits;
    } cases[] = {
        {2.0 / 3.0, "6666666667"},
        {0.0, "0000000000"},
        {-1234.5, "1234500000"},
        {9.99999999996, "1000000000"},  // the carry runs through every digit
        {1.0009765625, "1000976563"},   // an exact half rounds up
        {6.02e-300, "6020000000"},
        {-INF, "Infinity"},
        {NOT_A_NUMBER, "Not a number"},
    };
    for (const auto& c : cases) {
        // `format_mantissa_digits` writes into a buffer of `DISPLAY_TEXT_SIZE`.
        char out[DISPLAY_TEXT_SIZE];
        format_mantissa_digits(c.v, out);
        EXPECT_STREQ(out, c.digits) << c.v;
    }
}

TEST_F(Display, MantissaRequestShowsForThreeSecondsThenTheNumber)
{
    calc.x = 2.0 / 3.0;
    press("f CLx");  // PREFX
    // "f CLx" shows the digits and waits on the test clock, which stands at 3000 ms once the wait
    // ends.
    EXPECT_EQ(test_platform::now_ms(), 3000u);
    EXPECT_GT(test_platform::present_count(), 0) << "the digits must reach the screen before the wait";
    EXPECT_EQ(calc.show_mantissa, 0);
    EXPECT_EQ(display_text(), " 0.666666667");
    // A second refresh and loop leave the clock at 3000, so `show_mantissa` was a one-shot
    // request.
    show_live_calculator();
    run_loop();
    EXPECT_EQ(test_platform::now_ms(), 3000u) << "one-shot request";
}

// Fixed form pads to ten integer digits with ten decimals, and a minus sign takes the first
// padding place. 1e12 is still fixed, but 1000000000500 and 1e15 use E form, as do 9e-13 and zero,
// while 1e-12 shows as all zeros. 1/2048 is exactly 0.00048828125, so it rounds up to ...4882813.
TEST_F(Display, StackWindowFormats)
{
    const struct {
        double v;
        const char* shown;
    } cases[] = {
        {0.0, "0.000000000E+00"},
        {3.5, "0000000003.5000000000"},
        {-2.0, "-000000002.0000000000"},
        {1e15, "1.000000000E+15"},
        {1e12, "1000000000000.0000000000"},
        {1e-12, "0000000000.0000000000"},
        {9e-13, "9.000000000E-13"},
        {-1e300, "-1.000000000E+300"},
        {-INF, "-INF"},
        {NOT_A_NUMBER, "NAN"},
        // Exact halves round up, where printf would take the even neighbour.
        {1.0 / 2048, "0000000000.0004882813"},
        {-1.0 / 2048, "-000000000.0004882813"},
        {1000000000500.0, "1.000000001E+12"},
    };
    // The labels fill rows 2 to 6 in this order, each 7 columns wide.
    const char* labels[] = {"     T:", "     Z:", "     Y:", "     X:", "Last X:"};
    for (const auto& c : cases) {
        surface_reset();
        // All five registers hold the same value, so every line must show the same text after its
        // label.
        calc.t = calc.z = calc.y = calc.x = calc.last_x = c.v;
        show_stack_window(calc);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(trimmed(screen_text(2 + i, 45, 33)), std::string(labels[i]) + c.shown) << c.v;
        // The window's background 7 spans (2,45) to (6,77); column 78 and row 7 stay untouched.
        EXPECT_EQ(cell_at(2, 45).bg, 7);
        EXPECT_EQ(cell_at(6, 77).bg, 7);
        EXPECT_EQ(cell_at(4, 45).fg, 0);
        EXPECT_EQ(cell_at(4, 78).bg, 0) << "nothing past column 77";
        EXPECT_EQ(cell_at(7, 45).bg, 0) << "nothing below row 6";
    }
}

}  // namespace
