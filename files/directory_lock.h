// One calculator per directory: two would overwrite each other's state
// and mix their log lines.  The lock is the kernel's, so it ends with the
// process, however that ends.
#pragma once
#include <string>

#include "files/fault.h"

enum class DirectoryLock {
    taken,
    busy,        // another calculator holds it
    unlistable,  // it may be written, but the lock needs it opened for listing
    unavailable,
};

// Locks the directory for as long as the process lives; a directory this
// process has locked already counts as taken.
DirectoryLock lock_directory(const std::string& path);
inline DirectoryLock lock_working_directory() { return lock_directory("."); }

// Locks the directory a file name of the working directory leads to, its
// links followed as for writing, and puts that directory into *directory.
// Unavailable for a name that will not be written anyway (refused) and for
// a directory that cannot be opened.
DirectoryLock lock_directory_of(const char* name, std::string* directory);

// Whether a session that writes there may go on with lock; false when it
// stops, and *fault says why, where naming the directory as the message
// says it.
bool lock_suffices(DirectoryLock lock, const std::string& where, Fault* fault);
