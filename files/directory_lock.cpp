#include "files/directory_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <cerrno>
#include <vector>

#include "files/file_system.h"
#include "files/named_file.h"

namespace {

// The directories this process holds, by device and inode: a second lock
// through another name would otherwise find the first one in its way.
struct Held {
    dev_t dev;
    ino_t ino;
};
std::vector<Held> held;

bool already_held(const struct stat& st)
{
    for (const Held& h : held)
        if (h.dev == st.st_dev && h.ino == st.st_ino) return true;
    return false;
}

}  // namespace

DirectoryLock lock_directory(const std::string& path)
{
    // The directory itself carries the lock: no lock file to create or leave behind.
    int fd = file_system.open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    // flock needs a descriptor open for reading, which a directory of mode
    // 0300 does not give; what is written there would go unguarded.
    if (fd < 0) return errno == EACCES ? DirectoryLock::unlistable : DirectoryLock::unavailable;
    struct stat st {};
    if (file_system.fstat(fd, &st) == 0 && already_held(st)) {
        file_system.close(fd);
        return DirectoryLock::taken;
    }
    if (file_system.flock(fd, LOCK_EX | LOCK_NB) == 0) {  // fd stays open
        held.push_back(Held{st.st_dev, st.st_ino});
        return DirectoryLock::taken;
    }
    int error = errno;
    file_system.close(fd);
    return error == EWOULDBLOCK ? DirectoryLock::busy : DirectoryLock::unavailable;
}

DirectoryLock lock_directory_of(const char* name, std::string* directory)
{
    NamedFile file;
    Fault fault;
    bool usable = resolve_name(name, NameUse::write, &file, &fault);
    *directory = directory_of(file.path);
    if (!usable) return DirectoryLock::unavailable;
    return lock_directory(*directory);
}

bool lock_suffices(DirectoryLock lock, const std::string& where, Fault* fault)
{
    if (lock == DirectoryLock::busy) *fault = Fault{0, "another MERO is running in " + where};
    if (lock == DirectoryLock::unlistable) *fault = Fault{0, "cannot lock " + where + ": it cannot be listed"};
    return lock != DirectoryLock::busy && lock != DirectoryLock::unlistable;
}
