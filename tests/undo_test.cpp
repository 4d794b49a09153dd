#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/undo.h"
#include "engine/buttons.h"
#include "engine/machine.h"
#include "engine/program_memory.h"
#include "engine/view_state.h"
#include "platform/test_platform.h"
#include "tests/engine_fixture.h"
#include "tests/screen_dump.h"

namespace {

class UndoTest : public EngineTest {};

struct Whole {
    CalcState calc;
    std::string rows;
};

Whole whole()
{
    Whole w{calc, std::string(reinterpret_cast<const char*>(program_rows), sizeof program_rows)};
    return w;
}

// Everything undo must put back; the marker and the stack window stay.
void expect_same(const Whole& want, const char* what)
{
    const CalcState& a = want.calc;
    EXPECT_TRUE(std::memcmp(&a.x, &calc.x, 5 * sizeof(double)) == 0) << what << ": stack";
    EXPECT_TRUE(std::memcmp(a.reg, calc.reg, sizeof a.reg) == 0) << what << ": registers";
    EXPECT_EQ(a.cur_row, calc.cur_row) << what;
    EXPECT_EQ(a.last_row, calc.last_row) << what;
    EXPECT_EQ(a.calc_mode, calc.calc_mode) << what;
    EXPECT_EQ(a.angle_mode, calc.angle_mode) << what;
    EXPECT_EQ(a.display_format, calc.display_format) << what;
    EXPECT_EQ(a.display_digits, calc.display_digits) << what;
    EXPECT_EQ(a.replace_x, calc.replace_x) << what;
    EXPECT_EQ(a.lift_pending, calc.lift_pending) << what;
    EXPECT_EQ(a.entry_digit_count, calc.entry_digit_count) << what;
    EXPECT_EQ(a.shift, calc.shift) << what;
    EXPECT_EQ(a.sto_pending, calc.sto_pending) << what;
    EXPECT_EQ(want.rows, whole().rows) << what << ": program";
}

// Each step undone: the state before it comes back, whatever the step did.
TEST_F(UndoTest, EachKindOfStepComesBackWhole)
{
    const struct {
        const char* what;
        const char* before;
        const char* presses;  // undone one U each
        int count;
    } cases[] = {
        {"CLx", "4 2", "CLx", 1},
        {"ENTER", "4 ENTER 7", "ENTER", 1},
        {"an operation", "4 ENTER 7", "*", 1},
        {"a digit typed", "4 2", "5", 1},
        {"STO into a register", "9 S", "3", 1},
        {"statistics", "3 ENTER 2", "S+", 1},
        {"a mode: 2ndF and SCI are one step", "", "f 8", 1},
        {"2ndF", "5", "F", 1},
        {"a recorded program row", "P/R 1 +", "sqrt", 1},
        {"a deleted program row", "P/R 1 + 2 f SST", "BS", 1},
        {"clearing the program", "P/R 1 + 2", "f Rdown", 1},
        {"clearing the registers", "5 S 1 S 2 3", "f x<->y", 1},
    };
    for (const auto& c : cases) {
        SetUp();
        press(c.before);
        Whole before = whole();
        press(c.presses);
        press(repeated("U", c.count));
        expect_same(before, c.what);
    }
}

// Undone back into a number being typed, the display shows it as it was
// typed, and typing goes on from there.
TEST_F(UndoTest, ANumberBeingTypedComesBackAsTyped)
{
    const struct {
        const char* typed;
        const char* shown;  // number, and the exponent field where there is one
        const char* more;
        double x;
    } cases[] = {
        {"2 ENTER 3", " 3", "4", 34},
        {"2 ENTER 3 C", "-3", "4", -34},
        {"2 ENTER 1 2 .", " 12.", "5", 12.5},
        {"2 ENTER 1 E 5", " 1               E+005", "1 +", 2 + 1e51},
        {"2 ENTER 1 E 5 C", " 1               E-005", "ENTER", 1e-5},
    };
    for (const auto& c : cases) {
        SetUp();
        press(c.typed);
        const std::string typed = display_text();
        press("/ U");
        EXPECT_EQ(display_text(), c.shown) << c.typed;
        EXPECT_EQ(display_text(), typed) << c.typed << ": as it looked before /";
        press(c.more);
        EXPECT_DOUBLE_EQ(calc.x, c.x) << c.typed << " " << c.more;
    }
}

// What the display panel shows: the number row and the strip.
std::string panel() { return display_text() + " | " + strip_text(); }

// Undo and redo bring back the panel exactly as each step left it shown:
// the typed form, an exponent that STO or RCL finished without showing
// it, the pending keys on the strip.
TEST_F(UndoTest, UndoAndRedoShowThePanelAsItWasShown)
{
    const std::vector<std::vector<const char*>> sequences = {
        {"E", "S", "R"},  // the exponent stays shown under STO, then RCL
        {"2", "ENTER", "1", ".", "5", "E", "3", "C", "S", "+"},
        {"1", "E", "5", "R", "3"},
        {"4", "S", "G"},  // GTO ends the STO
        {"P/R", "1", "S", "G"},
    };
    for (const auto& keys : sequences) {
        SetUp();
        std::string all;
        std::vector<std::string> shown;
        for (const char* key : keys) {
            press(key);
            shown.push_back(panel());
            all += std::string(key) + " ";
        }
        for (size_t i = shown.size() - 1; i > 0; --i) {
            press("U");
            EXPECT_EQ(panel(), shown[i - 1]) << all << ": undone to after " << keys[i - 1];
        }
        for (size_t i = 1; i < shown.size(); ++i) {
            press("CTRL-R");
            EXPECT_EQ(panel(), shown[i]) << all << ": " << keys[i] << " redone";
        }
    }
}

// Put back with the display it had, the machine goes on as it would have.
TEST_F(UndoTest, AfterThePanelComesBackTheKeysGoOnFromTheMachine)
{
    press("E S R U");  // STO waits; the display still shows the exponent
    press("5");
    EXPECT_EQ(calc.reg[5], 1) << "STO 5 stored the finished 1";
    press("U U 6");  // back to EEX alone: the digit goes to its exponent
    EXPECT_EQ(calc.entry_exponent, 6);
    EXPECT_EQ(display_text(), " 1               E+006");
}

TEST_F(UndoTest, StepsGoBackOneByOneAcrossModes)
{
    press("1 ENTER 2 +");  // X = 3
    Whole three = whole();
    press("P/R 5 P/R 4 *");
    press("U U U U U");
    expect_same(three, "five steps back, through PRGM mode");
    press("U U U U");
    EXPECT_EQ(calc.x, 0);
    EXPECT_EQ(calc.y, 0);
    press("U");
    EXPECT_EQ(calc.x, 0) << "nothing more to undo";
    EXPECT_NE(screen_text(25, 1, 80).find("Nothing to undo"), std::string::npos);
}

TEST_F(UndoTest, ReachesAtLeastAHundredStepsBack)
{
    press("1");
    for (int i = 0; i < 100; ++i) press("C");  // a typed 1, then a hundred CHS
    press(repeated("U", 100));
    EXPECT_EQ(calc.x, 1);
}

TEST_F(UndoTest, ARunIsOneStepAndUndoWaitsForItsEnd)
{
    // 1 + runs twice from row 1, then the filler GTO 00 ends the run.
    press("P/R 1 + 1 + P/R 5");
    Whole before_run = whole();
    press("R/S");
    ASSERT_EQ(calc.calc_mode, MODE_EXEC);
    ASSERT_NE(calc.x, 5) << "the program ran";
    press("U");
    expect_same(before_run, "the whole run");
}

TEST_F(UndoTest, UndoIsIgnoredWhileAProgramRuns)
{
    press("P/R 1 + G 0 1 P/R");  // counts up forever
    Whole before_run = whole();
    queue_sequence("R/S U U R/S");
    run_loop();
    ASSERT_EQ(calc.calc_mode, MODE_EXEC);
    EXPECT_GT(calc.x, 0) << "U did not stop or undo the run";
    press("U");
    expect_same(before_run, "the run, undone after its stop");
}

TEST_F(UndoTest, APasteIsOneStepAndARefusedOneNone)
{
    press("4 2 ENTER");
    Whole before = whole();
    test_platform::push_paste("-2.5e-3");
    test_platform::push_paste("abc");
    test_platform::push_keys(" ");  // closes the refusal's message
    run_loop();
    ASSERT_EQ(calc.x, -2.5e-3);
    press("U");
    expect_same(before, "the paste");
}

// The marker and the stack window are the view: undo leaves them as it
// finds them, whichever way they changed since the step.
TEST_F(UndoTest, TheMarkerAndTheStackWindowStayAsUndoFindsThem)
{
    press("4 2 ENTER 5");
    press("K RIGHT");  // opened and moved after the step
    press("U");
    EXPECT_EQ(view_state.stack_window_shown, 1);
    EXPECT_EQ(view_state.selected_button, BUTTON_1);
    EXPECT_EQ(screen_text(5, 45, 28), "     X:0000000042.0000000000") << "the open window shows the stack undone";

    press("7");
    press("K LEFT");  // closed and moved back after a step taken with it open
    press("U");
    EXPECT_EQ(view_state.stack_window_shown, 0);
    EXPECT_EQ(view_state.selected_button, BUTTON_ENTER);
    EXPECT_EQ(screen_text(5, 45, 28).find("X:"), std::string::npos) << "the closed window is not drawn again";
}

TEST_F(UndoTest, UndoIsNeitherRecordedNorAButton)
{
    press("P/R 7 U");
    EXPECT_EQ(calc.last_row, 0) << "U undid the recorded 7 and recorded nothing itself";
    EXPECT_EQ(calc.calc_mode, MODE_PRGM);
}

// Redo walks forward through what undo walked back, step by step, across
// modes, a register and a deleted row.
TEST_F(UndoTest, RedoPutsBackEachStepUndoTook)
{
    const char* steps[] = {"4", "ENTER", "7", "*", "S", "3", "P/R", "1", "+", "BS", "P/R"};
    std::vector<Whole> after;
    for (const char* step : steps) {
        press(step);
        after.push_back(whole());
    }
    const int n = static_cast<int>(after.size());
    for (int i = n - 1; i > 0; --i) {
        press("U");
        expect_same(after[i - 1], (std::string("undo of step ") + std::to_string(i)).c_str());
    }
    for (int i = 1; i < n; ++i) {
        press("CTRL-R");
        expect_same(after[i], (std::string("redo of ") + steps[i]).c_str());
    }
    press("CTRL-R");
    expect_same(after[n - 1], "nothing more to redo");
    EXPECT_NE(bottom_row_text().find("Nothing to redo"), std::string::npos) << bottom_row_text();
}

// A number being typed, undone then redone, is shown as typed and typing
// goes on from it.
TEST_F(UndoTest, ARedoneNumberBeingTypedComesBackAsTyped)
{
    press("2 ENTER 3 4");
    const std::string typed = display_text();
    press("U CTRL-R");
    EXPECT_EQ(display_text(), typed);
    press("U U CTRL-R CTRL-R 5");
    EXPECT_EQ(calc.x, 345);
    EXPECT_EQ(calc.y, 2);
}

// Whatever would be undone as a step of its own leaves nothing to redo;
// keys that only show or move, and a refused paste, change nothing and
// leave it.
TEST_F(UndoTest, ANewStepLeavesNothingToRedo)
{
    const struct {
        const char* what;
        const char* mode;  // the keys to the mode the steps are taken in
        void (*step)();
        bool empties;
    } cases[] = {
        {"a press", "", [] { press("5"); }, true},
        {"a paste", "", [] { test_platform::push_paste("2.5"); run_loop(); }, true},
        {"a row deletion", "P/R", [] { press("BS"); }, true},
        {"a refused paste", "", [] { test_platform::push_paste("abc"); test_platform::push_keys(" "); run_loop(); }, false},
        {"the marker and the stack window", "", [] { press("RIGHT K K"); }, false},
        // presses that change nothing; 2ndF and the function it gives are one
        {"MEM by its keys", "", [] { press("f W SPACE"); }, false},
        {"MEM on its label", "", [] { press("MEM SPACE"); }, false},
        {"MEM in PRGM mode", "P/R", [] { press("f W SPACE"); }, false},
        {"ON", "", [] { press("?"); }, false},
        {"HELP by its keys", "", [] { press("f ? SPACE"); }, false},
        {"HELP on its label", "", [] { press("HELP SPACE"); }, false},
        {"2ndF and a function", "", [] { press("f 8"); }, true},
    };
    for (const auto& c : cases) {
        SetUp();
        press(c.mode);
        press("7 ENTER 8 +");
        Whole done = whole();
        press("U");
        c.step();
        Whole before = whole();
        press("CTRL-R");
        if (c.empties) {
            expect_same(before, c.what);
            EXPECT_NE(bottom_row_text().find("Nothing to redo"), std::string::npos) << c.what;
        } else {
            expect_same(done, c.what);
        }
    }
}

TEST_F(UndoTest, RedoReachesAsFarAsUndo)
{
    for (int i = 0; i < UNDO_DEPTH + 2; ++i) press("#");  // X counts the points
    press(repeated("U", UNDO_DEPTH + 2));
    EXPECT_EQ(calc.x, 2) << "the first two points are beyond undo";
    press(repeated("CTRL-R", UNDO_DEPTH));
    EXPECT_EQ(calc.x, UNDO_DEPTH + 2);
    press("CTRL-R");
    EXPECT_EQ(calc.x, UNDO_DEPTH + 2);
    EXPECT_NE(bottom_row_text().find("Nothing to redo"), std::string::npos) << bottom_row_text();
}

TEST_F(UndoTest, RedoIsNeitherRecordedNorAButton)
{
    press("P/R 7");
    const std::string seven = row_text(1);
    press("8 U U CTRL-R");
    EXPECT_EQ(calc.last_row, 1) << "the 7 redone, nothing recorded for CTRL-R";
    EXPECT_EQ(row_text(1), seven);
    EXPECT_EQ(calc.calc_mode, MODE_PRGM);
}

}  // namespace
