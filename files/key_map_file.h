// The key map file: read only, never written; a regular file of at most
// KEY_MAP_MAX_BYTES, opened so that a FIFO or a device in its place
// cannot hold the start up.
#pragma once
#include <cstddef>
#include <string>

#include "files/fault.h"
#include "files/key_map.h"

constexpr size_t KEY_MAP_MAX_BYTES = size_t{64} << 10;

struct KeyMapFile {
    bool found = false;  // false: no file there, which is no map
    KeyMap map;
};

// False for a refused map, and *fault says why: its line, or 0 for the file.
bool read_key_map_file(const std::string& path, KeyTaken taken, KeyMapFile* out, Fault* fault);
