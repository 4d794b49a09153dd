// A state.log the calculator could not read, or that someone else changed
// while it ran, is never replaced without being kept under a name of its
// own; a session that must change nothing changes nothing.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/machine.h"
#include "engine/program_memory.h"
#include "files/calculator_directory.h"
#include "files/file_system.h"
#include "files/state_file.h"
#include "tests/fresh_state.h"
#include "tests/scratch_dir.h"

namespace {

const char DATE[] = "Tue Dec 15 03:56:51 2026\n";

std::vector<std::string> entries()
{
    std::vector<std::string> names;
    for (auto& e : std::filesystem::directory_iterator(".")) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

struct Saved {
    bool saved;
    std::string reason;
    std::string kept;
};

Saved save()
{
    Fault fault;
    std::string kept;
    bool saved = save_state_file(machine, DATE, &fault, &kept);
    return Saved{saved, fault.message, kept};
}

// A complete file with X = x, as the calculator writes it.
std::string state_with_x(double x)
{
    double old = calc.x;
    calc.x = x;
    EXPECT_TRUE(save().saved);
    calc.x = old;
    std::string bytes = read_file("state.log");
    std::filesystem::remove("state.log");
    return bytes;
}

// The first read gives part of the file, the next one fails.
int read_error = 0;
int reads = 0;
ssize_t read_then_fail(int fd, void* buffer, size_t size)
{
    if (reads++ == 0) return ::read(fd, buffer, std::min<size_t>(size, 400));
    errno = read_error;
    return -1;
}
int failing_rename_new(const char*, const char*)
{
    errno = EACCES;
    return -1;
}

class StateKeeping : public ::testing::Test {
protected:
    void SetUp() override { reset_all_state(); }
    void TearDown() override
    {
        forget_state_file_session();
        file_system = real_file_system;
    }
    ScratchDir scratch;
};

// The face's rule: what did not load goes aside at once, under the first
// free name, and the session saves as usual.
TEST_F(StateKeeping, ADamagedOrUnreadableFileIsSetAsideAtStart)
{
    const std::string whole = state_with_x(42);
    const struct {
        const char* what;
        std::string bytes;
        int read_error;
        const char* notice;
        double x;  // what the session starts from
    } cases[] = {
        {"cut short", whole.substr(0, 300), 0, "state.log: cut short; kept as state.log.bad", 42},
        {"unreadable", whole, EIO, "cannot read state.log: Input/output error; kept as state.log.bad", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& e : std::filesystem::directory_iterator(".")) std::filesystem::remove(e.path());
        reset_all_state();
        write_file("state.log", c.bytes);
        if (c.read_error) {
            read_error = c.read_error;
            reads = 0;
            file_system.read = read_then_fail;
        }
        StateFileStart start = start_state_file(&machine, DamagedState::set_aside);
        file_system = real_file_system;
        EXPECT_TRUE(start.can_save);
        ASSERT_EQ(start.notices, std::vector<std::string>{c.notice});
        EXPECT_EQ(read_file("state.log.bad"), c.bytes);
        EXPECT_FALSE(std::filesystem::exists("state.log")) << "set aside before anything else";
        EXPECT_EQ(calc.x, c.x) << "unreadable: a blank state, not the part that was read";

        Saved s = save();
        EXPECT_TRUE(s.saved) << s.reason;
        EXPECT_EQ(s.kept, "") << "our own setting aside is no one else's change";
        EXPECT_EQ(read_file("state.log").substr(0, 5), "MERO ");
        EXPECT_EQ(read_file("state.log.bad"), c.bytes);
    }
}

// Only a name that stands for nothing at all is a first start: whatever
// is there tells of someone who has used the calculator here.
TEST_F(StateKeeping, FoundIsFalseOnlyWhenNothingIsThere)
{
    const std::string whole = state_with_x(42);
    const struct {
        const char* what;
        void (*put)(const std::string& whole);
        bool found;
    } cases[] = {
        {"nothing", [](const std::string&) {}, false},
        {"a saved file", [](const std::string& w) { write_file("state.log", w); }, true},
        {"a damaged file", [](const std::string&) { write_file("state.log", "damaged"); }, true},
        {"a link to a file yet to come", [](const std::string&) { std::filesystem::create_symlink("later.log", "state.log"); },
         true},
        {"a directory in the way", [](const std::string&) { std::filesystem::create_directory("state.log"); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& e : std::filesystem::directory_iterator(".")) std::filesystem::remove_all(e.path());
        reset_all_state();
        c.put(whole);
        EXPECT_EQ(start_state_file(&machine, DamagedState::set_aside).found, c.found);
        forget_state_file_session();
    }
}

TEST_F(StateKeeping, NoEarlierKeptFileIsEverOverwritten)
{
    write_file("state.log.bad", "first");
    write_file("state.log.bad.1", "second");
    write_file("state.log", "third, damaged");
    StateFileStart start = start_state_file(&machine, DamagedState::set_aside);
    ASSERT_EQ(start.notices, std::vector<std::string>{"state.log: cut short; kept as state.log.bad.2"});
    EXPECT_EQ(read_file("state.log.bad"), "first");
    EXPECT_EQ(read_file("state.log.bad.1"), "second");
    EXPECT_EQ(read_file("state.log.bad.2"), "third, damaged");
}

// A script that is to save: a damaged file stops it before anything
// changes, leftovers of an interrupted save included.
TEST_F(StateKeeping, ARefusingSessionChangesNothing)
{
    write_file("state.log", "damaged");
    write_file("state.log.tmp-abc123", "left by a killed save");
    const std::vector<std::string> before = entries();
    StateFileStart start = start_state_file(&machine, DamagedState::refuse);
    EXPECT_FALSE(start.can_save);
    EXPECT_EQ(start.cannot_save.message, "state.log: cut short; it is left as it is");
    EXPECT_EQ(entries(), before);
    Saved s = save();
    EXPECT_FALSE(s.saved);
    EXPECT_EQ(s.reason, start.cannot_save.message);
    EXPECT_EQ(read_file("state.log"), "damaged");
    EXPECT_EQ(entries(), before);
}

TEST_F(StateKeeping, AFileThatCannotBeSetAsideIsNotReplaced)
{
    write_file("state.log", "damaged");
    file_system.rename_new = failing_rename_new;
    StateFileStart start = start_state_file(&machine, DamagedState::set_aside);
    EXPECT_FALSE(start.can_save);
    EXPECT_EQ(start.cannot_save.message,
              "state.log: cut short; state.log cannot be kept as state.log.bad (Permission denied)");
    const std::vector<std::string> notices = {"state.log: cut short",
                                              "state.log cannot be kept as state.log.bad (Permission denied): state not saved"};
    EXPECT_EQ(start.notices, notices);
    EXPECT_FALSE(save().saved);
    EXPECT_EQ(entries(), std::vector<std::string>{"state.log"});
    EXPECT_EQ(read_file("state.log"), "damaged");
}

// A link's target is file-system text: a name holding ESC reaches the
// message escaped, never as a byte the terminal would act on.
TEST_F(StateKeeping, ALinkedNameIsEscapedInMessages)
{
    std::filesystem::create_directory("d\x1b]0;x\a");
    write_file("d\x1b]0;x\a/state.log", "damaged");
    std::filesystem::create_symlink("d\x1b]0;x\a/state.log", "state.log");
    file_system.rename_new = failing_rename_new;
    StateFileStart start = start_state_file(&machine, DamagedState::set_aside);
    EXPECT_EQ(start.cannot_save.message,
              "state.log: cut short; ./d\\x1b]0;x\\x07/state.log cannot be kept as ./d\\x1b]0;x\\x07/state.log.bad "
              "(Permission denied)");
}

// --no-state with --save: the file is not read, so nothing is judged by it.
TEST_F(StateKeeping, ASessionThatDoesNotReadReplacesTheFile)
{
    write_file("state.log", "damaged");
    calc.x = 5;
    StateFileStart start = start_state_file(&machine, DamagedState::not_read);
    EXPECT_TRUE(start.can_save);
    EXPECT_EQ(calc.x, 5);
    Saved s = save();
    EXPECT_TRUE(s.saved && s.kept.empty()) << s.reason << s.kept;
    EXPECT_EQ(entries(), std::vector<std::string>{"state.log"});
}

// Whatever someone else did to state.log while the session ran is kept,
// and the session's own state is saved all the same.
TEST_F(StateKeeping, SomeoneElsesChangeIsKeptAsConflict)
{
    const std::string ours_before = state_with_x(1), theirs = state_with_x(2), bigger = theirs + "\r\n";
    const struct {
        const char* what;
        bool at_start;  // a state.log is there when the session starts
        void (*change)(const std::string& theirs);
        const char* kept;  // "" when nothing is to be kept
    } cases[] = {
        {"nothing", true, [](const std::string&) {}, ""},
        {"rewritten in place", true,
         [](const std::string& t) {
             write_file("state.log", t);
             struct timespec times[2] = {{0, UTIME_OMIT}, {1, 0}};  // an mtime of its own, on any clock
             utimensat(AT_FDCWD, "state.log", times, 0);
         },
         "state.log was changed while mero ran; that file is kept as state.log.conflict"},
        {"replaced by another file", true,
         [](const std::string& t) {
             write_file("other", t);
             std::filesystem::rename("other", "state.log");
         },
         "state.log was changed while mero ran; that file is kept as state.log.conflict"},
        {"grown", true,
         [](const std::string& t) {
             struct stat st {};
             stat("state.log", &st);
             write_file("state.log", t);
             struct timespec times[2] = {{0, UTIME_OMIT}, st.st_mtim};  // the old mtime: only the size tells
             utimensat(AT_FDCWD, "state.log", times, 0);
         },
         "state.log was changed while mero ran; that file is kept as state.log.conflict"},
        {"appeared", false, [](const std::string& t) { write_file("state.log", t); },
         "state.log was changed while mero ran; that file is kept as state.log.conflict"},
        {"removed", true, [](const std::string&) { std::filesystem::remove("state.log"); },
         "state.log was removed while mero ran; it is saved anew"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& e : std::filesystem::directory_iterator(".")) std::filesystem::remove(e.path());
        reset_all_state();
        if (c.at_start) write_file("state.log", ours_before);
        start_state_file(&machine);
        c.change(std::string(c.what) == "grown" ? bigger : theirs);
        calc.x = 3;
        Saved s = save();
        ASSERT_TRUE(s.saved) << s.reason;
        EXPECT_EQ(s.kept, c.kept);
        bool conflict = std::string(c.kept).find("conflict") != std::string::npos;
        EXPECT_EQ(std::filesystem::exists("state.log.conflict"), conflict);
        if (conflict) {
            EXPECT_EQ(read_file("state.log.conflict"), std::string(c.what) == "grown" ? bigger : theirs);
        }
        EXPECT_NE(read_file("state.log").find("X:      3.0000000000E+00"), std::string::npos);
    }
}

TEST_F(StateKeeping, AConflictFindsTheNextFreeNameAndASecondSaveIsNoConflict)
{
    write_file("state.log.conflict", "an earlier one");
    start_state_file(&machine);
    write_file("state.log", "theirs");
    Saved first = save();
    EXPECT_EQ(first.kept, "state.log was changed while mero ran; that file is kept as state.log.conflict.1");
    EXPECT_EQ(read_file("state.log.conflict"), "an earlier one");
    EXPECT_EQ(read_file("state.log.conflict.1"), "theirs");
    Saved second = save();
    EXPECT_TRUE(second.saved && second.kept.empty()) << second.kept;
}

TEST_F(StateKeeping, ARemovedWorkingDirectoryIsNamedAsSuch)
{
    ASSERT_EQ(mkdir("gone", 0755), 0);
    const std::string gone = scratch.path() + "/gone";
    ASSERT_EQ(chdir(gone.c_str()), 0);
    start_state_file(&machine);
    std::filesystem::remove_all(gone);  // the space reserved for the save with it
    Saved s = save();
    EXPECT_FALSE(s.saved);
    EXPECT_EQ(s.reason, "the working directory was removed");

    StateFileStart start = start_state_file(&machine);
    EXPECT_FALSE(start.can_save);
    EXPECT_EQ(start.cannot_save.message, "the working directory was removed");
    ASSERT_EQ(chdir(scratch.path().c_str()), 0);
}

// Entered for --dir, the working directory is the one the user named.
TEST_F(StateKeeping, ARemovedChosenDirectoryIsNamedAsChosen)
{
    const std::string chosen = scratch.path() + "/chosen";
    DirectoryEntry entry;
    Fault fault;
    ASSERT_TRUE(enter_calculator_directory(chosen, true, &entry, &fault)) << fault.message;
    ASSERT_EQ(entry, DirectoryEntry::entered);
    start_state_file(&machine);
    std::filesystem::remove_all(chosen);
    Saved s = save();
    EXPECT_FALSE(s.saved);
    EXPECT_EQ(s.reason, "the directory " + chosen + " was removed");
    EXPECT_EQ(start_state_file(&machine).cannot_save.message, "the directory " + chosen + " was removed");
    ASSERT_EQ(chdir(scratch.path().c_str()), 0);
}

}  // namespace
