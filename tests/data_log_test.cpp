// data.log takes over the standard error stream, so every scenario runs in
// a child process; the parent reads the file it leaves behind.
#include <gtest/gtest.h>
#include <unistd.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "engine/calc_state.h"
#include "engine/number_format.h"
#include "files/data_log.h"
#include "platform/test_platform.h"
#include "tests/engine_fixture.h"

namespace {

class DataLogTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        char pattern[] = "/tmp/mero-log-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        ASSERT_EQ(getcwd(old_dir, sizeof old_dir), old_dir);
        ASSERT_EQ(chdir(dir.c_str()), 0);
    }
    void TearDown() override
    {
        ASSERT_EQ(chdir(old_dir), 0);
        std::remove((dir + "/data.log").c_str());
        rmdir(dir.c_str());
    }

    // Runs keys with the log open in a child; returns the log's bytes.
    std::string log_of(const std::string& keys)
    {
        return log_written_by([&] { press(keys); });
    }

    // The same for presses handed to the log as they are.
    std::string log_of(const std::vector<LoggedPress>& presses)
    {
        return log_written_by([&] {
            for (const LoggedPress& p : presses) log_press(p);
        });
    }

    template <class Run>
    std::string log_written_by(Run run)
    {
        EXPECT_EXIT(
            {
                Fault log_fault;
                open_data_log("Tue Dec 15 03:56:51 2026\n", DEFAULT_LOG_LIMIT, &log_fault);
                run();
                close_data_log();
                std::_Exit(0);
            },
            ::testing::ExitedWithCode(0), "");
        std::ifstream in("data.log", std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }

    std::string dir;
    char old_dir[4096];
};

const char HEADER_TAIL[] =
    "Calc buttons pressed, meaning and stack or calc error, if any\r\n"
    "BUTTON\tMEAN\tX:\t\t\tY:\t\t\tZ:\t\t\tT:\t\t\tLastX:\r\n";

TEST_F(DataLogTest, HeaderLinesAndClosingText)
{
    std::string log = log_of("");
    EXPECT_EQ(log, std::string("MERO 1.1.0 DATALOG - Tue Dec 15 03:56:51 2026\r\n") + HEADER_TAIL + "END LOG FILE");
}

TEST_F(DataLogTest, OneLinePerPressWithTheStackAfterIt)
{
    std::string log = log_of("CLx 2 ENTER 3 +");
    const char* lines =
        "35\tCLx\t 0.0000000000E+00\t 0.0000000000E+00\t 0.0000000000E+00\t 0.0000000000E+00\t 0.0000000000E+00\r\n"
        "2\t2\t 2.0000000000E+00\t 0.0000000000E+00\t 0.0000000000E+00\t 0.0000000000E+00\t 0.0000000000E+00\r\n"
        "36\tENTER\t 2.0000000000E+00\t 2.0000000000E+00\t 0.0000000000E+00\t 0.0000000000E+00\t 0.0000000000E+00\r\n"
        "3\t3\t 3.0000000000E+00\t 2.0000000000E+00\t 0.0000000000E+00\t 0.0000000000E+00\t 0.0000000000E+00\r\n"
        "40\t+\t 5.0000000000E+00\t 0.0000000000E+00\t 0.0000000000E+00\t 0.0000000000E+00\t 3.0000000000E+00\r\n"
        "END LOG FILE";
    EXPECT_NE(log.find(std::string(HEADER_TAIL) + lines), std::string::npos) << log;
}

TEST_F(DataLogTest, NamesFollowTheShiftAtTheStartOfEachPress)
{
    std::string log = log_of("f R/S 1 C");
    EXPECT_NE(log.find("\r\n42\t2ndF\t"), std::string::npos) << log;
    EXPECT_NE(log.find("\r\n31\tPSE\t"), std::string::npos) << log;
    EXPECT_NE(log.find("\r\n16\tCHS\t-1.0000000000E+00\t"), std::string::npos) << log;
}

TEST_F(DataLogTest, ProgramRunsLogEveryDispatchedField)
{
    // Row 1 holds 2ndF R/S (PSE); the run then meets the filler GTO 00.
    std::string log = log_of("P/R f R/S P/R R/S");
    size_t pse = log.find("\r\n31\tPSE\t");
    size_t gto = log.find("\r\n22\tGTO\t", pse == std::string::npos ? 0 : pse);
    EXPECT_NE(pse, std::string::npos) << log;
    EXPECT_NE(gto, std::string::npos) << log;
}

TEST_F(DataLogTest, SstInExecModeLogsTheSteppedFieldsThenItself)
{
    // Row 1 is 2ndF sqrt (x squared): its fields log first, shifted as they
    // ran; the outer press still names SST, unshifted.
    std::string log = log_of("P/R f sqrt P/R 3 SST");
    size_t shift = log.find("\r\n42\t2ndF\t 3.0000000000E+00\t");
    size_t square = log.find("\r\n11\tx\xFD\t 9.0000000000E+00\t", shift);
    size_t sst = log.find("\r\n32\tSST\t 9.0000000000E+00\t", square);
    EXPECT_NE(shift, std::string::npos) << log;
    EXPECT_NE(square, std::string::npos) << log;
    EXPECT_NE(sst, std::string::npos) << log;
}

