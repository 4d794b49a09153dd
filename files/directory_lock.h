// One calculator per directory: two would overwrite each other's state
// and mix their log lines.  The lock is the kernel's, so it ends with the
// process, however that ends.
#pragma once

enum class DirectoryLock { taken, busy, unavailable };

// Locks the working directory for as long as the process lives.
DirectoryLock lock_working_directory();
