// The program as a listing: reading rows by their fields or their names,
// what is refused, and a full program through listing and loading back
// into state.log unchanged.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/buttons.h"
#include "engine/machine.h"
#include "engine/program_memory.h"
#include "files/program_text.h"
#include "files/state_file.h"
#include "tests/engine_fixture.h"
#include "tests/fresh_state.h"
#include "tests/scratch_dir.h"

namespace {

class ProgramTextTest : public EngineTest {};

const char DATE[] = "Tue Dec  1 03:56:51 2026\n";

std::string shape(const char f[3][3]) { return std::string(f[0]) + "|" + f[1] + "|" + f[2]; }

// The one row a listing of the title and line holds, or what was wrong.
std::string read_one(const std::string& line)
{
    ProgramText p;
    Fault fault;
    if (!read_program_listing("title\n" + line + "\n", &p, &fault)) return "refused: " + fault.message;
    if (p.rows.size() != 1) return "rows: " + std::to_string(p.rows.size());
    return shape(p.rows[0].field);
}

std::vector<std::string> lines_of(const std::string& text, const std::string& end = "\n")
{
    std::vector<std::string> out;
    size_t pos = 0;
    for (size_t at; (at = text.find(end, pos)) != std::string::npos; pos = at + end.size())
        out.push_back(text.substr(pos, at - pos));
    if (pos < text.size()) out.push_back(text.substr(pos));
    return out;
}

TEST_F(ProgramTextTest, RowsByNamesAloneAreRecordedAsTheKeysWouldBe)
{
    const struct {
        const char* line;
        const char* row;
    } cases[] = {
        {"ENTER", "  |  |36"},          {"enter", "  |  |36"},         {"7", "  |  |7"},
        {"0", "  |  |0"},               {".", "  |  |48"},             {"\u221Ax", "  |  |11"},
        {"sqrt", "  |  |11"},           {"x\u00B2", "  |42|11"},       {"X^2", "  |42|11"},
        {"\u00F7", "  |  |10"},         {"/", "  |  |10"},             {"x\u2264y", "  |42|10"},
        {"PSE", "  |42|31"},            {"RAN#", "  |42|42"},          {"2ndF 2ndF", "  |42|42"},
        {"Lastx", "  |42|36"},          {"2ndF ENTER", "  |42|36"},    {"2ndF e^x", "  |42|12"},
        {"STO 3", "  |44|3"},           {"RCL 5", "  |45|5"},          {"STO + 1", "44|40|1"},
        {"STO - 2", "44|30|2"},         {"STO * 3", "44|20|3"},        {"STO \u00F7 4", "44|10|4"},
        {"STO / 4", "44|10|4"},         {"GTO 12", "  |22|12"},        {"GTO 05", "  |22|5"},
        {"GTO 5", "  |22|5"},           {"GTO 1 2", "  |22|12"},       {"FIX 4", "42|7|4"},
        {"SCI 0", "42|8|0"},            {"eng 9", "42|9|9"},           {"2ndF FIX 4", "42|7|4"},
        {"\u00BBH.MS", "  |42|14"},      {">deg", "  |42|40"},           {"sigma-", "  |42|49"},
        {"12 SIN", "  |  |23"},         {"12- SIN", "  |  |23"},       {"99   x", "  |42|0"},
    };
    for (const auto& c : cases) EXPECT_EQ(read_one(c.line), c.row) << c.line;
}

// After the row number the numbers that make a row are its fields; what
// follows them must be names but need not agree.
TEST_F(ProgramTextTest, FieldsAfterTheRowNumberWinOverTheNames)
{
    const struct {
        const char* line;
        const char* row;
    } cases[] = {
        {"05  44 40  2   STO + 2", "44|40|2"},
        {"05  44 40 2", "44|40|2"},
        {"01           36   ENTER", "  |  |36"},
        {"01 36", "  |  |36"},
        {"09            7   7", "  |  |7"},
        {"09 7", "  |  |7"},
        {"02     42 31   PSE", "  |42|31"},
        {"03     22  5   GTO 05", "  |22|5"},
        {"03     22  0   GTO 00", "  |22|0"},
        {"04  42  7  4   FIX 4", "42|7|4"},
        {"07- 42  7  4", "42|7|4"},             // as state.log writes it
        {"08-    22 00", "  |22|00"},          // a filler row made a step
        {"06     42 42   RAN#", "  |42|42"},
        {"04  42  7  4   SCI 3", "42|7|4"},     // the fields win
        {"05     45  5   STO 5", "  |45|5"},
        {"05 12 sqrt", "  |  |12"},            // 12 is e^x's code, not a digit 1 and 2
    };
    for (const auto& c : cases) EXPECT_EQ(read_one(c.line), c.row) << c.line;
}

TEST_F(ProgramTextTest, RowsRecordingCannotMakeAreRefused)
{
    const struct {
        const char* line;
        const char* why;
    } cases[] = {
        {"xyz", "unknown name \"xyz\""},
        {"05 36 frob", "unknown name \"frob\""},
        {"STO + 1.5", "unknown name \"1.5\""},
        {"ON", "ON is never recorded"},
        {"HELP", "HELP is never recorded"},
        {"P/R", "P/R is never recorded"},
        {"MEM", "MEM is never recorded"},
        {"SST", "SST is never recorded"},
        {"BST", "BST is never recorded"},
        {"PRGM", "PRGM is never recorded"},
        {"PREFX", "PREFX is never recorded"},
        {"2ndF R\u2193", "records no row"},     // PRGM by its key
        {"2ndF CLx", "records no row"},        // PREFX by its key
        {"2ndF", "records no row"},
        {"STO", "records no row"},
        {"GTO", "records no row"},
        {"FIX", "records no row"},
        {"STO +", "records no row"},
        {"SIN COS", "records more than one row"},
        {"123", "records more than one row"},  // digits, each a row
        {"12", "row 12 holds nothing"},        // two digits first are the row number
        {"GTO 123", "records more than one row"},
        {"STO 12", "records more than one row"},
        {"05 41", "no row recording makes"},   // ON
        {"05 42 43", "no row recording makes"},  // MEM
        {"05 44 44  3", "no row recording makes"},
        {"05 17", "no row recording makes"},   // a code no button has
        {"05 46", "no row recording makes"},   // ENTER's second code
        {"05 22 05", "no row recording makes"},  // recording writes 5
        {"05 22", "no row recording makes"},
        {"05 42  7", "no row recording makes"},  // FIX without its digit
        {"05 00", "no row recording makes"},
        {"05", "row 05 holds nothing"},
    };
    for (const auto& c : cases) {
        SetUp();
        clear_program_of(machine);
        char before[PROGRAM_ROWS][3][3];
        std::memcpy(before, program_rows, sizeof before);
        calc.x = 5;
        ProgramText p;
        Fault fault;
        EXPECT_FALSE(read_program_listing(std::string("title\n\n") + c.line + "\n", &p, &fault)) << c.line;
        EXPECT_EQ(fault.at, 3) << c.line;
        EXPECT_NE(fault.message.find(c.why), std::string::npos) << c.line << ": " << fault.message;
        EXPECT_EQ(std::memcmp(before, program_rows, sizeof before), 0) << c.line << " changed the memory";
        EXPECT_EQ(calc.x, 5) << c.line;
        EXPECT_EQ(calc.calc_mode, MODE_EXEC) << c.line;
        EXPECT_EQ(calc.display_format, FORMAT_FIX) << c.line;
        EXPECT_EQ(calc.cur_row, 0) << c.line;
        EXPECT_EQ(calc.last_row, 0) << c.line;
        EXPECT_EQ(calc.shift + calc.sto_pending + calc.format_pending + calc.gto_record_digits, 0) << c.line;
    }
}

TEST_F(ProgramTextTest, TitleCommentsBlankLinesAndLineEnds)
{
    ProgramText p;
    Fault fault;
    const std::string text =
        "\xEF\xBB\xBF  Sum #1: \u03A3x\u00B2 \r\n"  // byte order mark, blanks before, # in the title
        "# a comment line\r\n"
        "\r\n"
        "   \t \r\n"
        "01  44  1   STO 1   # counter\r\n"
        "RAN#   # the # of RAN# is no comment\n"
        "x=0#not a comment: refused";
    EXPECT_FALSE(read_program_listing(text, &p, &fault));
    EXPECT_EQ(fault.at, 7);
    EXPECT_EQ(fault.message, "unknown name \"x=0#not\"");

    ASSERT_TRUE(read_program_listing(text.substr(0, text.rfind('\n') + 1), &p, &fault)) << fault.message;
    EXPECT_EQ(p.title, "Sum #1: \xE4x\xFD ");
    ASSERT_EQ(p.rows.size(), 2u);
    EXPECT_EQ(shape(p.rows[0].field), "  |44|1");
    EXPECT_EQ(shape(p.rows[1].field), "  |42|42");

    // Only a title: an empty program; an empty text is no listing.
    ASSERT_TRUE(read_program_listing("\n", &p, &fault));
    EXPECT_EQ(p.title, "");
    EXPECT_TRUE(p.rows.empty());
    EXPECT_FALSE(read_program_listing("", &p, &fault));
    EXPECT_EQ(fault.at, 1);
}

// A listing from an old Mac ends its lines with CR alone; each way of
// ending a line counts one line, and a CR LF is one end, not two.
TEST_F(ProgramTextTest, CrLfLfAndALoneCrEachEndALine)
{
    ProgramText p;
    Fault fault;
    ASSERT_TRUE(read_program_listing("Hyp\rx^2\rx<>y\r\nx^2\n+\r\rsqrt\r", &p, &fault)) << fault.message;
    EXPECT_EQ(p.title, "Hyp");
    ASSERT_EQ(p.rows.size(), 5u);
    EXPECT_EQ(shape(p.rows[1].field), "  |  |34");
    EXPECT_EQ(shape(p.rows[4].field), "  |  |11");

    EXPECT_FALSE(read_program_listing("t\rSIN\r\nCOS\n\rfrob\r", &p, &fault));
    EXPECT_EQ(fault.at, 5);
    EXPECT_EQ(fault.message, "unknown name \"frob\"");
}

// A terminal acts on control bytes; a listing holds none but TAB and its
// line ends, wherever they stand, and a refusal shows them escaped.
TEST_F(ProgramTextTest, ControlBytesAreRefusedWithTheirLine)
{
    const struct {
        std::string text;
        int line;
        const char* message;
    } cases[] = {
        {"\x1b" "c title\nSIN\n", 1, "holds the control character \"\\x1b\""},
        {"title\nSIN\a\n", 2, "holds the control character \"\\x07\""},
        {"title\nSIN\n\n" + std::string("COS\0", 4) + "\n", 4, "holds the control character \"\\x00\""},
        {"title\nSIN   # \x7f\n", 2, "holds the control character \"\\x7f\""},
        {"title\r\n\xc2\x9b" "2J\r\n", 2, "holds the control character \"\\xc2\\x9b\""},
        {"title\fwith a form feed\n", 1, "holds the control character \"\\x0c\""},
        {"title\n\x0b\n", 2, "holds the control character \"\\x0b\""},
        // not UTF-8: refused as before, but quoted with escapes
        {"title\nSIN\ncaf\xe9\n", 3, "unknown name \"caf\\xe9\""},
        {"\x9b" "2J\nSIN\n", 1, "the title holds \"\\x9b\", which code page 437 has not"},
    };
    for (const auto& c : cases) {
        ProgramText p;
        Fault fault;
        EXPECT_FALSE(read_program_listing(c.text, &p, &fault)) << c.text;
        EXPECT_EQ(fault.at, c.line) << c.text;
        EXPECT_EQ(fault.message, c.message) << c.text;
    }
    ProgramText p;
    Fault fault;
    EXPECT_TRUE(read_program_listing("a\ttitle\n\t01\t23\tSIN\t# tabs\n", &p, &fault)) << fault.message;
    EXPECT_EQ(p.title, "a\ttitle");
}

// The glyphs of the bytes below 20h are the way to write those bytes in a
// title: listed as glyphs, loaded back as the bytes.  Those of 0Ah and 0Dh
// are refused, below.
TEST_F(ProgramTextTest, TitleGlyphsOfControlBytesRoundTrip)
{
    const std::string glyphs =
        "\u263A\u263B\u2665\u2666\u2663\u2660\u2022\u25D8\u25CB\u2642\u2640\u266B\u263C"
        "\u25BA\u25C4\u2195\u203C\u00B6\u00A7\u25AC\u21A8\u2191\u2193\u2192\u2190\u221F\u2194\u25B2\u25BC"
        " \u2302";
    std::string bytes;
    for (int b = 1; b < 0x20; ++b)
        if (b != '\n' && b != '\r') bytes += static_cast<char>(b);
    bytes += " \x7f";
    ProgramText p;
    Fault fault;
    ASSERT_TRUE(read_program_listing(glyphs + "\nSIN\n", &p, &fault)) << fault.message;
    EXPECT_EQ(p.title, bytes);
    install_program(p, &machine);
    EXPECT_EQ(program_listing(machine), glyphs + "\n01        23   SIN\n# 01 rows, check 8442\n");
}

TEST_F(ProgramTextTest, TitlesStateLogCannotHoldAreRefused)
{
    const std::string longest(PROGRAM_TITLE_SIZE - 1, 'a');
    const struct {
        std::string title;
        bool ok;
    } cases[] = {
        {longest, true},
        {longest + "a", false},
        {std::string(58, 'a') + "\u03A3", true},  // one byte in code page 437
        {std::string(59, 'a') + "\u03A3", false},
        {"costs \u20AC 5", false},
        {"caf\xE9", false},
    };
    for (const auto& c : cases) {
        ProgramText p;
        Fault fault;
        EXPECT_EQ(read_program_listing(c.title + "\nSIN\n", &p, &fault), c.ok) << c.title;
        if (!c.ok) {
            EXPECT_EQ(fault.at, 1) << c.title;
        }
    }
}

// state.log would end the title's line at the byte these glyphs stand for,
// and read the rest of the title as the next line.
TEST_F(ProgramTextTest, TitleGlyphsOfLineEndsAreRefusedOnTheTitleLine)
{
    const struct {
        std::string text;
        const char* glyph;
    } cases[] = {
        {"T\u25D9X\n5\n", "\u25D9"},
        {"\u266A\r\nSIN\r\n", "\u266A"},
        {"\xEF\xBB\xBF  A \u263A\u266A\u25D9\n", "\u266A"},
    };
    for (const auto& c : cases) {
        ProgramText p;
        Fault fault;
        EXPECT_FALSE(read_program_listing(c.text, &p, &fault)) << c.text;
        EXPECT_EQ(fault.at, 1) << c.text;
        EXPECT_EQ(fault.message, std::string("the title holds \"") + c.glyph + "\", which state.log would read as a line end")
            << c.text;
        EXPECT_EQ(fault.brief, "a title sign read as a line end") << c.text;
    }
}

TEST_F(ProgramTextTest, NinetyNineRowsAndNoMore)
{
    std::string text = "title\n";
    for (int i = 0; i < 99; ++i) text += "SIN\n";
    ProgramText p;
    Fault fault;
    ASSERT_TRUE(read_program_listing(text, &p, &fault)) << fault.message;
    EXPECT_EQ(p.rows.size(), 99u);
    EXPECT_FALSE(read_program_listing(text + "\n# one more\nCOS\n", &p, &fault));
    EXPECT_EQ(fault.at, 103);
    EXPECT_NE(fault.message.find("more than 99 rows"), std::string::npos);
}

TEST_F(ProgramTextTest, InstallingPutsRowsFillersTitleAndPointer)
{
    press("P/R SIN SIN SIN SIN P/R GTO 0 3");
    ProgramText p;
    Fault fault;
    ASSERT_TRUE(read_program_listing("New one\nSTO + 1\nGTO 01\n", &p, &fault));
    install_program(p, &machine);
    EXPECT_STREQ(calc.program_title, "New one");
    EXPECT_EQ(calc.last_row, 2);
    EXPECT_EQ(calc.cur_row, 0);
    EXPECT_EQ(row_text(1), "01- 44 40  1");
    EXPECT_EQ(row_text(2), "02-    22  1");
    for (int row = 3; row < PROGRAM_ROWS; ++row) EXPECT_EQ(row_text(row).substr(3), "    22 00") << row;
}

TEST_F(ProgramTextTest, ListingLines)
{
    press("P/R sqrt f sqrt STO + 2 GTO 0 5 f 7 4 f f STO / 0 7 P/R");
    std::snprintf(calc.program_title, PROGRAM_TITLE_SIZE, "%s", "\xE4 of x\xFD");
    EXPECT_EQ(program_listing(machine),
              "\u03A3 of x\u00B2\n"
              "01        11   \u221Ax\n"
              "02     42 11   x\u00B2\n"
              "03  44 40  2   STO + 2\n"
              "04     22  5   GTO 05\n"
              "05  42  7  4   FIX 4\n"
              "06     42 42   RAN#\n"
              "07  44 10  0   STO \u00F7 0\n"
              "08         7   7\n"
              "# 08 rows, check E711\n");
}

// What a hand-edited state.log may hold is listed with "?" for what no
// button does; loading that listing refuses it.
TEST_F(ProgramTextTest, RowsNoRecordingMakesAreListedAndRefused)
{
    const char* const rows[2][3] = {{"  ", "  ", "17"}, {"  ", "ab", "3"}};
    for (int row = 1; row <= 2; ++row)
        for (int f = 0; f < 3; ++f) set_program_field(machine.program, row, f, rows[row - 1][f]);
    calc.last_row = 2;
    std::vector<std::string> lines = lines_of(program_listing(machine));
    ASSERT_EQ(lines.size(), 4u);  // with the check line
    EXPECT_EQ(lines[1], "01        17   ?");
    EXPECT_EQ(lines[2], "02     ab  3   ? 3");
    ProgramText p;
    Fault fault;
    EXPECT_FALSE(read_program_listing(program_listing(machine), &p, &fault));
    EXPECT_EQ(fault.at, 2);
}

// A hand-edited state.log may put any byte in a field: the listing shows
// it as the face does, never as a byte the terminal would act on.
TEST_F(ProgramTextTest, FieldBytesAreListedAsTheirGlyphs)
{
    const char* const rows[3][3] = {{"\x1b" "c", "\x07", "\x9b"}, {"  ", "\x1b", "]0"}, {"  ", "  ", "\x7f"}};
    for (int row = 1; row <= 3; ++row)
        for (int f = 0; f < 3; ++f) set_program_field(machine.program, row, f, rows[row - 1][f]);
    calc.last_row = 3;
    std::vector<std::string> lines = lines_of(program_listing(machine));
    ASSERT_EQ(lines.size(), 5u);  // with the check line
    EXPECT_EQ(lines[1], "01  \u2190c  \u2022  \u00A2   ? ? ?");
    EXPECT_EQ(lines[2], "02      \u2190 ]0   ? ?");
    EXPECT_EQ(lines[3], "03         \u2302   ?");
}

// ------------------------------------------------------- the round trip

// Every function either plane records, each prefix with its digits, and a
// filler row that recording past the end turns into a step: 99 rows.
const char* const FULL_PROGRAM_KEYS[] = {
    // primary functions
    "sqrt", "e^x", "10^x", "y^x", "1/x", "CHS", "7", "8", "9", "div", "%", "SIN", "COS", "TAN", "EEX", "4", "5",
    "6", "*", "R/S", "Rdown", "x<->y", "CLx", "ENTER", "1", "2", "3", "-", "0", ".", "S+", "+",
    // prefixes
    "GTO 1 2", "GTO 0 5", "STO 3", "RCL 5", "STO + 1", "STO - 2", "STO * 3", "STO / 4",
    // second functions
    "f sqrt", "f e^x", "f 10^x", "f y^x", "f 1/x", "f CHS", "f 7 4", "f 8 2", "f 9 3", "f div", "f %", "f GTO",
    "f SIN", "f COS", "f TAN", "f EEX", "f 4", "f 5", "f 6", "f *", "f R/S", "f x<->y", "L", "f 1", "f 2", "f 3",
    "f -", "f f", "f STO", "f RCL", "f 0", "f .", "f S+", "f +",
    // the prefixes' other digits
    "GTO 9 9", "GTO 0 0", "STO 0", "STO 9", "RCL 0", "RCL 9", "STO + 9", "STO - 0", "STO * 9", "STO / 0", "f 7 0",
    "f 8 9", "f 9 0",
    // rows 88 and 89 stay GTO 00 and become steps before row 90
    "GTO . 8 9 SIN",
    "x<->y", "ENTER", "1", "2", "3", "4", "5", "6", "7",
};

void key_in_full_program()
{
    std::string keys = "P/R ";
    for (const char* k : FULL_PROGRAM_KEYS) keys += std::string(k) + " ";
    press(keys + "P/R");
}

TEST_F(ProgramTextTest, TheFullProgramUsesEveryRecordableFunction)
{
    key_in_full_program();
    ASSERT_EQ(calc.last_row, 99);
    std::set<std::pair<int, bool>> used;
    for (int row = 1; row <= 99; ++row) {
        std::string yy = program_rows[row][1], zz = program_rows[row][2];
        if (yy == "  " || yy == "42") used.insert({button_of_keycode(std::stoi(zz)), yy == "42"});
        if (yy != "  " && yy != "42") used.insert({button_of_keycode(std::stoi(yy)), false});
        if (std::string(program_rows[row][0]) == "42") used.insert({button_of_keycode(std::stoi(yy)), true});
    }
    const std::set<std::pair<int, bool>> never = {
        {BUTTON_ON, false}, {BUTTON_ON, true},   {BUTTON_PR, false},       {BUTTON_PR, true},
        {BUTTON_SST, false}, {BUTTON_SST, true}, {BUTTON_ROLL_DOWN, true}, {BUTTON_CLX, true},
        {BUTTON_2NDF, false},  // a prefix of others, never a row's key
    };
    for (int b = 1; b <= BUTTON_COUNT; ++b)
        for (bool second : {false, true}) {
            if (b == BUTTON_ENTER_LOWER || never.count({b, second})) continue;
            EXPECT_TRUE(used.count({b, second})) << "button " << b << (second ? " second" : " primary");
        }
    EXPECT_EQ(row_text(88), "88-    22 00");
    EXPECT_EQ(row_text(90), "90-       23");
}

TEST_F(ProgramTextTest, FullProgramRoundTripsThroughTheListingByteForByte)
{
    ScratchDir dir;
    key_in_full_program();
    ASSERT_EQ(calc.last_row, 99);
    std::snprintf(calc.program_title, PROGRAM_TITLE_SIZE, "%s", "\xE4 x\xFD \xF3 #1\t\xAB\x01 end ");
    ASSERT_TRUE(save_state_file(machine, DATE, nullptr, 0));
    std::vector<std::string> before = lines_of(read_file("state.log"), "\r\n");
    std::string listing = program_listing(machine);
    ASSERT_EQ(lines_of(listing).size(), 101u);

    // Into another calculator, whose stack and registers stay its own.
    reset_all_state();
    clear_program_of(machine);
    calc.x = 42;
    ProgramText p;
    Fault fault;
    ASSERT_TRUE(read_program_listing(listing, &p, &fault)) << fault.at << ": " << fault.message;
    install_program(p, &machine);
    ASSERT_TRUE(save_state_file(machine, DATE, nullptr, 0));
    std::vector<std::string> after = lines_of(read_file("state.log"), "\r\n");
    ASSERT_EQ(before.size(), 123u);
    ASSERT_EQ(after.size(), 123u);
    EXPECT_EQ(after[18], before[18]) << "the title line";
    for (int line = 22; line < 122; ++line) EXPECT_EQ(after[line], before[line]) << "line " << line + 1;
    EXPECT_EQ(after[2].substr(0, 8), "X:      ");
    EXPECT_NE(after[2], before[2]) << "X is the loading calculator's";

    // The names alone make the same rows, but for the filler steps, which
    // recording writes as GTO 00's "00" only past the end.
    std::vector<std::string> rows = lines_of(listing);
    rows.pop_back();  // the check line
    for (size_t i = 1; i < rows.size(); ++i) {
        const std::string& line = rows[i];
        if (line.substr(4, 8) == "   22 00") continue;
        std::string fields = line.substr(4, 8);
        std::string names = line.substr(15);
        ProgramText by_fields, by_names;
        ASSERT_TRUE(read_program_listing("t\n" + line + "\n", &by_fields, &fault)) << line;
        ASSERT_TRUE(read_program_listing("t\n" + names + "\n", &by_names, &fault)) << names << ": " << fault.message;
        EXPECT_EQ(shape(by_names.rows[0].field), shape(by_fields.rows[0].field)) << line;
    }
}

// The check covers the title and every field: a change to any of them is
// refused on the check line's own line, and nothing is read.
TEST_F(ProgramTextTest, CheckLineRefusesAChangedTitleOrRow)
{
    press("P/R sqrt f sqrt STO + 2 GTO 0 5 f 7 4 P/R");
    std::snprintf(calc.program_title, PROGRAM_TITLE_SIZE, "%s", "Roots");
    const std::string listing = program_listing(machine);
    ProgramText p;
    Fault fault;
    ASSERT_TRUE(read_program_listing(listing, &p, &fault)) << fault.message;
    ASSERT_EQ(p.rows.size(), 5u);

    const struct {
        const char* from;
        const char* to;
    } changes[] = {
        {"Roots", "Roots!"},
        {"03  44 40  2   STO + 2", "03  44 30  2   STO - 2"},
        {"04     22  5   GTO 05", "04     22  4   GTO 04"},
        {"05  42  7  4   FIX 4", "05  42  8  4   SCI 4"},
        {"02     42 11   x\u00B2\n", ""},  // a row left out
    };
    for (const auto& c : changes) {
        std::string text = listing;
        text.replace(text.find(c.from), std::strlen(c.from), c.to);
        EXPECT_FALSE(read_program_listing(text, &p, &fault)) << c.to;
        EXPECT_EQ(fault.at, static_cast<int>(lines_of(text).size())) << c.to;
        EXPECT_NE(fault.message.find("the check line"), std::string::npos) << fault.message;
    }
    std::string changed = listing;
    changed.replace(changed.find(" 2   STO + 2"), 12, " 3   STO + 3");
    EXPECT_FALSE(read_program_listing(changed, &p, &fault));
    std::string check = listing.substr(listing.size() - 5, 4);
    EXPECT_NE(fault.message.find("says " + check + ","), std::string::npos) << fault.message;
    EXPECT_NE(fault.message.find(", the title and rows give "), std::string::npos) << fault.message;
}

TEST_F(ProgramTextTest, CheckLinesThatDoNotParseAreRefused)
{
    const char* const rows = "Roots\n01        11   \u221Ax\n";
    const struct {
        const char* line;
        bool ok;
    } cases[] = {
        {"# 01 rows, check 1907", true},
        {"  # 01 rows, check 1907  ", true},
        {"# a comment on rows", true},  // no number: a comment
        {"# 3 rows of setup", true},    // no check named: a comment
        {"#01 rows, check 1907", true},   // no blank after #: a comment
        {"# 01 rows, check 19o7", false},
        {"# 01 rows, check 190", false},
        {"# 01 rows, check 1907F", false},
        {"# 01 rows check 1907", false},
        {"# 01 row, check 1907", false},
        {"# 100 rows, check 1907", false},
        {"# 02 rows, check 1907", false},
    };
    for (const auto& c : cases) {
        ProgramText p;
        Fault fault;
        EXPECT_EQ(read_program_listing(rows + std::string(c.line) + "\n", &p, &fault), c.ok)
            << c.line << ": " << fault.message;
        if (!c.ok) {
            EXPECT_EQ(fault.at, 3) << c.line;
        }
    }
    ProgramText p;
    Fault fault;
    EXPECT_FALSE(read_program_listing(rows + std::string("# 01 rows, check 1907\nCOS\n"), &p, &fault));
    EXPECT_EQ(fault.at, 4);
    const std::string twice = "# 01 rows, check 1907\n# 01 rows, check 1907\n";
    EXPECT_FALSE(read_program_listing(rows + twice, &p, &fault));
    EXPECT_EQ(fault.at, 4);
}

}  // namespace
