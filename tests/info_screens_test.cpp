#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "app/face_waits.h"
#include "app/views.h"
#include "engine/machine.h"
#include "engine/program_memory.h"
#include "engine/view_state.h"
#include "platform/platform.h"
#include "platform/surface.h"
#include "platform/test_platform.h"
#include "screen/face.h"
#include "tests/fresh_state.h"
#include "tests/screen_dump.h"
#include "text/cp437.h"

namespace {

// A view is on screen exactly while it waits for its closing key.  With no
// key queued the test platform reports starvation at that wait, so the
// starvation handler is where the screen is compared.
struct WaitingScreen {
    std::string golden;
    bool seen = false;
    bool matches = false;
    int presents = 0;
    std::string report;
} waiting;

void compare_waiting_screen()
{
    waiting.seen = true;
    waiting.presents = test_platform::present_count();
    waiting.matches = matches_golden(waiting.golden, &waiting.report);
}

void expect_golden_while_waiting(const char* golden, View view)
{
    waiting = WaitingScreen{};
    waiting.golden = golden;
    test_platform::set_starve_handler(compare_waiting_screen);
    wait_on_view(view);
    serve_open_wait();
    test_platform::set_starve_handler(nullptr);
    ASSERT_TRUE(waiting.seen) << golden << ": the view did not wait for a key";
    EXPECT_GT(waiting.presents, 0) << golden << ": the view was not shown before the wait";
    EXPECT_TRUE(waiting.matches) << waiting.report;
}

class InfoScreens : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_all_state();
        draw_face();  // the views are drawn over the face
    }
};

TEST_F(InfoScreens, HelpScreen)
{
    expect_golden_while_waiting("help_screen", VIEW_HELP);
}

TEST_F(InfoScreens, RegistersScreen)
{
    calc.reg[1] = -1e-15;    // tiny: exponent form
    calc.reg[2] = 1e12;      // the largest fixed value
    calc.reg[3] = 1.5;
    calc.reg[5] = 6.02e23;   // huge: exponent form
    calc.reg[7] = -1234.5;
    calc.reg[9] = 2.0 / 3.0;
    expect_golden_while_waiting("registers_screen", VIEW_REGISTERS);
}

TEST_F(InfoScreens, ProgramListing)
{
    const char* rows[][3] = {
        {"  ", "44", "3"},   // STO 3
        {"42", "7", "4"},    // FIX 4
        {"  ", "  ", "36"},  // ENTER
        {"  ", "22", "12"},  // GTO 12
    };
    for (int r = 0; r < 4; ++r)
        for (int f = 0; f < 3; ++f) set_program_field(machine.program, r + 1, f, rows[r][f]);
    calc.last_row = 4;
    calc.cur_row = 2;
    // 59 characters: the last one wraps onto the next screen row.
    std::strcpy(calc.program_title, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456");
    expect_golden_while_waiting("program_listing", VIEW_PROGRAM_LISTING);
}

TEST_F(InfoScreens, Backside)
{
    expect_golden_while_waiting("backside", VIEW_BACKSIDE);
}

void expect_title_cut_at_59()
{
    waiting.seen = true;
    EXPECT_EQ(cell_at(3, 77).ch, 'X');
    EXPECT_EQ(cell_at(3, 78).ch, 'X');
    EXPECT_EQ(cell_at(4, 3).ch, 'X') << "the 59th character wraps";
    EXPECT_EQ(cell_at(4, 4).ch, ' ') << "no 60th character";
}

TEST_F(InfoScreens, ListingNeverReadsPastTheTitleField)
{
    std::memset(calc.program_title, 'X', sizeof calc.program_title);  // no terminator
    waiting = WaitingScreen{};
    test_platform::set_starve_handler(expect_title_cut_at_59);
    wait_on_view(VIEW_PROGRAM_LISTING);
    serve_open_wait();
    EXPECT_TRUE(waiting.seen);
}

// What the eye sees: every glyph with its colours, but no text colour for
// blank cells, which keep whatever colour was set when they were cleared.
std::string visible_picture()
{
    std::string out;
    for (int row = 1; row <= FACE_ROWS; ++row) {
        for (int col = 1; col <= FACE_COLS; ++col) {
            Cell c = cell_at(row, col);
            out += static_cast<char>(cp437_byte_of(c.ch));
            out += static_cast<char>('a' + c.bg);
            out += c.ch == ' ' ? '-' : static_cast<char>('a' + c.fg);
        }
        out += '\n';
    }
    return out;
}

// What the user sees on the face before a view opens must come back whole
// when it closes: marker, display and stack window included.
void expect_face_restored(View shown, const char* view)
{
    reset_all_state();
    view_state.selected_button = BUTTON_4;
    calc.x = 42.0;
    view_state.stack_window_shown = 1;  // wiped by the view, brought back by the display
    draw_whole_face();
    std::string before = visible_picture();

    test_platform::push_keys("ab");
    wait_on_view(shown);
    serve_open_wait();
    EXPECT_TRUE(visible_picture() == before) << view << ": the face differs after closing";
    EXPECT_EQ(view_state.selected_button, 17) << view;
    EXPECT_EQ(cell_at(13, 54).ch, cp437_to_unicode(0x11)) << view << ": marker beside the cap of 4";
    EXPECT_EQ(test_platform::queued(), 1) << view << ": exactly one key closes it";
    EXPECT_FALSE(test_platform::starved()) << view;
}

TEST_F(InfoScreens, ClosingKeyGivesTheFaceBack)
{
    expect_face_restored(VIEW_HELP, "help");
    expect_face_restored(VIEW_REGISTERS, "registers");
    expect_face_restored(VIEW_PROGRAM_LISTING, "listing");
    expect_face_restored(VIEW_BACKSIDE, "back side");
}

TEST_F(InfoScreens, AnArrowKeyClosesAsOneKey)
{
    test_platform::push_key(named_key(KeyName::down));
    test_platform::push_keys("q");
    wait_on_view(VIEW_BACKSIDE);
    serve_open_wait();
    EXPECT_EQ(test_platform::queued(), 1);
    EXPECT_EQ(platform->read_key(), char_key('q'));
    EXPECT_EQ(cell_at(24, 3).ch, cp437_to_unicode(0xD4)) << "face frame back";
}

}  // namespace
