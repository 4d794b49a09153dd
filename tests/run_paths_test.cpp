// The same keys through the face's input loop and through a script's run
// of keys: both drive a program through one driver, so the machines they
// leave agree, except where the two front ends' documented policies
// differ (a script passes PSE at once and stops at the first error).
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/batch_run.h"
#include "app/input_loop.h"
#include "engine/machine.h"
#include "engine/program_memory.h"
#include "platform/test_platform.h"
#include "tests/engine_fixture.h"

namespace {

class RunPathsTest : public EngineTest {};

// What a run leaves: the machine and the program.  A script does not
// look at the clock for a pause, and it enters a number whole where the
// face types it digit by digit: what the typing counted is left out.
struct Left {
    CalcState machine;
    std::vector<std::string> rows;
};

Left what_is_left()
{
    Left left{calc, {}};
    CalcState& m = left.machine;
    m.pause_start = 0;
    m.entry_digit_count = m.entry_decimals = m.entry_exponent = 0;
    m.entry_has_point = m.exponent_entry = 0;
    for (int row = 0; row <= calc.last_row; ++row) left.rows.push_back(row_text(row));
    return left;
}

void expect_same(const Left& face, const Left& script, const std::string& keys)
{
    EXPECT_TRUE(face.machine == script.machine) << keys << "\nface:   x " << face.machine.x << " y " << face.machine.y
                                                << " row " << face.machine.cur_row << " mode " << face.machine.calc_mode
                                                << "\nscript: x " << script.machine.x << " y " << script.machine.y
                                                << " row " << script.machine.cur_row << " mode "
                                                << script.machine.calc_mode;
    EXPECT_EQ(face.rows, script.rows) << keys;
}

// A script writes a number as one token; the face types it key by key.
// R/S goes on with a number the face is typing (a row's digits add to
// it), so the cases close a number with ENTER before R/S.  Each key is
// pressed once the loop has settled, as a script's next token waits for
// the run before it: a key pressed during a run would stop it.
std::vector<std::string> as_face_keys(const std::string& keys)
{
    std::istringstream in(keys);
    std::string token;
    std::vector<std::string> out;
    while (in >> token) {
        bool digits = token.find_first_not_of("0123456789") == std::string::npos;
        if (digits)
            for (char c : token) out.emplace_back(1, c);
        else
            out.push_back(token);
    }
    return out;
}

// An error line waits for a key on the face: the key that answers it.
void answer_error_line()
{
    if (test_platform::queued() == 0) test_platform::push_keys("5");
}

Left through_face(const std::string& keys)
{
    test_platform::set_read_key_hook(answer_error_line);
    for (const std::string& key : as_face_keys(keys)) press(key);
    test_platform::set_read_key_hook(nullptr);
    EXPECT_EQ(calc.calc_mode, MODE_EXEC) << keys;
    return what_is_left();
}

BatchOutcome script_outcome;

Left through_script(const std::string& keys)
{
    script_outcome = run_batch(keys, script_run_policy(0), false);
    return what_is_left();
}

// Counts X down with a pause a pass; R/S in the program stops it at zero.
const char* const COUNTDOWN = "P/R 1 - PSE x=0 R/S GTO 01 P/R ";

TEST_F(RunPathsTest, SameKeysLeaveTheSameMachine)
{
    const std::string cases[] = {
        "2 ENTER 3 + 4 *",
        "P/R 1 ENTER 2 + P/R R/S",
        // A pause a pass: the face waits each out, a script does not.
        std::string(COUNTDOWN) + "3 ENTER R/S",
        // R/S in the program stops it; R/S again runs on to the end.
        "P/R 2 * R/S 1 + P/R 5 ENTER R/S R/S",
        "P/R 7 STO 1 RCL 1 * P/R 2 ENTER R/S SST",
    };
    for (const std::string& keys : cases) {
        SetUp();
        Left face = through_face(keys);
        SetUp();
        Left script = through_script(keys);
        EXPECT_EQ(script_outcome.status, ExitStatus::done) << keys << ": " << script_outcome.fault.message;
        expect_same(face, script, keys);
    }
}

TEST_F(RunPathsTest, TheFaceWaitsEachPauseOut)
{
    through_face(std::string(COUNTDOWN) + "3 ENTER");
    uint64_t began_ms = test_platform::now_ms();
    Left face = through_face("R/S");
    EXPECT_EQ(face.machine.x, 0);
    EXPECT_EQ(face.machine.cur_row, 6);  // stopped by row 5's R/S
    EXPECT_FALSE(face.machine.pause_active);
    EXPECT_GE(test_platform::now_ms() - began_ms, 3u * 1000u) << "three pauses, each over a second";
}

// The face shows the error, and once it is answered the run goes on; a
// script's run stops at the error with its status and the row.
TEST_F(RunPathsTest, AnErrorInARunIsWhereThePoliciesDiffer)
{
    const std::string keys = "P/R sqrt 7 R/S P/R 9 CHS ENTER R/S";
    Left face = through_face(keys);
    EXPECT_EQ(face.machine.x, 7);
    EXPECT_EQ(face.machine.cur_row, 4);

    SetUp();
    Left script = through_script(keys);
    EXPECT_EQ(script_outcome.status, ExitStatus::failed);
    EXPECT_EQ(script_outcome.row, 1);
    EXPECT_EQ(script.machine.x, -9);
    EXPECT_EQ(script.machine.cur_row, 2);
    EXPECT_EQ(script.machine.calc_mode, MODE_EXEC) << "the run ended at its error";
    EXPECT_EQ(face.rows, script.rows);
}

}  // namespace

namespace {

bool five_seen = false;

// Asked before each pass: stops the pass after the one that saw X reach
// five, as the face's R/S lands after the row it was pressed during.
bool stop_after_five(bool)
{
    if (five_seen) return true;
    five_seen = calc.x >= 5;
    return false;
}

// An endless count stopped from outside: R/S pressed on the face during
// the run, a stop request (Ctrl-C in the line mode) in a run of keys.
TEST_F(RunPathsTest, AStopFromOutsideEndsTheRunAsRsDoes)
{
    const std::string keys = "P/R 1 + GTO 01 P/R 0 ENTER";
    for (const std::string& key : as_face_keys(keys + " R/S")) queue_sequence(key);
    for (int pass = 0; pass < 1000 && calc.x < 5; ++pass) ASSERT_EQ(poll_input(), 0);
    ASSERT_EQ(calc.calc_mode, MODE_RUN);
    press("R/S");
    Left face = what_is_left();

    SetUp();
    five_seen = false;
    RunPolicy policy;
    policy.stop_requested = stop_after_five;
    BatchOutcome outcome = run_batch(keys + " R/S", policy, false);
    EXPECT_TRUE(outcome.interrupted);
    EXPECT_EQ(outcome.status, ExitStatus::done);
    expect_same(face, what_is_left(), keys);
    EXPECT_EQ(face.machine.x, 5);
    EXPECT_EQ(face.machine.calc_mode, MODE_EXEC);
}

}  // namespace
