// The directory that holds state.log and data.log when it is not the
// current one: checked, made when a run is to write there, and entered,
// so that every file of the calculator is reached by the same names.
#pragma once
#include <string>

#include "files/fault.h"

enum class DirectoryEntry {
    entered,  // the calculator's files are now reached from here
    missing,  // not there, and a run that writes nothing does not make it
};

// With creating, a missing directory is made (mode 0700, parents too).
// A file, a directory of another user or one the user cannot write to is
// refused before anything is touched.  The checks are made on the
// directory that is entered, opened once: a link swapped meanwhile cannot
// lead the calculator into another one.  False for a refused one, and
// *fault says why; else *entry says whether it was there.
bool enter_calculator_directory(const std::string& path, bool creating, DirectoryEntry* entry, Fault* fault);

// The directory entered, as it was named; empty while the calculator
// keeps to the current one.
const std::string& calculator_directory_name();

// What the module remembers of the directory entered.  A test, which
// enters directories of its own, forgets it by assigning
// CalculatorDirectory{}: as if the calculator had kept to the current one.
struct CalculatorDirectory {
    std::string entered_name;  // as --dir or MERO_DIR named it
};
extern CalculatorDirectory calculator_directory;
