// Recording and editing the keystroke program in PRGM mode, through the
// engine's keyboard and mouse.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "app/input_loop.h"
#include "platform/surface.h"
#include "platform/test_platform.h"
#include "engine/machine.h"
#include "engine/program_memory.h"
#include "screen/face.h"
#include "tests/engine_fixture.h"
#include "tests/screen_dump.h"

namespace {

class ProgramEditingTest : public EngineTest {};

// The twelve cells where PRGM mode shows the current row.
std::string displayed_row() { return screen_text(4, 18, 12); }

std::string fields(int row)
{
    return std::string(program_rows[row][0]) + "|" + program_rows[row][1] + "|" + program_rows[row][2];
}

const std::string FILLER = "  |22|00";
const std::string BLANK_ROW = "  |  |  ";

bool same_memory(const char (&before)[PROGRAM_ROWS][3][3])
{
    return std::memcmp(before, program_rows, sizeof program_rows) == 0;
}

TEST_F(ProgramEditingTest, EveryRowShape)
{
    const struct {
        const char* keys;
        const char* xx;
        const char* yy;
        const char* zz;
    } cases[] = {
        {"ENTER", "  ", "  ", "36"},
        {"SIN", "  ", "  ", "23"},
        {"R/S", "  ", "  ", "31"},
        {"C", "  ", "  ", "16"},
        {"7", "  ", "  ", "7"},
        {"0", "  ", "  ", "0"},
        {".", "  ", "  ", "48"},
        {"+", "  ", "  ", "40"},
        {"f R/S", "  ", "42", "31"},
        {"f sqrt", "  ", "42", "11"},
        {"f div", "  ", "42", "10"},
        {"f *", "  ", "42", "20"},
        {"f f", "  ", "42", "42"},
        {"L", "  ", "42", "36"},
        {"STO 3", "  ", "44", "3"},
        {"S 3", "  ", "44", "3"},
        {"S S 3", "  ", "  ", "3"},
        {"STO + 1", "44", "40", "1"},
        {"STO - 2", "44", "30", "2"},
        {"STO * 3", "44", "20", "3"},
        {"STO / 4", "44", "10", "4"},
        {"RCL 5", "  ", "45", "5"},
        {"S R 5", "  ", "45", "5"},
        {"GTO 1 2", "  ", "22", "12"},
        {"GTO 0 5", "  ", "22", "5"},
        {"G 9 9", "  ", "22", "99"},
        {"f 7 4", "42", "7", "4"},
        {"f 8 2", "42", "8", "2"},
        {"f 9 0", "42", "9", "0"},
    };
    for (const auto& c : cases) {
        SetUp();
        press(std::string("5 ENTER P/R ") + c.keys);
        EXPECT_EQ(fields(1), std::string(c.xx) + "|" + c.yy + "|" + c.zz) << c.keys;
        EXPECT_EQ(calc.cur_row, 1) << c.keys;
        EXPECT_EQ(calc.last_row, 1) << c.keys;
        EXPECT_EQ(fields(2), FILLER) << c.keys;
        EXPECT_EQ(displayed_row(), row_text(1)) << c.keys;
        EXPECT_EQ(calc.x, 5) << c.keys;  // recorded, not performed
        EXPECT_EQ(calc.y, 5) << c.keys;
        EXPECT_FALSE(calc.shift) << c.keys;
        EXPECT_EQ(calc.calc_mode, MODE_PRGM) << c.keys;
    }
}

TEST_F(ProgramEditingTest, BothEnterHalvesRecordTheSameCode)
{
    press("P/R");
    test_platform::push_click(button_col(6) + 1, cap_row(4));  // button 36
    run_loop();
    EXPECT_EQ(fields(1), "  |  |36");
}

TEST_F(ProgramEditingTest, FormatKeyActsAtOnceButRecordsWithItsDigit)
{
    press("P/R f 8");
    EXPECT_EQ(calc.display_format, FORMAT_SCI);
    EXPECT_EQ(calc.last_row, 0);
    press("2");
    EXPECT_EQ(fields(1), "42|8|2");
    EXPECT_EQ(calc.display_digits, 9);
}

TEST_F(ProgramEditingTest, DisplayShowsTheCurrentRowText)
{
    press("P/R");
    EXPECT_EQ(displayed_row(), "00-         ");
    press("ENTER f 7 4 f R/S STO + 1 7 GTO . 0 7");
    EXPECT_EQ(calc.last_row, 5);
    EXPECT_EQ(displayed_row(), "07-    22 00");
    const char* expected[] = {
        "00-         ", "01-       36", "02- 42  7  4", "03-    42 31", "04- 44 40  1", "05-        7",
    };
    // Walk the program with SST from row 0 and read each row off the screen;
    // SST from the last row returns to row 0.
    press("GTO . 0 0");
    for (int row = 0; row <= 5; ++row) {
        EXPECT_EQ(calc.cur_row, row);
        EXPECT_EQ(displayed_row(), expected[row]) << "row " << row;
        EXPECT_EQ(cell_at(4, 30).ch, ' ');
        press("SST");
    }
    EXPECT_EQ(calc.cur_row, 0);
    EXPECT_EQ(displayed_row(), expected[0]);
}

TEST_F(ProgramEditingTest, NewStepIsInsertedAfterTheCurrentRow)
{
    press("P/R 1 2 3 4 5 GTO . 0 3 SIN");
    const char* zz[] = {"1", "2", "3", "23", "4", "5"};
    for (int row = 1; row <= 6; ++row) EXPECT_EQ(fields(row), std::string("  |  |") + zz[row - 1]) << row;
    EXPECT_EQ(calc.cur_row, 4);
    EXPECT_EQ(calc.last_row, 6);
    EXPECT_EQ(fields(7), FILLER);
}

TEST_F(ProgramEditingTest, GtoDigitsBuildOneRow)
{
    press("P/R 1 2 3 4 GTO 1");
    EXPECT_EQ(displayed_row(), "05-    22  1");
    EXPECT_EQ(calc.last_row, 5);
    press("2");
    EXPECT_EQ(displayed_row(), "05-    22 12");
    EXPECT_EQ(calc.last_row, 5);
    EXPECT_EQ(calc.cur_row, 5);
    press("3");  // the GTO is complete: a digit is a step again
    EXPECT_EQ(fields(6), "  |  |3");
}

TEST_F(ProgramEditingTest, GtoRowRewrittenBetweenItsDigitsStaysTwoCharacters)
{
    // The first digit made the row; SIN rewrote it in place; the second
    // digit can only combine with one digit of what the row now holds.
    press("P/R GTO 1 SIN");
    EXPECT_EQ(fields(1), "  |  |23");
    EXPECT_EQ(calc.last_row, 1);
    press("5");
    EXPECT_EQ(fields(1), "  |22|35");
    EXPECT_EQ(calc.last_row, 1);

    SetUp();
    press("P/R GTO 7 STO + 9 4");
    EXPECT_EQ(fields(1), "  |22|94");
    EXPECT_EQ(calc.last_row, 1);
}

TEST_F(ProgramEditingTest, HalfRecordedGtoNeverWritesRowZeroOrFillerRows)
{
    // SST from the last row wraps to row 0; P/R twice puts the pointer there;
    // 2ndF PRGM clears the program under the pending GTO.
    const char* cases[] = {"P/R 1 GTO 1 SST 2", "P/R 1 GTO 1 P/R P/R 2", "P/R 1 GTO 1 f Rdown 2",
                           "P/R 1 GTO 1 P/R G 5 0 P/R 2", "P/R 1 GTO 1 SST SIN"};
    for (const char* keys : cases) {
        SetUp();
        press(keys);
        EXPECT_EQ(fields(0), BLANK_ROW) << keys;
        for (int row = calc.last_row + 1; row < PROGRAM_ROWS; ++row) ASSERT_EQ(fields(row), FILLER) << keys << " row " << row;
        EXPECT_EQ(calc.gto_record_digits, 0) << keys;
    }
    // The key that found no GTO row to finish is recorded as a step of its own.
    SetUp();
    press("P/R 1 GTO 1 SST 2");
    EXPECT_EQ(fields(1), "  |  |2");
    EXPECT_EQ(fields(2), "  |  |1");
    EXPECT_EQ(fields(3), "  |22|1");
    EXPECT_EQ(calc.last_row, 3);
}

TEST_F(ProgramEditingTest, GtoPointMovesThePointerWithoutRecording)
{
    press("P/R GTO . 2 5");
    EXPECT_EQ(calc.cur_row, 25);
    EXPECT_EQ(calc.last_row, 0);
    EXPECT_EQ(fields(1), FILLER);
    EXPECT_EQ(displayed_row(), "25-    22 00");
    // Recording there turns the filler rows before it into steps.
    press("SIN");
    EXPECT_EQ(calc.cur_row, 26);
    EXPECT_EQ(calc.last_row, 26);
    EXPECT_EQ(fields(25), FILLER);
    EXPECT_EQ(fields(26), "  |  |23");
}

TEST_F(ProgramEditingTest, FullMemory)
{
    press("P/R " + repeated("T", 99));
    ASSERT_EQ(calc.last_row, 99);
    ASSERT_EQ(calc.cur_row, 99);
    char before[PROGRAM_ROWS][3][3];
    std::memcpy(before, program_rows, sizeof before);

    press("SIN 7 f R/S");
    EXPECT_TRUE(same_memory(before));
    EXPECT_EQ(calc.cur_row, 99);
    EXPECT_EQ(calc.last_row, 99);
    EXPECT_EQ(displayed_row(), "99-       33");

    // A GTO whose first digit meets a full memory is given up entirely.
    press("GTO 5");
    EXPECT_TRUE(same_memory(before));
    EXPECT_EQ(calc.gto_record_digits, 0);

    press("BS SIN");
    EXPECT_EQ(calc.last_row, 99);
    EXPECT_EQ(fields(99), "  |  |23");

    // With one row free the first GTO digit fills it and the second still
    // completes it.
    press("BS GTO 1");
    EXPECT_EQ(fields(99), "  |22|1");
    EXPECT_EQ(calc.last_row, 99);
    press("2");
    EXPECT_EQ(fields(99), "  |22|12");
    EXPECT_EQ(calc.cur_row, 99);
    EXPECT_EQ(calc.gto_record_digits, 0);
}

TEST_F(ProgramEditingTest, DigitAfterAGivenUpGtoIsAPlainStep)
{
    press("P/R " + repeated("T", 99) + "GTO 5 BS 6");
    EXPECT_EQ(fields(99), "  |  |6");
}

TEST_F(ProgramEditingTest, RecordingAtTheEndOfMemoryBeyondTheProgram)
{
    press("P/R GTO . 9 8 SIN");
    EXPECT_EQ(calc.cur_row, 99);
    EXPECT_EQ(calc.last_row, 99);
    EXPECT_EQ(fields(99), "  |  |23");

    // On row 99 beyond the program there is no row after it to insert.
    SetUp();
    press("P/R GTO . 9 9 SIN");
    EXPECT_EQ(calc.cur_row, 99);
    EXPECT_EQ(calc.last_row, 0);
    EXPECT_EQ(fields(99), FILLER);
}

TEST_F(ProgramEditingTest, DeleteRows)
{
    press("P/R 1 2 3 4 5 GTO . 0 2 BS");
    EXPECT_EQ(calc.cur_row, 2);
    EXPECT_EQ(calc.last_row, 4);
    EXPECT_EQ(fields(2), "  |  |3");
    EXPECT_EQ(fields(4), "  |  |5");
    EXPECT_EQ(fields(5), FILLER);
    EXPECT_EQ(fields(99), FILLER);
    EXPECT_EQ(displayed_row(), "02-        3");
    EXPECT_EQ(calc.calc_mode, MODE_PRGM);

    press("GTO . 0 4 BS");  // the last row: the pointer moves up
    EXPECT_EQ(calc.cur_row, 3);
    EXPECT_EQ(calc.last_row, 3);
    EXPECT_EQ(fields(4), FILLER);
    EXPECT_EQ(displayed_row(), "03-        4");

    char before[PROGRAM_ROWS][3][3];
    std::memcpy(before, program_rows, sizeof before);
    press("GTO . 0 0 BS");  // row 0 cannot be deleted
    EXPECT_TRUE(same_memory(before));
    EXPECT_EQ(calc.cur_row, 0);
    EXPECT_EQ(calc.last_row, 3);
    press("GTO . 5 0 BS");  // nor can a filler row
    EXPECT_TRUE(same_memory(before));
    EXPECT_EQ(calc.last_row, 3);
}

TEST_F(ProgramEditingTest, DeleteInAnEmptyProgramKeepsThePointers)
{
    for (const char* keys : {"P/R BS BS", "P/R GTO . 0 5 BS BS f SST", "P/R 1 BS BS BS f SST"}) {
        SetUp();
        press(keys);
        EXPECT_EQ(calc.last_row, 0) << keys;
        EXPECT_GE(calc.cur_row, 0) << keys;
        EXPECT_LE(calc.cur_row, 99) << keys;
        EXPECT_EQ(fields(1), FILLER) << keys;
    }
}

TEST_F(ProgramEditingTest, SstAndBstWrapAtTheEnds)
{
    press("P/R 1 2 3");
    press("SST");
    EXPECT_EQ(calc.cur_row, 0);
    press("f SST");
    EXPECT_EQ(calc.cur_row, 3);
    press("f SST f SST");
    EXPECT_EQ(calc.cur_row, 1);
    EXPECT_EQ(calc.last_row, 3);
    // Beyond the program SST counts on to row 99 and then wraps.
    press("GTO . 9 8 SST");
    EXPECT_EQ(calc.cur_row, 99);
    press("SST");
    EXPECT_EQ(calc.cur_row, 0);
    EXPECT_FALSE(calc.shift);
}

TEST_F(ProgramEditingTest, ClearProgram)
{
    press("P/R 1 2 3 f Rdown");
    EXPECT_EQ(calc.last_row, 0);
    EXPECT_EQ(calc.cur_row, 0);
    for (int row = 1; row < PROGRAM_ROWS; ++row) ASSERT_EQ(fields(row), FILLER) << row;
    EXPECT_EQ(fields(0), BLANK_ROW);
    EXPECT_EQ(calc.calc_mode, MODE_PRGM);
    EXPECT_EQ(displayed_row(), "00-         ");

    // In EXEC mode 2ndF PRGM only puts the pointer on row 0.
    press("1 2 P/R G 0 2 f Rdown");
    EXPECT_EQ(calc.cur_row, 0);
    EXPECT_EQ(calc.last_row, 2);
    EXPECT_EQ(fields(2), "  |  |2");
}

TEST_F(ProgramEditingTest, ProgramModeEntryAndExit)
{
    press("P/R 1 2 3 GTO . 0 2 P/R");
    EXPECT_EQ(calc.calc_mode, MODE_EXEC);
    EXPECT_EQ(calc.cur_row, 0);
    // Entering keeps the pointer a positioning GTO left.
    press("G 0 2 P/R");
    EXPECT_EQ(calc.calc_mode, MODE_PRGM);
    EXPECT_EQ(calc.cur_row, 2);
    EXPECT_EQ(displayed_row(), "02-        2");
    // A GTO pressed before leaving still waits for its digits.
    // (P/R also put the pointer on row 0, so it lands after row 0.)
    press("GTO P/R P/R 4");
    EXPECT_EQ(fields(1), "  |22|4");
    EXPECT_EQ(fields(2), "  |  |1");
}

// Random key sequences: whatever the user does, the pointers stay on the
// 100 rows, no field outgrows two characters, row 0 stays blank and the
// rows after the program stay filler.
const char* const random_tokens[] = {
    "P/R", "P/R", "0", "1", "2", "5", "9", "GTO", "GTO", "G", ".", ".", "BS", "BS", "SST", "SST",
    "f SST", "f Rdown", "R/S", "R/S", "SIN", "STO", "RCL", "+", "ENTER", "f div", "f *", "f R/S", "C",
};

void answer_waits_with_a_key()
{
    if (test_platform::queued() == 0) test_platform::push_keys("K");
}

bool is_row(int row, const char* xx, const char* yy, const char* zz)
{
    return std::strcmp(program_rows[row][0], xx) == 0 && std::strcmp(program_rows[row][1], yy) == 0 &&
           std::strcmp(program_rows[row][2], zz) == 0;
}

std::string invariant_fault()
{
    if (calc.cur_row < 0 || calc.cur_row >= PROGRAM_ROWS) return "cur_row " + std::to_string(calc.cur_row);
    if (calc.last_row < 0 || calc.last_row >= PROGRAM_ROWS) return "last_row " + std::to_string(calc.last_row);
    for (int row = 0; row < PROGRAM_ROWS; ++row)
        for (int f = 0; f < 3; ++f)
            if (std::strlen(program_rows[row][f]) > 2) return "row " + std::to_string(row) + " too long";
    if (!is_row(0, "  ", "  ", "  ")) return "row 0 " + fields(0);
    for (int row = calc.last_row + 1; row < PROGRAM_ROWS; ++row)
        if (!is_row(row, "  ", "22", "00")) return "row " + std::to_string(row) + " after the last " + fields(row);
    return "";
}

TEST_F(ProgramEditingTest, RandomKeysKeepPointersAndFieldsInRange)
{
    test_platform::set_read_key_hook(answer_waits_with_a_key);
    constexpr int PASSES_PER_KEY = 40;  // a program may loop for ever
    for (unsigned seed = 1; seed <= 4; ++seed) {
        SetUp();
        test_platform::set_read_key_hook(answer_waits_with_a_key);
        std::mt19937 rng(seed);
        std::uniform_int_distribution<size_t> pick(0, std::size(random_tokens) - 1);
        std::string history;
        for (int key = 0; key < 1500; ++key) {
            const char* token = random_tokens[pick(rng)];
            history += std::string(token) + " ";
            queue_sequence(token);
            for (int pass = 0; pass < PASSES_PER_KEY; ++pass) {
                if (test_platform::queued() == 0 && calc.calc_mode != MODE_RUN) break;
                ASSERT_EQ(poll_input(), 0) << history;
                std::string fault = invariant_fault();
                ASSERT_EQ(fault, "") << "seed " << seed << " after " << history;
            }
        }
        EXPECT_FALSE(test_platform::starved());
    }
}

}  // namespace
