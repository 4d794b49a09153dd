// Running stored programs through the input loop, and stepping them with SST.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/input_loop.h"
#include "app/views.h"
#include "platform/platform.h"
#include "platform/surface.h"
#include "platform/test_platform.h"
#include "engine/machine.h"
#include "engine/program_memory.h"
#include "screen/display.h"
#include "tests/engine_fixture.h"
#include "tests/screen_dump.h"

namespace {

class ProgramExecutionTest : public EngineTest {};

// The mode field of the status strip.
std::string mode_text() { return screen_text(5, 36, 4); }

// Records keys as a program and leaves PRGM mode (pointer on row 0).
void record(const std::string& keys) { press("P/R " + keys + " P/R"); }

TEST_F(ProgramExecutionTest, EmptyProgramRunsTheFillerAndStops)
{
    press("7");
    queue_sequence("R/S");
    ASSERT_EQ(poll_input(), 0);
    EXPECT_EQ(calc.calc_mode, MODE_RUN);
    EXPECT_EQ(mode_text(), "EXEC");
    ASSERT_EQ(poll_input(), 0);
    EXPECT_EQ(calc.calc_mode, MODE_EXEC);
    EXPECT_EQ(calc.cur_row, 0);
    EXPECT_EQ(mode_text(), "RUN ");
    EXPECT_EQ(calc.x, 7);
}

TEST_F(ProgramExecutionTest, RunStopsAfterRsAndContinuesFromThere)
{
    record("1 ENTER 2 + R/S");
    press("CLx R/S");
    EXPECT_EQ(calc.x, 3);
    EXPECT_EQ(calc.cur_row, 6);
    EXPECT_EQ(calc.calc_mode, MODE_EXEC);
    EXPECT_EQ(mode_text(), "RUN ");
    press("R/S");  // row 6 is the filler: back to row 0
    EXPECT_EQ(calc.cur_row, 0);
    EXPECT_EQ(calc.x, 3);
    EXPECT_EQ(calc.calc_mode, MODE_EXEC);
}

TEST_F(ProgramExecutionTest, GtoJumpsToItsTarget)
{
    record("GTO 0 3 7 8 GTO 0 0");
    press("CLx SST");
    EXPECT_EQ(calc.cur_row, 3);  // the next step executes row 3
    press("SST");
    EXPECT_EQ(calc.x, 8);
    EXPECT_EQ(calc.cur_row, 4);
    press("SST");  // GTO 00
    EXPECT_EQ(calc.cur_row, 0);

    SetUp();
    record("GTO 0 3 7 8 GTO 0 0");
    press("CLx R/S");
    EXPECT_EQ(calc.x, 8);  // row 2 was jumped over
    EXPECT_EQ(calc.cur_row, 0);
    EXPECT_EQ(calc.calc_mode, MODE_EXEC);
}

TEST_F(ProgramExecutionTest, ZeroTestSkipsTheNextRow)
{
    const struct {
        const char* x_keys;
        double x;
    } cases[] = {
        {"5", 8},
        {"0", 78},
        {"0 C", 78},  // -0 is zero too
        {"1 E C 9", 8},
    };
    for (const auto& c : cases) {
        SetUp();
        record("f * 7 8");
        press(c.x_keys);
        press("R/S");
        EXPECT_EQ(calc.x, c.x) << c.x_keys;
        EXPECT_EQ(calc.cur_row, 0) << c.x_keys;
        EXPECT_EQ(calc.calc_mode, MODE_EXEC) << c.x_keys;
    }
}

TEST_F(ProgramExecutionTest, NegativeZeroReallyIsNegative)
{
    press("0 C");
    EXPECT_EQ(calc.x, 0);
    EXPECT_TRUE(std::signbit(calc.x));
}

TEST_F(ProgramExecutionTest, LessOrEqualTestSkipsOrEndsTheRun)
{
    const struct {
        const char* stack;
        double x;
        int pointer;
    } cases[] = {
        {"1 ENTER 2", 2, 1},  // X > Y on row 3 of 4: skipping passes the end
        {"2 ENTER 1", 9, 0},  // X <= Y: row 4 runs, then the filler
        {"2 ENTER 2", 9, 0},
    };
    for (const auto& c : cases) {
        SetUp();
        record("x<->y x<->y f div 9");
        press(c.stack);
        press("R/S");
        EXPECT_EQ(calc.x, c.x) << c.stack;
        EXPECT_EQ(calc.cur_row, c.pointer) << c.stack;
        EXPECT_EQ(calc.calc_mode, MODE_EXEC) << c.stack;
        EXPECT_EQ(mode_text(), "RUN ") << c.stack;
    }
}

TEST_F(ProgramExecutionTest, TestsDoNothingInExecMode)
{
    press("1 ENTER 2 f div f *");
    EXPECT_EQ(calc.x, 2);
    EXPECT_EQ(calc.cur_row, 0);
    EXPECT_EQ(calc.calc_mode, MODE_EXEC);
}

// A pause starting at clock value `start` (unsigned: it may wrap).
void run_into_pause(uint32_t start)
{
    test_platform::set_clock(start);
    record("f R/S 7 R/S");
    press("3 ENTER");
    queue_sequence("R/S");
    ASSERT_EQ(poll_input(), 0);  // the click starts the run
    ASSERT_EQ(poll_input(), 0);  // row 1: PSE
    ASSERT_TRUE(calc.pause_active);
    ASSERT_EQ(calc.cur_row, 2);
}

TEST_F(ProgramExecutionTest, PauseHoldsTheRunForTwoClockSeconds)
{
    for (uint32_t start : {1'000'000'000u, 0x7FFFFFFFu, 0xFFFFFFFFu}) {
        SetUp();
        run_into_pause(start);
        uint32_t began = static_cast<uint32_t>(calc.pause_start);
        uint64_t began_ms = test_platform::now_ms();

        test_platform::push_keys("C");  // keys still work during the pause
        ASSERT_EQ(poll_input(), 0);
        EXPECT_EQ(calc.x, -3);

        int passes = 0;
        while (calc.pause_active && passes++ < 1000) {
            ASSERT_EQ(poll_input(), 0);
            EXPECT_EQ(calc.cur_row, 2) << "a step ran during the pause";
        }
        ASSERT_FALSE(calc.pause_active);
        EXPECT_GE(platform->clock_seconds() - began, 2u) << start;
        // Whole clock seconds: between one and two seconds, polled every 100 ms.
        EXPECT_LE(test_platform::now_ms() - began_ms, 2000u) << start;
        EXPECT_GE(test_platform::now_ms() - began_ms, 1000u) << start;
        run_loop();
        EXPECT_EQ(calc.x, 7) << start;
        EXPECT_EQ(calc.cur_row, 4) << start;
        EXPECT_EQ(calc.calc_mode, MODE_EXEC) << start;
    }
}

// A pause is slept out in one wait, which ends as the second that ends
// it begins, wherever in its second the pause began.
TEST_F(ProgramExecutionTest, PauseSleepsUntilTheSecondThatEndsIt)
{
    for (int into_second : {0, 1, 500, 999}) {
        SetUp();
        platform->delay_ms(into_second);
        run_into_pause(0xFFFFFFFFu);
        uint32_t began = static_cast<uint32_t>(calc.pause_start);
        ASSERT_EQ(poll_input(), 0);
        EXPECT_FALSE(calc.pause_active) << into_second;
        EXPECT_EQ(platform->clock_seconds() - began, 2u) << into_second;
        EXPECT_EQ(platform->clock_ms() % 1000, 0u) << into_second;
    }
}

// PSE ends 2ndF before it shows X: the pause must not be drawn with the
// shift indicator still lit, and in EXEC mode nothing redraws it afterwards.
TEST_F(ProgramExecutionTest, PauseIsShownWithoutTheShiftIndicator)
{
    press("5 f R/S");
    EXPECT_FALSE(calc.shift);
    EXPECT_EQ(screen_text(5, 17, 1), " ");
    EXPECT_EQ(calc.x, 5);
}

TEST_F(ProgramExecutionTest, RsDuringThePauseStopsTheRun)
{
    run_into_pause(1'000'000'000u);
    press("R/S");
    EXPECT_EQ(calc.calc_mode, MODE_EXEC);
    EXPECT_EQ(calc.cur_row, 2);
    EXPECT_EQ(calc.x, 3);
}

// A test that skips past the last row ends the run, but it still ran in
// RUN mode: a digit typed afterwards starts a new number.
TEST_F(ProgramExecutionTest, TestEndingTheRunStillEndsTheNumber)
{
    for (const char* test : {"f *", "f div"}) {
        SetUp();
        record(std::string("5 ") + test);
        press("CLx R/S");
        ASSERT_EQ(calc.calc_mode, MODE_EXEC) << test;
        ASSERT_EQ(calc.cur_row, 1) << test;
        press("3");
        EXPECT_EQ(calc.x, 3) << test;
        EXPECT_EQ(calc.y, 5) << test;
    }
}

std::string error_row;

void capture_error_and_answer()
{
    if (test_platform::queued() != 0) return;  // an ordinary key read
    error_row = screen_text(25, 1, 80);
    test_platform::push_keys("5");
}

TEST_F(ProgramExecutionTest, CalculationErrorWaitsForAKeyAndTheRunGoesOn)
{
    record("sqrt 7 R/S");
    press("9 C ENTER");
    test_platform::set_read_key_hook(capture_error_and_answer);
    press("R/S");
    EXPECT_NE(error_row.find("Negative number! - press any key to continue"), std::string::npos) << error_row;
    EXPECT_EQ(test_platform::queued(), 0);
    EXPECT_EQ(calc.x, 7);  // the 5 that closed the message was not typed
    EXPECT_EQ(calc.y, -9);
    EXPECT_EQ(calc.cur_row, 4);
    EXPECT_EQ(calc.calc_mode, MODE_EXEC);
}

TEST_F(ProgramExecutionTest, SstInExecModeRunsOneRow)
{
    record("STO + 1 f sqrt");
    press("2 STO 1 5 SST");
    EXPECT_EQ(calc.reg[1], 7);
    EXPECT_EQ(calc.x, 5);
    EXPECT_EQ(calc.cur_row, 2);
    EXPECT_EQ(calc.calc_mode, MODE_EXEC);
    EXPECT_EQ(mode_text(), "RUN ");

    // The stepped row holds a second function (the data-log test checks
    // the names the presses log).
    press("SST");
    EXPECT_EQ(calc.x, 25);
    EXPECT_EQ(calc.cur_row, 3);
    EXPECT_FALSE(calc.shift);
    EXPECT_EQ(calc.calc_mode, MODE_EXEC);
}

// A row can only come from a state file: R/S leaves the run, and SST,
// pressed by the row itself, must not step the row again.
TEST_F(ProgramExecutionTest, SstInsideARowThatStoppedTheRunDoesNothing)
{
    set_program_field(machine.program, 1, 1, "31");  // R/S
    set_program_field(machine.program, 1, 2, "32");  // SST
    calc.last_row = 1;
    for (const char* start : {"R/S", "SST"}) {
        press(std::string("CLx 5 G 0 0 ") + start);
        EXPECT_EQ(calc.cur_row, 2) << start;
        EXPECT_EQ(calc.calc_mode, MODE_EXEC) << start;
        EXPECT_EQ(calc.x, 5) << start;
    }
}

// Each step ends with a refresh: between steps the screen shows X in the
// display format, not as the row typed it.
TEST_F(ProgramExecutionTest, StepLeavesTheDisplayShowingX)
{
    record("7 8");
    queue_sequence("R/S");
    ASSERT_EQ(poll_input(), 0);
    ASSERT_EQ(poll_input(), 0);  // row 1
    EXPECT_EQ(calc.calc_mode, MODE_RUN);
    present_frame();  // a running program is drawn as a frame is shown
    EXPECT_EQ(screen_text(4, 18, 12), " 7.000000000");
    run_loop();
    EXPECT_EQ(screen_text(4, 18, 13), " 78.000000000");
}

// A running program's rows draw nothing, an open stack window included:
// the display is drawn when a frame is presented, and then shows the
// machine as it is; the stop is drawn at once.
TEST_F(ProgramExecutionTest, RowsDrawOnlyWhenAFrameIsShown)
{
    record("1 + GTO 0 1");
    press("0 ENTER k");
    draw_whole_face();
    queue_sequence("R/S");
    ASSERT_EQ(poll_input(), 0);
    ASSERT_EQ(calc.calc_mode, MODE_RUN);
    for (int pass = 0; pass < 100; ++pass) ASSERT_EQ(poll_input(), 0);  // the run's first frame
    uint64_t drawn = surface_generation();
    double x_drawn = calc.x;
    for (int pass = 0; pass < 301; ++pass) ASSERT_EQ(poll_input(), 0);  // the fake clock stands still
    EXPECT_EQ(surface_generation(), drawn) << "rows between frames drew into the surface";
    ASSERT_EQ(calc.calc_mode, MODE_RUN);
    ASSERT_NE(calc.x, x_drawn);
    present_frame();
    std::string frame = dump_screen();
    draw_whole_face();
    show_live_calculator();  // the live machine drawn afresh
    EXPECT_EQ(frame, dump_screen()) << "the frame shows the machine as it is";
    queue_sequence("R/S");
    run_loop();
    std::string stop = dump_screen();
    draw_whole_face();
    show_live_calculator();
    EXPECT_EQ(stop, dump_screen()) << "the stop";
    EXPECT_EQ(mode_text(), "RUN ");
}

// A run refreshes after every press and every row, and most of those
// refreshes find nothing changed; whatever one thing did change, the panel
// must end up as a fresh drawing of the same state would be.
std::string panel_text() { return screen_text(3, 15, 28) + screen_text(4, 15, 28) + screen_text(5, 15, 28); }

void draw_over_the_panel()
{
    text_window(3, 15, 5, 42);
    clear_window();
}

TEST_F(ProgramExecutionTest, RefreshRedrawsWhateverChanged)
{
    using Change = void (*)();
    auto nothing = [] {};
    auto typing = [] { calc.show_as_typed = 1; };
    auto typing_exponent = [] { calc.exponent_entry = 1; };
    static constexpr Change typing_after_point = [] {
        calc.show_as_typed = 1;
        calc.entry_has_point = 1;
    };
    auto no_decimals = [] { calc.display_digits = 0; };
    auto programming = [] { calc.calc_mode = MODE_PRGM; };
    const struct {
        const char* what;
        Change before;  // the state of the first refresh
        Change change;  // then one thing changes before the second
    } cases[] = {
        {"nothing", nothing, nothing},
        {"typed form ends", typing, nothing},
        {"typed form starts", nothing, typing},
        {"shift", nothing, [] { calc.shift = 1; }},
        {"STO", nothing, [] { calc.sto_pending = 1; }},
        {"RCL", nothing, [] { calc.rcl_pending = 1; }},
        {"angle", nothing, [] { calc.angle_mode = ANGLE_GRD; }},
        {"format", nothing, [] { calc.display_format = FORMAT_SCI; }},
        {"digits", nothing, [] { calc.display_digits = 2; }},
        {"mode", nothing, [] { calc.calc_mode = MODE_EXEC; }},
        {"x", nothing, [] { calc.x = 6; }},
        {"sign of zero", nothing, [] { calc.x = -0.0; }},
        {"point", no_decimals, [] { calc.entry_has_point = 1; }},
        {"decimals", typing_after_point,
         [] {
             typing_after_point();
             calc.entry_decimals = 3;
         }},
        {"exponent entry", nothing, typing_exponent},
        {"exponent", typing_exponent, [] { calc.entry_exponent = 5; }},
        {"panel drawn over", nothing, draw_over_the_panel},
        {"program row", programming, [] { set_program_field(machine.program, 1, 2, "23"); }},
        {"pointer", programming, [] { calc.cur_row = 2; }},
    };
    for (const auto& c : cases) {
        SetUp();
        calc.x = 0.0;
        calc.calc_mode = MODE_RUN;
        calc.cur_row = 1;
        c.before();
        show_live_calculator();
        c.change();
        CalcState changed = calc;
        show_live_calculator();
        std::string after = panel_text();

        calc = changed;
        surface_reset();
        show_live_calculator();
        EXPECT_EQ(after, panel_text()) << c.what;
    }
}

TEST_F(ProgramExecutionTest, FullProgramWrapsToRowZero)
{
    record(repeated("T", 99));
    ASSERT_EQ(calc.last_row, 99);
    press("1 ENTER 2 ENTER 3 ENTER 4 R/S");
    EXPECT_EQ(calc.cur_row, 0);
    EXPECT_EQ(calc.calc_mode, MODE_EXEC);
    // 99 roll-downs: three modulo four.
    EXPECT_EQ(calc.x, 1);
    EXPECT_EQ(calc.y, 4);
    EXPECT_EQ(calc.z, 3);
    EXPECT_EQ(calc.t, 2);

    press("G 9 9 SST");
    EXPECT_EQ(calc.cur_row, 0);
    EXPECT_EQ(calc.x, 4);
    EXPECT_EQ(calc.calc_mode, MODE_EXEC);
}

TEST_F(ProgramExecutionTest, EndlessLoopRunsUntilRs)
{
    record("1 + GTO 0 1");
    press("CLx");
    queue_sequence("R/S");
    for (int pass = 0; pass < 301; ++pass) ASSERT_EQ(poll_input(), 0);
    EXPECT_EQ(calc.calc_mode, MODE_RUN);
    EXPECT_EQ(calc.x, 100);  // three rows a turn
    // The pass runs row 1 once more, then the click stops the run.
    press("R/S");
    EXPECT_EQ(calc.calc_mode, MODE_EXEC);
    EXPECT_EQ(calc.x, 1);
    EXPECT_EQ(calc.y, 100);
    EXPECT_EQ(calc.cur_row, 2);
}

TEST_F(ProgramExecutionTest, EscDuringARunQuitsAtOnce)
{
    record("1 + GTO 0 1");
    queue_sequence("R/S");
    for (int pass = 0; pass < 10; ++pass) ASSERT_EQ(poll_input(), 0);
    ASSERT_EQ(calc.calc_mode, MODE_RUN);
    test_platform::push_keys("\x1b");
    EXPECT_EQ(poll_input(), -1);
}

void note_starved() {}

// SST over a PSE row leaves the pause for the next run to wait out; until
// then nothing needs the loop, which must sleep in the key wait.
TEST_F(ProgramExecutionTest, PauseLeftBySstDoesNotWakeTheIdleLoop)
{
    record("f R/S 7");
    press("SST");
    ASSERT_TRUE(calc.pause_active);
    ASSERT_EQ(calc.calc_mode, MODE_EXEC);
    ASSERT_EQ(poll_input(), 0);  // reads the button up after the click on SST
    uint64_t before = test_platform::now_ms();
    test_platform::set_starve_handler(note_starved);
    EXPECT_EQ(poll_input(), -1);
    EXPECT_TRUE(test_platform::starved()) << "the idle loop polled instead of waiting for a key";
    EXPECT_EQ(test_platform::now_ms(), before);
}

TEST_F(ProgramExecutionTest, GtoTargetsFromAnywhereStayInMemory)
{
    const struct {
        const char* target;
        int after_step;
    } cases[] = {
        {"3", 3}, {" 3", 3}, {"-5", 0}, {"-0", 0}, {"ab", 0}, {"  ", 0}, {"99", 99}, {"7", 7},
    };
    for (const auto& c : cases) {
        SetUp();
        set_program_field(machine.program, 1, 1, "22");
        set_program_field(machine.program, 1, 2, c.target);
        calc.last_row = 1;
        press("SST");
        EXPECT_EQ(calc.cur_row, c.after_step) << "GTO '" << c.target << "'";
        press("G 0 0 R/S");  // a whole run ends on a filler row
        EXPECT_EQ(calc.calc_mode, MODE_EXEC) << c.target;
        EXPECT_EQ(calc.cur_row, 0) << c.target;
    }
}

TEST_F(ProgramExecutionTest, PointerOutsideMemoryStartsAtRowOne)
{
    record("7");
    for (int row : {-3, 100, 150}) {
        calc.cur_row = static_cast<int16_t>(row);
        press("CLx SST");
        EXPECT_EQ(calc.x, 7) << row;
        EXPECT_EQ(calc.cur_row, 2) << row;
    }
}

}  // namespace
