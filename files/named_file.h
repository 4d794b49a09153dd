// What a name in the working directory stands for, decided as the
// kernel's protected-symlinks and protected-regular rules would: in a
// sticky world-writable directory a symbolic link is followed, and a
// regular file used, only when its owner is the user running the
// calculator or the directory's owner.  Root writes through no link but
// its own.  Only regular files are read or written.
#pragma once
#include <sys/stat.h>

#include <cstdint>
#include <string>

#include "files/fault.h"

enum class NameUse : uint8_t { read, write };

struct NamedFile {
    std::string path;     // the file itself: the name, or the end of its links
    bool exists = false;  // the file at `path` exists (then `st` is its lstat)
    struct stat st {};
};

// What name stands for, into *out.  False for a name the calculator may
// not use, and *fault says why in words that follow the name ("is a FIFO",
// "is another user's link in a shared directory", ...); out->path is then
// as far as its links were followed.
bool resolve_name(const char* name, NameUse use, NamedFile* out, Fault* fault);

// Opens what resolve_name accepted, without blocking and without
// following a link, and confirms that what was opened is a regular file
// and the file that was checked.  A file that did not exist is created
// (flags without O_CREAT: it must exist).  Returns -1 with errno set;
// EINVAL when the file is not the one that was checked.
int open_named_file(const NamedFile& file, int flags, mode_t mode = 0666);

std::string directory_of(const std::string& path);

// Whether the directory at path is one that has been removed (a working
// directory can outlive its name); false when it cannot be examined.
bool directory_removed(const std::string& path);
