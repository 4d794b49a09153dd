#include <gtest/gtest.h>

#include <map>

#include "engine/calc_state.h"
#include "screen/mouse_map.h"

namespace {

struct ClickCase {
    const char* place;
    int row, col;
    int shift_before;
    ButtonId button;
    int shift_after;
};

const ClickCase click_cases[] = {
    // key caps: the pending 2ndF is left alone
    {"cap of sqrt x, first cell", 9, 7, 0, BUTTON_SQRT, 0},
    {"cap of sqrt x, last cell, second row", 10, 11, 1, BUTTON_SQRT, 1},
    {"cap of x<>y", 17, 28, 0, BUTTON_SWAP, 0},
    {"cap of +, bottom right", 22, 74, 1, BUTTON_ADD, 1},
    {"cap of 0", 21, 49, 0, BUTTON_0, 0},
    // label strips: the second function
    {"strip of sqrt x", 8, 7, 0, BUTTON_SQRT, 1},
    {"strip of TAN", 12, 39, 0, BUTTON_TAN, 1},
    {"strip of +", 20, 70, 0, BUTTON_ADD, 1},
    {"strip of R/S, shift already set", 16, 11, 1, BUTTON_RUN_STOP, 1},
    // the tall ENTER key
    {"ENTER strip", 16, 42, 0, BUTTON_ENTER, 1},
    {"ENTER strip, last cap column", 16, 46, 0, BUTTON_ENTER, 1},
    {"ENTER cap row 17", 17, 42, 0, BUTTON_ENTER, 0},
    {"ENTER cap row 17 after f gives LASTx", 17, 44, 1, BUTTON_ENTER, 1},
    {"ENTER cap inside the gap row", 19, 46, 0, BUTTON_ENTER, 0},
    {"ENTER cap inside the gap row after f", 19, 42, 1, BUTTON_ENTER, 1},
    {"ENTER cap row 20", 20, 42, 0, BUTTON_ENTER_LOWER, 0},
    {"ENTER cap row 20 after f", 20, 46, 1, BUTTON_ENTER_LOWER, 0},
    {"ENTER cap row 21 after f gives plain ENTER", 21, 44, 1, BUTTON_ENTER_LOWER, 0},
    {"ENTER cap row 22", 22, 46, 0, BUTTON_ENTER_LOWER, 0},
    // the f key and its RAN# strip
    {"f cap", 21, 14, 0, BUTTON_2NDF, 0},
    {"f cap after f", 22, 18, 1, BUTTON_2NDF, 1},
    {"RAN# strip", 20, 14, 0, BUTTON_NONE, 1},
    {"RAN# strip, last cell", 20, 18, 0, BUTTON_NONE, 1},
    // other cells of the strip rows: nothing, but 2ndF is set
    {"strip row beside the buttons", 8, 3, 0, BUTTON_NONE, 1},
    {"sixth cell of a strip", 8, 12, 0, BUTTON_NONE, 1},
    {"sixth cell of the ENTER strip", 16, 47, 0, BUTTON_NONE, 1},
    {"strip row right of the last button", 20, 75, 0, BUTTON_NONE, 1},
    {"strip row at the left edge", 12, 1, 0, BUTTON_NONE, 1},
    // anywhere else: nothing, 2ndF untouched
    {"marker gap right of sqrt x", 9, 12, 0, BUTTON_NONE, 0},
    {"marker gap right of sqrt x after f", 9, 12, 1, BUTTON_NONE, 1},
    {"gap row", 11, 7, 0, BUTTON_NONE, 0},
    {"gap row 19 left of ENTER", 19, 41, 0, BUTTON_NONE, 0},
    {"gap row 19 right of ENTER", 19, 47, 1, BUTTON_NONE, 1},
    {"gap row 23", 23, 7, 0, BUTTON_NONE, 0},
    {"frame top", 7, 7, 0, BUTTON_NONE, 0},
    {"display panel", 4, 20, 1, BUTTON_NONE, 1},
    {"right of the caps", 9, 75, 0, BUTTON_NONE, 0},
    {"bottom row", 25, 40, 0, BUTTON_NONE, 0},
};

TEST(MouseMap, EachPlaceGivesItsButtonAndShift)
{
    for (const ClickCase& c : click_cases) {
        ClickTarget target = mouse_to_button(c.col, c.row);
        int shift_after = target.shift == SHIFT_KEEP ? c.shift_before : target.shift;
        EXPECT_EQ(target.button, c.button) << c.place;
        EXPECT_EQ(shift_after, c.shift_after) << c.place;
    }
}

// Every button's clickable area, counted over the whole screen: a standard
// button has a 5-cell strip and two cap rows; ENTER's upper part has the
// strip and three rows (the gap row included), its lower part three rows;
// the f key only its cap.
TEST(MouseMap, ClickableAreaOfEveryButton)
{
    std::map<int, int> cells;
    for (int row = 1; row <= 25; ++row)
        for (int col = 1; col <= 80; ++col) {
            ++cells[mouse_to_button(col, row).button];
        }
    for (int id = 1; id <= 40; ++id) {
        int expected = id == 26 ? 20 : id == 36 ? 15 : id == 32 ? 10 : 15;
        EXPECT_EQ(cells[id], expected) << "ButtonId " << id;
    }
    EXPECT_EQ(cells.size(), 41u) << "only ButtonIds 0 to 40 may come back";
}

}  // namespace
