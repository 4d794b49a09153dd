// The signals whose default would end the process, a crash aside: one
// list, which every front end (the face, the line mode, the scripts) takes
// over, each with a handler of its own.
#pragma once
#include <signal.h>

// Gives handler HUP, INT, TERM, QUIT, USR1, USR2, ALRM, VTALRM, PROF, XCPU,
// POLL, PWR, STKFLT and the real-time signals, and SYS and TRAP when they
// were sent (kill, sigqueue); raised by a fault, those two take the crash
// path.  No SA_RESTART: a wait or a read they interrupt returns at once.
// A mask inherited from whoever started us is lifted from them, so one
// already pending reaches handler now.  SIGPIPE is ignored: a write to a
// pipe nobody reads fails (EPIPE) instead.
void take_over_ending_signals(void (*handler)(int));

// For a handler, whose signal is blocked while it runs: puts the default
// action back and raises sig again, so that it ends the process as it
// would have as soon as the handler returns.  Async-signal-safe.
void end_by_default_action(int sig);

// The crash path of SYS and TRAP: by default the signal's own action; the
// terminal's crash handlers put theirs here (terminal_crash.h), which gives
// the terminal back first.  Called with every signal blocked.
void set_crash_path(void (*crash)(int));

// Sets sig's handler (or SIG_DFL, SIG_IGN) with no SA_RESTART, so that a
// wait or a read the signal interrupts returns; the one before into *old
// unless it is nullptr.  For the signals a front end handles besides the
// ending ones (resize, suspend, continue).
void set_signal_handler(int sig, void (*handler)(int), struct sigaction* old);
