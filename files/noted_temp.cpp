#include "files/noted_temp.h"

#include <limits.h>
#include <signal.h>

#include <cerrno>
#include <csignal>
#include <cstring>

#include "files/file_system.h"

namespace {

char noted[PATH_MAX];
volatile std::sig_atomic_t armed = 0;

}  // namespace

int make_noted_temp(char* path_template)
{
    sigset_t all, before;
    sigfillset(&all);
    sigprocmask(SIG_BLOCK, &all, &before);
    int fd = file_system.mkstemp(path_template);
    int error = errno;
    // A name too long to note is a file a signal leaves; the next session
    // that locks the directory removes it.
    if (fd >= 0 && std::strlen(path_template) < sizeof noted) {
        std::strcpy(noted, path_template);
        armed = 1;
    }
    sigprocmask(SIG_SETMASK, &before, nullptr);
    errno = error;
    return fd;
}

void forget_noted_temp(const char* path)
{
    if (armed && std::strcmp(noted, path) == 0) armed = 0;
}

void remove_noted_temp()
{
    if (armed) file_system.unlink(noted);
}
