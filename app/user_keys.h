// The keys the user adds for a keyboard other than US, from the key map
// file: where it is, loading it for the face, what a mapped key does, and
// `mero --key-map`.
#pragma once
#include <string>

#include "app/exit_status.h"
#include "app/shortcuts.h"
#include "files/fault.h"
#include "files/key_map.h"
#include "platform/platform.h"

// $XDG_CONFIG_HOME/mero/keys, or ~/.config/mero/keys when XDG_CONFIG_HOME
// is unset, empty or not absolute; "" when neither it nor HOME is set.
std::string key_map_path();

// Whether a built-in key has this character (a key map may not take it).
bool key_is_taken(char32_t key);

// Reads the file and uses its map.  A refused map leaves the built-in keys
// alone: false, and *refused is the notice that says so, in the code page
// of the screen.
bool load_user_keys(Fault* refused);

// Uses the map's keys from now on, in place of any before.
void use_key_map(const KeyMap& map);
// What a mapped key does, as an entry of the shortcut table; nullptr for a
// key the map does not have.
const Shortcut* find_user_key(Key key);

// --key-map: the map's lines on standard output; a refused map's reason on
// standard error and status failed.
ExitStatus print_key_map();
