// Whole transfers through the file-system table: calls interrupted by a
// signal, calls that move a byte at a time, calls that fail part way.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>

#include "files/file_system.h"
#include "tests/scratch_dir.h"

namespace {

// How the system misbehaves: every other call interrupted, at most one
// byte a call, and after `calls_left` calls the error `fail_with`.
struct Misbehaviour {
    // With interrupt set, the odd-numbered calls fail with EINTR. The shared counter goes on
    // across a test without reset, so which calls are odd depends on every earlier call since
    // SetUp.
    bool interrupt = false;
    bool byte_at_a_time = false;
    int calls_left = -1;  // -1: never fails
    int fail_with = 0;
} misbehaviour;
int calls = 0;

// -1 when this call misbehaves (errno set), else how many bytes it may move.
ssize_t allowed(size_t size)
{
    // Counted before any check, so failed and interrupted calls also shift the odd/even pattern.
    ++calls;
    // Once calls_left is zero, every later call fails with fail_with, ahead of the interrupt rule.
    if (misbehaviour.calls_left == 0) {
        errno = misbehaviour.fail_with;
        return -1;
    }
    if (misbehaviour.interrupt && calls % 2 == 1) {
        errno = EINTR;
        return -1;
    }
    // Only calls that go through use up calls_left; interrupted ones do not.
    if (misbehaviour.calls_left > 0) --misbehaviour.calls_left;
    return static_cast<ssize_t>(misbehaviour.byte_at_a_time ? std::min<size_t>(size, 1) : size);
}

// Each wrapper asks allowed first and hands the real call only the allowed count, so a short count
// is a real partial transfer.
ssize_t odd_write(int fd, const void* data, size_t size)
{
    ssize_t n = allowed(size);
    return n < 0 ? n : ::write(fd, data, static_cast<size_t>(n));
}
ssize_t odd_pwrite(int fd, const void* data, size_t size, off_t offset)
{
    ssize_t n = allowed(size);
    return n < 0 ? n : ::pwrite(fd, data, static_cast<size_t>(n), offset);
}
ssize_t odd_read(int fd, void* data, size_t size)
{
    ssize_t n = allowed(size);
    return n < 0 ? n : ::read(fd, data, static_cast<size_t>(n));
}
// Returns 0 with errno untouched: a write that moves no bytes.
ssize_t writes_nothing(int, const void*, size_t) { return 0; }

class FileTransfer : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Starts from the real table and then swaps in the three wrappers. TearDown restores the
        // real table so later tests see no misbehaviour.
        file_system = real_file_system;
        file_system.write = odd_write;
        file_system.pwrite = odd_pwrite;
        file_system.read = odd_read;
        misbehaviour = Misbehaviour{};
        calls = 0;
    }
    void TearDown() override
    {
        if (fd >= 0) ::close(fd);
        file_system = real_file_system;
    }
    int open_scratch(const char* name)
    {
        fd = ::open(name, O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        return fd;
    }
    ScratchDir scratch;
    // -1 while nothing is open; TearDown closes only a valid descriptor.
    int fd = -1;
};

const std::string TEXT = "0123456789abcdefghij";

TEST_F(FileTransfer, InterruptedAndShortCallsStillMoveEverything)
{
    // calls_left is -1 in every case, so nothing fails outright.
    const Misbehaviour cases[] = {
        {true, false, -1, 0},
        {false, true, -1, 0},
        {true, true, -1, 0},
    };
    for (const Misbehaviour& m : cases) {
        SCOPED_TRACE(testing::Message() << "interrupt " << m.interrupt << ", byte at a time " << m.byte_at_a_time);
        ::unlink("out");
        ASSERT_GE(open_scratch("out"), 0);
        misbehaviour = m;
        Transfer wrote = write_fully(fd, TEXT.data(), TEXT.size());
        EXPECT_EQ(wrote.error, 0);
        EXPECT_EQ(wrote.done, TEXT.size());
        // Overwrites bytes 5 and 6 of the 20 already written.
        EXPECT_EQ(write_fully_at(fd, "XY", 2, 5).error, 0);
        EXPECT_EQ(read_file("out"), "01234XY789abcdefghij") << "write_fully_at goes to its offset";
        EXPECT_EQ(::lseek(fd, 0, SEEK_CUR), static_cast<off_t>(TEXT.size())) << "and leaves the position alone";

        ASSERT_EQ(::lseek(fd, 0, SEEK_SET), 0);
        std::string in = "kept:";
        // The leading "kept:" shows that the read appends to the string rather than replacing it.
        EXPECT_EQ(read_to_end(fd, 1000, &in), 0);
        EXPECT_EQ(in, "kept:01234XY789abcdefghij");
        ::close(fd);
        fd = -1;
    }
}

TEST_F(FileTransfer, AFailureTellsHowFarItGot)
{
    ASSERT_GE(open_scratch("out"), 0);
    // Traced: calls 1, 3 and 5 are interrupted, and 2, 4 and 6 write one byte each. Call 7 finds
    // calls_left at zero, so three bytes reach the file.
    misbehaviour = Misbehaviour{true, true, 3, ENOSPC};
    Transfer wrote = write_fully(fd, TEXT.data(), TEXT.size());
    EXPECT_EQ(wrote.error, ENOSPC);
    EXPECT_EQ(wrote.done, 3u);
    EXPECT_EQ(read_file("out"), "012");

    // The counter goes on from 7: call 8 reads a byte, 9 is interrupted, 10 reads a byte, and 11
    // fails with EIO.
    misbehaviour = Misbehaviour{true, true, 2, EIO};
    ASSERT_EQ(::lseek(fd, 0, SEEK_SET), 0);
    std::string in;
    EXPECT_EQ(read_to_end(fd, 1000, &in), EIO);
    EXPECT_EQ(in, "01") << "what came before the error is kept";

    file_system.write = writes_nothing;
    wrote = write_fully(fd, TEXT.data(), TEXT.size());
    EXPECT_EQ(wrote.error, EIO) << "a write that moves nothing is an error, not a loop";
    EXPECT_EQ(wrote.done, 0u);
}

// A huge file is not read to its end: reading stops soon after the limit.
TEST_F(FileTransfer, ReadingStopsPastTheLimit)
{
    const std::string big(300000, 'b');
    write_file("big", big);
    fd = ::open("big", O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    std::string in;
    // A limit of 10 bytes against a 300000-byte file.
    EXPECT_EQ(read_to_end(fd, 10, &in), 0);
    EXPECT_GT(in.size(), 10u);
    EXPECT_LT(in.size(), big.size());
    EXPECT_EQ(in, big.substr(0, in.size()));
}

}  // namespace
