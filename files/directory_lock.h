// One calculator per directory: two would overwrite each other's state
// and mix their log lines.  The lock is the kernel's, so it ends with the
// process, however that ends.
#pragma once
#include <string>

enum class DirectoryLock { taken, busy, unavailable };

// Locks the directory for as long as the process lives; a directory this
// process has locked already counts as taken.
DirectoryLock lock_directory(const std::string& path);
inline DirectoryLock lock_working_directory() { return lock_directory("."); }
