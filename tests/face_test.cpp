#include <gtest/gtest.h>

#include <vector>

#include "app/views.h"
#include "engine/machine.h"
#include "engine/selection.h"
#include "engine/view_state.h"
#include "files/key_words.h"
#include "platform/surface.h"
#include "platform/test_platform.h"
#include "screen/face.h"
#include "screen/face_labels.h"
#include "tests/engine_fixture.h"
#include "tests/screen_dump.h"
#include "text/cp437.h"

namespace {

class FaceTest : public EngineTest {};

// As the start presents it: the cursor where the face puts it.
void draw_start_screen()
{
    surface_reset();
    draw_whole_face();
    present_frame();
}

void draw_ascii_face()
{
    test_platform::set_ascii_labels(true);
    draw_start_screen();
}

TEST_F(FaceTest, StartScreenMatchesGolden)
{
    draw_start_screen();
    std::string report;
    EXPECT_TRUE(matches_golden("face", &report)) << report;
}

// Every cell of the surface and the cursor as a surface position.
struct SurfacePicture {
    int rows, cols;
    std::vector<Cell> cells;
    CursorSpot cursor;
};

SurfacePicture surface_picture()
{
    SurfacePicture picture{surface_rows(), surface_cols(), {}, surface_cursor()};
    for (int row = 1; row <= picture.rows; ++row)
        for (int col = 1; col <= picture.cols; ++col) picture.cells.push_back(surface_cell(row, col));
    return picture;
}

// On a large terminal the face is the 80x25 one, centred: every cell of
// the 80x25 surface stands 17 rows down and 60 columns right, the cursor
// with them, and every other cell is blank.
TEST_F(FaceTest, OnA200By60SurfaceTheFaceIsThe80By25OneShifted)
{
    draw_start_screen();
    SurfacePicture small = surface_picture();
    ASSERT_EQ(small.rows * small.cols, FACE_ROWS * FACE_COLS);

    set_surface_size(200, 60);
    draw_start_screen();
    SurfacePicture large = surface_picture();
    ASSERT_EQ(large.rows, 60);
    ASSERT_EQ(large.cols, 200);
    const int down = 17, right = 60;
    for (int row = 1; row <= large.rows; ++row)
        for (int col = 1; col <= large.cols; ++col) {
            int r = row - down, c = col - right;
            bool on_face = r >= 1 && r <= FACE_ROWS && c >= 1 && c <= FACE_COLS;
            Cell want = on_face ? small.cells[static_cast<size_t>((r - 1) * FACE_COLS + c - 1)] : Cell{' ', 7, 0};
            ASSERT_EQ(large.cells[static_cast<size_t>((row - 1) * large.cols + col - 1)], want)
                << "row " << row << " col " << col;
        }
    EXPECT_EQ(large.cursor, (CursorSpot{small.cursor.row + down, small.cursor.col + right}));
    std::string report;
    EXPECT_TRUE(matches_golden("face", &report)) << "the face's region as the dump reads it\n" << report;
}

// A resize keeps the face's picture, which moves with its region: down to
// 24 rows (its blank top row off the surface) and back, it is whole again.
TEST_F(FaceTest, ResizingCarriesTheFace)
{
    draw_start_screen();
    SurfacePicture before = surface_picture();
    set_surface_size(80, 24);
    EXPECT_EQ(surface_cell(1, 3), before.cells[FACE_COLS + 2]) << "the face's row 2 on top";
    set_surface_size(130, 41);
    set_surface_size(80, 25);
    SurfacePicture after = surface_picture();
    EXPECT_TRUE(after.cells == before.cells);
    EXPECT_EQ(after.cursor, before.cursor);
    set_surface_size(10, 10);
    EXPECT_EQ(surface_cols(), FEWEST_COLS);
    EXPECT_EQ(surface_rows(), FEWEST_ROWS) << "never smaller than the face without its top row";
}

// Outside UTF-8 the face says what --help prints and -e reads.
TEST_F(FaceTest, AsciiFaceMatchesGolden)
{
    draw_ascii_face();
    std::string report;
    EXPECT_TRUE(matches_golden("face_ascii", &report)) << report;
}

TEST_F(FaceTest, AsciiLabelsAreWordsForTheirOwnFunctions)
{
    draw_ascii_face();
    for (int n = 1; n <= BUTTON_COUNT; ++n) {
        ButtonId b = button_of_number(n);
        if (b == BUTTON_ENTER_LOWER) continue;
        int col = button_col(button_face_col(b));
        struct Place {
            bool second;
            std::string text;
        } places[] = {{true, screen_text(strip_row(button_face_row(b)), col, 6)},
                      {false, screen_text(cap_row(button_face_row(b)), col, 5)}};
        for (const Place& place : places) {
            if (b == BUTTON_ENTER && !place.second) continue;  // down the tall cap, below
            std::string word = trimmed(place.text.substr(place.text.find_first_not_of(' ')));
            for (char c : place.text) EXPECT_TRUE(c >= ' ' && c <= '~') << "button " << n << ": " << place.text;
            if (!place.second && button_keycode[b] <= 9) {
                EXPECT_EQ(word, std::to_string(button_keycode[b]));  // digits are numbers, not words
                continue;
            }
            std::optional<KeyWord> read = find_key_word(word);
            ASSERT_TRUE(read.has_value()) << "button " << n << ": " << word;
            EXPECT_EQ(read->button, b) << word;
            EXPECT_EQ(read->second, place.second) << word;
        }
    }
    std::string enter;
    for (int row = 17; row <= 21; ++row) enter += screen_text(row, 44, 1);
    EXPECT_EQ(enter, "ENTER");
}

// ASCII names are placed by the rule the face's own labels follow.
TEST_F(FaceTest, LabelIndentIsTheFaceLabelsOwn)
{
    for (int n = 1; n <= BUTTON_COUNT; ++n) {
        ButtonId b = button_of_number(n);
        if (b == BUTTON_ENTER_LOWER) continue;
        for (bool second : {false, true}) {
            std::string label = button_plane(b, second).face;
            if (b == BUTTON_ENTER && !second) continue;  // written down the tall cap
            size_t blanks = label.find_first_not_of(' ');
            EXPECT_EQ(label_indent(static_cast<int>(label.size() - blanks)), static_cast<int>(blanks))
                << "button " << n << (second ? " strip" : " cap") << ": \"" << label << "\"";
        }
    }
}

TEST_F(FaceTest, EnterCapIsOneUnbrokenBlock)
{
    draw_start_screen();
    for (int row = 17; row <= 22; ++row)
        for (int col = 42; col <= 46; ++col) EXPECT_EQ(cell_at(row, col).bg, 7) << row << "," << col;
    EXPECT_EQ(cell_at(19, 44).ch, 'T');
    EXPECT_EQ(cell_at(16, 42).ch, 'L');  // LASTx strip above the cap
    EXPECT_EQ(cell_at(22, 44).ch, ' ');
}

TEST_F(FaceTest, MarkerMovesWithWrapAround)
{
    struct Case {
        int from, direction, to;
    } cases[] = {
        {10, SELECT_RIGHT, 1}, {31, SELECT_DOWN, 1}, {6, SELECT_UP, 36}, {21, SELECT_LEFT, 30},
        {26, SELECT_DOWN, 36}, {36, SELECT_DOWN, 6}, {1, SELECT_LEFT, 10}, {26, SELECT_STAY, 26},
    };
    for (const Case& c : cases) {
        draw_start_screen();
        view_state.selected_button = button_of_number(c.from);
        move_selection(SELECT_STAY);
        move_selection(c.direction);
        EXPECT_EQ(view_state.selected_button, c.to) << "from " << c.from;
        int r = (c.to - 1) / 10 + 1, col = 7 * ((c.to - 1) % 10 + 1) + 5;
        EXPECT_EQ(cell_at(4 * r + 5, col).ch, cp437_to_unicode(0x11));
        EXPECT_EQ(cell_at(4 * r + 6, col).ch, cp437_to_unicode(0x11));
        EXPECT_EQ(cell_at(4 * r + 5, col).fg, 15);
        if (c.from != c.to) {
            int fr = (c.from - 1) / 10 + 1, fcol = 7 * ((c.from - 1) % 10 + 1) + 5;
            EXPECT_EQ(cell_at(4 * fr + 5, fcol).ch, ' ') << "old marker erased";
        }
    }
}

TEST_F(FaceTest, ArrowsAndSpaceReachEveryButton)
{
    // Walk the marker over all 40 places with the arrow keys; SPACE on 36
    // presses ENTER like 26 does.
    draw_start_screen();
    press("DOWN");
    EXPECT_EQ(view_state.selected_button, 36);
    press("5 SPACE");
    EXPECT_EQ(calc.y, 5);
    EXPECT_EQ(calc.replace_x, 1);
    int seen[41] = {};
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 10; ++c) {
            seen[view_state.selected_button] = 1;
            press("RIGHT");
        }
        press("DOWN");
    }
    for (int b = 1; b <= 40; ++b) EXPECT_TRUE(seen[b]) << b;
}

}  // namespace
