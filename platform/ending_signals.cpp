// The one list of ending signals and how they are taken over.
#include "platform/ending_signals.h"

#include <signal.h>

#include <csignal>

namespace {

constexpr int named_signals[] = {
    SIGHUP, SIGINT, SIGTERM, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU,
#ifdef SIGPOLL
    SIGPOLL,
#endif
#ifdef SIGPWR
    SIGPWR,
#endif
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
};

// Ending when someone sent them, a crash when the kernel raised them (a
// seccomp refusal, a breakpoint instruction).
constexpr int sent_or_crash_signals[] = {SIGSYS, SIGTRAP};

void (*volatile front_handler)(int) = end_by_default_action;
void (*volatile crash_path)(int) = end_by_default_action;

bool was_sent(const siginfo_t* info) { return info->si_code == SI_USER || info->si_code == SI_QUEUE; }

extern "C" void on_sent_or_crash(int sig, siginfo_t* info, void*)
{
    if (was_sent(info))
        front_handler(sig);
    else
        crash_path(sig);
}

void handle(int sig, void (*handler)(int), sigset_t* handled)
{
    set_signal_handler(sig, handler, nullptr);
    sigaddset(handled, sig);
}

// Every signal blocked while it runs, as the crash path needs, and on the
// crash handlers' stack where they have one.
void handle_when_sent(int sig, sigset_t* handled)
{
    struct sigaction action {};
    action.sa_sigaction = on_sent_or_crash;
    sigfillset(&action.sa_mask);
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigaction(sig, &action, nullptr);
    sigaddset(handled, sig);
}

}  // namespace

void take_over_ending_signals(void (*handler)(int))
{
    front_handler = handler;
    sigset_t handled;
    sigemptyset(&handled);
    for (int sig : named_signals) handle(sig, handler, &handled);
#ifdef SIGRTMIN
    for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) handle(sig, handler, &handled);
#endif
    for (int sig : sent_or_crash_signals) handle_when_sent(sig, &handled);
    std::signal(SIGPIPE, SIG_IGN);
    sigprocmask(SIG_UNBLOCK, &handled, nullptr);
}

void set_crash_path(void (*crash)(int)) { crash_path = crash; }

void end_by_default_action(int sig)
{
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(sig, &action, nullptr);
    raise(sig);
}

void set_signal_handler(int sig, void (*handler)(int), struct sigaction* old)
{
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;
    sigaction(sig, &action, old);
}
