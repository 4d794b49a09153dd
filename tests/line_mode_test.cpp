// The line mode without a terminal: the indicator text, the words, and
// what a line performs and prints.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/line_keys.h"
#include "app/line_words.h"
#include "app/undo.h"
#include "engine/machine.h"
#include "screen/display_text.h"
#include "tests/fresh_state.h"

namespace {

TEST(LineIndicators, OnlyThoseThatDifferFromAFreshStart)
{
    const struct {
        void (*change)(CalcState&);
        const char* shown;
    } cases[] = {
        {[](CalcState&) {}, ""},
        {[](CalcState& s) { s.shift = 1; }, "f"},
        {[](CalcState& s) { s.sto_pending = 1; }, "STO"},
        {[](CalcState& s) { s.rcl_pending = 1; }, "RCL"},
        {[](CalcState& s) { s.angle_mode = ANGLE_GRD; s.display_format = FORMAT_ENG; }, "GRD ENG"},
        {[](CalcState& s) { s.shift = 1; s.angle_mode = ANGLE_RAD; s.display_format = FORMAT_SCI; }, "f RAD SCI"},
        {[](CalcState& s) { s.calc_mode = MODE_PRGM; }, "PRGM"},
        // The digit count is the number's own business, not an indicator's.
        {[](CalcState& s) { s.display_digits = 2; }, ""},
    };
    for (const auto& c : cases) {
        CalcState state = initial_calc_state();
        c.change(state);
        EXPECT_EQ(changed_indicators(state), c.shown);
    }
}

TEST(LineWords, EachNameCaseIgnoredAndNothingNear)
{
    for (int i = 0; i < line_word_count; ++i) {
        std::string upper = line_word_table[i].name;
        for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        EXPECT_EQ(find_line_word(line_word_table[i].name), line_word_table[i].word) << upper;
        EXPECT_EQ(find_line_word(upper), line_word_table[i].word) << upper;
    }
    for (const char* near : {"", "hel", "helps", "stack2", "R/S", "2"}) EXPECT_FALSE(find_line_word(near)) << near;
}

std::vector<std::string> printed;
void collect(const std::string& line) { printed.push_back(line); }

class LineKeys : public testing::Test {
protected:
    void SetUp() override
    {
        reset_all_state();
        printed.clear();
    }
    std::vector<std::string> line(const std::string& text)
    {
        printed.clear();
        last = perform_line(text, false, collect);
        return printed;
    }
    LineOutcome last;
};

using Lines = std::vector<std::string>;

TEST_F(LineKeys, EachLinePrintsXWithItsIndicators)
{
    EXPECT_EQ(line("2 3 +"), Lines{"5.000000000"});
    EXPECT_EQ(line("rad FIX 2 2ndF"), Lines{"5.00 f RAD"});
    // The exponent being typed stands where the display has it, and a
    // number typed goes on in the next line, as on the face.
    EXPECT_EQ(line("1 EEX 5 CHS"), Lines{"1               E-005 RAD"});
    EXPECT_EQ(line(""), Lines{"1               E-005 RAD"});
    EXPECT_EQ(line("ENTER"), Lines{"0.00 RAD"});  // 1e-5 in FIX 2
}

TEST_F(LineKeys, AnUnreadableWordPerformsNothingOfTheLine)
{
    line("7");
    EXPECT_EQ(line("2 xyz +"), Lines{"unknown key \"xyz\""});
    EXPECT_EQ(calc.x, 7);
    // A control byte typed into the line is shown escaped, never raw.
    Lines said = line("1 \x1b[2J");
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0].find('\x1b'), std::string::npos) << said[0];
    EXPECT_EQ(calc.x, 7);
}

TEST_F(LineKeys, AnErrorNamesItsWordAndDropsTheRestOfTheLine)
{
    EXPECT_EQ(line("4 sqrt -1 sqrt 9 +"), Lines{"Negative number! at \"sqrt\""});
    EXPECT_EQ(calc.x, -1);
    EXPECT_EQ(calc.y, 2);
    // The calculator goes on.
    EXPECT_EQ(line("5"), Lines{"5.000000000"});
    EXPECT_EQ(line("STO 12 3"), Lines{"STO takes 1 digit, not \"12\" at \"12\""});
    EXPECT_EQ(calc.x, 5);
}

