// The rows a screen reader is owed are the face's rows where the face
// stands on the terminal, whatever the terminal's size.
#include <gtest/gtest.h>

#include <vector>

#include "platform/screen_reader.h"
#include "platform/surface.h"

namespace {

// The surface rows marked, in order.
std::vector<int> marked_rows()
{
    ReaderMarks marks = take_reader_marks();
    std::vector<int> rows;
    for (size_t row = 1; row < marks.rows.size(); ++row)
        if (marks.rows[row]) rows.push_back(static_cast<int>(row));
    return rows;
}

class ReaderMarksTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        set_screen_reader_mode(true);
        take_reader_marks();
    }
    void TearDown() override
    {
        set_screen_reader_mode(false);
        set_surface_size(FACE_COLS, FACE_ROWS);
    }
};

TEST_F(ReaderMarksTest, AFaceRowIsMarkedWhereTheFaceStands)
{
    const struct {
        int cols, rows;
        std::vector<int> want;  // for the face's rows 1, 4 and 25
    } cases[] = {
        {80, 25, {1, 4, 25}},
        {200, 60, {18, 21, 42}},
        {80, 24, {3, 24}},  // row 1 is not on the terminal
    };
    for (const auto& c : cases) {
        set_surface_size(c.cols, c.rows);
        for (int row : {1, 4, 25}) rewrite_row_whole(row);
        EXPECT_EQ(marked_rows(), c.want) << c.cols << "x" << c.rows;
    }
}

}  // namespace
