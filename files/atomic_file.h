// Replacing a file in one atomic step: readers see the old content or the
// new, never a part of either.
#pragma once
#include <cstddef>

// Puts data[0 .. size) in place of path (or, when path is a symbolic link,
// of the file the link points to; the link stays).  The new file keeps the
// old one's permissions.  Returns false when nothing was replaced, the old
// file being left as it was and no temporary file left behind, and puts the
// reason into reason[0 .. reason_size) when reason is not null.
bool replace_file_atomically(const char* path, const char* data, size_t size, char* reason, size_t reason_size);