TEST_F(LineKeys, PrgmModePrintsTheRowsRecordedAsTheListingWritesThem)
{
    EXPECT_EQ(line("P/R"), Lines{"00- PRGM"});
    Lines rows = line("1 + STO 2 stack");
    EXPECT_EQ(rows, (Lines{"T: 0.000000000E+00", "Z: 0.000000000E+00", "Y: 0.000000000E+00", "X: 0.000000000E+00",
                           "01         1   1", "02        40   +", "03     44  2   STO 2"}));
    EXPECT_EQ(calc.last_row, 3) << "the line's words are never recorded";
    EXPECT_EQ(line("P/R R/S"), Lines{"1.000000000"});
    // Rows recorded on a line that leaves PRGM mode are still told, before X.
    EXPECT_EQ(line("P/R 9 P/R"), (Lines{"01         9   9", "1.000000000"}));  // inserted before row 1
    EXPECT_EQ(calc.reg[2], 1);
}

TEST_F(LineKeys, TheInfoButtonsPrintWhatTheirWordsPrint)
{
    line("P/R 7 P/R");
    Lines help = line("help");
    EXPECT_GT(help.size(), 10u);
    help.push_back("0.000000000");  // HELP is a key: X follows
    EXPECT_EQ(line("2ndF ON"), help);
    Lines listing = line("list");
    EXPECT_EQ(listing.size(), 1u);
    EXPECT_NE(listing[0].find("\n01         7   7"), std::string::npos) << listing[0];
    Lines mem = line("MEM");
    EXPECT_EQ(mem.front(), listing.front());
}

TEST_F(LineKeys, UndoTakesBackALineAndQuitEnds)
{
    line("5");
    line("6 +");
    EXPECT_EQ(line("undo"), Lines{"5.000000000"});
    EXPECT_EQ(line("undo"), Lines{"0.000000000"});
    EXPECT_EQ(line("undo"), (Lines{"Nothing to undo", "0.000000000"}));
    EXPECT_FALSE(last.quit);
    line("QUIT");
    EXPECT_TRUE(last.quit);
}

// Words between the keys of a line do not cut it into steps; an undo or
// a redo on it does.
TEST_F(LineKeys, UndoTakesBackTheWholeLineWhateverWordsStandInIt)
{
    line("5");
    line("6 + stack 2 * list 1 -");
    EXPECT_EQ(calc.x, 21);
    EXPECT_EQ(line("undo"), Lines{"5.000000000"});
    EXPECT_EQ(line("undo"), Lines{"0.000000000"});
    line("5");
    line("7 undo 8 stack 9");
    EXPECT_EQ(calc.x, 9);
    EXPECT_EQ(line("undo"), Lines{"5.000000000"}) << "the keys after the undo word are one step";
    EXPECT_EQ(line("undo"), Lines{"0.000000000"}) << "the 7 the undo word took back is no step";
}

TEST_F(LineKeys, RedoGivesBackWhatUndoTookUntilTheNextLineOfKeys)
{
    line("5");
    line("6 +");
    line("undo undo");
    EXPECT_EQ(line("redo"), Lines{"5.000000000"});
    EXPECT_EQ(line("redo"), Lines{"11.000000000"});
    EXPECT_EQ(line("redo"), (Lines{"Nothing to redo", "11.000000000"}));
    EXPECT_EQ(line("undo redo REDO"), (Lines{"Nothing to redo", "11.000000000"}));
    line("undo");
    EXPECT_EQ(line("2 redo"), (Lines{"Nothing to redo", "2.000000000"})) << "keys leave nothing to redo";
}

TEST_F(LineKeys, PrefxPrintsTheMantissaAtOnce)
{
    EXPECT_EQ(line("2 3 / PREFX"), (Lines{"6666666667", "0.666666667"}));
}

}  // namespace
