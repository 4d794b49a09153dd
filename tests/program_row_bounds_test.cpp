// Whatever a hand-edited state file puts in a program row, a press stays a
// few presses deep and a run ends: every pair of fields in a one-step
// program, run by each key that can start one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/buttons.h"
#include "engine/dispatch.h"
#include "engine/machine.h"
#include "engine/program_memory.h"
#include "tests/bounded_run.h"
#include "tests/fresh_state.h"

namespace {

// Row 1, then the filler rows 2 and 3 (a 2ndF left over from row 1 makes
// row 2's GTO a »P, which does not jump).
constexpr int MAX_STEPS = 3;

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
        ButtonId button;
        ShiftChange shift;
    } starts[] = {{"R/S", BUTTON_RUN_STOP, SHIFT_CLEAR}, {"SST", BUTTON_SST, SHIFT_CLEAR}, {"BST", BUTTON_SST, SHIFT_SET}};

    int loops = 0;
    for (const std::string& yy : every_field()) {
        for (const std::string& zz : every_field()) {
            for (const auto& start : starts) {
                reset_all_state();
                set_program_field(machine.program, 1, 1, yy.c_str());
                set_program_field(machine.program, 1, 2, zz.c_str());
                calc.last_row = 1;
                BoundedRun out = run_bounded(start.button, start.shift, MAX_STEPS);

                const std::string row = "row 1 '" + yy + "' '" + zz + "' started by " + start.name;
                EXPECT_FALSE(out.too_deep) << row << ": a press held more than a row's presses";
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
}

}  // namespace
