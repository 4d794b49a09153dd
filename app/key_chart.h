// The keyboard laid out like the face, for --help and the documentation.
#pragma once
#include <string>

#include "app/shortcuts.h"

// What to type for a route: "Q", "F Q", "Enter"; "" for no key.
std::string route_text(KeyRoute route);

// Four rows of ten buttons, each row as four lines: the ASCII names of
// the second functions, their keys, the keys of the primary functions and
// their ASCII names (the words -e and listings read); 72 columns, the rows
// apart by a blank line.
std::string key_chart();
