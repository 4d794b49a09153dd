// The tape: what each press puts on it, a run as one line, its cap, and
// undo leaving it alone; then V, its screen, its keys and Enter's recall.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/input_loop.h"
#include "app/tape_record.h"
#include "engine/machine.h"
#include "platform/platform.h"
#include "platform/surface.h"
#include "platform/test_platform.h"
#include "screen/face_labels.h"
#include "tests/engine_fixture.h"
#include "tests/screen_dump.h"
#include "text/cp437.h"

namespace {

class TapeTest : public EngineTest {};

struct Line {
    std::string name;  // the face's label, blanks before it dropped
    std::string shown;
    bool operator==(const Line&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Line& line) { return out << line.name << " | " << line.shown; }

std::string name_of(const TapeLine& line)
{
    if (line.source == TapeSource::paste) return "paste";
    if (line.source == TapeSource::recall) return "tape";
    std::string label = face_label(button_plane(line.button, line.second), false);
    return cp437_to_utf8(label.substr(label.find_first_not_of(' ')));
}

std::vector<Line> tape_lines()
{
    const Tape& tape = tape_to_show();
    std::vector<Line> lines;
    for (int i = 0; i < tape.count; ++i) lines.push_back(Line{name_of(tape_line(tape, i)), tape_line(tape, i).shown});
    return lines;
}

TEST_F(TapeTest, EachPressIsItsLabelAndXAsTheDisplayShowedIt)
{
    press("1 2 . 5 ENTER 3 CHS + F Q F 8 2 U");
    std::vector<Line> want = {
        {"1", "1"},  // a number being typed, as typed
        {"2", "12"},
        {".", "12."},
        {"5", "12.5"},
        {"ENTER", "12.500000000"},
        {"3", "3"},
        {"CHS", "-3"},
        {"+", "9.500000000"},
        {"f", "9.500000000"},
        {"x\u00B2", "90.250000000"},  // the strip's function, by the strip's label
        {"f", "90.250000000"},
        {"SCI", "9.025000000E+01"},  // shown with the digits it had while it waits for new ones
        {"2", "9.03E+01"},
    };
    EXPECT_EQ(tape_lines(), want);  // the undo at the end took none away
}

TEST_F(TapeTest, APressThatDrawsNothingKeepsTheTextTheDisplayShows)
{
    press("E S R");
    const std::string typed = "1               E+000";
    std::vector<Line> want = {{"EEX", typed}, {"STO", typed}, {"RCL", typed}};
    EXPECT_EQ(tape_lines(), want);
    EXPECT_EQ(display_text(), " " + typed);
}

// 1, ENTER, 2, +, R/S on rows 1 to 5; nothing of the recording is on the tape.
void record_one_plus_two()
{
    press("W 1 ENTER 2 + = 7 BS W");  // the 7 recorded, then deleted
    ASSERT_EQ(calc.calc_mode, MODE_EXEC);
    ASSERT_TRUE(tape_lines().empty());
}

TEST_F(TapeTest, ARunIsOneLineWithXAtItsStopAndSoIsAStep)
{
    record_one_plus_two();
    press("Z =");  // keys typed during a run would act in it
    press("5 * G 0 1 >");
    std::vector<Line> want = {
        {"CLx", "0.000000000"},
        {"R/S", "3.000000000"},  // rows 1 to 5, stopped by the R/S on row 5
        {"5", "5"},
        {"*", "15.000000000"},
        {"GTO", "15.000000000"},
        {"0", "15.000000000"},
        {"1", "15.000000000"},
        {"SST", "1.000000000"},  // row 1 typed a 1
    };
    EXPECT_EQ(tape_lines(), want);
}

TEST_F(TapeTest, ARunThatEndsOnItsOwnGetsXAtTheEnd)
{
    press("W 4 2 W 1 0 ENTER =");  // rows 1 and 2 type 42, row 3 is the filler that ends the run
    std::vector<Line> want = {{"1", "1"}, {"0", "10"}, {"ENTER", "10.000000000"}, {"R/S", "42.000000000"}};
    EXPECT_EQ(tape_lines(), want);
    EXPECT_EQ(tape_to_show().lines[3].x, 42);
}

TEST_F(TapeTest, KeysTypedDuringARunAreStepsOfItsLine)
{
    record_one_plus_two();
    press("Z = 7 8");  // one key a pass, one row a pass: 7 and 8 come while it runs
    ASSERT_EQ(tape_lines().size(), 2u);
    EXPECT_EQ(tape_lines()[1].name, "R/S");
    EXPECT_EQ(tape_to_show().lines[1].x, calc.x);
    EXPECT_NE(calc.x, 3);  // they did act in the run
}

TEST_F(TapeTest, UndoPutsBackTheCalculatorNotTheTape)
{
    press("2 ENTER 3 + W 7 W");
    std::vector<Line> before = tape_lines();
    ASSERT_EQ(before.size(), 4u);
    press("U U U U");  // back to before the +
    EXPECT_EQ(calc.x, 3);
    EXPECT_EQ(tape_lines(), before);
    press("9");  // the next press follows the old lines, on the number put back
    before.push_back(Line{"9", "39"});
    EXPECT_EQ(tape_lines(), before);
}

TEST_F(TapeTest, APastedNumberIsALineAndARefusedOneIsNone)
{
    test_platform::push_paste("0.1");
    run_loop();
    press("W");
    test_platform::push_paste("7");  // refused in PRGM mode: its message waits for this Escape
    test_platform::push_keys("\x1b");
    run_loop();
    std::vector<Line> want = {{"paste", "0.100000000"}};
    EXPECT_EQ(tape_lines(), want);
    EXPECT_EQ(tape_to_show().lines[0].x, 0.1);
}

TEST_F(TapeTest, KeepsTheLastThousandPresses)
{
    press(repeated("1", 9) + "ENTER " + repeated("Z 2", 496));  // 1002 presses
    const Tape& tape = tape_to_show();
    ASSERT_EQ(tape.count, TAPE_CAPACITY);
    EXPECT_EQ(std::string(tape_line(tape, 0).shown), "111");  // the third press: two went
    EXPECT_EQ(name_of(tape_line(tape, 7)), "ENTER");
    EXPECT_EQ(std::string(tape_line(tape, 7).shown), "111111111.000000000");
    EXPECT_EQ(name_of(tape_line(tape, TAPE_CAPACITY - 1)), "2");
    press("3");
    EXPECT_EQ(tape.count, TAPE_CAPACITY);
    EXPECT_EQ(std::string(tape_line(tape, 0).shown), "1111");
    EXPECT_EQ(std::string(tape_line(tape, TAPE_CAPACITY - 1).shown), "23");
}

// V and the keys after it; at each wait for a key (the queue empty) the
// screen is read and the next key of `keys` answers, then Escape.
struct Browsing {
    std::vector<std::string> keys;
    size_t next = 0;
    std::vector<std::string> titles;  // the title row at each wait
    std::vector<std::string> bottoms; // the bottom row at each wait
    std::vector<std::string> dumps;
    std::string golden;  // compared at the last wait, when named
    bool golden_matches = false;
    std::string report;
} browsing;

Key key_named(const std::string& name)
{
    if (name == "UP") return named_key(KeyName::up);
    if (name == "DOWN") return named_key(KeyName::down);
    if (name == "PGUP") return named_key(KeyName::page_up);
    if (name == "PGDN") return named_key(KeyName::page_down);
    if (name == "ENTER") return named_key(KeyName::enter);
    if (name == "ESC") return named_key(KeyName::escape);
    return char_key(static_cast<char32_t>(name[0]));
}

void read_screen_and_answer()
{
    if (test_platform::queued() != 0) return;
    browsing.titles.push_back(trimmed(screen_text(2, 1, FACE_COLS)));
    browsing.bottoms.push_back(trimmed(screen_text(25, 1, FACE_COLS)));
    browsing.dumps.push_back(dump_screen());
    bool more = browsing.next < browsing.keys.size();
    if (!more && !browsing.golden.empty()) browsing.golden_matches = matches_golden(browsing.golden, &browsing.report);
    test_platform::push_key(more ? key_named(browsing.keys[browsing.next++]) : named_key(KeyName::escape));
}

void browse(const std::vector<std::string>& keys, const std::string& golden = "")
{
    browsing = Browsing{};
    browsing.keys = keys;
    browsing.golden = golden;
    test_platform::set_read_key_hook(read_screen_and_answer);
    test_platform::push_keys("V");
    run_loop();
    test_platform::set_read_key_hook(nullptr);
}

std::string title_after(const std::vector<std::string>& keys)
{
    browse(keys);
    return browsing.titles.empty() ? "" : browsing.titles.back().substr(browsing.titles.back().find_first_not_of(' '));
}

TEST_F(TapeTest, ScreenInTheFacesColoursWithTheChosenLineLit)
{
    press("2 ENTER 3 + F Q 1 E 5 CHS");
    browse({"UP", "UP", "UP"}, "tape_screen");
    ASSERT_EQ(browsing.dumps.size(), 4u);
    EXPECT_TRUE(browsing.golden_matches) << browsing.report;
}

TEST_F(TapeTest, EscapeClosesItAndTheFaceComesBack)
{
    press("7");
    browse({});
    EXPECT_EQ(browsing.dumps.size(), 1u);
    EXPECT_EQ(shutdown_requested, 0);  // Escape closed the tape, it did not quit
    EXPECT_NE(screen_text(24, 1, FACE_COLS).find(" M E R O - T A B L E T "), std::string::npos);
    EXPECT_EQ(display_text(), " 7") << "the 7 being typed, as it was shown";
    press("8");  // keys act again
    EXPECT_EQ(calc.x, 78);
}

TEST_F(TapeTest, ArrowsAndPageKeysChooseWithinTheTape)
{
    press(repeated("1", 5) + "ENTER " + repeated("Z", 39));  // 45 lines
    const struct {
        std::vector<std::string> keys;
        int line;
    } cases[] = {
        {{}, 45},
        {{"UP"}, 44},
        {{"DOWN"}, 45},
        {{"PGUP"}, 25},
        {{"PGUP", "PGUP"}, 5},
        {{"PGUP", "PGUP", "PGUP", "UP"}, 1},
        {{"PGUP", "PGUP", "PGUP", "PGDN"}, 21},
        {{"PGUP", "PGDN", "PGDN"}, 45},
    };
    for (const auto& c : cases) {
        std::string want = "The tape of this session: line " + std::to_string(c.line) + " of 45, the newest at the bottom";
        EXPECT_EQ(title_after(c.keys), want) << testing::PrintToString(c.keys);
    }
}

TEST_F(TapeTest, EnterRecallsTheExactXOfTheChosenLineAsAPasteWould)
{
    press("2 Q 3 +");
    browse({"UP", "UP", "ENTER"});
    EXPECT_EQ(calc.x, std::sqrt(2.0));  // every bit, not the digits shown
    EXPECT_EQ(calc.y, std::sqrt(2.0) + 3);
    EXPECT_EQ(display_text(), " 1.414213562");
    EXPECT_EQ(tape_lines().back(), (Line{"tape", "1.414213562"}));
    press("U");  // one undo step
    EXPECT_EQ(calc.x, std::sqrt(2.0) + 3);
    EXPECT_EQ(tape_lines().size(), 5u);
}

TEST_F(TapeTest, EnterIsRefusedInPrgmModeAsAPasteIs)
{
    press("4 2 W 5");
    std::string row = screen_text(4, 1, FACE_COLS);
    browse({"ENTER"});  // the message waits for the Escape that follows
    ASSERT_EQ(browsing.bottoms.size(), 2u);
    EXPECT_NE(browsing.bottoms[1].find("No paste while programming or running"), std::string::npos) << browsing.bottoms[1];
    EXPECT_EQ(calc.calc_mode, MODE_PRGM);
    EXPECT_EQ(calc.x, 42);
    EXPECT_EQ(screen_text(4, 1, FACE_COLS), row);
    EXPECT_EQ(tape_lines().size(), 2u);
}

TEST_F(TapeTest, AnEmptyTapeSaysSoAndEnterChangesNothing)
{
    browse({"ENTER"});
    ASSERT_EQ(browsing.dumps.size(), 1u);
    EXPECT_NE(browsing.dumps[0].find("The tape is empty"), std::string::npos) << browsing.dumps[0];
    EXPECT_EQ(calc.x, 0);
    EXPECT_TRUE(tape_lines().empty());
}

TEST_F(TapeTest, AsciiFacesNameTheButtonsAsTheChartDoes)
{
    test_platform::set_ascii_labels(true);
    press("9 Q F Q");
    browse({});
    ASSERT_FALSE(browsing.dumps.empty());
    EXPECT_NE(browsing.dumps[0].find("sqrt"), std::string::npos);
    EXPECT_NE(browsing.dumps[0].find("x^2"), std::string::npos);
}

}  // namespace
