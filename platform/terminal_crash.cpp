// The crash handler and what it needs, prepared while nothing is wrong.
#include "platform/terminal_crash.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>

#include "platform/terminal_internal.h"

namespace terminal {

namespace {

constexpr int crash_signals[] = {
    SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGSYS, SIGTRAP,
#ifdef SIGEMT
    SIGEMT,
#endif
};

constexpr size_t RESTORE_BYTES_MAX = 1024;

struct Restore {
    int fd;
    char bytes[RESTORE_BYTES_MAX];
    size_t size;
    termios modes;
    bool have_modes;
};
Restore restore{-1, {}, 0, {}, false};
volatile std::sig_atomic_t restore_armed = 0;

void write_all(int fd, const char* bytes, size_t size)
{
    while (size > 0) {
        ssize_t wrote = write(fd, bytes, size);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) return;
        bytes += wrote;
        size -= static_cast<size_t>(wrote);
    }
}

// Only async-signal-safe calls: write, tcsetattr, sigaction, raise.  Every
// signal is blocked while it runs, so the re-raised one waits for its
// return and then meets the default action.
extern "C" void on_crash_signal(int sig)
{
    if (restore_armed) {
        write_all(restore.fd, restore.bytes, restore.size);
        if (restore.have_modes) tcsetattr(restore.fd, TCSADRAIN, &restore.modes);
    }
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(sig, &action, nullptr);
    raise(sig);
}

void give_handler_a_stack()
{
    static bool given = false;
    if (given) return;
    size_t size = std::max<size_t>(SIGSTKSZ, 64 * 1024);
    void* memory = std::malloc(size);  // lives as long as the process
    if (memory == nullptr) return;
    stack_t stack{};
    stack.ss_sp = memory;
    stack.ss_size = size;
    stack.ss_flags = 0;
    if (sigaltstack(&stack, nullptr) == 0) given = true;
    else std::free(memory);
}

// A capability's text without its padding ($<5>), which a crash has no
// time to wait for; nothing when the terminal lacks it.
std::string capability(const char* name)
{
    const char* value = tigetstr(name);
    if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return {};
    std::string text;
    for (const char* p = value; *p; ++p) {
        if (p[0] == '$' && p[1] == '<') {
            const char* end = std::strchr(p, '>');
            if (end != nullptr) {
                p = end;
                continue;
            }
        }
        text += *p;
    }
    return text;
}

// Curses speaks the xterm mouse protocol when the description names a
// mouse (kmous) or the terminal is an xterm; XM, where present, is its
// switch, else it uses mode 1000, with 1006 on terminals that report the
// SGR way.  Switching a mode off that is off does nothing.
std::string mouse_off()
{
    const char* xm = tigetstr("XM");
    if (xm != nullptr && xm != reinterpret_cast<const char*>(-1)) {
        const char* off = tiparm(xm, 0);
        return off ? off : "";
    }
    const char* name = termname();
    if (!capability("kmous").empty() || (name != nullptr && std::strstr(name, "xterm") != nullptr))
        return "\033[?1006l\033[?1000l";
    return {};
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

// What closing the screen would undo, in its order: paste marking off,
// then what endwin() undoes: mouse reporting off, plain attributes, the
// cursor shown, keypad transmit off, the alternate screen left.
void prepare_crash_restore(int fd, const termios* shell_modes)
{
    std::string bytes = PASTE_MARKING_OFF + mouse_off();
    for (const char* name : {"sgr0", "cnorm", "rmkx", "rmcup"}) bytes += capability(name);
    set_crash_restore(fd, bytes.data(), bytes.size(), shell_modes);
    install_crash_handlers();
}

}  // namespace terminal
