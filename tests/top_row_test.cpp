// A terminal one row short shows surface rows 2 to 25 only, so every
// screen must leave row 1 blank: the face with all it can carry, every
// message, every view.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "app/notices.h"
#include "app/input_loop.h"
#include "app/face_waits.h"
#include "app/views.h"
#include "engine/machine.h"
#include "engine/view_state.h"
#include "platform/platform.h"
#include "platform/surface.h"
#include "platform/test_platform.h"
#include "tests/fresh_state.h"

namespace {

// The columns of row 1 that are not a black blank.
std::string marks_on_top_row()
{
    std::string marks;
    for (int col = 1; col <= FACE_COLS; ++col) {
        Cell c = cell_at(1, col);
        if (c.ch != ' ' || c.bg != 0) marks.append(" ").append(std::to_string(col));
    }
    return marks;
}

// What row 1 held while something waited for its key.
struct Seen {
    bool waited = false;
    std::string marks;
} seen;

void look_at_top_row()
{
    seen.waited = true;
    seen.marks = marks_on_top_row();
}

// The face loaded: stack window open over the widest numbers, a notice
// longer than its row.
void draw_busy_face()
{
    view_state.stack_window_shown = 1;
    calc.x = -1.234567891e-99;
    calc.y = 1e12;
    calc.z = -9.87654321e300;
    calc.t = 1.0 / 3.0;
    calc.last_x = -0.0;
    std::memset(calc.program_title, 'W', sizeof calc.program_title - 1);
    draw_whole_face();
    show_notice(std::string(3 * FACE_COLS, 'N'));
}

TEST(TopRow, FaceWithStackWindowAndNoticeLeavesItBlank)
{
    reset_all_state();
    draw_busy_face();
    EXPECT_EQ(marks_on_top_row(), "");
}

TEST(TopRow, EveryMessageLeavesItBlank)
{
    for (int e = 0; e < ERROR_COUNT; ++e) {
        reset_all_state(look_at_top_row);
        draw_busy_face();
        seen = Seen{};
        wait_on_error(static_cast<CalcError>(e));
    serve_open_wait();
        EXPECT_TRUE(seen.waited) << "message " << e;
        EXPECT_EQ(seen.marks, "") << "message " << e;
    }
}

TEST(TopRow, EveryViewLeavesItBlank)
{
    for (View view : {VIEW_HELP, VIEW_PROGRAM_LISTING, VIEW_REGISTERS, VIEW_BACKSIDE}) {
        reset_all_state(look_at_top_row);
        draw_busy_face();
        seen = Seen{};
        wait_on_view(view);
    serve_open_wait();
        EXPECT_TRUE(seen.waited) << "view " << view;
        EXPECT_EQ(seen.marks, "") << "view " << view;
    }
}

TEST(TopRow, TheTapeLeavesItBlankFullOrEmpty)
{
    for (int presses : {0, 30}) {
        reset_all_state(look_at_top_row);
        for (int i = 0; i < presses; ++i) test_platform::push_key(named_key(KeyName::enter));
        test_platform::push_key(char_key('V'));
        seen = Seen{};
        while (!seen.waited && poll_input() >= 0) {
        }
        EXPECT_TRUE(seen.waited) << presses << " presses";
        EXPECT_EQ(seen.marks, "") << presses << " presses";
    }
}

}  // namespace
