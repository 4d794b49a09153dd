// The backend's copy of what it last showed: which cells it hands over.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/shown_cells.h"
#include "platform/surface.h"

namespace {

struct Handed {
    int row, col;
    std::string text;  // the cells' bytes
    std::vector<Cell> cells;
};

std::vector<Handed> hand_over(ShownCells& shown)
{
    std::vector<Handed> runs;
    shown.hand_over_changes([&](ShownCells::Run run, const Cell* cells) {
        Handed h{run.row, run.col, {}, {}};
        for (int i = 0; i < run.length; ++i) {
            h.text += static_cast<char>(cells[i].ch);
            h.cells.push_back(cells[i]);
        }
        runs.push_back(h);
    });
    return runs;
}

void put(int row, int col, const char* text)
{
    text_window(row, col, row, FACE_COLS);
    write_text(text);
}

class ShownCellsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        surface_reset();
        put(4, 18, "0.000000000");
    }
    void TearDown() override { set_surface_size(FACE_COLS, FACE_ROWS); }
    ShownCells shown;
};

TEST_F(ShownCellsTest, NothingKnownMeansEveryRowWholeThenNothingUntilAChange)
{
    std::vector<Handed> first = hand_over(shown);
    ASSERT_EQ(first.size(), static_cast<size_t>(FACE_ROWS));
    for (int row = 1; row <= FACE_ROWS; ++row) {
        const Handed& run = first[row - 1];
        EXPECT_EQ(run.row, row);
        EXPECT_EQ(run.col, 1);
        ASSERT_EQ(run.cells.size(), static_cast<size_t>(FACE_COLS));
        for (int col = 1; col <= FACE_COLS; ++col)
            EXPECT_EQ(run.cells[col - 1], cell_at(row, col)) << "row " << row << " col " << col;
    }
    EXPECT_TRUE(hand_over(shown).empty()) << "an unchanged surface hands over nothing";

    put(4, 18, "0.000000000");  // written again, the same
    EXPECT_TRUE(hand_over(shown).empty()) << "writing the same cells is no change";
}

TEST_F(ShownCellsTest, OnlyTheChangedRunsAtTheEdgesAndInTheMiddle)
{
    hand_over(shown);
    put(1, 1, "ab");    // first cells of the screen
    put(4, 18, "7");    // one display digit
    put(4, 20, "12");   // after an unchanged cell: a run of its own
    put(9, 79, "yz");   // the last two columns
    put(25, 80, "!");   // the very last cell
    std::vector<Handed> runs = hand_over(shown);
    ASSERT_EQ(runs.size(), 5u);
    EXPECT_EQ((std::vector<int>{runs[0].row, runs[0].col}), (std::vector<int>{1, 1}));
    EXPECT_EQ(runs[0].text, "ab");
    EXPECT_EQ((std::vector<int>{runs[1].row, runs[1].col}), (std::vector<int>{4, 18}));
    EXPECT_EQ(runs[1].text, "7");
    EXPECT_EQ((std::vector<int>{runs[2].row, runs[2].col}), (std::vector<int>{4, 20}));
    EXPECT_EQ(runs[2].text, "12");
    EXPECT_EQ((std::vector<int>{runs[3].row, runs[3].col}), (std::vector<int>{9, 79}));
    EXPECT_EQ(runs[3].text, "yz");
    EXPECT_EQ((std::vector<int>{runs[4].row, runs[4].col}), (std::vector<int>{25, 80}));
    EXPECT_EQ(runs[4].text, "!");
    EXPECT_TRUE(hand_over(shown).empty());
}

TEST_F(ShownCellsTest, AColourAloneIsAChange)
{
    hand_over(shown);
    text_color(14);
    put(4, 19, ".");  // same byte as shown, another text colour
    text_color(7);
    text_background(3);
    put(4, 25, "0");  // same byte and text colour, another background
    std::vector<Handed> runs = hand_over(shown);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].col, 19);
    EXPECT_EQ(runs[0].cells[0], (Cell{'.', 14, 0}));
    EXPECT_EQ(runs[1].col, 25);
    EXPECT_EQ(runs[1].cells[0], (Cell{'0', 7, 3}));
}

TEST_F(ShownCellsTest, ForgettingHandsOverEverythingAgain)
{
    hand_over(shown);
    put(12, 40, "x");
    shown.forget();
    std::vector<Handed> runs = hand_over(shown);
    ASSERT_EQ(runs.size(), static_cast<size_t>(FACE_ROWS));
    EXPECT_EQ(runs[11].text.substr(39, 1), "x");
    EXPECT_EQ(runs[3].text.substr(17, 11), "0.000000000");
    EXPECT_TRUE(hand_over(shown).empty());
}

// The terminal took another size: the surface, which took it too, is
// handed over whole at its new size, the face where it now stands.
TEST_F(ShownCellsTest, ASurfaceOfAnotherSizeIsHandedOverWhole)
{
    hand_over(shown);
    set_surface_size(100, 30);
    std::vector<Handed> runs = hand_over(shown);
    ASSERT_EQ(runs.size(), 30u);
    for (const Handed& run : runs) EXPECT_EQ(run.text.size(), 100u) << "row " << run.row;
    EXPECT_EQ(runs[5].text.substr(27, 11), "0.000000000") << "the face two rows down, ten columns right";
    EXPECT_TRUE(hand_over(shown).empty());
}

// Just blanked, the device shows that blank everywhere: only the cells
// that are not that blank are handed over.
TEST_F(ShownCellsTest, ForgottenAsBlankHandsOverOnlyWhatDiffersFromIt)
{
    set_surface_size(200, 60);
    shown.forget_as(Cell{' ', 7, 0});
    std::vector<Handed> runs = hand_over(shown);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ((std::vector<int>{runs[0].row, runs[0].col}), (std::vector<int>{4 + 17, 18 + 60}));
    EXPECT_EQ(runs[0].text, "0.000000000");
}

}  // namespace
