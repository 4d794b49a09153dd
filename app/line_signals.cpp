#include "app/line_signals.h"

#include <csignal>

#include "platform/ending_signals.h"
#include "platform/platform.h"

namespace {

// Ctrl-C came and no look has seen it yet: set by the handler.
volatile std::sig_atomic_t interrupt_pending = 0;

void on_signal(int sig)
{
    if (sig == SIGINT)
        interrupt_pending = 1;
    else
        shutdown_requested = 1;
}

}  // namespace

void install_line_signals() { take_over_ending_signals(on_signal); }

bool line_interrupt_seen()
{
    bool seen = interrupt_pending || shutdown_requested;
    interrupt_pending = 0;
    return seen;
}

bool line_interrupt_pending() { return interrupt_pending || shutdown_requested; }

void forget_line_interrupt() { interrupt_pending = 0; }
