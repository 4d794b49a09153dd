// Moving a file out of the way under a name nothing else has: a file the
// calculator could not read, or one someone else changed meanwhile, is
// kept for the user, never overwritten and never overwriting.
#pragma once
#include <string>

// Renames path to path + suffix, or, when that name is taken, to
// path + suffix + ".1", ".2", ...  Returns the new name, or "" with errno
// set when the file could not be moved.
std::string set_aside(const std::string& path, const std::string& suffix);
