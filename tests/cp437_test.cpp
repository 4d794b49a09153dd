// The screen goldens are written through the same table they would check,
// so the table is checked here against code points known from elsewhere.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "text/cp437.h"

namespace {

struct KnownGlyph {
    unsigned char byte;
    char32_t unicode;
    const char* name;
};

const KnownGlyph known_glyphs[] = {
    {0x00, 0x0020, "00h is drawn as a blank"},
    {0x01, 0x263A, "white smiling face"},
    {0x0F, 0x263C, "sun with rays"},
    {0x10, 0x25BA, "right-pointing pointer"},
    {0x11, 0x25C4, "left-pointing pointer"},
    {0x18, 0x2191, "up arrow"},
    {0x19, 0x2193, "down arrow"},
    {0x1A, 0x2192, "right arrow"},
    {0x1B, 0x2190, "left arrow"},
    {0x1D, 0x2194, "left right arrow"},
    {0x1F, 0x25BC, "down-pointing triangle"},
    {0x41, 0x0041, "A"},
    {0x7E, 0x007E, "tilde"},
    {0x7F, 0x2302, "house"},
    {0x80, 0x00C7, "C cedilla"},
    {0xB0, 0x2591, "light shade"},
    {0xB3, 0x2502, "light vertical"},
    {0xC4, 0x2500, "light horizontal"},
    {0xCD, 0x2550, "double horizontal"},
    {0xDA, 0x250C, "light down and right"},
    {0xDB, 0x2588, "full block"},
    {0xE1, 0x00DF, "sharp s"},
    {0xE3, 0x03C0, "pi"},
    {0xE4, 0x03A3, "capital sigma"},
    {0xE6, 0x00B5, "micro sign"},
    {0xE9, 0x0398, "capital theta"},
    {0xEC, 0x221E, "infinity"},
    {0xF1, 0x00B1, "plus-minus"},
    {0xF3, 0x2264, "less-than or equal"},
    {0xF6, 0x00F7, "division sign"},
    {0xF8, 0x00B0, "degree sign"},
    {0xFB, 0x221A, "square root"},
    {0xFD, 0x00B2, "superscript two"},
    {0xFF, 0x00A0, "no-break space"},
};

TEST(Cp437, KnownBytesGiveTheirCodePoints)
{
    for (const KnownGlyph& known : known_glyphs)
        EXPECT_EQ(cp437_to_unicode(known.byte), known.unicode) << known.name;
}

TEST(Cp437, PrintableAsciiIsItself)
{
    for (int byte = 0x20; byte < 0x7F; ++byte)
        EXPECT_EQ(cp437_to_unicode(static_cast<unsigned char>(byte)), static_cast<char32_t>(byte)) << byte;
}

// A row pasted twice or shifted by one shows up as two bytes with one glyph.
TEST(Cp437, EveryByteHasItsOwnGlyphBesidesTheBlankAtZero)
{
    std::map<char32_t, int> byte_of;
    for (int byte = 1; byte < 256; ++byte) {
        auto [at, inserted] = byte_of.emplace(cp437_to_unicode(static_cast<unsigned char>(byte)), byte);
        EXPECT_TRUE(inserted) << "bytes " << at->second << " and " << byte;
    }
}

// Each code point takes one, two or three bytes; 00h is a blank.
TEST(Cp437, TextBecomesUtf8)
{
    const std::string text = "\x01" "A" "\xE3\xFD\xC4\x7F\x80\xFF" " ";
    const std::string utf8 = "\xE2\x98\xBA"  // smiling face
                             "A"
                             "\xCF\x80"      // pi
                             "\xC2\xB2"      // superscript two
                             "\xE2\x94\x80"  // light horizontal
                             "\xE2\x8C\x82"  // house
                             "\xC3\x87"      // C cedilla
                             "\xC2\xA0"      // no-break space
                             " ";
    EXPECT_EQ(cp437_to_utf8(text), utf8);
    EXPECT_EQ(cp437_to_utf8(""), "");
    EXPECT_EQ(cp437_to_utf8(std::string(1, '\0')), " ");
}

// A title travels out as UTF-8 and back: every byte but NUL returns as itself.
TEST(Cp437, TextGoesToUtf8AndBack)
{
    std::string every;
    for (int byte = 1; byte < 256; ++byte) every += static_cast<char>(byte);
    std::string utf8 = cp437_text_to_utf8(every);
    std::string back, bad;
    ASSERT_TRUE(utf8_to_cp437_text(utf8, &back, &bad)) << bad;
    EXPECT_EQ(back, every);
    // Printable ASCII stays itself, control bytes and the rest become glyphs.
    EXPECT_EQ(cp437_text_to_utf8("a #1"), "a #1");
    EXPECT_EQ(cp437_text_to_utf8("\t\r\x7F"), "\xE2\x97\x8B\xE2\x99\xAA\xE2\x8C\x82");
    // Control characters typed as such are taken as the same bytes.
    ASSERT_TRUE(utf8_to_cp437_text("a\tb", &back, &bad));
    EXPECT_EQ(back, "a\tb");
}

TEST(Cp437, Utf8WithoutAPlaceInCodePage437IsRefused)
{
    const struct {
        const char* text;
        const char* bad;
    } cases[] = {
        {"price \xE2\x82\xAC 5", "\xE2\x82\xAC"},      // euro sign: no glyph
        {"caf\xE9", "\xE9"},                           // Latin-1, not UTF-8
        {"x\xC3", "\xC3"},                             // cut short
        {"\xC0\xB1", "\xC0"},                          // overlong '1'
        {"\xED\xA0\x80", "\xED"},                      // a surrogate
        {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},      // beyond the basic plane
    };
    for (const auto& c : cases) {
        std::string out, bad;
        EXPECT_FALSE(utf8_to_cp437_text(c.text, &out, &bad)) << c.text;
        EXPECT_EQ(bad, c.bad) << c.text;
    }
    // NUL would end the title early.
    std::string out, bad;
    EXPECT_FALSE(utf8_to_cp437_text(std::string("a\0b", 3), &out, &bad));
}

// What the surface shows of text it cannot hold whole: one "?" for each
// character without a glyph and for each stray byte, the rest as glyphs.
TEST(Cp437, ShownTextMarksWhatHasNoGlyph)
{
    const struct {
        const char* text;
        const char* shown;
    } cases[] = {
        {"\xE2\x88\x9A" "x \xC2\xB2", "\xFB" "x \xFD"},  // glyphs of the code page
        {"price \xE2\x82\xAC 5", "price ? 5"},
        {"caf\xE9!", "caf?!"},
        {"\xC0\xB1", "??"},
        {"x\xC3", "x?"},
    };
    for (const auto& c : cases) EXPECT_EQ(utf8_to_cp437_shown(c.text), c.shown) << c.text;
}

}  // namespace
