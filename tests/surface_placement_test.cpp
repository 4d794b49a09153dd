// Where the face stands on terminals of every kind of size, and the
// line shown when the surface cannot be shown.
#include <gtest/gtest.h>

#include <string>

#include "platform/surface_placement.h"

namespace {

TEST(SurfacePlacement, FaceCentredOrOneRowShortOrNotAtAll)
{
    // top and left: the 0-based terminal cell of the face's top left one;
    // top -1 when its row 1 is above the terminal.
    const struct {
        int cols, rows;
        bool fits;
        int top, left;
    } cases[] = {
        {80, 25, true, 0, 0},
        {81, 26, true, 0, 0},
        {100, 30, true, 2, 10},
        {80, 24, true, -1, 0},  // row 1 above the terminal
        {121, 24, true, -1, 20},
        {79, 24, false, 0, 0},
        {80, 23, false, 0, 0},
        {1, 1, false, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(surface_fits_terminal(c.cols, c.rows), c.fits) << c.cols << "x" << c.rows;
        if (!c.fits) continue;
        Region face = place_face(c.cols, c.rows);
        EXPECT_EQ(face.top - 1, c.top) << c.cols << "x" << c.rows;
        EXPECT_EQ(face.left - 1, c.left) << c.cols << "x" << c.rows;
        EXPECT_EQ(face.rows, FACE_ROWS);
        EXPECT_EQ(face.cols, FACE_COLS);
    }
}

TEST(SizeNotice, LongestFormThatFits)
{
    const char* too_small_80x23 = "MERO needs a terminal of at least 80x24; this one is 80x23. Esc quits.";
    const char* too_small_70x20 = "MERO needs a terminal of at least 80x24; this one is 70x20. Esc quits.";
    const char* too_large = "MERO cannot use a 65535x65535 terminal; make it smaller. Esc quits.";
    const struct {
        int cols, rows;
        bool too_large;
        int width;
        const char* want;
    } cases[] = {
        {80, 23, false, 80, too_small_80x23},
        {70, 20, false, 70, too_small_70x20},  // exactly as wide
        {69, 20, false, 69, "need 80x24, have 69x20; Esc quits"},
        {20, 5, false, 20, "80x24; Esc quits"},
        {15, 5, false, 15, "80x24 needed"},
        {10, 3, false, 10, "80x24"},
        {3, 2, false, 3, "80x"},
        {1, 1, false, 1, "8"},
        {65535, 65535, true, 80, too_large},
        {30, 40000, true, 30, "too large: 30x40000; Esc quits"},
        {20, 40000, true, 20, "too large; Esc quits"},
        {12, 40000, true, 12, "too large"},
        {5, 40000, true, 5, "too l"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(size_notice(c.cols, c.rows, c.too_large, c.width), c.want)
            << c.cols << "x" << c.rows << " in " << c.width << " columns";
}

// Wider than the terminal, the line would wrap onto the next row or be cut
// in the middle of a word it needs.
TEST(SizeNotice, NeverWiderThanTheTerminal)
{
    for (int width = 0; width <= 100; ++width) {
        EXPECT_LE(size_notice(79, 9999, false, width).size(), static_cast<size_t>(width)) << width;
        EXPECT_LE(size_notice(99999, 99999, true, width).size(), static_cast<size_t>(width)) << width;
    }
}

}  // namespace
