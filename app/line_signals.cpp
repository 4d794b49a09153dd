#include "app/line_signals.h"

#include <csignal>
#include <initializer_list>

#include "platform/platform.h"

namespace {

volatile std::sig_atomic_t interrupt_pending = 0;

void on_interrupt(int) { interrupt_pending = 1; }
void on_ending(int) { shutdown_requested = 1; }

void handle(int signal_number, void (*handler)(int))
{
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART
    sigaction(signal_number, &action, nullptr);
}

}  // namespace

void install_line_signals()
{
    handle(SIGINT, on_interrupt);
    for (int s : {SIGHUP, SIGTERM, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU, SIGPWR})
        handle(s, on_ending);
}

bool line_interrupt_seen()
{
    bool seen = interrupt_pending || shutdown_requested;
    interrupt_pending = 0;
    return seen;
}

bool line_interrupt_pending() { return interrupt_pending || shutdown_requested; }

void forget_line_interrupt() { interrupt_pending = 0; }
