// The program as a listing between PRGM mode and the terminal's clipboard:
// a pasted listing becomes the program, Y offers the program as one.
#pragma once
#include <string>

#include "files/fault.h"
#include "platform/platform.h"

// Text on more than one line: a line end (CR, LF or CR LF) with more
// after it.  A number pasted with its line end is one line.
bool paste_is_listing(const Paste& paste);
// Reads the paste as --load-program reads a file, the first line the
// title.  Taken, it replaces the program and title as one undo step, the
// pointer on row 0 and pending keys dropped; refused, the error line says
// why and where, and nothing changes.
void paste_listing(const Paste& paste);
// Offers the listing, check line included, and says so on the notice row.
void copy_listing();

// A refused listing as the error line words it: --load-program's words
// where they fit beside the prompt, else its brief form, in code page 437.
std::string listing_refusal_text(const Fault& fault);
