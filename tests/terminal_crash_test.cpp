// A crash gives the terminal back and still ends the program by its
// signal.  Each crash is real and happens in a child; a pseudo-terminal
// stands in for the user's, so the parent can read what the handler wrote
// and the modes it left.
#include "platform/terminal_crash.h"
#include "platform/ending_signals.h"
#include "tests/test_pty.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstddef>
#include <cstdlib>
#include <string>

namespace {

const std::string GIVE_BACK = "\033[?1006;1000l\033(B\033[m\033[?12l\033[?25h\033[?1l\033>\033[?1049l";

volatile bool keep_recursing = true;

// Frames that no optimisation folds away, until the stack runs out.
__attribute__((noinline)) int recurse(int depth)
{
    volatile char frame[1024];
    frame[0] = static_cast<char>(depth);
    if (!keep_recursing) return frame[0];
    return recurse(depth + 1) + frame[0];
}

void overflow_the_stack() { recurse(0); }

void call_abort() { std::abort(); }

// SIGTRAP from the processor, not from kill().
void hit_a_breakpoint()
{
#if defined(__x86_64__) || defined(__i386__)
    __asm__ volatile("int3");
#elif defined(__aarch64__)
    __asm__ volatile("brk #0");
#endif
}

// SIGSYS from the kernel: a seccomp filter that traps getppid().
void make_a_refused_system_call()
{
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_getppid, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_TRAP),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    sock_fprog program{static_cast<unsigned short>(sizeof filter / sizeof filter[0]), filter};
    if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 || prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) != 0)
        return;
    syscall(SYS_getppid);
}

struct Crash {
    const char* name;
    void (*cause)();
    int sig;
};

const Crash crashes[] = {
    {"stack overflow", overflow_the_stack, SIGSEGV},
    {"abort", call_abort, SIGABRT},
#if defined(__x86_64__) || defined(__i386__) || defined(__aarch64__)
    {"breakpoint", hit_a_breakpoint, SIGTRAP},
#endif
    {"refused system call", make_a_refused_system_call, SIGSYS},
};

// What a front end's ending handler does here: a crash must never reach it.
void end_in_order(int) { std::_Exit(3); }

// Runs a crash in a child with the terminal raw and the restore armed or
// not; the terminal's modes before going raw are the ones to restore.
void crash_in_child(const Crash& crash, const Pty& pty, const termios& shell_modes, bool armed)
{
    EXPECT_EXIT(
        {
            termios raw = shell_modes;
            cfmakeraw(&raw);
            tcsetattr(pty.slave, TCSANOW, &raw);
            terminal::set_crash_restore(pty.slave, GIVE_BACK.data(), GIVE_BACK.size(), &shell_modes);
            terminal::arm_crash_restore(armed);
            // As the face has them: the ending signals first, then the crash handlers.
            take_over_ending_signals(end_in_order);
            terminal::install_crash_handlers();
            rlimit no_core{};  // no core file: both limits 0
            setrlimit(RLIMIT_CORE, &no_core);
            crash.cause();
            std::_Exit(0);
        },
        ::testing::KilledBySignal(crash.sig), "")
        << crash.name;
}

TEST(TerminalCrash, ArmedGivesTheTerminalBackThenDiesByTheSignal)
{
    for (const Crash& crash : crashes) {
        Pty pty;
        ASSERT_GE(pty.slave, 0);
        termios shell_modes{};
        ASSERT_EQ(tcgetattr(pty.slave, &shell_modes), 0);
        ASSERT_TRUE(shell_modes.c_lflag & ICANON);
        crash_in_child(crash, pty, shell_modes, true);
        EXPECT_EQ(pty.written(), GIVE_BACK) << crash.name;
        termios after{};
        ASSERT_EQ(tcgetattr(pty.slave, &after), 0);
        EXPECT_EQ(after.c_lflag, shell_modes.c_lflag) << crash.name;
        EXPECT_EQ(after.c_iflag, shell_modes.c_iflag) << crash.name;
        EXPECT_EQ(after.c_oflag, shell_modes.c_oflag) << crash.name;
    }
}

TEST(TerminalCrash, DisarmedLeavesTheTerminalAloneAndStillDies)
{
    for (const Crash& crash : crashes) {
        Pty pty;
        ASSERT_GE(pty.slave, 0);
        termios shell_modes{};
        ASSERT_EQ(tcgetattr(pty.slave, &shell_modes), 0);
        crash_in_child(crash, pty, shell_modes, false);
        EXPECT_EQ(pty.written(), "") << crash.name;
        termios after{};
        ASSERT_EQ(tcgetattr(pty.slave, &after), 0);
        EXPECT_FALSE(after.c_lflag & ICANON) << crash.name;  // still raw
    }
}

// The handler's stack lasts as long as the process, and nothing of it is
// left for the leak checker of a sanitizer build to report at exit.
TEST(TerminalCrash, HandlersInstalledLeaveNothingBehindAtExit)
{
    EXPECT_EXIT(
        {
            terminal::install_crash_handlers();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
