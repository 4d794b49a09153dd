// The drawing surface: windows, wrapping, scrolling and glyph bytes.
#include <gtest/gtest.h>

#include <string>

#include "platform/surface.h"
#include "tests/screen_dump.h"
#include "text/cp437.h"

namespace {

class Surface : public ::testing::Test {
protected:
    void SetUp() override { surface_reset(); }
};

// A backend skips copying a surface whose generation has not moved, so
// every way of writing must move it.
TEST_F(Surface, EveryWriteIsSeenAsAChange)
{
    uint64_t before = surface_generation();
    write_char('x');
    EXPECT_NE(surface_generation(), before) << "write_char";
    before = surface_generation();
    write_text("y");
    EXPECT_NE(surface_generation(), before) << "write_text";
    text_window(25, 1, 25, 80);
    before = surface_generation();
    write_text("\n");
    EXPECT_NE(surface_generation(), before) << "a newline that scrolls";
}

TEST_F(Surface, TextWrapsAndScrollsInsideItsWindowOnly)
{
    text_window(1, 1, 25, 80);
    text_background(0);
    clear_window();
    text_window(2, 3, 4, 6);  // 3 rows of 4 columns
    text_background(1);
    clear_window();
    write_text("abcdef\nghij");
    EXPECT_EQ(screen_text(2, 3, 4), "abcd");
    EXPECT_EQ(screen_text(3, 3, 4), "ef  ") << "the right edge continues on the next row";
    EXPECT_EQ(screen_text(4, 3, 4), "ghij");

    write_text("\nmn");  // past the last row: the window scrolls up
    EXPECT_EQ(screen_text(2, 3, 4), "ef  ");
    EXPECT_EQ(screen_text(3, 3, 4), "ghij");
    EXPECT_EQ(screen_text(4, 3, 4), "mn  ");
    EXPECT_EQ(cell_at(4, 6).bg, 1) << "the new row is blank in the window's colours";
    EXPECT_EQ(screen_text(1, 3, 4), "    ") << "nothing above the window moves";
    EXPECT_EQ(cell_at(3, 7).bg, 0) << "nothing beside the window is touched";
}

TEST_F(Surface, ControlBytesOtherThanNewlineAreGlyphs)
{
    std::string bytes;
    for (int b = 1; b < 0x20; ++b)
        if (b != '\n') bytes += static_cast<char>(b);
    text_window(1, 1, 1, 80);
    write_text(bytes.c_str());
    for (size_t i = 0; i < bytes.size(); ++i)
        EXPECT_EQ(cell_at(1, static_cast<int>(i) + 1).ch, cp437_to_unicode(static_cast<uint8_t>(bytes[i]))) << "byte " << i;
    EXPECT_EQ(cell_at(2, 1).ch, ' ') << "no byte moved the position to another row";
}

// A cell holds any character, not only the 256 of code page 437: a
// braille pattern beside box drawing written as code points and as the
// code page 437 byte, read back as they were written.
TEST_F(Surface, CellsHoldAnyCodePoint)
{
    text_window(3, 5, 3, 80);
    write_code_point(U'\u28FF');  // all eight braille dots
    write_char(0xC4);             // the box-drawing line, as code page 437
    write_code_point(U'\u253C');  // a box-drawing cross
    write_code_point(U'\u2801');  // braille dot 1
    EXPECT_EQ(cell_at(3, 5).ch, U'\u28FF');
    EXPECT_EQ(cell_at(3, 6).ch, U'\u2500');
    EXPECT_EQ(cell_at(3, 7).ch, U'\u253C');
    EXPECT_EQ(cell_at(3, 8).ch, U'\u2801');
    EXPECT_EQ(cell_at(3, 9).ch, U' ') << "one cell a character";
    EXPECT_EQ(dump_screen_text().substr(2, 4 + 4 * 3), "    \u28FF\u2500\u253C\u2801");
    EXPECT_EQ(screen_text(3, 5, 4), "?\xC4\xC5?") << "as code page 437, braille has no byte";
}

}  // namespace
