// The crash handler and what it needs, prepared while nothing is wrong.
#include "platform/terminal_crash.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstring>

#include "platform/ending_signals.h"
#include "platform/terminal_clock.h"
#include "platform/terminal_write.h"

namespace terminal {

namespace {

// SIGSYS and SIGTRAP come here only when no one sent them (ending_signals.h).
constexpr int crash_signals[] = {
    SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT,
#ifdef SIGEMT
    SIGEMT,
#endif
};

constexpr size_t RESTORE_BYTES_MAX = 1024;
constexpr uint64_t CRASH_WRITE_MS = 1000;

struct Restore {
    int fd;
    char bytes[RESTORE_BYTES_MAX];
    size_t size;
    termios modes;
    bool have_modes;
};
Restore restore{-1, {}, 0, {}, false};
volatile std::sig_atomic_t restore_armed = 0;

// Only async-signal-safe calls: write, fcntl, poll, clock_gettime,
// tcsetattr, sigaction, raise.  A terminal nobody reads gets a second, as
// at every other end.  Every signal is blocked while it runs, so the
// re-raised one waits for its return and then meets the default action.
extern "C" void on_crash_signal(int sig)
{
    if (restore_armed) {
        write_before(restore.fd, std::string_view(restore.bytes, restore.size), monotonic_ms() + CRASH_WRITE_MS);
        if (restore.have_modes) tcsetattr(restore.fd, TCSANOW, &restore.modes);
    }
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(sig, &action, nullptr);
    raise(sig);
}

// The handler's own stack, for a crash that is a stack overflow.  Static:
// a block only the kernel points to would count as leaked at exit.
alignas(std::max_align_t) char handler_stack[64 * 1024];

void give_handler_a_stack()
{
    static bool given = false;
    if (given) return;
    stack_t stack{};
    stack.ss_sp = handler_stack;
    stack.ss_size = sizeof handler_stack;
    stack.ss_flags = 0;
    given = sigaltstack(&stack, nullptr) == 0;
}

}  // namespace

void install_crash_handlers()
{
    give_handler_a_stack();
    struct sigaction action {};
    action.sa_handler = on_crash_signal;
    sigfillset(&action.sa_mask);
    action.sa_flags = SA_ONSTACK;
    for (int sig : crash_signals) sigaction(sig, &action, nullptr);
    set_crash_path(on_crash_signal);
}

bool set_crash_restore(int fd, const char* bytes, size_t size, const termios* modes)
{
    arm_crash_restore(false);
    if (size > RESTORE_BYTES_MAX) return false;
    restore.fd = fd;
    std::memcpy(restore.bytes, bytes, size);
    restore.size = size;
    restore.have_modes = modes != nullptr;
    if (modes != nullptr) restore.modes = *modes;
    return true;
}

void arm_crash_restore(bool armed)
{
    // The handler must never see a half-written restore.
    std::atomic_signal_fence(std::memory_order_seq_cst);
    restore_armed = armed ? 1 : 0;
    std::atomic_signal_fence(std::memory_order_seq_cst);
}

bool crash_restore_armed() { return restore_armed != 0; }

}  // namespace terminal
