/*
 * Tests the saving and loading of state.log, and the reading of its text. One part checks the
 * exact layout the writer produces: 123 CR LF lines. Other parts check how loosely numbers, titles
 * and program rows are read back; which of three fault messages read_state_text gives for damaged,
 * cut or reordered text; that loading junk keeps every field within bounds; and that a failed save
 * leaves the old file alone. All tests work on the shared globals calc, machine and program_rows.
 * The fixture resets these globals before each test and gives each test its own temporary working
 * directory, because the file name is fixed.
 */
#include <gtest/gtest.h>

#include <dirent.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/machine.h"
#include "engine/program_memory.h"
#include "files/state_file.h"
#include "files/state_file_reader.h"
#include "tests/engine_fixture.h"
#include "tests/fresh_state.h"
#include "tests/screen_dump.h"

namespace {

// The title a reset leaves in place. Loads that never reach the title line are expected to keep
// it.
const char INITIAL_TITLE[] = "program title (max 60 characters)";
// Exactly 59 characters, the length a loaded title is cut to, so it survives a round trip whole.
const char TITLE_59[] = "Fifty-nine characters: the longest title the program keeps!";

// Every test runs in a fresh directory of its own: the file name is fixed.
class StateFileTest : public ::testing::Test {
protected:
    // State is reset before the directory change, so nothing from an earlier test leaks in.
    // mkdtemp rewrites the X's in place, so the pattern is first copied into the writable dir
    // buffer.
    void SetUp() override
    {
        reset_all_state();
        ASSERT_NE(getcwd(old_dir, sizeof old_dir), nullptr);
        std::string pattern = (std::filesystem::temp_directory_path() / "mero_state_XXXXXX").string();
        std::snprintf(dir, sizeof dir, "%s", pattern.c_str());
        ASSERT_NE(mkdtemp(dir), nullptr);
        ASSERT_EQ(chdir(dir), 0);
    }
    // Returns to the old directory before removing the temporary one. Some tests leave directories
    // at 0555, so every directory is set back to 0755 first, or remove_all could not delete their
    // entries. The error_code overloads keep cleanup from throwing.
    void TearDown() override
    {
        ASSERT_EQ(chdir(old_dir), 0);
        std::error_code ignored;
        for (auto& entry : std::filesystem::recursive_directory_iterator(dir, ignored))
            if (entry.is_directory(ignored)) chmod(entry.path().c_str(), 0755);
        std::filesystem::remove_all(dir, ignored);
    }
    char old_dir[4096];
    char dir[4096];
};

// Binary mode keeps CR LF pairs and NUL bytes exactly as given.
void write_file(const std::string& name, const std::string& bytes)
{
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// A file that cannot be opened reads as the empty string.
std::string read_file(const std::string& name)
{
    std::ifstream in(name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The listing order is whatever the directory gives. Callers compare only against empty or
// one-name lists.
std::vector<std::string> directory_entries(const std::string& path)
{
    std::vector<std::string> names;
    for (auto& entry : std::filesystem::directory_iterator(path)) names.push_back(entry.path().filename());
    return names;
}

// The fixed timestamp makes the header line predictable. A failed save reports the writer's fault
// message.
bool save()
{
    Fault fault;
    bool saved = save_state_file(machine, "Tue Dec 15 03:56:51 2026\n", &fault);
    EXPECT_TRUE(saved) << fault.message;
    return saved;
}

// The value a double keeps through eleven significant decimal digits.
double rounded(double v)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.10E", v);
    return std::strtod(text, nullptr);
}

// NaN never compares equal, so it is checked with isnan. The signbit check then tells -0.0 from
// 0.0, and -INF from INF.
void expect_same_double(double expected, double actual, const char* what)
{
    if (std::isnan(expected)) {
        EXPECT_TRUE(std::isnan(actual)) << what;
    } else {
        EXPECT_EQ(expected, actual) << what;
    }
    EXPECT_EQ(std::signbit(expected), std::signbit(actual)) << what;
}

// The bounds every load must keep, whatever the input: both row pointers within 0..99, and a NUL
// inside the title and inside each three-byte row field.
void expect_within_bounds()
{
    EXPECT_GE(calc.cur_row, 0);
    EXPECT_LE(calc.cur_row, 99);
    EXPECT_GE(calc.last_row, 0);
    EXPECT_LE(calc.last_row, 99);
    EXPECT_NE(std::memchr(calc.program_title, '\0', PROGRAM_TITLE_SIZE), nullptr);
    for (int row = 0; row < PROGRAM_ROWS; ++row)
        for (int f = 0; f < 3; ++f) ASSERT_NE(std::memchr(program_rows[row][f], '\0', 3), nullptr);
}

// An empty program: row 0 is the blank header row, and every other row is the filler "RR-    22
// 00".
void expect_empty_program()
{
    EXPECT_EQ(row_text(0), "00-         ");
    for (int row = 1; row < PROGRAM_ROWS; ++row) {
        char filler[ROW_TEXT_SIZE];
        std::snprintf(filler, sizeof filler, "%02i-    22 00", row);
        ASSERT_EQ(row_text(row), filler);
    }
}

struct RowShape {
    const char* xx;
    const char* yy;
    const char* zz;
};

// Every shape that recording in PRGM mode produces.
const RowShape shapes[] = {
    {"  ", "  ", "36"}, {"  ", "42", "31"}, {"  ", "44", "3"},  {"44", "40", "1"}, {"44", "10", "9"},
    {"  ", "45", "5"},  {"  ", "22", "12"}, {"  ", "22", "5"},  {"42", "7", "4"},  {"42", "9", "0"},
    {"  ", "  ", "7"},  {"  ", "  ", "0"},  {"  ", "42", "42"}, {"  ", "  ", "48"},
};

// Zero, a negative, a repeating fraction, a 15-digit integer, a near-limit exponent, the smallest
// subnormal, DBL_MIN, a large negative and a small value, one per register.
const double register_values[10] = {
    0.0, -1.0, 2.0 / 3.0, 3.14159265358979, 123456789012345.0, -9.999999999996e99,
    4.9406564584124654e-324, DBL_MIN, -DBL_MAX / 2, 1e-5,
};

// Fills every field the file holds with values away from the defaults, so a load that skips a
// field shows up. There are 14 shapes, and rows 1..99 take shapes[row % 14]; row 14 gets shapes[0]
// again.
void set_full_state()
{
    calc.x = -1.2345678901234e-300;
    calc.y = 6.02214076e23;
    calc.z = -0.0;
    calc.t = DBL_MAX;
    calc.last_x = -7.25;
    for (int i = 0; i < 10; ++i) calc.reg[i] = register_values[i];
    std::snprintf(calc.program_title, PROGRAM_TITLE_SIZE, "%s", TITLE_59);
    calc.cur_row = 42;
    calc.last_row = 99;
    int n = sizeof shapes / sizeof shapes[0];
    for (int row = 1; row < PROGRAM_ROWS; ++row) {
        const RowShape& s = shapes[row % n];
        set_program_field(machine.program, row, 0, s.xx);
        set_program_field(machine.program, row, 1, s.yy);
        set_program_field(machine.program, row, 2, s.zz);
    }
}

// The start of a file as the calculator writes it, LF line ends.
std::string header_lines()
{
    return "MERO 1.1.0 CALC STATE LOG - Tue Dec 15 03:56:51 2026\n"
           "STACK REGISTERS VALUES:\n";
}

// A typed file: the given X word, a title line and the rows given.
std::string typed_file(const std::string& x_word, const std::string& title_line,
                       const std::vector<std::string>& rows)
{
    std::string text = header_lines() + "X: " + x_word + "\nY: 2\nZ: 3\nT: 4\nLastX: 5\n";
    text += "MEMORY REGISTERS VALUES:\n";
    for (int i = 0; i < 10; ++i) text += std::to_string(i) + ": " + std::to_string(i + 10) + "\n";
    text += title_line + "\nPROGRAM INDEX AT ROW: 3\nPROGRAM LAST ROW AT:  " + std::to_string(rows.size()) + "\n";
    text += "PROGRAM LIST: (keep the format RR- XX YY ZZ to avoid error in loading)\n00-         \n";
    for (const auto& row : rows) text += row + "\n";
    return text + "END STATE FILE";
}

// The piece after the last CR LF is pushed as well. A file of 122 CR LF pairs that ends in "END
// STATE FILE" therefore yields 123 elements.
std::vector<std::string> split_crlf(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    lines.push_back(text.substr(start));
    return lines;
}

TEST_F(StateFileTest, FullStateSurvivesSaveAndLoadToElevenDigits)
{
    set_full_state();
    const CalcState before = calc;
    std::vector<std::string> rows_before;
    for (int row = 0; row < PROGRAM_ROWS; ++row) rows_before.push_back(row_text(row));
    ASSERT_TRUE(save());

    // The program is cleared as well, so every row compared afterwards must have come from the
    // file.
    reset_calc_state();
    clear_program_of(machine);
    load_state_file(&machine);

    expect_same_double(rounded(before.x), calc.x, "x");
    expect_same_double(rounded(before.y), calc.y, "y");
    expect_same_double(rounded(before.z), calc.z, "z");
    expect_same_double(rounded(before.t), calc.t, "t");
    expect_same_double(rounded(before.last_x), calc.last_x, "last_x");
    for (int i = 0; i < 10; ++i) expect_same_double(rounded(before.reg[i]), calc.reg[i], "reg");
    EXPECT_EQ(calc.reg[2], 0.66666666667);
    // DBL_MAX at eleven digits is 1.7976931349E+308, which lies above DBL_MAX and loads as
    // infinity.
    EXPECT_TRUE(std::isinf(calc.t)) << "DBL_MAX rounds up beyond the range";
    EXPECT_STREQ(calc.program_title, TITLE_59);
    EXPECT_EQ(calc.cur_row, 42);
    EXPECT_EQ(calc.last_row, 99);
    for (int row = 0; row < PROGRAM_ROWS; ++row) EXPECT_EQ(row_text(row), rows_before[row]) << "row " << row;
}

TEST_F(StateFileTest, SavedFileHas123CrLfLinesInTheCalculatorsLayout)
{
    calc.reg[9] = 2.0 / 3.0;
    calc.cur_row = 7;
    calc.last_row = 3;
    set_program_field(machine.program, 3, 0, "42");
    set_program_field(machine.program, 3, 1, "7");
    set_program_field(machine.program, 3, 2, "4");
    ASSERT_TRUE(save());
    std::string bytes = read_file("state.log");

    // Every LF must be the second byte of a CR LF pair.
    for (size_t i = 0; i < bytes.size(); ++i)
        ASSERT_TRUE(bytes[i] != '\n' || (i > 0 && bytes[i - 1] == '\r')) << "bare LF at " << i;
    std::vector<std::string> lines = split_crlf(bytes);
    ASSERT_EQ(lines.size(), 123u);
    EXPECT_EQ(lines[0], "MERO 1.1.0 CALC STATE LOG - Tue Dec 15 03:56:51 2026");
    EXPECT_EQ(lines[1], "STACK REGISTERS VALUES:");
    EXPECT_EQ(lines[2], "X:      0.0000000000E+00");
    EXPECT_EQ(lines[5], "T:      0.0000000000E+00");
    EXPECT_EQ(lines[6], "LastX:  0.0000000000E+00");
    EXPECT_EQ(lines[7], "MEMORY REGISTERS VALUES:");
    EXPECT_EQ(lines[8], "0:  0.0000000000E+00");
    EXPECT_EQ(lines[17], "9:  6.6666666667E-01");
    EXPECT_EQ(lines[18], "PROGRAM TITLE: program title (max 60 characters)");
    EXPECT_EQ(lines[19], "PROGRAM INDEX AT ROW: 7");
    EXPECT_EQ(lines[20], "PROGRAM LAST ROW AT:  3");
    EXPECT_EQ(lines[21], "PROGRAM LIST: (keep the format RR- XX YY ZZ to avoid error in loading)");
    EXPECT_EQ(lines[22], "00-         ");
    EXPECT_EQ(lines[25], "03- 42  7  4");
    // Rows past the last row are still written, as filler.
    EXPECT_EQ(lines[26], "04-    22 00");
    EXPECT_EQ(lines[121], "99-    22 00");
    EXPECT_EQ(lines[122], "END STATE FILE");
}

TEST_F(StateFileTest, InfinitiesAndNanReadBackAsTheSameKind)
{
    calc.x = INFINITY;
    calc.y = -INFINITY;
    calc.z = NAN;
    calc.t = -NAN;
    ASSERT_TRUE(save());
    std::vector<std::string> lines = split_crlf(read_file("state.log"));
    EXPECT_EQ(lines[2], "X:      INF");
    EXPECT_EQ(lines[3], "Y:     -INF");
    EXPECT_EQ(lines[4], "Z:      NAN");

    reset_calc_state();
    load_state_file(&machine);
    expect_same_double(INFINITY, calc.x, "x");
    expect_same_double(-INFINITY, calc.y, "y");
    expect_same_double(NAN, calc.z, "z");
    // Only NaN-ness is checked for -NAN; its sign is not required to survive.
    EXPECT_TRUE(std::isnan(calc.t));
}

// A number word reads as its longest decimal prefix. "1e" gives 1 because an exponent without
// digits is not taken. "7,25" stops at the comma, "0x1A" is not read as hex and gives 0, and a
// word with no prefix gives 0. Overflow gives a signed infinity and underflow a signed zero.
TEST_F(StateFileTest, NumberWordsReadTheirLongestDecimalPrefix)
{
    const struct {
        const char* word;
        double value;
    } cases[] = {
        {"12", 12.0},          {"-1.5E-3", -1.5e-3},    {"+5", 5.0},          {".5", 0.5},
        {"1.5e3junk", 1500.0}, {"1e", 1.0},             {"7,25", 7.0},        {"abc", 0.0},
        {"0x1A", 0.0},         {"+-5", 0.0},            {"-", 0.0},           {"inf", INFINITY},
        {"-INF", -INFINITY},   {"1e999", INFINITY},     {"-1e999", -INFINITY}, {"1e-999", 0.0},
        {"-1e-999", -0.0},     {"2.5000000000E+300", 2.5e300},
    };
    for (const auto& c : cases) {
        reset_calc_state();
        write_file("state.log", typed_file(c.word, "PROGRAM TITLE: t", {}));
        load_state_file(&machine);
        expect_same_double(c.value, calc.x, c.word);
        // Y is still 2, so a bad X word does not shift the lines that follow it.
        EXPECT_EQ(calc.y, 2.0) << c.word;
    }
    // NaN is checked apart from the table, because expect_same_double would also compare its sign.
    write_file("state.log", typed_file("NaN", "PROGRAM TITLE: t", {}));
    load_state_file(&machine);
    EXPECT_TRUE(std::isnan(calc.x));
}

// The number before "-" is not used: lines fill rows 1, 2, 3 ... in file order. Fields are cut by
// position from the end of what follows "RR-". In " 1234567890", ZZ is the last two characters
// ("90"), one separator is skipped, YY is "67", then XX is "34". Where the text runs out, a field
// is blank, as in " 42 31". A trailing CR is dropped first.
TEST_F(StateFileTest, RowFieldsAreTakenByPositionFromTheEndOfTheLine)
{
    const struct {
        const char* line;
        RowShape fields;
    } cases[] = {
        {"01-       36", {"  ", "  ", "36"}},
        {"02-    42 31", {"  ", "42", "31"}},
        {"03- 42  7  4", {"42", " 7", " 4"}},
        {"04-        7", {"  ", "  ", "7"}},
        {"05-    22 00", {"  ", "22", "00"}},
        {"05- 42 31", {"  ", "42", "31"}},
        {"05- 42 7 4", {"  ", "2 ", " 4"}},
        {"05-\t42\t31", {"  ", "42", "31"}},
        {"05- 1234567890", {"34", "67", "90"}},
        {"99-", {"  ", "  ", "  "}},
        {"01-    44  3\r", {"  ", "44", " 3"}},
    };
    std::vector<std::string> lines;
    for (const auto& c : cases) lines.push_back(c.line);
    write_file("state.log", typed_file("1", "PROGRAM TITLE: t", lines));
    load_state_file(&machine);

    int row = 1;
    for (const auto& c : cases) {
        EXPECT_STREQ(program_rows[row][0], c.fields.xx) << c.line;
        EXPECT_STREQ(program_rows[row][1], c.fields.yy) << c.line;
        EXPECT_STREQ(program_rows[row][2], c.fields.zz) << c.line;
        ++row;
    }
    // The eleven lines fill rows 1..11, so row 12 keeps its filler. The last row comes from the
    // file's "PROGRAM LAST ROW AT: 11".
    EXPECT_EQ(row_text(row), "12-    22 00") << "rows the file does not hold are filler rows";
    EXPECT_EQ(row_text(0), "00-         ");
    EXPECT_EQ(calc.cur_row, 3);
    EXPECT_EQ(calc.last_row, 11);
}

// With no file, the program, pointer and title go back to their empty values; the stack and
// registers keep what they held.
TEST_F(StateFileTest, MissingFileClearsTheProgramAndKeepsEverythingElse)
{
    set_program_field(machine.program, 5, 2, "99");
    calc.cur_row = 5;
    calc.last_row = 5;
    calc.x = 3.0;
    load_state_file(&machine);
    expect_empty_program();
    EXPECT_EQ(calc.cur_row, 0);
    EXPECT_EQ(calc.last_row, 0);
    EXPECT_EQ(calc.x, 3.0);
    EXPECT_STREQ(calc.program_title, INITIAL_TITLE);

    // A directory called state.log cannot be read either.
    ASSERT_EQ(mkdir("state.log", 0755), 0);
    set_program_field(machine.program, 5, 2, "99");
    load_state_file(&machine);
    expect_empty_program();
    EXPECT_STREQ(calc.program_title, INITIAL_TITLE);
}

// The first key after the start treats a restored X as it treats the
// result of an operation; without a file X is kept as it was.
TEST_F(StateFileTest, ARestoredXIsAFinishedResult)
{
    const struct {
        const char* file_x;  // nullptr: no state.log; X is 5 then
        const char* keys;
        const char* display;
        double x, y;
    } cases[] = {
        {"7", "3", " 3", 3.0, 7.0},
        {"7", "3 4", " 34", 34.0, 7.0},
        {"7", ". 5", " 0.5", 0.5, 7.0},
        {"42", "C", "-42.000000000", -42.0, 2.0},
        {"42", "C 1", " 1", 1.0, -42.0},
        {"0", "3", " 3", 3.0, 0.0},
        {nullptr, "3", " 53", 53.0, 0.0},
        {nullptr, "C", "-5", -5.0, 0.0},
    };
    for (const auto& c : cases) {
        reset_all_state();
        // All cases share one directory, so a state.log left by the previous case is removed
        // first.
        std::remove("state.log");
        if (c.file_x) write_file("state.log", typed_file(c.file_x, "PROGRAM TITLE: t", {}));
        else calc.x = 5.0;
        load_state_file(&machine);
        press(c.keys);
        std::string what = std::string(c.file_x ? c.file_x : "no file") + ", then " + c.keys;
        EXPECT_EQ(trimmed(display_text()), c.display) << what;
        EXPECT_EQ(calc.x, c.x) << what;
        EXPECT_EQ(calc.y, c.y) << what;
    }
}

// The rows numbered 07, 03 and 03 fill rows 1..3 in the order they appear. Blanks after "TITLE:"
// are dropped and trailing blanks are kept.
TEST_F(StateFileTest, HandEditedFileLoadsInFileOrder)
{
    std::string text = typed_file("1.5", "PROGRAM TITLE:     My program ",
                                  {"07-       36", "03-    42 31", "03-        5"});
    write_file("state.log", text);
    load_state_file(&machine);
    EXPECT_EQ(calc.x, 1.5);
    EXPECT_EQ(calc.reg[9], 19.0);
    EXPECT_STREQ(calc.program_title, "My program ");
    EXPECT_EQ(row_text(1), "01-       36");
    EXPECT_EQ(row_text(2), "02-    42 31");
    EXPECT_EQ(row_text(3), "03-        5");
    EXPECT_EQ(row_text(4), "04-    22 00");

    // An empty title stays empty and does not swallow the next line.
    write_file("state.log", typed_file("1", "PROGRAM TITLE:   ", {"01-       36"}));
    // The pointer line after the empty title still reads as 3: the title took only its own line.
    load_state_file(&machine);
    EXPECT_STREQ(calc.program_title, "");
    EXPECT_EQ(calc.cur_row, 3);
    EXPECT_EQ(calc.last_row, 1);

    // A title longer than the field is cut to 59 characters.
    std::string long_title(80, 'T');
    write_file("state.log", typed_file("1", "PROGRAM TITLE: " + long_title, {}));
    load_state_file(&machine);
    EXPECT_EQ(std::string(calc.program_title), std::string(59, 'T'));
}

// Every byte a title may hold comes back from the file, wherever it stands
// in the title; a TAB after "TITLE: " is the title's own first byte.
TEST_F(StateFileTest, EveryTitleByteButTheLineEndsComesBack)
{
    // Every byte from 1 to 255 except LF, CR and blank, cut into chunks of PROGRAM_TITLE_SIZE-4
    // bytes. Two trailing blanks and one inserted in the middle bring each title to at most
    // PROGRAM_TITLE_SIZE-1 bytes, so it fits with its NUL. The last chunk is shorter.
    std::string bytes;
    for (int b = 1; b < 256; ++b)
        if (b != '\n' && b != '\r' && b != ' ') bytes += static_cast<char>(b);
    // A title that starts with a TAB shows that only blanks, not tabs, are skipped after "TITLE:
    // ".
    std::vector<std::string> titles = {"\tbegins with a TAB"};
    for (size_t from = 0; from < bytes.size(); from += PROGRAM_TITLE_SIZE - 4) {
        // Blanks inside and at the end, as a listing may give them.
        titles.push_back(bytes.substr(from, PROGRAM_TITLE_SIZE - 4) + "  ");
        titles.back().insert(titles.back().size() / 2, " ");
    }
    for (const std::string& title : titles) {
        reset_all_state();
        std::snprintf(calc.program_title, PROGRAM_TITLE_SIZE, "%s", title.c_str());
        ASSERT_TRUE(save());
        reset_all_state();
        StateLoad load = load_state_file(&machine);
        EXPECT_EQ(load.fault.message, "") << title;
        EXPECT_EQ(std::string(calc.program_title), title);
    }
}

// Whatever put a line end into the title, the file keeps it on its one
// line: a blank stands for it, the save goes ahead and says so.
TEST_F(StateFileTest, LineEndsInTheTitleAreSavedAsBlanksAndSaid)
{
    // Each CR and each LF becomes one blank on save. On load the leading blanks go, so "\r\n",
    // saved as two blanks, loads as "".
    const struct {
        const char* title;
        const char* saved;
        const char* loaded;  // the blanks before a title are the line's
    } cases[] = {
        {"T\nX", "T X", "T X"},
        {"\r\n", "  ", ""},
        {"A\rB\nC\r", "A B C ", "A B C "},
    };
    for (const auto& c : cases) {
        reset_all_state();
        std::snprintf(calc.program_title, PROGRAM_TITLE_SIZE, "%s", c.title);
        Fault fault;
        std::string kept, changed;
        ASSERT_TRUE(save_state_file(machine, "Tue Dec 15 03:56:51 2026\n", &fault, &kept, &changed)) << fault.message;
        EXPECT_EQ(changed, "title: line end replaced by a blank") << c.title;
        std::vector<std::string> lines = split_crlf(read_file("state.log"));
        ASSERT_EQ(lines.size(), 123u) << c.title;
        EXPECT_EQ(lines[18], std::string("PROGRAM TITLE: ") + c.saved) << c.title;
        reset_all_state();
        EXPECT_EQ(load_state_file(&machine).fault.message, "") << c.title;
        EXPECT_STREQ(calc.program_title, c.loaded) << c.title;
    }
    // A title that fits says nothing.
    std::string kept, changed = "left over";
    // The fault pointer may be null. The changed string is cleared when nothing had to be
    // replaced; the loaded title "A B C " holds no line end.
    ASSERT_TRUE(save_state_file(machine, "Tue Dec 15 03:56:51 2026\n", nullptr, &kept, &changed));
    EXPECT_EQ(changed, "");
}

TEST_F(StateFileTest, EveryTruncationKeepsWhatWasNotReached)
{
    set_full_state();
    ASSERT_TRUE(save());
    const CalcState full = calc;
    std::vector<std::string> full_rows;
    for (int row = 0; row < PROGRAM_ROWS; ++row) full_rows.push_back(row_text(row));
    const std::string bytes = read_file("state.log");
    std::vector<size_t> line_ends;  // offset after each CR LF
    // The last line has no CR LF, so 123 lines give 122 ends.
    for (size_t i = 0; i + 1 < bytes.size(); ++i)
        if (bytes[i] == '\r' && bytes[i + 1] == '\n') line_ends.push_back(i + 2);
    ASSERT_EQ(line_ends.size(), 122u);

    for (size_t lines = 0; lines <= line_ends.size(); ++lines) {
        SCOPED_TRACE("file cut after line " + std::to_string(lines));
        reset_calc_state();
        write_file("state.log", bytes.substr(0, lines == 0 ? 0 : line_ends[lines - 1]));
        load_state_file(&machine);
        expect_within_bounds();
        EXPECT_EQ(calc.x, lines >= 3 ? rounded(full.x) : 0.0);
        EXPECT_EQ(calc.last_x, lines >= 7 ? rounded(full.last_x) : 0.0);
        EXPECT_EQ(calc.reg[9], lines >= 18 ? rounded(full.reg[9]) : 0.0);
        EXPECT_STREQ(calc.program_title, lines >= 19 ? TITLE_59 : INITIAL_TITLE);
        EXPECT_EQ(calc.cur_row, lines >= 20 ? 42 : 0);
        EXPECT_EQ(calc.last_row, lines >= 21 ? 99 : 0);
        // Every seventh row is sampled.
        for (int row = 1; row < PROGRAM_ROWS; row += 7) {
            char filler[ROW_TEXT_SIZE];
            std::snprintf(filler, sizeof filler, "%02i-    22 00", row);
            EXPECT_EQ(row_text(row), lines >= size_t(23 + row) ? full_rows[row] : std::string(filler));
        }
    }
    // Cut anywhere inside a line as well: nothing may go out of bounds.
    for (size_t size = 0; size < bytes.size(); ++size) {
        reset_calc_state();
        write_file("state.log", bytes.substr(0, size));
        load_state_file(&machine);
        expect_within_bounds();
    }
}

// The three reasons read_state_text gives, matched by exact text.
const char CUT_SHORT[] = "cut short";
const char NO_VALUE[] = "a value does not read";
const char NO_END_LINE[] = "no END STATE FILE line";

struct TextRead {
    bool clean;
    std::string why;  // "" for a clean text
};

// Reads the bytes straight from memory, with no file involved, and returns the clean flag together
// with the fault message.
TextRead read_text(const std::string& text)
{
    Fault fault;
    bool clean = read_state_text(text.data(), text.size(), &machine, &fault);
    return TextRead{clean, fault.message};
}

// No CR LF follows the last line, as in a written file. An element that itself holds "\r\n"
// becomes two lines, which lets a case push a value onto the next line.
std::string join_crlf(const std::vector<std::string>& lines)
{
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i) text += (i ? "\r\n" : "") + lines[i];
    return text;
}

// An empty reason means the text must read as clean.
void expect_result(const char* why, const TextRead& result, const std::string& what)
{
    EXPECT_EQ(result.clean, why[0] == '\0') << what;
    EXPECT_EQ(result.why, why) << what;
}

enum class Edit { Replace, Remove, InsertBefore };

TEST_F(StateFileTest, CleanMeansEveryLineIsThereAndEveryNumberReads)
{
    set_full_state();
    ASSERT_TRUE(save());
    const std::vector<std::string> written = split_crlf(read_file("state.log"));
    ASSERT_EQ(written.size(), 123u);

    // Lines: 0 header, 2..6 X to LastX, 7 MEMORY, 8..17 registers, 18 title,
    // 19 and 20 the pointer, 21 list header, 22 row 0, 23..121 rows, 122 END.
    const struct {
        Edit edit;
        size_t line;
        const char* text;
        const char* why;
    } cases[] = {
        // Read, if only by a leading part; lines without numbers may be anything.
        {Edit::Replace, 2, "X: 1.5e3junk", ""},
        {Edit::Replace, 2, "X: 7,25", ""},
        {Edit::Replace, 2, "X: 0x1A", ""},
        {Edit::Replace, 2, "X: 1e", ""},
        {Edit::Replace, 3, "Y: -1e999", ""},
        {Edit::Replace, 4, "Z:      INF", ""},
        {Edit::Replace, 5, "T:     -INF", ""},
        {Edit::Replace, 6, "LastX:  NAN", ""},
        {Edit::Replace, 6, "LastX: -nan", ""},
        {Edit::Replace, 8, "0:\t+5", ""},
        {Edit::Replace, 19, "PROGRAM INDEX AT ROW: 42abc", ""},
        {Edit::Replace, 19, "PROGRAM INDEX AT ROW: +7", ""},
        {Edit::Replace, 20, "PROGRAM LAST ROW AT:  -3", ""},
        {Edit::Replace, 20, "PROGRAM LAST ROW AT:  99999999999999999999", ""},
        {Edit::Replace, 18, "PROGRAM TITLE: ", ""},
        {Edit::Replace, 50, "28-", ""},
        {Edit::InsertBefore, 8, "", ""},
        {Edit::InsertBefore, 60, "   ", ""},

        // No number that reads on its own line; a missing line shifts the rest.
        {Edit::Replace, 2, "X: hello", NO_VALUE},
        {Edit::Replace, 2, "X:", NO_VALUE},
        {Edit::Replace, 11, "3: ", NO_VALUE},  // the next line's "4:" must not count
        {Edit::Replace, 2, "X:\r\n-1.5", NO_VALUE},
        {Edit::Replace, 19, "PROGRAM INDEX AT ROW:\r\n42", NO_VALUE},
        {Edit::Replace, 6, "LastX: +-5", NO_VALUE},
        {Edit::Replace, 6, "LastX: -", NO_VALUE},
        {Edit::Replace, 17, "9: .", NO_VALUE},
        {Edit::Replace, 2, "X: 1 2", NO_VALUE},
        {Edit::Replace, 19, "PROGRAM INDEX AT ROW: x", NO_VALUE},
        {Edit::Replace, 19, "PROGRAM INDEX AT ROW: -", NO_VALUE},
        {Edit::Replace, 20, "PROGRAM LAST ROW AT:", NO_VALUE},
        {Edit::Remove, 0, "", NO_VALUE},
        {Edit::Remove, 7, "", NO_VALUE},
        {Edit::Remove, 12, "", NO_VALUE},
        {Edit::Remove, 18, "", NO_VALUE},

        // Fewer lines, or something else where the closing line belongs.
        {Edit::Remove, 122, "", CUT_SHORT},
        {Edit::Remove, 70, "", CUT_SHORT},
        {Edit::Remove, 21, "", CUT_SHORT},
        {Edit::Remove, 22, "", CUT_SHORT},
        {Edit::Replace, 90, "END STATE FILE", CUT_SHORT},
        {Edit::InsertBefore, 122, "99-       36", NO_END_LINE},
        {Edit::Replace, 122, "END STATE FILES", NO_END_LINE},
        {Edit::Replace, 122, "end state file", NO_END_LINE},
        {Edit::Replace, 122, "END", CUT_SHORT},
        {Edit::Replace, 122, "END STATE", CUT_SHORT},
        {Edit::Replace, 122, "END\tSTATE", NO_END_LINE},
    };
    // Each case edits its own copy of the written lines; the line index refers to the unedited
    // file. A removal shifts every later line up one. Among the reasons: an END line that comes
    // too early, or a prefix of "END STATE FILE" ("END", "END STATE"), reads as cut short. Any
    // other text where END belongs, even "END\tSTATE", is a missing end line.
    for (const auto& c : cases) {
        std::vector<std::string> lines = written;
        if (c.edit == Edit::Replace) lines[c.line] = c.text;
        if (c.edit == Edit::Remove) lines.erase(lines.begin() + static_cast<long>(c.line));
        if (c.edit == Edit::InsertBefore) lines.insert(lines.begin() + static_cast<long>(c.line), c.text);
        reset_calc_state();
        expect_result(c.why, read_text(join_crlf(lines)), "line " + std::to_string(c.line) + ": " + c.text);
    }

    const std::string full = join_crlf(written);
    std::string lf = full;
    // Every CR of a CR LF pair is erased, leaving the same text with bare LF line ends.
    for (size_t at; (at = lf.find("\r\n")) != std::string::npos;) lf.erase(at, 1);
    const struct {
        const char* what;
        std::string text;
        const char* why;
    } texts[] = {
        {"LF line ends", lf, ""},
        {"a line end after END STATE FILE", full + "\r\n", ""},
        {"a line end after END STATE", full.substr(0, full.size() - 5) + "\r\n", NO_END_LINE},
        {"a word the text ends in", full.substr(0, full.find("Y:")) + "Y: -", CUT_SHORT},
        {"more text after END STATE FILE", full + "\r\nX: hello\r\n" + full, ""},
        {"empty", "", CUT_SHORT},
        {"only line ends", std::string(500, '\n'), CUT_SHORT},
        {"a short typed list", typed_file("1", "PROGRAM TITLE: t", {"01-       36", "02-    42 31"}), CUT_SHORT},
        {"a bad typed value", typed_file("one", "PROGRAM TITLE: t", {}), NO_VALUE},
    };
    for (const auto& t : texts) {
        reset_calc_state();
        expect_result(t.why, read_text(t.text), t.what);
    }
}

// Where a text has more than one fault, the reason is the fault that comes first in line order,
// not the last one found. A bad last-row value followed by the end of the text is a bad value. A
// bad register followed by an early END is a bad value too; with the register mended, the early
// END makes the text cut short.
TEST_F(StateFileTest, TheFirstFaultInFileOrderIsTheReason)
{
    set_full_state();
    ASSERT_TRUE(save());
    std::vector<std::string> lines = split_crlf(read_file("state.log"));
    lines.resize(80);
    std::vector<std::string> bad_last = lines;
    bad_last[20] = "PROGRAM LAST ROW AT: ?";
    expect_result(NO_VALUE, read_text(join_crlf(bad_last)), "a bad value, then the text ends");

    lines.resize(123, "01-       36");
    lines[122] = "END STATE FILE";
    lines[121] = "END STATE FILE";
    lines[15] = "7: ";
    expect_result(NO_VALUE, read_text(join_crlf(lines)), "a bad value, then the list closes early");
    lines[15] = "7: 1";
    expect_result(CUT_SHORT, read_text(join_crlf(lines)), "the list closes early");
}

TEST_F(StateFileTest, AWrittenFileCutAnywhereIsCutShort)
{
    set_full_state();
    // The writer must reach END for the text to be clean, so every prefix, even one ending in a
    // partial number word, must be reported as cut short.
    calc.x = -INFINITY;  // "-INF" cut to "-I" reads as nothing
    calc.y = NAN;
    ASSERT_TRUE(save());
    const std::string bytes = read_file("state.log");
    expect_result("", read_text(bytes), "the full text");

    size_t lines = 0;
    for (size_t size = 0; size < bytes.size(); ++size) {
        // Counts whole lines before the cut: one more each time the two bytes before size are CR
        // LF.
        lines += size >= 2 && bytes.compare(size - 2, 2, "\r\n") == 0;
        reset_calc_state();
        TextRead result = read_text(bytes.substr(0, size));
        ASSERT_FALSE(result.clean) << "cut at byte " << size << " in line " << lines;
        ASSERT_EQ(result.why, CUT_SHORT) << "cut at byte " << size << " in line " << lines;
    }
    EXPECT_EQ(lines, 122u);
}

// Random bit patterns give every kind of double: NaN with payloads, both
// infinities, subnormals, -0.  Titles and row fields take any byte a
// loaded line can hold.
void set_random_state(std::mt19937_64& random)
{
    auto number = [&random] {
        uint64_t bits = random();
        double value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    };
    auto byte = [&random] {
        char c;
        do c = static_cast<char>(random() % 256);
        while (c == '\0' || c == '\n');
        return c;
    };
    calc.x = number();
    calc.y = number();
    calc.z = number();
    calc.t = number();
    calc.last_x = number();
    for (double& r : calc.reg) r = number();
    size_t title_size = random() % PROGRAM_TITLE_SIZE;
    for (size_t i = 0; i < title_size; ++i) calc.program_title[i] = byte();
    calc.program_title[title_size] = '\0';
    calc.cur_row = static_cast<int16_t>(random() % PROGRAM_ROWS);
    calc.last_row = static_cast<int16_t>(random() % PROGRAM_ROWS);
    for (int row = 1; row < PROGRAM_ROWS; ++row)
        for (int f = 0; f < 3; ++f) {
            char field[3] = {byte(), byte(), '\0'};
            set_program_field(machine.program, row, f, field + random() % 3);
        }
}

TEST_F(StateFileTest, WhatTheWriterWritesIsClean)
{
    const struct {
        const char* what;
        void (*set)();
    } states[] = {
        {"fresh", [] {}},
        {"full program, long title, extremes", set_full_state},
        {"infinities, NaN, -0",
         [] {
             calc.x = INFINITY;
             calc.y = -INFINITY;
             calc.z = NAN;
             calc.t = -NAN;
             calc.last_x = -0.0;
             calc.reg[0] = -0.0;
             calc.reg[9] = DBL_TRUE_MIN;
         }},
        {"empty title, pointer at the end",
         [] {
             calc.program_title[0] = '\0';
             calc.cur_row = 99;
             calc.last_row = 99;
         }},
        {"title of blanks, tabs and CRs",
         [] { std::snprintf(calc.program_title, PROGRAM_TITLE_SIZE, "%s", " \t\r  \r"); }},
    };
    for (const auto& s : states) {
        reset_all_state();
        s.set();
        ASSERT_TRUE(save());
        expect_result("", read_text(read_file("state.log")), s.what);
    }

    // The fixed seed repeats the same 200 states on every run. The first failure prints the whole
    // file and stops the loop.
    std::mt19937_64 random(20261215);
    for (int i = 0; i < 200; ++i) {
        reset_all_state();
        set_random_state(random);
        ASSERT_TRUE(save());
        const std::string bytes = read_file("state.log");
        expect_result("", read_text(bytes), "random state " + std::to_string(i));
        if (HasFailure()) {
            ADD_FAILURE() << bytes;
            break;
        }
    }
}

TEST_F(StateFileTest, HostileContentStaysWithinBounds)
{
    std::string junk;
    unsigned seed = 12345;
    for (int i = 0; i < 65536; ++i) {
        // A linear congruential sequence; each byte is bits 16..23 of the seed.
        seed = seed * 1103515245u + 12345u;
        junk += static_cast<char>(seed >> 16);
    }
    const std::string long_line(100 * 1024, '7');
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"binary junk", junk},
        {"only line ends", std::string(5000, '\n')},
        {"100 kB title", typed_file("1", "PROGRAM TITLE: " + long_line, {"01-       36"})},
        {"100 kB row", typed_file("1", "PROGRAM TITLE: t", {"01- " + long_line + "42 31", "02-       36"})},
        {"100 kB number", typed_file(long_line, "PROGRAM TITLE: t", {})},
        {"NUL bytes", typed_file("1", std::string("PROGRAM TITLE: ab\0cd", 20), {std::string("01- \0\0 4", 8)})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reset_calc_state();
        write_file("state.log", c.bytes);
        load_state_file(&machine);
        expect_within_bounds();
    }
    // These checks read what the last case, the one with NUL bytes, left behind: the title stops
    // at its NUL, and the field is cut from the end as usual.
    EXPECT_STREQ(calc.program_title, "ab");
    EXPECT_STREQ(program_rows[1][2], " 4");

    // A 100 kB title is cut to 59 characters, and the lines after it are still found in their
    // places.
    write_file("state.log", cases[3].bytes);
    load_state_file(&machine);
    EXPECT_EQ(std::string(calc.program_title), std::string(59, '7'));
    EXPECT_EQ(row_text(1), "01-       36");
    EXPECT_EQ(calc.cur_row, 3);

    write_file("state.log", cases[4].bytes);
    load_state_file(&machine);
    // Cutting from the end gives XX "77", the tail of the long run, ahead of "42 31".
    EXPECT_EQ(row_text(1), "01- 77 42 31");
    EXPECT_EQ(row_text(2), "02-       36");

    write_file("state.log", cases[5].bytes);
    load_state_file(&machine);
    // Words are cut at 79 characters, so X is 79 sevens read as a number.
    EXPECT_EQ(calc.x, std::strtod(std::string(79, '7').c_str(), nullptr)) << "words are cut at 79 characters";
}

// Out-of-range pointers are clamped into 0..99, and a word without a number gives 0. The pointer
// is not held to the last row.
TEST_F(StateFileTest, ProgramPointerIsClampedIntoTheRows)
{
    const struct {
        const char* cur;
        const char* last;
        int16_t cur_row, last_row;
    } cases[] = {
        {"500", "-3", 99, 0},
        {"-3", "500", 0, 99},
        {"99999999999999999999", "42abc", 99, 42},
        {"+7", "x", 7, 0},
        {"50", "10", 50, 10},  // the pointer may stand beyond the last row
    };
    for (const auto& c : cases) {
        // The text stops after the pointer lines: no program list and no END line.
        std::string text = header_lines() + "X: 1\nY: 2\nZ: 3\nT: 4\nLastX: 5\nMEMORY REGISTERS VALUES:\n";
        for (int i = 0; i < 10; ++i) text += std::to_string(i) + ": 0\n";
        text += std::string("PROGRAM TITLE: t\nPROGRAM INDEX AT ROW: ") + c.cur + "\nPROGRAM LAST ROW AT:  " + c.last + "\n";
        reset_calc_state();
        write_file("state.log", text);
        load_state_file(&machine);
        EXPECT_EQ(calc.cur_row, c.cur_row) << c.cur;
        EXPECT_EQ(calc.last_row, c.last_row) << c.last;
    }
}

// A save that fails leaves the previous state.log as it was, leaves no
// temporary file behind and says why.
TEST_F(StateFileTest, FailedSaveKeepsTheOldFileAndGivesTheReason)
{
    const std::string old_content = "previous state";
    Fault fault;
    calc.x = 1.0;

    // Every write fails part way: the file size limit holds for root too.
    write_file("state.log", old_content);
    struct rlimit limit {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
    struct rlimit small = limit;
    small.rlim_cur = 512;
    void (*old_handler)(int) = signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    bool saved = save_state_file(machine, "Tue Dec 15 03:56:51 2026\n", &fault);
    setrlimit(RLIMIT_FSIZE, &limit);
    signal(SIGXFSZ, old_handler);
    EXPECT_FALSE(saved);
    EXPECT_NE(std::strstr(fault.message.c_str(), std::strerror(EFBIG)), nullptr) << fault.message;
    EXPECT_EQ(read_file("state.log"), old_content);
    EXPECT_EQ(directory_entries("."), std::vector<std::string>{"state.log"});

    // A read-only directory stops everyone but root.
    if (geteuid() != 0) {
        ASSERT_EQ(chmod(".", 0555), 0);
        EXPECT_FALSE(save_state_file(machine, "Tue Dec 15 03:56:51 2026\n", &fault));
        chmod(".", 0755);
        EXPECT_NE(std::strstr(fault.message.c_str(), std::strerror(EACCES)), nullptr) << fault.message;
        EXPECT_EQ(read_file("state.log"), old_content);
    }

    // A directory cannot be replaced by a file.
    ASSERT_EQ(unlink("state.log"), 0);
    ASSERT_EQ(mkdir("state.log", 0755), 0);
    EXPECT_FALSE(save_state_file(machine, "Tue Dec 15 03:56:51 2026\n", &fault));
    EXPECT_NE(std::strstr(fault.message.c_str(), "state.log"), nullptr) << fault.message;
    EXPECT_TRUE(std::filesystem::is_directory("state.log"));
    EXPECT_EQ(directory_entries("."), std::vector<std::string>{"state.log"});

    // A link into a directory that does not exist.
    ASSERT_EQ(rmdir("state.log"), 0);
    // A link whose target directory does not exist gives ENOENT.
    ASSERT_EQ(symlink("no_such_dir/state.log", "state.log"), 0);
    EXPECT_FALSE(save_state_file(machine, "Tue Dec 15 03:56:51 2026\n", &fault));
    EXPECT_NE(std::strstr(fault.message.c_str(), std::strerror(ENOENT)), nullptr) << fault.message;

    // Links that go round in a circle.
    ASSERT_EQ(unlink("state.log"), 0);
    // The two links point at each other; only a non-empty reason is required.
    ASSERT_EQ(symlink("loop.log", "state.log"), 0);
    ASSERT_EQ(symlink("state.log", "loop.log"), 0);
    EXPECT_FALSE(save_state_file(machine, "Tue Dec 15 03:56:51 2026\n", &fault));
    EXPECT_FALSE(fault.message.empty());
}

// Saving writes through the link: the first save creates the target, and the second keeps its 0640
// mode. The link stays a link, and "kept" holds no leftover temporary file.
TEST_F(StateFileTest, SymbolicLinkStaysALinkAndItsTargetGetsTheNewState)
{
    ASSERT_EQ(mkdir("kept", 0755), 0);
    ASSERT_EQ(symlink("kept/real.log", "state.log"), 0);

    calc.x = 1.0;
    ASSERT_TRUE(save());  // the target does not exist yet
    calc.x = 2.0;
    ASSERT_TRUE(chmod("kept/real.log", 0640) == 0);
    ASSERT_TRUE(save());

    struct stat st {};
    ASSERT_EQ(lstat("state.log", &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    char link[256] = {};
    ASSERT_GT(readlink("state.log", link, sizeof link - 1), 0);
    EXPECT_STREQ(link, "kept/real.log");
    ASSERT_EQ(stat("kept/real.log", &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u) << "the file keeps its permissions";
    EXPECT_EQ(directory_entries("kept"), std::vector<std::string>{"real.log"});

    reset_calc_state();
    load_state_file(&machine);
    EXPECT_EQ(calc.x, 2.0);
}

}  // namespace
