#include <gtest/gtest.h>

#include <string>

#include "engine/buttons.h"
#include "engine/machine.h"
#include "engine/view_state.h"
#include "tests/engine_fixture.h"
#include "tests/screen_dump.h"

namespace {

class MachineTest : public EngineTest {};

// A program of two rows with the pointer on row 2, R4 = 3, RAD and SCI 2.
const char* const SETUP = "P/R 1 + P/R G 0 2 3 S 4 f 5 f 8 2 ";
// Everything else the calculator can be made to do, the view moved, and
// a random number drawn.
const char* const DETOUR = "7 K RIGHT RIGHT P/R f Rdown P/R f x<->y f 4 f 7 9 9 ENTER f f";

// The stack window's X line.
std::string stack_window_x() { return screen_text(5, 45, 28); }

// A machine put back is the calculator as it was: carrying on from it does
// what carrying on from the original would have done.  The view and the
// random generator are not part of it.
TEST_F(MachineTest, ARestoredMachineCarriesOnAsTheSavedOne)
{
    const struct {
        const char* what;
        const char* saved_at;  // after SETUP
        const char* carry_on;  // where the program, its pointer and the stack count
    } cases[] = {
        {"a number half typed", "6 ENTER 2 . 5", "0 1 S 4 + SST"},
        {"STO waiting for its register", "6 ENTER 2 . 5 S", "4 + SST"},
        {"GTO waiting for its second digit", "G 1", "1 SST"},
        {"2ndF waiting for its button", "f", "6 SST"},
    };
    for (const auto& c : cases) {
        SetUp();
        press(std::string(SETUP) + c.saved_at);
        press(c.carry_on);
        press("K");
        const Machine reference = machine;
        const std::string reference_x = stack_window_x();

        SetUp();
        press(std::string(SETUP) + c.saved_at);
        const Machine saved = machine;
        press(DETOUR);
        ASSERT_FALSE(machine == saved) << c.what;
        double drawn = calc.x;
        machine = saved;
        press(c.carry_on);
        EXPECT_TRUE(machine == reference) << c.what << ": x " << calc.x << ", row " << calc.cur_row;

        EXPECT_EQ(view_state.selected_button, BUTTON_2) << c.what << ": the marker stays where it was moved";
        EXPECT_EQ(view_state.stack_window_shown, 1) << c.what;
        EXPECT_EQ(stack_window_x(), reference_x) << c.what << ": the open window shows the restored stack";
        press("f f");
        EXPECT_NE(calc.x, drawn) << c.what << ": the generator goes on from the detour's draw";
    }
}

}  // namespace
