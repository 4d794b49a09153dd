// The files under failing system calls, hostile names and full disks:
// single entries of the file-system table are swapped for failing ones,
// so every failure is tried as a normal user.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/machine.h"
#include "files/data_log.h"
#include "files/directory_lock.h"
#include "files/file_system.h"
#include "files/named_file.h"
#include "files/state_file.h"
#include "tests/fresh_state.h"
#include "tests/scratch_dir.h"

namespace {

// A press's line with the stack as the live calculator holds it.
void log_press_now(ButtonId button, bool second)
{
    log_press(LoggedPress{button, second, false, StackAfter{calc.x, calc.y, calc.z, calc.t, calc.last_x}});
}


const char DATE[] = "Tue Dec 15 03:56:51 2026\n";

// What opening the log tells the user: "" when it opened.
std::string open_log(uint64_t limit = DEFAULT_LOG_LIMIT)
{
    Fault fault;
    return open_data_log(DATE, limit, &fault) ? "" : fault.message;
}

// What the log's stop tells the user, once: "" when it has not stopped.
std::string stop_notice()
{
    Fault stop;
    return data_log_stopped(&stop) ? stop.message : "";
}

// The fault to inject: which call fails, after how many calls succeeded,
// and with which error.
struct InjectedFault {
    int error = 0;
    int calls_before = 0;
    bool short_writes = false;  // every write takes at most one byte
} fault;

bool fault_due()
{
    if (fault.error == 0) return false;
    if (fault.calls_before-- > 0) return false;
    errno = fault.error;
    return true;
}

ssize_t faulty_write(int fd, const void* data, size_t size)
{
    if (fault_due()) return -1;
    return ::write(fd, data, fault.short_writes ? std::min<size_t>(size, 1) : size);
}
ssize_t faulty_pwrite(int fd, const void* data, size_t size, off_t offset)
{
    if (fault_due()) return -1;
    return ::pwrite(fd, data, fault.short_writes ? std::min<size_t>(size, 1) : size, offset);
}
int faulty_fsync(int fd) { return fault_due() ? -1 : ::fsync(fd); }
int faulty_rename(const char* from, const char* to) { return fault_due() ? -1 : ::rename(from, to); }
int faulty_mkstemp(char* path) { return fault_due() ? -1 : ::mkostemp(path, O_CLOEXEC); }
int faulty_fallocate(int fd, off_t offset, off_t size)
{
    if (fault_due()) return fault.error;
    return ::posix_fallocate(fd, offset, size);
}

std::vector<std::string> entries()
{
    std::vector<std::string> names;
    for (auto& e : std::filesystem::directory_iterator(".")) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

bool save(std::string* reason = nullptr)
{
    Fault refusal;
    bool saved = save_state_file(machine, DATE, &refusal);
    if (reason) *reason = refusal.message;
    return saved;
}

class FileFaults : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_all_state();
        file_system = real_file_system;
        fault = InjectedFault{};
    }
    void TearDown() override
    {
        close_data_log();
        file_system = real_file_system;
    }
    ScratchDir scratch;
};

// A failed step of the save leaves the old file whole and nothing beside it.
TEST_F(FileFaults, EveryFailingStepOfTheSaveKeepsTheOldFile)
{
    const struct {
        const char* what;
        void (*inject)();
        int error;
    } cases[] = {
        {"no temporary file", [] { file_system.mkstemp = faulty_mkstemp; }, EACCES},
        {"write: no space", [] { file_system.pwrite = faulty_pwrite; }, ENOSPC},
        {"write: I/O error", [] { file_system.pwrite = faulty_pwrite; }, EIO},
        {"fsync", [] { file_system.fsync = faulty_fsync; }, EIO},
        {"rename", [] { file_system.rename = faulty_rename; }, EXDEV},
    };
    for (const auto& c : cases) {
        write_file("state.log", "old state");
        file_system = real_file_system;
        c.inject();
        fault = InjectedFault{c.error, 0, false};
        std::string reason;
        EXPECT_FALSE(save(&reason)) << c.what;
        EXPECT_NE(reason.find(std::strerror(c.error)), std::string::npos) << c.what << ": " << reason;
        EXPECT_EQ(read_file("state.log"), "old state") << c.what;
        EXPECT_EQ(entries(), std::vector<std::string>{"state.log"}) << c.what << ": a temporary file was left";
    }
}

