"""The signals mero takes over, for the end-to-end tests of how it ends.

One list for every front end, as mero has one: each signal whose default
would end the process, crashes aside, ends the face and the line mode in
order (saved) and a script unsaved; SYS and TRAP count among them when
they are sent, as here by kill().
"""

import resource
import signal
import sys


def ending_signals():
    """(name, number) of each named ending signal; those this system lacks
    are left out.  SIGXFSZ is not among them: mero ignores it, and a file
    beyond the size limit fails its write instead (test_file_size_limit.py)."""
    names = ["SIGHUP", "SIGINT", "SIGTERM", "SIGQUIT", "SIGUSR1", "SIGUSR2", "SIGALRM", "SIGVTALRM",
             "SIGPROF", "SIGXCPU", "SIGIO", "SIGPWR", "SIGSTKFLT", "SIGSYS", "SIGTRAP"]
    return [(name, getattr(signal, name)) for name in names if hasattr(signal, name)]


def realtime_signals():
    return [("SIGRTMIN+%d" % i, signal.SIGRTMIN + i) for i in range(signal.SIGRTMAX - signal.SIGRTMIN + 1)]


def sampled_realtime_signals():
    """SIGRTMIN, one from the middle and SIGRTMAX: mero gives them all the
    same handler, and every one of them is sent to the face at rest
    (test_signals.py); the other sweeps take these three to stay within
    CTest's time limit."""
    middle = (signal.SIGRTMIN + signal.SIGRTMAX) // 2
    return [(name, sig) for name, sig in realtime_signals() if sig in (signal.SIGRTMIN, middle, signal.SIGRTMAX)]


# Faults, not requests: mero ends by them and saves nothing.
CRASH_SIGNALS = [signal.SIGSEGV, signal.SIGBUS, signal.SIGFPE, signal.SIGILL, signal.SIGABRT]


# Started with the signal blocked and already pending, as a launcher's mask
# could leave it: mero takes it as soon as its handlers are in place.
PENDING_AT_START = ("import os, signal, sys\n"
                    "sig = int(sys.argv[1])\n"
                    "signal.pthread_sigmask(signal.SIG_BLOCK, [sig])\n"
                    "os.kill(os.getpid(), sig)\n"
                    "os.execv(sys.argv[2], sys.argv[2:])\n")


def pending_at_start(sig, argv):
    """argv run with sig blocked and pending from the first instruction."""
    return [sys.executable, "-c", PENDING_AT_START, str(int(sig)), *argv]


def no_core_file():
    """For a child that a core-dumping signal (QUIT, XCPU, SYS, TRAP) may end."""
    resource.setrlimit(resource.RLIMIT_CORE, (0, 0))
