// Buttons as words for keys given as text and for program listings.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/key_chart.h"
#include "engine/buttons.h"
#include "files/key_words.h"

namespace {

// ENTER's lower half is a separate button id, but words name only BUTTON_ENTER, so the lower half
// is folded into it before comparing.
ButtonId same_button(ButtonId button) { return button == BUTTON_ENTER_LOWER ? BUTTON_ENTER : button; }

// Every function by its name, as the data log writes it in UTF-8, and by
// its ASCII name; each finds its own function, so no word shadows another.
// The two halves of ENTER are one key.
TEST(KeyWords, EveryNameAndAsciiNameFindsItsFunction)
{
    // Plane 0 is the cap function, plane 1 the strip; each button is checked by its UTF-8 name and
    // by its ASCII name.
    for (int plane = 0; plane < 2; ++plane)
        for (int n = 1; n <= BUTTON_COUNT; ++n)
            for (ButtonId b = button_of_number(n); std::string name : {key_word_name(b, plane == 1), std::string(button_plane(b, plane == 1).ascii)}) {
                std::optional<KeyWord> w = find_key_word(name);
                // Caps of digit buttons (keycodes 0 to 9) must find no word, because in text a
                // bare digit is read as a number.
                if (plane == 0 && button_keycode[b] <= 9) {
                    EXPECT_FALSE(w) << name << ": digits are numbers";
                    continue;
                }
                ASSERT_TRUE(w) << name;
                // Finding the right button is not enough; the plane must match as well, or a
                // primary name could shadow a second function's name.
                EXPECT_EQ(w->button, same_button(b)) << name;
                EXPECT_EQ(w->second, plane == 1) << name;
            }
}

// The spellings scripts used before the ASCII names came from one
// catalogue, and those of the --help chart before it, still name the same
// functions.
TEST(KeyWords, EarlierSpellingsStillWork)
{
    const struct {
        const char* word;
        ButtonId button;
        bool second;
    } cases[] = {
        // the names, as -e and listings read them
        {"\u221Ax", BUTTON_SQRT, false},  {"e^x", BUTTON_EXP, false},       {"10^x", BUTTON_POW10, false},
        {"y^x", BUTTON_Y_POW_X, false},   {"1/x", BUTTON_RECIPROCAL, false}, {"CHS", BUTTON_CHS, false},
        {"\u00F7", BUTTON_DIVIDE, false}, {"%", BUTTON_PERCENT, false},     {"GTO", BUTTON_GTO, false},
        {"SIN", BUTTON_SIN, false},       {"COS", BUTTON_COS, false},       {"TAN", BUTTON_TAN, false},
        {"EEX", BUTTON_EEX, false},       {"*", BUTTON_MULTIPLY, false},    {"R/S", BUTTON_RUN_STOP, false},
        {"SST", BUTTON_SST, false},       {"R\u2193", BUTTON_ROLL_DOWN, false}, {"x\u2194y", BUTTON_SWAP, false},
        {"CLx", BUTTON_CLX, false},       {"ENTER", BUTTON_ENTER, false},   {"-", BUTTON_SUBTRACT, false},
        {"ON", BUTTON_ON, false},         {"2ndF", BUTTON_2NDF, false},     {"P/R", BUTTON_PR, false},
        {"STO", BUTTON_STO, false},       {"RCL", BUTTON_RCL, false},       {".", BUTTON_POINT, false},
        {"\u03A3+", BUTTON_SIGMA_PLUS, false}, {"+", BUTTON_ADD, false},

        {"x\u00B2", BUTTON_SQRT, true},   {"LN", BUTTON_EXP, true},         {"LOG", BUTTON_POW10, true},
        {"\u00BBH.MS", BUTTON_Y_POW_X, true}, {"\u00BBH", BUTTON_RECIPROCAL, true}, {"\u03C0", BUTTON_CHS, true},
        {"FIX", BUTTON_7, true},          {"SCI", BUTTON_8, true},          {"ENG", BUTTON_9, true},
        {"x\u2264y", BUTTON_DIVIDE, true}, {"\u00BBR", BUTTON_PERCENT, true}, {"\u00BBP", BUTTON_GTO, true},
        {"SIN-1", BUTTON_SIN, true},      {"COS-1", BUTTON_COS, true},      {"TAN-1", BUTTON_TAN, true},
        {"x!", BUTTON_EEX, true},         {"DEG", BUTTON_4, true},          {"RAD", BUTTON_5, true},
        {"GRD", BUTTON_6, true},          {"x=0", BUTTON_MULTIPLY, true},   {"PSE", BUTTON_RUN_STOP, true},
        {"BST", BUTTON_SST, true},        {"PRGM", BUTTON_ROLL_DOWN, true}, {"REG", BUTTON_SWAP, true},
        {"PREFX", BUTTON_CLX, true},      {"Lastx", BUTTON_ENTER, true},    {"x,r", BUTTON_1, true},
        {"y,r", BUTTON_2, true},          {"L.R.", BUTTON_3, true},         {"\u00BBRAD", BUTTON_SUBTRACT, true},
        {"HELP", BUTTON_ON, true},        {"RAN#", BUTTON_2NDF, true},      {"MEM", BUTTON_PR, true},
        {"INT", BUTTON_STO, true},        {"FRC", BUTTON_RCL, true},        {"x", BUTTON_0, true},
        {"s", BUTTON_POINT, true},        {"\u03A3-", BUTTON_SIGMA_PLUS, true}, {"\u00BBDEG", BUTTON_ADD, true},

        // the ASCII aliases
        {"sqrt", BUTTON_SQRT, false},     {"x^2", BUTTON_SQRT, true},       {">h.ms", BUTTON_Y_POW_X, true},
        {">h", BUTTON_RECIPROCAL, true},  {"pi", BUTTON_CHS, true},         {"/", BUTTON_DIVIDE, false},
        {"x<=y", BUTTON_DIVIDE, true},    {">r", BUTTON_PERCENT, true},     {">p", BUTTON_GTO, true},
        {"rdown", BUTTON_ROLL_DOWN, false}, {"x<>y", BUTTON_SWAP, false},   {">rad", BUTTON_SUBTRACT, true},
        {"sigma+", BUTTON_SIGMA_PLUS, false}, {"sigma-", BUTTON_SIGMA_PLUS, true}, {">deg", BUTTON_ADD, true},

        // the earlier chart of --help
        {"->H.MS", BUTTON_Y_POW_X, true}, {"->H", BUTTON_RECIPROCAL, true}, {"->R", BUTTON_PERCENT, true},
        {"->P", BUTTON_GTO, true},        {"->RAD", BUTTON_SUBTRACT, true}, {"->DEG", BUTTON_ADD, true},
        {"f", BUTTON_2NDF, false},        {"LASTx", BUTTON_ENTER, true},    {"mean", BUTTON_0, true},
        {"Sum+", BUTTON_SIGMA_PLUS, false}, {"Sum-", BUTTON_SIGMA_PLUS, true}, {"Rdown", BUTTON_ROLL_DOWN, false},
    };
    // Every old spelling must still find exactly its button and plane; single letters such as "x"
    // and "s" name second functions of 0 and the point.
    for (const auto& c : cases) {
        std::optional<KeyWord> w = find_key_word(c.word);
        ASSERT_TRUE(w) << c.word;
        EXPECT_EQ(w->button, c.button) << c.word;
        EXPECT_EQ(w->second, c.second) << c.word;
    }
}

TEST(KeyWords, NamesAreUtf8OfTheFaceGlyphs)
{
    const struct {
        ButtonId button;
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
    // key_word_name gives the face glyphs in UTF-8 (÷, π, » and the like), not the ASCII aliases.
    for (const auto& c : cases) EXPECT_EQ(key_word_name(c.button, c.second), c.name);
}

// Each alias finds its own function: no name or ASCII name shadows it.
TEST(KeyWords, EveryAliasFindsItsFunction)
{
    // Walks the alias table itself, so a newly added alias is checked without being listed here.
    for (int i = 0; i < key_alias_count; ++i) {
        const KeyAlias& a = key_aliases[i];
        std::optional<KeyWord> w = find_key_word(a.alias);
        ASSERT_TRUE(w) << a.alias;
        EXPECT_EQ(w->button, a.button) << a.alias;
        EXPECT_EQ(w->second, a.second) << a.alias;
    }
}

// What --help prints over and under the keys is what a script may write:
// every label of the chart is a word naming the function in its cell, or
// the digit of a digit button, which a script writes as a number.
TEST(KeyWords, EveryLabelOfTheHelpChartIsAWord)
{
    std::istringstream chart(key_chart());
    std::vector<std::string> lines;
    for (std::string line; std::getline(chart, line);)
        if (!line.empty()) lines.push_back(line);
    // The chart has four lines for each of the four face rows once blank lines are dropped.
    ASSERT_EQ(lines.size(), 16u);
    constexpr size_t INDENT = 2, CELL = 7;
    int words = 0;
    for (int row = 1; row <= 4; ++row)
        for (bool second : {true, false}) {
            std::string line = lines[4 * (row - 1) + (second ? 0 : 3)];
            for (int col = 1; col <= 10; ++col) {
                // Cells are 7 characters wide after a 2-character indent, so column 10 starts at
                // 65.
                size_t at = INDENT + CELL * (col - 1);
                // A line that ends before a cell's start yields an empty label rather than a
                // substr failure.
                std::string label = at < line.size() ? line.substr(at, CELL) : "";
                // For an all-blank label find_last_not_of returns npos, and npos + 1 wraps to 0,
                // so the whole label is erased.
                label.erase(label.find_last_not_of(' ') + 1);
                ButtonId b = button_at(row, col);
                if (label.empty()) {
                    // The only empty cell allowed is the second plane of ENTER's lower half, since
                    // ENTER's two halves share one function.
                    EXPECT_TRUE(second && b == BUTTON_ENTER_LOWER) << "no label for button " << b;
                    continue;
                }
                ++words;
                if (!second && button_keycode[b] <= 9) {
                    // A digit cap is labelled with its digit, which a script writes as a number,
                    // not a word.
                    EXPECT_EQ(label, std::to_string(button_keycode[b]));
                    continue;
                }
                std::optional<KeyWord> w = find_key_word(label);
                ASSERT_TRUE(w) << label;
                EXPECT_EQ(w->button, same_button(b)) << label;
                EXPECT_EQ(w->second, second) << label;
            }
        }
    // 4 rows × 10 columns × 2 planes is 80 cells, less the one empty cell: 79.
    EXPECT_EQ(words, 79);
}

TEST(KeyWords, CaseDoesNotMatterAndNothingElseMatches)
{
    const struct {
        const char* word;
        ButtonId button;  // BUTTON_NONE: no function
        bool second;
    } cases[] = {
        {"ln", BUTTON_EXP, true},         {"LN", BUTTON_EXP, true},        {"Sqrt", BUTTON_SQRT, false},
        {"\u221AX", BUTTON_SQRT, false},  {"PI", BUTTON_CHS, true},        {"lastX", BUTTON_ENTER, true},
        {"enter", BUTTON_ENTER, false},   {"X<>Y", BUTTON_SWAP, false},    {">H.MS", BUTTON_Y_POW_X, true},
        {"S", BUTTON_POINT, true},        {"2NDF", BUTTON_2NDF, false},    {"ran#", BUTTON_2NDF, true},
        {"/", BUTTON_DIVIDE, false},      {"x<->y", BUTTON_NONE, false},   {"sin ", BUTTON_NONE, false},
        {"", BUTTON_NONE, false},         {"7", BUTTON_NONE, false},       {"SIN-", BUTTON_NONE, false},
    };
    // BUTTON_NONE marks the words that must match nothing: a trailing blank, a prefix such as
    // "SIN-", an unknown arrow form, "" and a bare digit.
    for (const auto& c : cases) {
        std::optional<KeyWord> w = find_key_word(c.word);
        if (c.button == BUTTON_NONE) {
            EXPECT_FALSE(w) << c.word;
            continue;
        }
        ASSERT_TRUE(w) << c.word;
        EXPECT_EQ(w->button, c.button) << c.word;
        EXPECT_EQ(w->second, c.second) << c.word;
    }
}

}  // namespace
