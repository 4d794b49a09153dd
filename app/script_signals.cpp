#include "app/script_signals.h"

#include <csignal>

#include "files/noted_temp.h"
#include "platform/ending_signals.h"

namespace {

// Only async-signal-safe calls: unlink, sigaction, raise.  The signal is
// blocked while this runs, so the raised one meets the default action as
// soon as it returns.  The directory locks are the kernel's and end with
// the process.
void on_signal(int sig)
{
    remove_noted_temp();
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(sig, &action, nullptr);
    raise(sig);
}

}  // namespace

void install_script_signals() { take_over_ending_signals(on_signal); }
