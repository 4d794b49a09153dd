// A listing pasted into PRGM mode becomes the program; Y in PRGM mode
// offers the program as a listing.
#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "app/program_clipboard.h"
#include "engine/machine.h"
#include "engine/program_memory.h"
#include "files/program_text.h"
#include "platform/platform.h"
#include "platform/test_platform.h"
#include "tests/answered_paste.h"
#include "tests/engine_fixture.h"
#include "tests/screen_dump.h"
#include "text/crc16.h"

namespace {

// Each test resets the engine with SetUp(), so one test can run several cases from the same fresh
// state.
class ProgramClipboardTest : public EngineTest {};

// A snapshot of what a paste may change: title, pointer, last row, mode and the text of rows 1 to
// 99. The defaulted == compares every field, so a refused paste that moved only the pointer still
// fails an equality check.
struct Program {
    std::string title;
    int cur_row, last_row, mode;
    std::vector<std::string> rows;  // 1 to 99
    bool operator==(const Program&) const = default;
};

// gtest prints a Program with this when an expectation fails. Since rows[0] is memory row 1,
// last_row 5 prints rows[0] to rows[4], which are rows 1 to 5; the size bound keeps a short vector
// from being overrun.
void PrintTo(const Program& p, std::ostream* out)
{
    *out << '"' << p.title << "\" pointer " << p.cur_row << ", last " << p.last_row << ", mode " << p.mode;
    for (int row = 0; row < p.last_row && row < static_cast<int>(p.rows.size()); ++row)
        *out << " | " << p.rows[static_cast<size_t>(row)];
}

Program program()
{
    Program p{calc.program_title, calc.cur_row, calc.last_row, calc.calc_mode, {}};
    for (int row = 1; row < PROGRAM_ROWS; ++row) p.rows.push_back(row_text(row));
    return p;
}

// The hypotenuse of X and Y, as recording makes it from its keys.
const char HYPOTENUSE_KEYS[] = "f sqrt x<->y f sqrt + sqrt";

// P/R comes first so the keys are recorded as steps rather than performed.
Program recorded(const char* keys)
{
    press(std::string("P/R ") + keys);
    return program();
}

// Every line, the last included, ends with eol. The title, the comment line, the blank line and
// the trailing "# again" make no rows, so five rows remain: x^2, x<>y, x^2, + and sqrt.
std::string hypotenuse_listing(const char* eol)
{
    std::string lines[] = {"Hypotenuse", "# X and Y are the legs", "x^2", "x<>y", "", "x^2  # again", "+", "sqrt"};
    std::string out;
    for (const std::string& line : lines) out += line + eol;
    return out;
}

TEST_F(ProgramClipboardTest, APastedListingReplacesProgramAndTitle)
{
    Program want = recorded(HYPOTENUSE_KEYS);
    // All three line-end styles must give the same five rows as the recorded keys.
    for (const char* eol : {"\n", "\r", "\r\n"}) {
        SetUp();
        press("P/R 1 + 2 f SST S");  // an old program, the pointer inside it, STO pending
        paste_answering_messages(hypotenuse_listing(eol));
        EXPECT_EQ(answers, 0) << message_row;
        EXPECT_EQ(calc.calc_mode, MODE_PRGM);
        EXPECT_EQ(calc.cur_row, 0);
        EXPECT_EQ(std::string(calc.program_title), "Hypotenuse");
        EXPECT_EQ(program().rows, want.rows);
        EXPECT_EQ(calc.last_row, 5);
        EXPECT_EQ(display_text(), "00-");
        EXPECT_EQ(bottom_row_text(), "listing (05 rows) pasted as the program; U undoes it");
        EXPECT_EQ(calc.sto_pending, 0);  // it went with the old program
        // Back in EXEC mode, 3 ENTER 4 R/S runs the pasted program: sqrt(9 + 16) = 5.
        press("P/R 3 ENTER 4 R/S");
        EXPECT_EQ(calc.x, 5);
    }
}

TEST_F(ProgramClipboardTest, OneUndoPutsTheOldProgramBack)
{
    // Records 1 + 2 as rows 1 to 3, then f SST moves the pointer back to row 2, the "+" shown as
    // 40.
    press("P/R 1 + 2 f SST");
    Program before = program();
    paste_answering_messages(hypotenuse_listing("\r"));
    ASSERT_EQ(answers, 0) << message_row;
    ASSERT_NE(program(), before);
    // A single U restores the program and the pointer, so the paste is one undo step.
    press("U");
    EXPECT_EQ(program(), before);
    EXPECT_EQ(display_text(), "02-       40");
    press("U");  // the press before the paste
    EXPECT_EQ(calc.last_row, 3);
    EXPECT_EQ(calc.cur_row, 3);
}

// The listing's check line, worked out here from the title and the rows
// as state.log writes them.
std::string check_line(const std::string& title, const std::vector<std::string>& row_texts)
{
    // The title and the row texts are joined with no separator before the checksum. The buffer is
    // ample, since "# 99 rows, check FFFF" is 21 characters.
    std::string bytes = title;
    for (const std::string& r : row_texts) bytes += r;
    char line[40];
    std::snprintf(line, sizeof line, "# %02zu rows, check %04X", row_texts.size(), crc16_ccitt_false(bytes));
    return line;
}

std::string rows_listing(int rows)
{
    std::string out = "Counting\n";
    for (int i = 0; i < rows; ++i) out += "1\n";
    return out;
}

TEST_F(ProgramClipboardTest, ARefusedListingSaysWhereAndChangesNothing)
{
    // The check line is worked out for the rows "+" and "2". The first case changes the 2 to 3 so
    // the check no longer matches. hex is the last four characters of the line, quoted in the
    // expected message.
    std::string check = check_line("Sum", {"01-       40", "02-        2"});
    std::string hex = check.substr(check.size() - 4);
    const struct {
        std::string text;
        std::string message;
    } cases[] = {
        // A row changed on the way: the check line, its line, both values.
        {"Sum\n+\n3\n" + check + "\n", "Paste line 4: check " + hex + ", listing gives "},
        {"Sum\n+\n2\n# 03 rows, check " + hex + "\n", "Paste line 4: the check counts 3 rows, not 2"},
        {"Sum\n+\nFOO\n", "Paste line 3: unknown name \"FOO\""},
        {"Sum\n+\nAVERYLONGNAMEINDEEDWITHMORE\n", "Paste line 3: unknown name \"AVERYLONGNAME...\""},
        {"Sum\n\n01 44 99 2\n", "Paste line 3: fields \"44 99  2\" make no row"},
        {"Sum \u2713\n1\n", "Paste line 1: a title sign not in code page 437"},
        {rows_listing(100), "Paste line 101: more than 99 rows"},
        {std::string(60, 't') + "\n1\n", "Paste line 1: title longer than 59 characters"},
        {"Sum\n1\n# 01 rows, check 0000\n# 01 rows, check 0000\n", "Paste line 4: a second check line - "},
        {"Sum\n1\n# 01 rows, check abcd\n", "Paste line 3: malformed check line - "},
        {"Sum\n# 00 rows, check FFFF\n1\n", "Paste line 3: a row after the check line on line 2 - "},
        {"Sum\nSIN COS\n", "Paste line 2: \"SIN COS\" records more than one row - "},
        {"Sum\nSTO\n", "Paste line 2: \"STO\" records no row - "},
        {"Sum\n1\x01" "2\n", "Paste line 2: holds the control character \"\\x01\" - "},
        {"Sum\n" + std::string(PASTE_MAX_BYTES, '1'), "Paste: longer than 16 KiB"},
    };
    for (const auto& c : cases) {
        SetUp();
        press("P/R 1 + 2");
        Program recorded = program();
        press("f SST");
        Program before = program();
        paste_answering_messages(c.text);
        std::string what = c.text.substr(0, 40);
        EXPECT_EQ(answers, 1) << what;
        // Position 0 means the message starts with the expected text. Expected texts ending in " -
        // " only fix the opening.
        EXPECT_EQ(message_row.find(c.message), 0u) << what << ": " << message_row;
        EXPECT_NE(message_row.find(" - press any key to continue"), std::string::npos) << what << ": " << message_row;
        EXPECT_EQ(program(), before) << what;
        EXPECT_EQ(bottom_row_text(), "") << what;
        press("U");  // no step was kept for the refusal: f SST is undone
        EXPECT_EQ(program(), recorded) << what;
    }
}

TEST_F(ProgramClipboardTest, RefusalsAreWordedToFitTheErrorLine)
{
    const struct {
        Fault fault;
        std::string text;
    } cases[] = {
        {{3, "unknown name \"FOO\"", "short"}, "Paste line 3: unknown name \"FOO\""},
        {{4, "the check line says 1234, the title and rows give 5678", "check 1234, listing gives 5678"},
         "Paste line 4: check 1234, listing gives 5678"},
        {{9, std::string(60, 'x'), ""}, "Paste line 9: " + std::string(37, 'x')},
        {{9, std::string(60, 'x'), std::string(40, 'y')}, "Paste line 9: " + std::string(37, 'y')},
        {{2, "\u03a3 \u2713", ""}, "Paste line 2: \xE4 ?"},  // code page 437 has a sigma, no check mark
    };
    for (const auto& c : cases) EXPECT_EQ(listing_refusal_text(c.fault), c.text) << c.fault.message;
}

TEST_F(ProgramClipboardTest, YOffersTheListingThatPastesBack)
{
    // The two f SST leave the pointer inside the program, so the test shows that Y neither records
    // a step nor moves the pointer.
    press("P/R 1 + 2 S + 3 F 7 4 f SST f SST");
    Program made = program();
    press("Y");
    ASSERT_EQ(test_platform::copied().size(), 1u);
    std::string listing = test_platform::copied()[0];
    EXPECT_EQ(listing, program_listing(machine));
    EXPECT_EQ(listing.find('\r'), std::string::npos);
    EXPECT_EQ(bottom_row_text(), "listing (05 rows) offered to the terminal's clipboard; mero --list prints it");
    EXPECT_EQ(program(), made);  // nothing recorded, the pointer where it was

    press("~");  // PRGM: the program cleared
    ASSERT_EQ(calc.last_row, 0);
    paste_answering_messages(listing);
    EXPECT_EQ(answers, 0) << message_row;
    // The paste puts the pointer on row 0. Everything else must match what was copied, so the
    // listing round-trips.
    made.cur_row = 0;
    EXPECT_EQ(program(), made);
}

}  // namespace
