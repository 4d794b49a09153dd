// Moving a file out of the way under a name nothing else has: a file the
// calculator could not read, or one someone else changed meanwhile, is
// kept for the user, never overwritten and never overwriting.
#pragma once
#include <string>

#include "files/fault.h"

// Renames path to path + suffix, or, when that name is taken, to
// path + suffix + ".1", ".2", ..., and puts the new name in *kept.  False
// when the file could not be moved, and *fault says why in words that
// follow the file's name ("cannot be kept as state.log.bad (...)").
bool set_aside(const std::string& path, const std::string& suffix, std::string* kept, Fault* fault);
