// What reading and writing state.log share with the session around it.
#pragma once
#include <string>

#include "files/named_file.h"
#include "files/state_file.h"

extern const char STATE_FILE[];

// Loads what resolve_name found (see load_state_file).
StateLoad load_named(const NamedFile& file, Machine* into);
// What load_state_file gives for a name resolve_name refused with fault.
StateLoad load_unusable(const Fault& fault, Machine* into);

// The whole file for the current state, CR LF line ends.  What had to be
// changed to fit the file (a line end in the title, written as a blank)
// goes to *notice, when given; it is left alone otherwise.
std::string state_file_bytes(const Machine& m, const char* date_line, std::string* notice = nullptr);
