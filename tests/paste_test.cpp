// Pasting a number into X and copying X out, through the input loop.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/clipboard.h"
#include "app/input_loop.h"
#include "engine/machine.h"
#include "engine/program_memory.h"
#include "files/program_text.h"
#include "platform/platform.h"
#include "platform/test_platform.h"
#include "tests/answered_paste.h"
#include "tests/engine_fixture.h"
#include "tests/screen_dump.h"

namespace {

class PasteTest : public EngineTest {};

std::string status_row() { return screen_text(5, 1, 80); }

void expect_message(const char* message, const std::string& context)
{
    EXPECT_EQ(answers, 1) << context;
    EXPECT_NE(message_row.find(std::string(message) + " - press any key to continue"), std::string::npos)
        << context << ": " << message_row;
}

TEST_F(PasteTest, ANumberBecomesXAsAFinishedNumber)
{
    const struct {
        const char* text;
        double x;
        const char* display;
    } cases[] = {
        {"-2.5e-3", -2.5e-3, "-0.002500000"},
        {" 42 ", 42, " 42.000000000"},
        {"1E300", 1e300, " 1.000000000E+300"},
        {"0.1", 0.1, " 0.100000000"},
        {"0.1234567890123", 0.1234567890123, " 0.123456789"},
        {"42\r", 42, " 42.000000000"},
    };
    for (const auto& c : cases) {
        SetUp();
        press("3 ENTER 1 2");  // a number being typed: it is ended and lifted
        paste_answering_messages(c.text);
        EXPECT_EQ(answers, 0) << c.text << ": " << message_row;
        EXPECT_EQ(calc.x, c.x) << c.text;  // every bit, not only the digits shown
        EXPECT_EQ(calc.y, 12) << c.text;
        EXPECT_EQ(calc.z, 3) << c.text;
        EXPECT_EQ(display_text(), c.display) << c.text;
        press("+");
        EXPECT_EQ(calc.x, 12 + c.x) << c.text;
        EXPECT_EQ(calc.last_x, c.x) << c.text;
    }
}

TEST_F(PasteTest, APasteEndsEveryPendingKey)
{
    const struct {
        const char* keys;
        double z;  // what the stack held under the paste
    } cases[] = {
        {"S", 9},        // STO: the 1 would store into R1
        {"S +", 9},      // STO +
        {"R", 9},        // RCL: the 1 would recall R1
        {"F", 9},        // 2ndF: the 1 would be its second function
        {"F 7", 9},      // FIX: the 1 would set one decimal
        {"G", 9},        // GTO: the 1 would be a row digit
        {"E 2", 900},    // EEX: the exponent is applied first
        {"ENTER", 9},    // replaces the copy ENTER made
    };
    for (const auto& c : cases) {
        SetUp();
        press("3 ENTER 9");
        std::string fresh_status = status_row();
        calc.reg[1] = 5;
        press(c.keys);
        paste_answering_messages("42");
        EXPECT_EQ(answers, 0) << c.keys;
        EXPECT_EQ(status_row(), fresh_status) << c.keys << ": the status strip still shows a pending key";
        press("1");
        EXPECT_EQ(calc.x, 1) << c.keys;
        EXPECT_EQ(calc.y, 42) << c.keys;
        EXPECT_EQ(calc.z, c.z) << c.keys;
        EXPECT_EQ(calc.reg[1], 5) << c.keys;
        EXPECT_EQ(calc.display_digits, 9) << c.keys;
        EXPECT_EQ(calc.cur_row, 0) << c.keys;
    }
}

TEST_F(PasteTest, AnythingElseIsRefusedAndChangesNothing)
{
    const struct {
        std::string text;
        const char* message;
    } cases[] = {
        {"1,5", "Paste: not a number"},
        {"--1", "Paste: not a number"},
        {"1e", "Paste: not a number"},
        {"abc", "Paste: not a number"},
        {"1 2", "Paste: not a number"},
        {"", "Paste: not a number"},
        {"inf", "Paste: not a number"},
        {std::string("4\0" "2", 3), "Paste: not a number"},
        {"1e400", "Paste: number out of range"},
        {std::string(NUMBER_PASTE_MAX_BYTES, '1') + "2", "Paste: too long"},
        {std::string(NUMBER_PASTE_MAX_BYTES, ' ') + "7", "Paste: too long"},
        {std::string(PASTE_MAX_BYTES, '1') + "2", "Paste: too long"},
    };
    for (const auto& c : cases) {
        SetUp();
        press("3 ENTER 1 2");
        paste_answering_messages(c.text);
        expect_message(c.message, '"' + c.text + '"');
        EXPECT_EQ(bottom_row_text(), "") << c.text << ": the message was not taken away";
        press("4");  // typing goes on where it was
        EXPECT_EQ(calc.x, 124) << c.text;
        EXPECT_EQ(calc.y, 3) << c.text;
        EXPECT_EQ(calc.z, 0) << c.text;
    }
}

// A number that fills its limit exactly still reads.
TEST_F(PasteTest, ANumberUpToTheLimitReads)
{
    press("3");
    paste_answering_messages(std::string(NUMBER_PASTE_MAX_BYTES - 1, ' ') + "7");
    EXPECT_EQ(answers, 0) << message_row;
    EXPECT_EQ(calc.x, 7);
    EXPECT_EQ(calc.y, 3);
}

TEST_F(PasteTest, RefusedInPrgmMode)
{
    press("7 P/R 1 +");
    ASSERT_EQ(calc.calc_mode, MODE_PRGM);
    std::string rows[4] = {row_text(1), row_text(2), row_text(3), row_text(4)};
    std::string display = display_text();
    // One line, with or without its line end, is no listing.
    for (const char* text : {"42", "abc", "42\r", "42\n", "42\r\n", "\n\n"}) {
        paste_answering_messages(text);
        expect_message("No paste while programming or running", text);
        EXPECT_EQ(calc.cur_row, 2) << text;
        for (int row = 1; row <= 4; ++row) EXPECT_EQ(row_text(row), rows[row - 1]) << text << ", row " << row;
        EXPECT_EQ(display_text(), display) << text;
        EXPECT_EQ(calc.x, 7) << text;
    }
    press("P/R");
    EXPECT_EQ(calc.x, 7);
    EXPECT_EQ(calc.y, 0);
}

// The refusal stands on the bottom row without waiting for a key: the run
// goes on, and R/S stops it.
TEST_F(PasteTest, RefusedWhileAProgramRunsWhichGoesOn)
{
    press("P/R 1 + GTO 0 1 P/R");  // counts up for ever, a count every 3 rows
    queue_sequence("R/S");
    test_platform::push_paste("42");
    answers = 0;
    test_platform::set_read_key_hook(read_message_and_answer);  // a wait for a key counts
    for (int pass = 0; pass < 3000; ++pass) ASSERT_EQ(poll_input(), 0);
    ASSERT_EQ(calc.calc_mode, MODE_RUN);
    EXPECT_EQ(answers, 0);
    EXPECT_EQ(bottom_row_text(), "No paste while programming or running");
    EXPECT_GT(calc.x, 900);  // it counted on after the paste
    EXPECT_EQ(calc.y, 0);    // no lift by a pasted number
    press("R/S");
    EXPECT_EQ(calc.calc_mode, MODE_EXEC);
    EXPECT_EQ(answers, 0);
    EXPECT_EQ(bottom_row_text(), "");  // the key took the notice away
}

// A screen or a message waits for a key; a paste is no key for it.
TEST_F(PasteTest, ThrownAwayWhileAScreenOrAMessageWaits)
{
    const struct {
        const char* before;
        double x;
    } cases[] = {
        {"H", 9},          // help screen
        {"M", 9},          // registers screen
        {"B", 9},          // the back side
        {"C sqrt", -9},    // Negative number!
    };
    for (const auto& c : cases) {
        SetUp();
        press("9");
        queue_sequence(c.before);
        test_platform::push_paste("42");
        test_platform::push_keys("7");  // ends the wait; typed, it would show
        run_loop();
        EXPECT_EQ(calc.x, c.x) << c.before;
        EXPECT_EQ(calc.y, 0) << c.before;
        EXPECT_EQ(test_platform::queued(), 0) << c.before;
    }
}

TEST_F(PasteTest, CopyOffersTheShortestTextThatReadsBackAsX)
{
    const struct {
        const char* keys;
        const char* paste;  // pasted after the keys when not null
        const char* text;
    } cases[] = {
        {"0 . 1", nullptr, "0.1"},
        {"2 ENTER 3 div", nullptr, "0.6666666666666666"},
        {"F 7 2 2 ENTER 3 div", nullptr, "0.6666666666666666"},  // FIX 2 shows less, copies all
        {"1 0 ENTER 3 div", nullptr, "3.3333333333333335"},
        {"1 C", nullptr, "-1"},
        {"0 C", nullptr, "-0"},
        {"4 2", nullptr, "42"},
        {"", "1E300", "1e+300"},
        {"", "-2.5e-3", "-0.0025"},
        {"", "123456789012345678901234567890", "1.2345678901234568e+29"},
        {"", "4.9406564584124654e-324", "5e-324"},
    };
    for (const auto& c : cases) {
        SetUp();
        press(c.keys);
        if (c.paste) paste_answering_messages(c.paste);
        double x = calc.x;
        press("Y");
        ASSERT_EQ(test_platform::copied().size(), 1u) << c.keys;
        EXPECT_EQ(test_platform::copied()[0], c.text) << c.keys;
        EXPECT_EQ(calc.x, x) << c.keys;
        EXPECT_EQ(bottom_row_text(), std::string("X offered to the terminal's clipboard: ") + c.text) << c.keys;
    }
}

// Y changes nothing: typing goes on, the next key clears the notice and
// acts as usual, and y is the same key.
TEST_F(PasteTest, CopyLeavesTypingAndPendingKeysAlone)
{
    press("1 2 y 3");
    EXPECT_EQ(test_platform::copied(), std::vector<std::string>{"12"});
    EXPECT_EQ(calc.x, 123);
    EXPECT_EQ(bottom_row_text(), "");

    SetUp();
    calc.reg[4] = 8;
    press("5 R Y 4");  // RCL still waits for its register
    EXPECT_EQ(test_platform::copied(), std::vector<std::string>{"5"});
    EXPECT_EQ(calc.x, 8);
    EXPECT_EQ(calc.y, 5);
}

// In PRGM mode Y offers the program as it stands, and is no row of it.
TEST_F(PasteTest, CopyIsNotRecordedInAProgram)
{
    press("3 P/R 1 + 2 P/R");
    std::string without[4] = {row_text(1), row_text(2), row_text(3), row_text(4)};
    SetUp();
    std::vector<std::string> listings;
    for (const char* keys : {"3 P/R 1", "+", "2"}) {
        press(keys);
        listings.push_back(program_listing(machine));
        press("Y");
    }
    press("P/R Y");
    EXPECT_EQ(test_platform::copied(), (std::vector<std::string>{listings[0], listings[1], listings[2], "3"}));
    for (int row = 1; row <= 4; ++row) EXPECT_EQ(row_text(row), without[row - 1]) << "row " << row;
}

}  // namespace
