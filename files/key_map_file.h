// The key map file: read only, never written; a regular file of at most
// KEY_MAP_MAX_BYTES, opened so that a FIFO or a device in its place
// cannot hold the start up.
#pragma once
#include <cstddef>
#include <optional>
#include <string>

#include "files/fault.h"
#include "files/key_map.h"

constexpr size_t KEY_MAP_MAX_BYTES = size_t{64} << 10;

struct KeyMapFile {
    bool found = false;          // false: no file there, which is no map
    std::optional<Fault> fault;  // a refused map: its line, or 0 for the file
    KeyMap map;
};

KeyMapFile read_key_map_file(const std::string& path, KeyTaken taken);
