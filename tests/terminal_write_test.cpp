// Writing to a terminal that may not be read gives up at its deadline,
// asleep, and leaves the terminal's file flags as it found them.  A
// pseudo-terminal stands in for the user's; its other side reads, or not.
#include "platform/terminal_write.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <ctime>
#include <string>

#include "platform/terminal_clock.h"
#include "tests/test_pty.h"

namespace {

double cpu_seconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// Far more than a terminal holds unread.
const std::string FLOOD(4 << 20, 'x');

TEST(TerminalWrite, ReadTerminalGetsEverythingAtOnce)
{
    Pty pty;
    ASSERT_GE(pty.slave, 0);
    EXPECT_TRUE(terminal::write_before(pty.slave, "MERO 1.1.0", terminal::monotonic_ms() + 1000));
    EXPECT_EQ(pty.written(1000), "MERO 1.1.0");
}

TEST(TerminalWrite, StalledTerminalIsGivenUpAtTheDeadlineAsleep)
{
    for (bool found_nonblocking : {false, true}) {
        Pty pty;
        ASSERT_GE(pty.slave, 0);
        int flags = fcntl(pty.slave, F_GETFL) | (found_nonblocking ? O_NONBLOCK : 0);
        fcntl(pty.slave, F_SETFL, flags);
        uint64_t start = terminal::monotonic_ms();
        double cpu_before = cpu_seconds();
        EXPECT_FALSE(terminal::write_before(pty.slave, FLOOD, start + 200)) << found_nonblocking;
        uint64_t took = terminal::monotonic_ms() - start;
        EXPECT_GE(took, 200u) << found_nonblocking;
        EXPECT_LT(took, 1000u) << found_nonblocking;
        EXPECT_LT(cpu_seconds() - cpu_before, 0.1) << "a busy loop; found non-blocking: " << found_nonblocking;
        EXPECT_EQ(fcntl(pty.slave, F_GETFL), flags) << found_nonblocking;
    }
}

TEST(TerminalWrite, TerminalThatHungUpIsGivenUpAtOnce)
{
    Pty pty;
    ASSERT_GE(pty.slave, 0);
    close(pty.master);
    pty.master = -1;
    uint64_t start = terminal::monotonic_ms();
    EXPECT_FALSE(terminal::write_before(pty.slave, "MERO\r\n", start + 1000));
    EXPECT_LT(terminal::monotonic_ms() - start, 500u);
}

}  // namespace
