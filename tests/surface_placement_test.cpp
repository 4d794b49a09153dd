// Where the surface stands on terminals of every kind of size, and the
// line shown when it cannot stand there.
#include <gtest/gtest.h>

#include <string>

#include "platform/surface_placement.h"

namespace {

TEST(SurfacePlacement, CentredOrOneRowShortOrNotAtAll)
{
    const struct {
        int cols, rows;
        SurfacePlacement want;
    } cases[] = {
        {80, 25, {0, 0, true}},
        {81, 26, {0, 0, true}},
        {100, 30, {2, 10, true}},
        {80, 24, {-1, 0, true}},  // row 1 above the terminal
        {121, 24, {-1, 20, true}},
        {79, 24, {0, 0, false}},
        {80, 23, {0, 0, false}},
        {1, 1, {0, 0, false}},
    };
    for (const auto& c : cases) {
        SurfacePlacement got = place_surface(c.cols, c.rows);
        EXPECT_EQ(got.fits, c.want.fits) << c.cols << "x" << c.rows;
        if (!c.want.fits) continue;
        EXPECT_EQ(got.top, c.want.top) << c.cols << "x" << c.rows;
        EXPECT_EQ(got.left, c.want.left) << c.cols << "x" << c.rows;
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
