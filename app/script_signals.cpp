#include "app/script_signals.h"

#include "files/noted_temp.h"
#include "platform/ending_signals.h"

namespace {

// Only async-signal-safe calls.  The directory locks are the kernel's and
// end with the process.
void on_signal(int sig)
{
    remove_noted_temp();
    end_by_default_action(sig);
}

}  // namespace

void install_script_signals() { take_over_ending_signals(on_signal); }
