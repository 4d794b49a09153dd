// What a face's session says of its start: a first start is one with no
// state.log, where the state can be saved.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "app/session.h"
#include "files/file_system.h"
#include "tests/fresh_state.h"
#include "tests/scratch_dir.h"

namespace {

// Starts a session for the face with saving on. Each case reads two things from the result: the
// start's status and whether it counts as a first start.
SessionStart face_start()
{
    SessionPlan plan;
    plan.front = Front::face;
    plan.save = true;
    return start_session(plan);
}

// Each case works in a fresh "here" directory, made the working directory. Cases that make a later
// start not a first one: an earlier saving run there, a damaged state.log, or the directory gone
// from under the session.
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
        // A complete earlier session that ends with saving leaves state.log behind, so the next
        // start is not a first start.
        if (c.earlier_run) {
            face_start();
            ASSERT_EQ(end_session(true).status, ExitStatus::done);
        }
        if (c.state) write_file("state.log", c.state);
        // The working directory is removed while the session still stands in it, so nothing can be
        // saved there and the start is not counted as a first one.
        if (c.remove_directory) std::filesystem::remove_all(here);
        SessionStart start = face_start();
        // A status of nullopt means the start itself ended nothing; every case here still starts.
        EXPECT_EQ(start.status, std::nullopt);
        EXPECT_EQ(start.first_start, c.first);
        end_session(false);
        // Moving back out of "here" comes before the scratch directory goes at the end of the
        // iteration; the removal case has already deleted "here".
        ASSERT_EQ(chdir(scratch.path().c_str()), 0);
    }
}

// A directory of mode 0300 as its owner finds it: it may be written and
// searched, but not opened for listing, which the lock needs.  Whatever
// name it is reached by.
ino_t unlisted = 0;
// Takes the place of file_system.open. It refuses with EACCES any directory open, other than an
// O_PATH one, whose target has the inode recorded in unlisted. Because the match is on the stat'ed
// inode, "there" is refused whether it is reached by its own name or through the state.log or
// data.log links.
int open_unlisted(const char* path, int flags, mode_t mode)
{
    struct stat st;
    if ((flags & O_DIRECTORY) && !(flags & O_PATH) && ::stat(path, &st) == 0 && st.st_ino == unlisted) {
        errno = EACCES;
        return -1;
    }
    return ::open(path, flags, mode);
}

// If stat fails, st stays zeroed and the result is 0.
ino_t inode_of(const char* path)
{
    struct stat st {};
    ::stat(path, &st);
    return st.st_ino;
}

std::vector<std::string> entries_of(const std::string& path)
{
    std::vector<std::string> names;
    for (auto& e : std::filesystem::directory_iterator(path)) names.push_back(e.path().filename());
    return names;
}

// Makes either the working directory or "there", the directory both links point into, impossible
// to list. Depending on front and plan, the start fails, reports busy, or succeeds when nothing is
// to be written. In every case "there" must stay empty.
TEST(Session, ADirectoryThatCannotBeListedIsNeverWrittenUnlocked)
{
    const struct {
        const char* what;
        Front front;
        const char* directory;  // the one that cannot be listed
        bool save;
        uint64_t log_limit;
        Ending status;
    } cases[] = {
        {"the face's", Front::face, ".", true, 1024, ExitStatus::failed},
        {"a saving script's", Front::script, ".", true, 0, ExitStatus::busy},
        {"a logging script's", Front::script, ".", false, 1024, ExitStatus::busy},
        {"where state.log leads", Front::script, "there", true, 0, ExitStatus::busy},
        {"where data.log leads, for the face", Front::face, "there", true, 1024, ExitStatus::failed},
        {"a script that writes nothing", Front::script, ".", false, 0, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        reset_all_state();
        ScratchDir scratch;
        ASSERT_EQ(mkdir("there", 0700), 0);
        ASSERT_EQ(symlink("there/state.log", "state.log"), 0);
        ASSERT_EQ(symlink("there/data.log", "data.log"), 0);
        // The inode is taken before the hook goes in, so inode_of still stats through the real
        // calls.
        unlisted = inode_of(c.directory);
        file_system.open = open_unlisted;
        SessionPlan plan;
        plan.front = c.front;
        plan.save = c.save;
        plan.log_limit = c.log_limit;
        SessionStart start = start_session(plan);
        EXPECT_EQ(start.status, c.status);
        end_session(false);
        // The real calls come back before entries_of and before the next case, so only the session
        // start sees the refusals.
        file_system = real_file_system;
        EXPECT_EQ(entries_of("there"), std::vector<std::string>{}) << "nothing written there";
    }
}

}  // namespace
