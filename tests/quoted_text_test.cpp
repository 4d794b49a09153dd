// Text quoted in a message reaches the terminal with nothing it could act
// on, and no longer than a line.
#include <gtest/gtest.h>

#include <string>

#include "text/quoted_text.h"

namespace {

TEST(QuotedText, EscapesWhatATerminalActsOnAndKeepsTheRest)
{
    const struct {
        std::string text;
        const char* shown;
    } cases[] = {
        {"frob", "frob"},
        {"x\u2194y \u221Ax \u03A3+", "x\u2194y \u221Ax \u03A3+"},  // UTF-8 stays
        {"\x1b" "c", "\\x1bc"},                                     // terminal reset
        {"\x1b]0;owned\a\x1b[2J", "\\x1b]0;owned\\x07\\x1b[2J"},
        {std::string("a\0b", 3), "a\\x00b"},
        {"\t\r\n\x7f", "\\x09\\x0d\\x0a\\x7f"},
        {"\xc2\x9b" "2J", "\\xc2\\x9b2J"},                          // C1 CSI written in UTF-8
        {"\x9b" "2J", "\\x9b2J"},                                   // C1 CSI as a raw byte
        {"\xc2\xa0", "\xc2\xa0"},                                   // U+00A0 follows the C1 range
        {"caf\xe9", "caf\\xe9"},                                    // Latin-1, no UTF-8
        {"\xc0\xaf", "\\xc0\\xaf"},                                 // overlong
        {"\xed\xa0\x80", "\\xed\\xa0\\x80"},                        // a surrogate
        {"\xe2\x88", "\\xe2\\x88"},                                 // cut short at the end
        // Format characters: a bidi isolate or override reorders what follows it.
        {"a\u2066b\u2069c", "a\\xe2\\x81\\xa6b\\xe2\\x81\\xa9c"},
        {"\u202E" "gnp.exe", "\\xe2\\x80\\xaegnp.exe"},
        {"\u061C\u200B\u00AD", "\\xd8\\x9c\\xe2\\x80\\x8b\\xc2\\xad"},
        {"\U000E0001", "\\xf3\\xa0\\x80\\x81"},
    };
    for (const auto& c : cases) EXPECT_EQ(quoted_text(c.text), c.shown) << c.text;
}

TEST(QuotedText, CutsToTheLimitWithAMarkNeverInsideACharacterOrEscape)
{
    const std::string sixty(60, 'a');
    EXPECT_EQ(quoted_text(sixty), sixty);
    EXPECT_EQ(quoted_text(sixty + "b"), std::string(57, 'a') + "...");
    EXPECT_EQ(quoted_text(std::string(10u << 20, 'z')), std::string(57, 'z') + "...");

    // Characters count, not bytes: 60 three-byte arrows fit.
    std::string arrows;
    for (int i = 0; i < 60; ++i) arrows += "\u2192";
    EXPECT_EQ(quoted_text(arrows), arrows);
    EXPECT_EQ(quoted_text(arrows + "\u2192"), arrows.substr(0, 57 * 3) + "...");

    // An escape is four characters and stays whole.
    EXPECT_EQ(quoted_text(std::string(55, 'a') + "\x1b" "bc"), std::string(55, 'a') + "...");
    EXPECT_EQ(quoted_text(std::string(53, 'a') + "\x1b" "bcde"), std::string(53, 'a') + "\\x1b...");
    EXPECT_EQ(quoted_text("abcdef", 5), "ab...");
    EXPECT_EQ(quoted_text(std::string(200, 'a'), std::string::npos), std::string(200, 'a'));
}

}  // namespace