TEST_F(FileFaults, ShortWritesStillGiveTheWholeFile)
{
    calc.x = 42;
    ASSERT_TRUE(save());
    std::string whole = read_file("state.log");
    file_system.pwrite = faulty_pwrite;
    fault.short_writes = true;
    ASSERT_TRUE(save());
    EXPECT_EQ(read_file("state.log"), whole);
}

// The space for the save is taken at start: the save writes into that very
// file, so a disk that filled meanwhile cannot stop it.
TEST_F(FileFaults, TheSaveUsesTheSpaceReservedAtStart)
{
    StateFileStart start = start_state_file(&machine);
    EXPECT_TRUE(start.notices.empty());
    std::vector<std::string> names = entries();
    ASSERT_EQ(names.size(), 1u);
    ASSERT_EQ(names[0].rfind("state.log.tmp-", 0), 0u) << names[0];
    struct stat reserved {};
    ASSERT_EQ(stat(names[0].c_str(), &reserved), 0);
    EXPECT_GE(reserved.st_blocks * 512, 16384) << "space reserved";

    ASSERT_TRUE(save());
    struct stat saved {};
    ASSERT_EQ(stat("state.log", &saved), 0);
    EXPECT_EQ(saved.st_ino, reserved.st_ino) << "the reserved file became state.log";
    EXPECT_EQ(entries(), std::vector<std::string>{"state.log"});
    EXPECT_EQ(read_file("state.log").size(), static_cast<size_t>(saved.st_size)) << "no reserved tail left";
}

TEST_F(FileFaults, AFileSystemThatCannotReserveIsNamedAtStart)
{
    file_system.fallocate = faulty_fallocate;
    fault.error = EOPNOTSUPP;
    StateFileStart start = start_state_file(&machine);
    ASSERT_EQ(start.notices.size(), 1u);
    EXPECT_NE(start.notices[0].find("no space can be reserved"), std::string::npos) << start.notices[0];
    EXPECT_TRUE(save()) << "the save still works where space is free";
}

TEST_F(FileFaults, LeftoversOfAnInterruptedSaveGoAtStart)
{
    write_file("state.log.tmp-abc123", "half a state");
    write_file("state.log.tmp-toolongname", "not ours");
    write_file("notes.tmp-abc123", "not ours");
    start_state_file(&machine);
    std::vector<std::string> names = entries();
    EXPECT_EQ(std::count(names.begin(), names.end(), "state.log.tmp-abc123"), 0);
    EXPECT_EQ(std::count(names.begin(), names.end(), "state.log.tmp-toolongname"), 1);
    EXPECT_EQ(std::count(names.begin(), names.end(), "notes.tmp-abc123"), 1);
}

