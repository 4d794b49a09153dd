// The screen draws the machine it is handed, not the live one: a machine
// kept aside (a picture, undo's copy, a panel's) shows its own program.
#include <gtest/gtest.h>

#include <string>

#include "engine/machine.h"
#include "engine/program_memory.h"
#include "engine/view_state.h"
#include "platform/surface.h"
#include "screen/display.h"
#include "screen/face.h"
#include "screen/info_screens.h"
#include "tests/fresh_state.h"
#include "tests/screen_dump.h"

namespace {

// A machine of its own, in PRGM mode on its row 2, STO 3 there; the live
// machine holds another program and points elsewhere.
Machine aside_machine()
{
    reset_all_state();
    Machine aside = machine;
    set_program_field(aside.program, 2, 1, "44");
    set_program_field(aside.program, 2, 2, "3");
    aside.calc.last_row = 2;
    aside.calc.cur_row = 2;
    aside.calc.calc_mode = MODE_PRGM;
    set_program_field(machine.program, 2, 2, "36");  // ENTER in the live program
    machine.calc.last_row = 2;
    return aside;
}

TEST(GivenMachine, TheDisplayShowsTheRowOfTheProgramItIsHanded)
{
    Machine aside = aside_machine();
    draw_face();
    refresh_display(aside.calc, aside.program, view_state);
    EXPECT_EQ(display_text(), "02-    44  3");
}

TEST(GivenMachine, TheListingShowsTheProgramItIsHanded)
{
    Machine aside = aside_machine();
    show_program_listing(aside.calc, aside.program);
    std::string screen = dump_screen_text();
    EXPECT_NE(screen.find("02-    44  3"), std::string::npos) << screen;
    EXPECT_EQ(screen.find("02-       36"), std::string::npos) << "the live program's row";
}

}  // namespace
