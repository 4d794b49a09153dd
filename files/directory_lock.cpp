#include "files/directory_lock.h"

#include <fcntl.h>
#include <sys/file.h>

#include <cerrno>

#include "files/file_system.h"

DirectoryLock lock_working_directory()
{
    // The directory itself carries the lock: no lock file to create or leave behind.
    int fd = file_system.open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (fd < 0) return DirectoryLock::unavailable;
    if (file_system.flock(fd, LOCK_EX | LOCK_NB) == 0) return DirectoryLock::taken;  // fd stays open
    int error = errno;
    file_system.close(fd);
    return error == EWOULDBLOCK ? DirectoryLock::busy : DirectoryLock::unavailable;
}