TEST_F(DataLogTest, UndoAndRedoWriteNoLine)
{
    std::string log = log_of("5 6 U CTRL-R");
    EXPECT_NE(log.find("\r\n5\t5\t"), std::string::npos) << log;
    EXPECT_NE(log.find("\r\n6\t6\t"), std::string::npos) << log;
    EXPECT_EQ(log.find("\r\n", log.find("\r\n6\t6\t") + 2), log.rfind("END LOG FILE") - 2) << "no line after the 6";
}

TEST_F(DataLogTest, KeysThatOnlyMoveOrShowAreNotLogged)
{
    std::string log = log_of("UP DOWN K K P/R 7 BS P/R");
    // P/R twice and the recorded 7: three lines; arrows, K and the row
    // deletion by BACKSPACE write none.
    EXPECT_EQ(log.substr(log.find(HEADER_TAIL) + sizeof HEADER_TAIL - 1).substr(0, 3), "43\t");
    size_t lines = 0;
    for (size_t p = log.find(HEADER_TAIL) + sizeof HEADER_TAIL - 1; (p = log.find("\r\n", p)) != std::string::npos; p += 2)
        ++lines;
    EXPECT_EQ(lines, 3u) << log;
}

// A paste is no button: the number it brings shows in the next line's
// stack, the paste itself writes none, nor does a refused one, nor a copy.
TEST_F(DataLogTest, APasteOrACopyWritesNoLine)
{
    test_platform::push_keys("2");
    test_platform::push_paste("42");
    test_platform::push_paste("4,2");
    test_platform::push_keys("7");  // answers the refusal
    std::string log = log_of("Y +");
    const char* lines =
        "2\t2\t 2.0000000000E+00\t 0.0000000000E+00\t 0.0000000000E+00\t 0.0000000000E+00\t 0.0000000000E+00\r\n"
        "40\t+\t 4.4000000000E+01\t 0.0000000000E+00\t 0.0000000000E+00\t 0.0000000000E+00\t 4.2000000000E+01\r\n"
        "END LOG FILE";
    EXPECT_NE(log.find(std::string(HEADER_TAIL) + lines), std::string::npos) << log;
}

// A long run whose columns now keep, now change their numbers, often to
// one another column holds, among them the pairs a cache by value would
// mix up (0 and -0) and NaNs of other signs and payloads, is written byte
// for byte as the formatter writes each line afresh, through more than one
// buffer's worth of lines.
TEST_F(DataLogTest, ALongRunIsWrittenAsEachNumberFormattedAfresh)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double numbers[] = {
        0.0, -0.0, 1.0, -1.0, 2.5e-300, 9.99999999995, -9.99999999995, 1.7976931348623157e308,
        std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::infinity(),
        -std::numeric_limits<double>::infinity(), nan, -nan,
        std::bit_cast<double>(std::bit_cast<uint64_t>(nan) | 1),
        std::bit_cast<double>(std::bit_cast<uint64_t>(-nan) | 0x5a5a),
    };
    const int count = sizeof numbers / sizeof numbers[0];
    const ButtonId buttons[] = {BUTTON_ADD, BUTTON_CHS, BUTTON_ENTER, BUTTON_7, BUTTON_RUN_STOP};
    std::vector<LoggedPress> presses;
    int pick[5] = {};
    uint32_t seed = 12345;
    for (int i = 0; i < 30000; ++i) {
        for (int& column : pick) {
            seed = seed * 1103515245u + 12345u;
            // Mostly the same as the line before; a change is often to the
            // number next to it (0 to -0, one NaN to another).
            uint32_t r = (seed >> 16) % 8;
            if (r == 0) column = (column + 1) % count;
            if (r == 1) column = static_cast<int>((seed >> 8) % count);
        }
        StackAfter stack{numbers[pick[0]], numbers[pick[1]], numbers[pick[2]], numbers[pick[3]], numbers[pick[4]]};
        presses.push_back(LoggedPress{buttons[i % 5], i % 3 == 0, false, stack});
    }

    std::string want;
    for (const LoggedPress& p : presses) {
        want += std::to_string(button_keycode[p.button]) + "\t";
        want += p.second ? second_name(p.button) : primary_name(p.button);
        for (double v : {p.stack.x, p.stack.y, p.stack.z, p.stack.t, p.stack.last_x}) {
            char text[E_TEXT_SIZE];
            want += "\t" + std::string(text, static_cast<size_t>(format_e(text, v, 10, PositiveSign::blank)));
        }
        want += "\r\n";
    }
    want += "END LOG FILE";
    std::string log = log_of(presses);
    ASSERT_GT(want.size(), size_t{1} << 20);
    size_t lines = log.find(HEADER_TAIL);
    ASSERT_NE(lines, std::string::npos);
    EXPECT_TRUE(log.compare(lines + sizeof HEADER_TAIL - 1, std::string::npos, want) == 0)
        << "the log differs from the formatter's lines";
}

}  // namespace