TEST_F(FileFaults, AReadOnlyStateFileIsNeverReplaced)
{
    calc.x = 5;
    ASSERT_TRUE(save());
    const std::string mine = read_file("state.log");
    ASSERT_EQ(chmod("state.log", 0444), 0);
    StateFileStart start = start_state_file(&machine);
    ASSERT_EQ(start.notices.size(), 1u);
    EXPECT_EQ(start.notices[0], "state.log is read-only: state not saved");
    calc.x = 6;
    std::string reason;
    EXPECT_FALSE(save(&reason));  // also as root
    EXPECT_EQ(reason, "state.log is read-only");
    EXPECT_EQ(read_file("state.log"), mine);
    struct stat st {};
    ASSERT_EQ(stat("state.log", &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0444u);
}

TEST_F(FileFaults, NamesThatAreNoRegularFileAreNeitherReadNorReplaced)
{
    ASSERT_EQ(mkfifo("state.log", 0644), 0);
    StateFileStart start = start_state_file(&machine);  // must not hang on the FIFO
    ASSERT_EQ(start.notices.size(), 1u);
    EXPECT_EQ(start.notices[0], "state.log is a FIFO: state not saved");
    EXPECT_FALSE(save());
    struct stat st {};
    ASSERT_EQ(lstat("state.log", &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));

    ASSERT_EQ(mkdir("data.log", 0755), 0);
    EXPECT_EQ(open_log(), "data.log is a directory: no data log this session");
}

TEST_F(FileFaults, AStateFileThatDidNotLoadCleanlyIsKeptAsBad)
{
    write_file("state.log", std::string((1 << 20) + 10, 'x'));
    StateFileStart start = start_state_file(&machine);
    ASSERT_EQ(start.notices.size(), 1u);
    EXPECT_EQ(start.notices[0], "state.log: longer than 1 MiB; kept as state.log.bad");
    ASSERT_TRUE(save());
    EXPECT_EQ(read_file("state.log.bad"), std::string((1 << 20) + 10, 'x'));
    EXPECT_EQ(read_file("state.log").substr(0, 5), "MERO ");
}

// The kernel's protected-symlinks and protected-regular rules, with the
// owners the table reports.
struct Owners {
    uid_t link_owner;
    uid_t dir_owner;
    bool shared_dir;  // sticky and world-writable
    bool followed;
    uid_t file_owner = 1000;
    uid_t me = 1000;
};
Owners owners;

int lstat_with_owner(const char* path, struct stat* out)
{
    int r = ::lstat(path, out);
    if (r == 0 && S_ISLNK(out->st_mode)) out->st_uid = owners.link_owner;
    if (r == 0 && S_ISREG(out->st_mode)) out->st_uid = owners.file_owner;
    return r;
}
int fstat_with_owner(int fd, struct stat* out)
{
    int r = ::fstat(fd, out);
    if (r == 0 && S_ISDIR(out->st_mode)) {
        out->st_uid = owners.dir_owner;
        out->st_mode = owners.shared_dir ? (out->st_mode | S_ISVTX | S_IWOTH) : (out->st_mode & ~(S_ISVTX | S_IWOTH));
    }
    return r;
}
uid_t me() { return owners.me; }

void report_owners()
{
    file_system.lstat = lstat_with_owner;
    file_system.fstat = fstat_with_owner;
    file_system.geteuid = me;
}

TEST_F(FileFaults, LinksAreFollowedOnlyAsTheProtectedSymlinksRuleWould)
{
    const Owners cases[] = {
        {2000, 3000, true, false},   // a stranger's link in a shared directory
        {1000, 3000, true, true},    // our own
        {3000, 3000, true, true},    // the directory owner's
        {2000, 3000, false, true},   // a private directory
    };
    report_owners();
    for (const Owners& c : cases) {
        owners = c;
        write_file("victim", "precious");
        std::filesystem::remove("state.log");
        ASSERT_EQ(symlink("victim", "state.log"), 0);
        StateFileStart start = start_state_file(&machine);
        std::string reason;
        bool saved = save(&reason);
        EXPECT_EQ(saved, c.followed) << reason;
        struct stat st {};
        ASSERT_EQ(::lstat("state.log", &st), 0);
        EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the link stays a link";
        if (c.followed) {
            EXPECT_EQ(read_file("victim").substr(0, 5), "MERO ");
        } else {
            EXPECT_EQ(read_file("victim"), "precious");
            ASSERT_EQ(start.notices.size(), 1u);
            EXPECT_EQ(start.notices[0], "state.log is another user's link in a shared directory: state not saved");
        }
    }
}

// Another user's regular file in a shared directory is as untrusted as
// their link there; root writes through no link but its own.
TEST_F(FileFaults, NamesAreTrustedAsTheKernelsProtectionRulesWould)
{
    const struct {
        const char* what;
        bool link;
        Owners owners;
        NameUse use;
        const char* why;  // "" when the name may be used
    } cases[] = {
        {"our file, shared directory", false, {0, 3000, true, false, 1000}, NameUse::write, ""},
        {"the directory owner's file", false, {0, 3000, true, false, 3000}, NameUse::write, ""},
        {"a stranger's file, shared directory", false, {0, 3000, true, false, 2000}, NameUse::write,
         "is another user's file in a shared directory"},
        {"a stranger's file, read", false, {0, 3000, true, false, 2000}, NameUse::read,
         "is another user's file in a shared directory"},
        {"a stranger's file, private directory", false, {0, 3000, false, false, 2000}, NameUse::write, ""},
        {"root: another user's link", true, {2000, 2000, false, false, 2000, 0}, NameUse::write,
         "is another user's link, not followed by root"},
        {"root: another user's link, read", true, {2000, 2000, false, false, 2000, 0}, NameUse::read, ""},
        {"root: its own link", true, {0, 2000, false, false, 2000, 0}, NameUse::write, ""},
        {"a user: another user's link", true, {2000, 2000, false, false, 2000, 1000}, NameUse::write, ""},
    };
    write_file("victim", "precious");
    report_owners();
    for (const auto& c : cases) {
        owners = c.owners;
        std::filesystem::remove("state.log");
        if (c.link)
            ASSERT_EQ(symlink("victim", "state.log"), 0);
        else
            write_file("state.log", "a file");
        NamedFile file;
        Fault refusal;
        EXPECT_EQ(resolve_name("state.log", c.use, &file, &refusal), c.why[0] == '\0') << c.what;
        EXPECT_EQ(refusal.message, c.why) << c.what;
    }
}

TEST_F(FileFaults, ThePreviousLogIsKeptAsDataLog1)
{
    write_file("data.log", "yesterday");
    write_file("data.log.1", "the day before");
    EXPECT_EQ(open_log(), "");
    log_press_now(BUTTON_SQRT, false);
    close_data_log();
    EXPECT_EQ(read_file("data.log.1"), "yesterday");
    std::string log = read_file("data.log");
    EXPECT_EQ(log.rfind("MERO 1.1.0 DATALOG - ", 0), 0u);
    EXPECT_EQ(log.substr(log.size() - 12), "END LOG FILE");
}

// The previous log is never truncated: when it cannot become data.log.1
// it stays as it is and this session has no log.
TEST_F(FileFaults, APreviousLogThatCannotMoveAsideIsKeptWhole)
{
    const struct {
        const char* what;
        void (*prepare)();
        int error;
    } cases[] = {
        {"data.log.1 is a directory", [] { ASSERT_EQ(mkdir("data.log.1", 0755), 0); }, EISDIR},
        {"the rename is refused", [] { file_system.rename = faulty_rename; fault = InjectedFault{EPERM, 0, false}; }, EPERM},
    };
    for (const auto& c : cases) {
        std::filesystem::remove_all("data.log.1");
        write_file("data.log", "yesterday");
        c.prepare();
        EXPECT_EQ(open_log(),
                  std::string("cannot rotate data.log: ") + std::strerror(c.error) + "; no data log this session")
            << c.what;
        file_system = real_file_system;
        log_press_now(BUTTON_SQRT, false);
        close_data_log();
        EXPECT_EQ(read_file("data.log"), "yesterday") << c.what;
    }
}

// A file size limit stops the log like a full disk, and the file ends
// with its last whole line.
TEST_F(FileFaults, TheFileSizeLimitStopsTheLogAtAWholeLine)
{
    open_log();
    size_t header = read_file("data.log").size();
    struct rlimit limit {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
    struct rlimit small = limit;
    small.rlim_cur = header + 1000;
    void (*old_handler)(int) = signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    for (int i = 0; i < 30; ++i) log_press_now(BUTTON_1, false);
    flush_data_log();
    setrlimit(RLIMIT_FSIZE, &limit);
    signal(SIGXFSZ, old_handler);
    EXPECT_EQ(stop_notice(), std::string("data.log: ") + std::strerror(EFBIG) + "; logging stopped");
    std::string log = read_file("data.log");
    EXPECT_GT(log.size(), header);
    EXPECT_LE(log.size(), header + 1000);
    EXPECT_EQ(log.substr(log.size() - 2), "\r\n") << "no part of a line at the end";
}

TEST_F(FileFaults, LinesReachTheFileAtEveryFlush)
{
    open_log();
    std::string header = read_file("data.log");
    EXPECT_EQ(header.rfind("MERO 1.1.0 DATALOG - ", 0), 0u) << "the header is written at once";
    EXPECT_EQ(header.substr(header.size() - 8), "LastX:\r\n");
    log_press_now(BUTTON_ADD, false);
    EXPECT_EQ(read_file("data.log"), header) << "buffered until a flush";
    flush_data_log();
    EXPECT_NE(read_file("data.log").find("40\t+\t"), std::string::npos);
}

TEST_F(FileFaults, AFullLogStartsANewFileAndKeepsTheOldOne)
{
    const uint64_t limit = 1000;
    open_log(limit);
    for (int i = 0; i < 30; ++i) log_press_now(BUTTON_1, false);
    close_data_log();
    std::string current = read_file("data.log"), previous = read_file("data.log.1");
    for (const std::string* file : {&current, &previous}) {
        EXPECT_LE(file->size(), limit);
        EXPECT_EQ(file->rfind("MERO 1.1.0 DATALOG - ", 0), 0u);
        EXPECT_EQ(file->substr(file->size() - 12), "END LOG FILE");
    }
    EXPECT_GT(previous.size(), limit - 100) << "the old file was filled before the switch";
}

TEST_F(FileFaults, ALimitOfZeroLeavesTheFilesAlone)
{
    write_file("data.log", "keep me");
    EXPECT_EQ(open_log(0), "");
    log_press_now(BUTTON_SQRT, false);
    close_data_log();
    EXPECT_EQ(entries(), std::vector<std::string>{"data.log"});
    EXPECT_EQ(read_file("data.log"), "keep me");
}

// dup2 fails once, on the call numbered failing_dup2 (0: the first).
int dup2_calls = 0;
int failing_dup2 = 0;
int dup2_failing_once(int fd, int new_fd)
{
    if (dup2_calls++ == failing_dup2) {
        errno = EBADF;
        return -1;
    }
    return ::dup2(fd, new_fd);
}

// Standard error into the file "terminal" for as long as it lives: what
// the screen would get.
struct StderrToTerminalFile {
    int saved = ::dup(STDERR_FILENO);
    StderrToTerminalFile()
    {
        int fd = ::open("terminal", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        ::dup2(fd, STDERR_FILENO);
        ::close(fd);
    }
    ~StderrToTerminalFile()
    {
        ::dup2(saved, STDERR_FILENO);
        ::close(saved);
    }
};

// The log goes where standard error goes; when the stream cannot follow
// the file, the log stops, says so, and none of it reaches the screen.
TEST_F(FileFaults, AStreamThatCannotFollowTheLogGetsNoneOfIt)
{
    write_file("data.log", "yesterday");
    {
        StderrToTerminalFile terminal;
        dup2_calls = failing_dup2 = 0;
        file_system.dup2 = dup2_failing_once;
        EXPECT_EQ(open_log(), std::string("data.log cannot take over standard error: ") +
                                           std::strerror(EBADF) + "; no data log this session");
        log_press_now(BUTTON_SQRT, false);
        flush_data_log();
        close_data_log();
        file_system = real_file_system;
    }
    EXPECT_EQ(read_file("terminal"), "");
    EXPECT_EQ(read_file("data.log.1"), "yesterday");
    EXPECT_FALSE(std::filesystem::exists("data.log")) << "an empty log would be rotated over data.log.1";

    // The switch to a new file, once the first is full.
    std::filesystem::remove("data.log.1");
    {
        StderrToTerminalFile terminal;
        dup2_calls = 0;
        failing_dup2 = 1;
        file_system.dup2 = dup2_failing_once;
        EXPECT_EQ(open_log(1000), "");
        for (int i = 0; i < 30; ++i) log_press_now(BUTTON_1, false);
        close_data_log();
        EXPECT_EQ(stop_notice(), std::string("data.log: ") + std::strerror(EBADF) + "; logging stopped");
        file_system = real_file_system;
    }
    EXPECT_EQ(read_file("terminal"), "");
    std::string full = read_file("data.log.1");
    EXPECT_EQ(full.substr(full.size() - 12), "END LOG FILE") << "nothing after its closing text";
    EXPECT_FALSE(std::filesystem::exists("data.log"));
}

TEST_F(FileFaults, AWriteErrorStopsTheLogWithOneNotice)
{
    for (int error : {ENOSPC, EIO}) {
        open_log();
        file_system.write = faulty_write;
        fault = InjectedFault{error, 0, false};
        log_press_now(BUTTON_SQRT, false);
        flush_data_log();
        EXPECT_EQ(stop_notice(), std::string("data.log: ") + std::strerror(error) + "; logging stopped");
        log_press_now(BUTTON_EXP, false);
        flush_data_log();
        EXPECT_EQ(stop_notice(), "") << "one notice only";
        close_data_log();
        file_system = real_file_system;
    }
}

// A second calculator in the directory is an end-to-end test; here: a
// directory this process locked under one name counts as its own under
// another, so a state.log link into the working directory is no stranger.
TEST_F(FileFaults, ADirectoryLockedOnceIsOursUnderAnyName)
{
    EXPECT_EQ(lock_working_directory(), DirectoryLock::taken);
    EXPECT_EQ(lock_directory(scratch.path()), DirectoryLock::taken);
    EXPECT_EQ(lock_directory("no such directory"), DirectoryLock::unavailable);
}

// Mode 0300 for its owner: written and searched, never opened for listing.
int open_directories_unlisted(const char* path, int flags, mode_t mode)
{
    if ((flags & O_DIRECTORY) && !(flags & O_PATH)) {
        errno = EACCES;
        return -1;
    }
    return ::open(path, flags, mode);
}

// The lock needs the directory open for reading; where that is refused,
// the save does not go ahead unguarded when state.log has come to lead there.
TEST_F(FileFaults, ADirectoryThatCannotBeListedCannotBeLocked)
{
    ASSERT_EQ(mkdir("there", 0700), 0);
    file_system.open = open_directories_unlisted;
    EXPECT_EQ(lock_directory("there"), DirectoryLock::unlistable);
    file_system = real_file_system;

    start_state_file(&machine);
    ASSERT_EQ(symlink("there/state.log", "state.log"), 0);
    file_system.open = open_directories_unlisted;
    std::string reason;
    EXPECT_FALSE(save(&reason));
    EXPECT_EQ(reason, "cannot lock ./there, where state.log leads: it cannot be listed");
    file_system = real_file_system;
    EXPECT_FALSE(std::filesystem::exists("there/state.log"));
}

}  // namespace

namespace {

// printf settles an exact tie on the even neighbour; both files round it
// away from zero, as the display does.
TEST_F(FileFaults, BothFilesRoundExactTiesAwayFromZero)
{
    const struct {
        double v;
        const char* text;
    } ties[] = {
        {-31097599856.5, "-3.1097599857E+10"},
        {0.00048828125, " 4.8828125000E-04"},  // 2^-11: exact, no tie
        {1.00000000005, " 1.0000000001E+00"},  // not a tie in binary: above the half
        {2.5, " 2.5000000000E+00"},
        {12345678902.5, " 1.2345678903E+10"},
    };
    open_log();
    for (const auto& t : ties) {
        calc.x = t.v;
        log_press_now(BUTTON_SQRT, false);
    }
    close_data_log();
    ASSERT_TRUE(save());
    std::string log = read_file("data.log");
    std::string state = read_file("state.log");
    for (const auto& t : ties) {
        EXPECT_NE(log.find(std::string("\t") + t.text + "\t"), std::string::npos) << t.text;
    }
    EXPECT_NE(state.find(std::string("X:     ") + ties[4].text + "\r\n"), std::string::npos) << state.substr(0, 200);
}

}  // namespace
