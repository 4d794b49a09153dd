// What a face's session says of its start: a first start is one with no
// state.log, where the state can be saved.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/session.h"
#include "tests/fresh_state.h"
#include "tests/scratch_dir.h"

namespace {

SessionStart face_start()
{
    SessionPlan plan;
    plan.front = Front::face;
    plan.save = true;
    return start_session(plan);
}

TEST(Session, AFirstStartHasNoStateLogAndCanSave)
{
    const struct {
        const char* what;
        bool earlier_run;  // a session here saved before
        const char* state;  // state.log's bytes put there; nullptr: none
        bool remove_directory;
        bool first;
    } cases[] = {
        {"nothing there", false, nullptr, false, true},
        {"saved by an earlier run", true, nullptr, false, false},
        {"a damaged state.log, set aside", false, "damaged", false, false},
        {"no state.log, the directory removed", false, nullptr, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        reset_all_state();
        ScratchDir scratch;
        ASSERT_EQ(mkdir("here", 0755), 0);
        const std::string here = scratch.path() + "/here";
        ASSERT_EQ(chdir(here.c_str()), 0);
        if (c.earlier_run) {
            face_start();
            ASSERT_EQ(end_session(true).status, 0);
        }
        if (c.state) write_file("state.log", c.state);
        if (c.remove_directory) std::filesystem::remove_all(here);
        SessionStart start = face_start();
        EXPECT_EQ(start.status, 0);
        EXPECT_EQ(start.first_start, c.first);
        end_session(false);
        ASSERT_EQ(chdir(scratch.path().c_str()), 0);
    }
}

}  // namespace
