// Every front end takes over the same ending signals: each reaches the
// front end's handler, sent SYS and TRAP too, even when the starter's mask
// held it back; SIGPIPE ends nothing.  Each case runs in a child, whose
// exit code tells whether the handler ran.  (A raised SYS or TRAP, the
// crash path, is in terminal_crash_test.cpp.)
#include "platform/ending_signals.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <vector>

namespace {

constexpr int HANDLED = 40;  // plus the signal's number, kept below 256

void exit_with_signal(int sig) { std::_Exit(HANDLED + sig % 200); }

std::vector<int> ending_signals()
{
    std::vector<int> all = {SIGHUP, SIGINT,  SIGTERM, SIGQUIT, SIGUSR1,   SIGUSR2, SIGALRM, SIGVTALRM,
                            SIGPROF, SIGXCPU, SIGPOLL, SIGPWR, SIGSTKFLT, SIGSYS,  SIGTRAP};
    for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) all.push_back(sig);
    return all;
}

TEST(EndingSignals, EachReachesTheHandlerWhenKilled)
{
    for (int sig : ending_signals()) {
        EXPECT_EXIT(
            {
                take_over_ending_signals(exit_with_signal);
                kill(getpid(), sig);
                std::_Exit(1);
            },
            ::testing::ExitedWithCode(HANDLED + sig % 200), "")
            << strsignal(sig);
    }
}

TEST(EndingSignals, SentSysAndTrapReachTheHandlerFromSigqueueToo)
{
    for (int sig : {SIGSYS, SIGTRAP}) {
        EXPECT_EXIT(
            {
                take_over_ending_signals(exit_with_signal);
                sigqueue(getpid(), sig, sigval{});
                std::_Exit(1);
            },
            ::testing::ExitedWithCode(HANDLED + sig), "")
            << strsignal(sig);
    }
}

// A launcher's mask held them: one pending already arrives at the take-over.
TEST(EndingSignals, AnInheritedMaskIsLifted)
{
    for (int sig : {SIGTERM, SIGSYS, SIGRTMAX}) {
        EXPECT_EXIT(
            {
                sigset_t blocked;
                sigemptyset(&blocked);
                sigaddset(&blocked, sig);
                sigprocmask(SIG_BLOCK, &blocked, nullptr);
                kill(getpid(), sig);
                take_over_ending_signals(exit_with_signal);
                std::_Exit(1);
            },
            ::testing::ExitedWithCode(HANDLED + sig % 200), "")
            << strsignal(sig);
    }
}

TEST(EndingSignals, AWriteToAPipeNobodyReadsFailsInstead)
{
    EXPECT_EXIT(
        {
            take_over_ending_signals(exit_with_signal);
            int ends[2];
            if (pipe(ends) != 0) std::_Exit(1);
            close(ends[0]);
            bool failed = write(ends[1], "x", 1) < 0 && errno == EPIPE;
            std::_Exit(failed ? 0 : 2);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
