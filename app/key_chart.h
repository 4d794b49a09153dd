// The keyboard laid out like the face, for --help and the documentation.
#pragma once
#include <string>

#include "app/shortcuts.h"

// What to type for a route: "Q", "F Q", "Enter"; "" for no key.
std::string route_text(KeyRoute route);

// Four rows of ten buttons, each row as four lines: the strip's labels,
// the keys for the strip, the keys for the cap and the cap's labels; plain
// ASCII, 72 columns, the rows apart by a blank line.
std::string key_chart();
