// Buttons as words for keys given as text and for program listings.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/key_words.h"
#include "engine/buttons.h"

namespace {

int same_button(int button) { return button == BUTTON_ENTER_LOWER ? BUTTON_ENTER : button; }

// Every function by its face name, as the data log writes it in UTF-8;
// the two halves of ENTER are one key.
TEST(KeyWords, EveryNameFindsItsFunction)
{
    for (int plane = 0; plane < 2; ++plane)
        for (int b = 1; b <= BUTTON_COUNT; ++b) {
            std::string name = key_word_name(b, plane == 1);
            std::optional<KeyWord> w = find_key_word(name);
            if (plane == 0 && button_keycode[b] <= 9) {
                EXPECT_FALSE(w) << name << ": digits are numbers";
                continue;
            }
            ASSERT_TRUE(w) << name;
            EXPECT_EQ(w->button, same_button(b)) << name;
            EXPECT_EQ(w->second, plane == 1) << name;
        }
}

TEST(KeyWords, NamesAreUtf8OfTheFaceGlyphs)
{
    const struct {
        int button;
        bool second;
        const char* name;
    } cases[] = {
        {BUTTON_SQRT, false, "\u221Ax"},   {BUTTON_SQRT, true, "x\u00B2"},
        {BUTTON_Y_POW_X, true, "\u00BBH.MS"}, {BUTTON_DIVIDE, false, "\u00F7"},
        {BUTTON_DIVIDE, true, "x\u2264y"},  {BUTTON_CHS, true, "\u03C0"},
        {BUTTON_ROLL_DOWN, false, "R\u2193"}, {BUTTON_SWAP, false, "x\u2194y"},
        {BUTTON_SIGMA_PLUS, false, "\u03A3+"}, {BUTTON_ADD, true, "\u00BBDEG"},
        {BUTTON_2NDF, true, "RAN#"},        {BUTTON_0, true, "x"},
    };
    for (const auto& c : cases) EXPECT_EQ(key_word_name(c.button, c.second), c.name);
}

// One ASCII alias for every name that is not ASCII, and it names the
// same function as the name; no alias is itself a name.
TEST(KeyWords, AliasesCoverEveryNameThatIsNotAscii)
{
    std::set<std::pair<int, bool>> aliased;
    for (int i = 0; i < key_alias_count; ++i) {
        const KeyAlias& a = key_aliases[i];
        for (const char* p = a.alias; *p; ++p) EXPECT_LT(static_cast<unsigned char>(*p), 0x80) << a.alias;
        std::optional<KeyWord> w = find_key_word(a.alias);
        ASSERT_TRUE(w) << a.alias;
        EXPECT_EQ(w->button, a.button) << a.alias;
        EXPECT_EQ(w->second, a.second) << a.alias;
        EXPECT_TRUE(aliased.insert({a.button, a.second}).second) << "two aliases for " << a.alias;
    }
    for (int plane = 0; plane < 2; ++plane)
        for (int b = 1; b <= BUTTON_COUNT; ++b) {
            std::string name = key_word_name(b, plane == 1);
            bool ascii = true;
            for (unsigned char c : name) ascii &= c < 0x80;
            if (!ascii) {
                EXPECT_TRUE(aliased.count({same_button(b), plane == 1})) << name << " has no alias";
            }
        }
}

TEST(KeyWords, CaseDoesNotMatterAndNothingElseMatches)
{
    const struct {
        const char* word;
        int button;  // 0: no function
        bool second;
    } cases[] = {
        {"ln", BUTTON_EXP, true},         {"LN", BUTTON_EXP, true},        {"Sqrt", BUTTON_SQRT, false},
        {"\u221AX", BUTTON_SQRT, false},  {"PI", BUTTON_CHS, true},        {"lastX", BUTTON_ENTER, true},
        {"enter", BUTTON_ENTER, false},   {"X<>Y", BUTTON_SWAP, false},    {">H.MS", BUTTON_Y_POW_X, true},
        {"S", BUTTON_POINT, true},        {"2NDF", BUTTON_2NDF, false},    {"ran#", BUTTON_2NDF, true},
        {"/", BUTTON_DIVIDE, false},      {"x<->y", 0, false},             {"sin ", 0, false},
        {"", 0, false},                   {"7", 0, false},                 {"SIN-", 0, false},
    };
    for (const auto& c : cases) {
        std::optional<KeyWord> w = find_key_word(c.word);
        if (c.button == 0) {
            EXPECT_FALSE(w) << c.word;
            continue;
        }
        ASSERT_TRUE(w) << c.word;
        EXPECT_EQ(w->button, c.button) << c.word;
        EXPECT_EQ(w->second, c.second) << c.word;
    }
}

}  // namespace
