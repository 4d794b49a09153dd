// The directory chosen for state.log and data.log: made only when a run
// writes, entered, or refused with the working directory left alone.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <string>

#include "files/calculator_directory.h"
#include "files/file_system.h"
#include "tests/scratch_dir.h"

namespace {

// Empty when getcwd fails, so comparisons with a path fail instead of building a string from null.
std::string current_directory()
{
    char here[PATH_MAX];
    return getcwd(here, sizeof here) ? here : "";
}

bool is_directory(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Puts the real file-system table back when it goes out of scope, so the fakes end even when an
// ASSERT returns early.
struct RealFileSystemAfter {
    ~RealFileSystemAfter() { file_system = real_file_system; }
};

// A uid one above the effective one, so anything our user owns looks like another user's.
uid_t someone_else() { return ::geteuid() + 1; }
// Fakes that fail as a denied permission does, setting errno so the message carries its text.
int mkdir_denied(const char*, mode_t) { errno = EACCES; return -1; }
int write_denied(int) { errno = EACCES; return -1; }

// One call's answer, whole: refused, or where it stands.
struct Entering {
    bool refused;
    DirectoryEntry entry;
    Fault fault;
};

Entering enter(const std::string& path, bool creating)
{
    // entry starts at entered so every field has a value; refused is true when the call returns
    // false.
    Entering e{false, DirectoryEntry::entered, Fault{}};
    e.refused = !enter_calculator_directory(path, creating, &e.entry, &e.fault);
    return e;
}

TEST(CalculatorDirectory, MadeWithItsParentsOnlyWhenWritingAndEntered)
{
    ScratchDir scratch;
    // Without writing, a missing path is reported as missing and nothing is made.
    Entering read_only = enter("a/b/c", false);
    EXPECT_FALSE(read_only.refused);
    EXPECT_EQ(read_only.entry, DirectoryEntry::missing);
    EXPECT_FALSE(is_directory("a"));

    Entering writing = enter("a/b/c", true);
    ASSERT_FALSE(writing.refused) << writing.fault.message;
    ASSERT_EQ(writing.entry, DirectoryEntry::entered);
    EXPECT_EQ(current_directory(), scratch.path() + "/a/b/c");
    struct stat st;
    ASSERT_EQ(::stat(".", &st), 0);
    // Each directory made, c and its parent b, has mode 0700.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    ASSERT_EQ(::stat("..", &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    // Once there, a run that writes nothing enters it as well.
    ASSERT_EQ(chdir(scratch.path().c_str()), 0);
    Entering again = enter("a/b/c/", false);
    EXPECT_FALSE(again.refused);
    EXPECT_EQ(again.entry, DirectoryEntry::entered);
}

TEST(CalculatorDirectory, RefusedBeforeAnythingIsTouched)
{
    const struct {
        const char* what;
        const char* path;
        void (*fault)();
        const char* reason;
    } cases[] = {
        {"a file", "file", [] {}, "not a directory"},
        {"under a file", "file/d", [] {}, "Not a directory"},
        {"another user's", "mine", [] { file_system.geteuid = someone_else; }, "another user's directory"},
        {"not made", "new/d", [] { file_system.mkdir = mkdir_denied; }, "Permission denied"},
        {"not writable", "mine", [] { file_system.can_write_directory = write_denied; }, "Permission denied"},
    };
    // Each case fakes one failing check and expects a refusal. Its message must name both the
    // reason and the path, the working directory must be unchanged, and no new directory may
    // exist.
    for (const auto& c : cases) {
        ScratchDir scratch;
        RealFileSystemAfter restore;
        write_file("file", "x");
        ASSERT_EQ(mkdir("mine", 0700), 0);
        // The case's fault replaces one entry of the file_system table; restore puts the real
        // table back at the end of the iteration.
        c.fault();
        Entering outcome = enter(c.path, true);
        EXPECT_TRUE(outcome.refused) << c.what;
        const std::string& message = outcome.fault.message;
        EXPECT_NE(message.find(c.reason), std::string::npos) << c.what << ": " << message;
        EXPECT_NE(message.find(c.path), std::string::npos) << c.what << ": " << message;
        EXPECT_EQ(current_directory(), scratch.path()) << c.what;
        EXPECT_FALSE(is_directory("new")) << c.what;
    }
}

// "theirs" belongs to another user; "link" leads to "mine" until the
// calculator has first looked it up, then to "theirs", as a user racing
// the checks would make it.
ino_t their_inode = 0;
bool swapped = false;

// Swaps the link at most once, right after a call on the path "link" itself; rename replaces it in
// one step.
void swap_link_once(const char* path)
{
    if (swapped || std::string(path) != "link") return;
    swapped = true;
    ASSERT_EQ(::symlink("theirs", "link.new"), 0);
    ASSERT_EQ(::rename("link.new", "link"), 0);
}
// Matches by inode, so "theirs" looks foreign however it was reached, by path or by descriptor.
void as_their_owner(struct stat* st)
{
    if (st->st_ino == their_inode) st->st_uid = someone_else();
}
// Each wrapped lookup makes the real call first and swaps afterwards. The first lookup of link
// therefore sees mine, and every later lookup by name sees theirs.
int open_then_swap(const char* path, int flags, mode_t mode)
{
    int fd = ::open(path, flags, mode);
    swap_link_once(path);
    return fd;
}
int stat_then_swap(const char* path, struct stat* st)
{
    int result = ::stat(path, st);
    as_their_owner(st);
    swap_link_once(path);
    return result;
}
int lstat_then_swap(const char* path, struct stat* st)
{
    int result = ::lstat(path, st);
    as_their_owner(st);
    swap_link_once(path);
    return result;
}
// fstat never swaps: a descriptor keeps pointing at the directory it was opened on.
int fstat_as_owner(int fd, struct stat* st)
{
    int result = ::fstat(fd, st);
    as_their_owner(st);
    return result;
}

// Passes only if the directory entered is the one checked. A second lookup by name would reach
// "theirs", which would either be refused as another user's or become the working directory.
TEST(CalculatorDirectory, TheDirectoryCheckedIsTheOneEntered)
{
    for (bool creating : {true, false}) {
        ScratchDir scratch;
        RealFileSystemAfter restore;
        ASSERT_EQ(mkdir("mine", 0700), 0);
        ASSERT_EQ(mkdir("theirs", 0700), 0);
        ASSERT_EQ(symlink("mine", "link"), 0);
        struct stat st;
        ASSERT_EQ(::stat("theirs", &st), 0);
        their_inode = st.st_ino;
        swapped = false;
        file_system.open = open_then_swap;
        file_system.stat = stat_then_swap;
        file_system.lstat = lstat_then_swap;
        file_system.fstat = fstat_as_owner;
        Entering outcome = enter("link", creating);
        // Restored at once so the checks below run on real calls.
        file_system = real_file_system;
        EXPECT_TRUE(swapped) << "the link was looked up";
        ASSERT_FALSE(outcome.refused) << outcome.fault.message;
        ASSERT_EQ(outcome.entry, DirectoryEntry::entered);
        EXPECT_EQ(current_directory(), scratch.path() + "/mine") << "creating " << creating;
        // Back in the scratch directory before the next iteration makes a new one.
        ASSERT_EQ(chdir(scratch.path().c_str()), 0);
    }
}

}  // namespace
