// Whatever a hand-edited state file puts in a program row, a press stays a
// few presses deep and a run ends: every pair of fields in a one-step
// program, run by each key that can start one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/buttons.h"
#include "engine/calc_state.h"
#include "engine/dispatch.h"
#include "engine/engine_host.h"
#include "engine/execution.h"
#include "engine/program_memory.h"
#include "tests/fresh_state.h"

namespace {

// A press and the three fields of the row it may step.
constexpr int MAX_PRESSES = 4;
// Row 1, then the filler rows 2 and 3 (a 2ndF left over from row 1 makes
// row 2's GTO a »P, which does not jump).
constexpr int MAX_STEPS = 3;

int presses = 0;
bool too_deep = false;

// Counts the presses of one button or step.  Past the bound the row is
// blanked, so that steps nested in steps unwind and the case fails
// instead of exhausting the stack.
void count_press(int16_t, bool)
{
    if (++presses <= MAX_PRESSES) return;
    too_deep = true;
    for (int field = 0; field < 3; ++field) set_program_field(1, field, "  ");
}

void no_refresh() {}
void no_error(CalcError) {}
void no_screen(InfoScreen) {}
uint32_t clock_zero() { return 0; }

const EngineHost counting_host = {no_refresh, no_refresh, no_error, no_screen, count_press, clock_zero};

struct Outcome {
    bool too_deep = false;
    bool pointer_left_memory = false;
    bool still_running = false;  // after MAX_STEPS
};

// What a state file holding `yy zz` as row 1 of a one-step program does
// when `start` is pressed, the run then driven as the input loop drives
// it (PSE is not waited out).
Outcome run_row(const std::string& yy, const std::string& zz, int16_t start, ShiftChange shift)
{
    reset_all_state();
    set_engine_host(&counting_host);
    set_program_field(1, 1, yy.c_str());
    set_program_field(1, 2, zz.c_str());
    calc.last_row = 1;

    Outcome out;
    auto press_or_step = [&out](auto&& act) {
        presses = 0;
        too_deep = false;
        act();
        out.too_deep |= too_deep;
        out.pointer_left_memory |= calc.cur_row < 0 || calc.cur_row >= PROGRAM_ROWS;
    };
    press_or_step([start, shift] { press_button(start, shift); });
    for (int step = 0; step < MAX_STEPS && calc.calc_mode == MODE_RUN; ++step) {
        calc.pause_active = 0;
        press_or_step(continue_run);
    }
    out.still_running = calc.calc_mode == MODE_RUN;
    return out;
}

// "  " and every KeyCode as the calculator writes it.
std::vector<std::string> every_field()
{
    std::vector<std::string> fields = {"  "};
    for (int code = 0; code < KEYCODE_COUNT; ++code) fields.push_back(std::to_string(code));
    return fields;
}

// Rows that send the run back to row 1 by design: the user ends them
// with R/S.
bool loops_on_purpose(const std::string& yy, const std::string& zz)
{
    const bool gto_01 = yy == "22" && zz == "1";
    const bool bst = yy == "42" && zz == "32";
    return gto_01 || bst;
}

TEST(ProgramRowBoundsTest, EveryRowOfAOneStepProgramEndsWithoutDeepPresses)
{
    const struct {
        const char* name;
        int16_t button;
        ShiftChange shift;
    } starts[] = {{"R/S", BUTTON_RUN_STOP, SHIFT_CLEAR}, {"SST", BUTTON_SST, SHIFT_CLEAR}, {"BST", BUTTON_SST, SHIFT_SET}};

    int loops = 0;
    for (const std::string& yy : every_field()) {
        for (const std::string& zz : every_field()) {
            for (const auto& start : starts) {
                Outcome out = run_row(yy, zz, start.button, start.shift);
                const std::string row = "row 1 '" + yy + "' '" + zz + "' started by " + start.name;
                EXPECT_FALSE(out.too_deep) << row << ": more than " << MAX_PRESSES << " presses in one";
                EXPECT_FALSE(out.pointer_left_memory) << row;
                if (!out.still_running) continue;
                EXPECT_TRUE(loops_on_purpose(yy, zz)) << row << ": still running after " << MAX_STEPS << " steps";
                ++loops;
                dispatch_button(BUTTON_RUN_STOP);
                EXPECT_EQ(calc.calc_mode, MODE_EXEC) << row << ": R/S did not stop the loop";
            }
        }
    }
    EXPECT_EQ(loops, 2);  // both endless rows, started by R/S
    set_engine_host(nullptr);
}

}  // namespace
