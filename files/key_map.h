// The user's key map: keys of other keyboards (a German ü, a French é)
// added for functions of buttons, one "KEY NAME" line each.  The keys the
// program has keep their meaning; a map that would change one, or that
// has any other fault, is refused whole.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/key_word.h"
#include "files/fault.h"

struct KeyBinding {
    char32_t key;
    KeyWord word;
};

struct KeyMap {
    std::vector<KeyBinding> bindings;  // in the order of the file
};

// Whether the program already gives the key a meaning.
using KeyTaken = bool (*)(char32_t key);

// The map a text states, or the first fault with its line: a line that is
// no KEY NAME, a KEY that is not one typed character, an unknown NAME, a
// key the program has, a key given twice.
// False, with *fault, for a refused map, which leaves *out empty.
bool parse_key_map(std::string_view text, KeyTaken taken, KeyMap* out, Fault* fault);

// The lines of a map as parse_key_map reads them, each function by its
// ASCII name ("x<>y", "sqrt"), which every keyboard can type.
std::string key_map_text(const KeyMap& map);
