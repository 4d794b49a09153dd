// Replacing a file in one atomic step: readers see the old content or the
// new, never a part of either.  The temporary file can be made, and its
// space reserved, long before the replacement, so that a disk that fills
// meanwhile cannot stop it.
#pragma once
#include <cstddef>
#include <string>

#include "files/fault.h"
#include "files/named_file.h"

// A temporary file beside the target, "<target>.tmp-XXXXXX".
struct Replacement {
    int fd = -1;
    std::string temp;
};

// Creates the temporary file for target now and reserves size bytes in
// it.  False when the space could not be reserved, and *fault says why,
// naming the file shown; the temporary file may still have been made
// (fd >= 0) and is then used without the reservation.
bool reserve_replacement(const NamedFile& target, const char* shown, size_t size, Replacement* out, Fault* fault);
// Removes the temporary file of a reservation that will not be used.
void drop_replacement(Replacement* r);

// Puts data[0 .. size) in place of target (the end of the name's links, so
// a link keeps working), through the reservation when it has a file, else
// a new temporary file.  The new file keeps the old one's permissions and,
// where allowed, its owner.  Returns false when nothing was replaced, the
// old file being left as it was and no temporary file left behind, and
// *fault, when given, says why.
bool replace_file_atomically(const NamedFile& target, const char* data, size_t size, Replacement* reserved,
                             Fault* fault);

// Removes the temporary files an interrupted replacement of target left.
// Only the owner of the directory's lock may call it.
void remove_leftover_temps(const NamedFile& target);
