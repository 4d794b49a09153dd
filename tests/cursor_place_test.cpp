#include <gtest/gtest.h>

#include <string>

#include "app/notices.h"
#include "app/views.h"
#include "engine/spoken_button.h"
#include "engine/view_state.h"
#include "platform/screen_reader.h"
#include "platform/surface.h"
#include "platform/test_platform.h"
#include "tests/engine_fixture.h"
#include "tests/fresh_state.h"
#include "tests/screen_dump.h"

namespace {

struct CursorCase {
    const char* what;
    const char* keys;
    bool waits;  // the last key opens something that waits for a key
    CursorSpot want;
};

// Where the cursor stands once the keys are handled, or while the last
// one's message or screen waits for its key.
const CursorCase cases[] = {
    {"at start: after X", "", false, {4, 30}},
    {"a number typed", "1 2", false, {4, 21}},
    {"its decimal point", "1 2 .", false, {4, 22}},
    {"an exponent typed", "1 E 5", false, {4, 40}},
    {"after an operation", "9 ENTER 9 *", false, {4, 31}},
    {"PRGM mode: the row's end, not X's", "9 ENTER 9 * w", false, {4, 30}},
    {"a digit recorded in PRGM mode", "w 5", false, {4, 30}},
    {"a marker move: the label of 1", "RIGHT", false, {17, 51}},
    {"back on ENTER: its top letter", "RIGHT LEFT", false, {17, 44}},
    {"a key after the move: X again", "RIGHT 5", false, {4, 20}},
    {"a notice", "u", false, {25, 33}},
    {"the stack window", "k", false, {2, 50}},
    {"typing under the stack window", "k 1 2", false, {2, 50}},
    {"the stack window closed", "k k 1 2", false, {4, 21}},
    {"an error", "1 c q", true, {25, 18}},
    {"the help screen", "h", true, {3, 15}},
    {"the registers", "m", true, {9, 32}},
    {"the back side", "b", true, {2, 7}},
    {"the program listing", "f w", true, {2, 6}},
};

// The cursor's place and the cells it points at, read while the case
// stands on screen.
struct Sighting {
    CursorSpot spot;
    char32_t under;
};
Sighting seen{};

void look()
{
    seen.spot = cursor_spot();
    seen.under = cell_at(seen.spot.row, seen.spot.col).ch;
}

void fresh_face()
{
    reset_all_state(nullptr);
    draw_whole_face();
}

Sighting sighting_after(const CursorCase& c)
{
    fresh_face();
    seen = Sighting{};
    if (c.waits) {
        test_platform::set_starve_handler(look);
        queue_sequence(c.keys);
        run_loop();
    } else {
        press(c.keys);
        present_frame();  // the cursor is placed as the face is shown
        look();
    }
    return seen;
}

// On the display row the cursor follows the last character shown;
// everywhere else it stands on the first character of the text it names.
TEST(CursorPlace, FollowsWhatTheUserActsOn)
{
    for (const CursorCase& c : cases) {
        Sighting s = sighting_after(c);
        EXPECT_EQ(s.spot, c.want) << c.what << ": cursor at " << s.spot.row << "," << s.spot.col << ", want "
                                  << c.want.row << "," << c.want.col;
        // A program row may end in blanks, X never does.
        EXPECT_EQ(s.under == ' ', c.want.row == 4) << c.what;
    }
}

// In screen reader mode a marker move speaks the button on the bottom row,
// and the cursor goes there, not to the cap's label.
TEST(CursorPlace, SpokenNameOverTheMarker)
{
    set_screen_reader_mode(true);
    fresh_face();
    press("RIGHT");
    present_frame();
    CursorSpot spot = cursor_spot();
    std::string name = spoken_button(view_state.selected_button);
    std::string at_cursor;
    for (int col = spot.col; col < spot.col + static_cast<int>(name.size()) && col <= FACE_COLS; ++col)
        at_cursor += cp437_at(spot.row, col);
    set_screen_reader_mode(false);
    EXPECT_EQ(spot.row, 25);
    EXPECT_EQ(at_cursor, name);
}

}  // namespace
