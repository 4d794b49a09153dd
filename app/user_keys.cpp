/*
 * Reads the user's key map file from the path key_map_path picks and keeps its bindings as
 * shortcut entries for keys the built-in table does not have. read_key_map_file is given
 * key_is_taken, so the map is checked against the characters find_shortcut knows. use_key_map
 * replaces the held list, which find_user_key searches in order. load_user_keys serves the face
 * and print_key_map the --key-map command; both read through read_user_key_map.
 */
#include "app/user_keys.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "files/file_system.h"
#include "files/key_map_file.h"
#include "text/cp437.h"
#include "text/quoted_text.h"

namespace {

struct UserKey {
    char32_t key;
    Shortcut action;
};

std::vector<UserKey> user_keys;  // the key map in use: keys find_shortcut does not know

// A second function is pressed as its label strip is clicked: 2ndF set,
// then the button.
Shortcut action_of(KeyWord word)
{
    // A second function sets 2ndF before its button; a primary one keeps 2ndF as it stands.
    ShiftChange shift = word.second ? SHIFT_SET : SHIFT_KEEP;
    return Shortcut{KeyName::character, "", DO_PRESS, word.button, shift, SELECT_STAY};
}

std::string fault_text(const Fault& fault, const std::string& file)
{
    if (fault.at == 0) return file + " " + fault.message;
    return file + " line " + std::to_string(fault.at) + ": " + fault.message;
}

const char* environment(const char* name)
{
    const char* value = std::getenv(name);
    // Unset and empty count alike, so an empty XDG_CONFIG_HOME falls back to HOME.
    return value != nullptr && value[0] != '\0' ? value : nullptr;
}

// False for a refused map, with *fault.
bool read_user_key_map(KeyMapFile* file, Fault* fault)
{
    std::string path = key_map_path();
    if (path.empty()) {
        *file = KeyMapFile{};
        return true;
    }
    return read_key_map_file(path, key_is_taken, file, fault);
}

}  // namespace

std::string key_map_path()
{
    const char* config = environment("XDG_CONFIG_HOME");
    if (config != nullptr && config[0] == '/') return std::string(config) + "/mero/keys";
    const char* home = environment("HOME");
    return home != nullptr ? std::string(home) + "/.config/mero/keys" : "";
}

bool key_is_taken(char32_t key) { return find_shortcut(char_key(key)) != nullptr; }

bool load_user_keys(Fault* refused)
{
    // The held keys are cleared first, so a refused map leaves only the built-in keys.
    use_key_map(KeyMap{});
    KeyMapFile file;
    if (Fault fault; !read_user_key_map(&file, &fault)) {
        const char* file_name = fault.at ? "keys" : "keys file";
        *refused = Fault{fault.at, utf8_to_cp437_shown(fault_text(fault, file_name) + "; using the built-in keys")};
        return false;
    }
    use_key_map(file.map);
    return true;
}

void use_key_map(const KeyMap& map)
{
    user_keys.clear();
    // find_user_key takes the first match, so for a character bound twice the earlier binding
    // wins.
    for (const KeyBinding& b : map.bindings) user_keys.push_back(UserKey{b.key, action_of(b.word)});
}

const Shortcut* find_user_key(Key key)
{
    // Only character keys are mapped; a named key never matches.
    if (key.name != KeyName::character) return nullptr;
    for (const UserKey& k : user_keys)
        if (k.key == key.ch) return &k.action;
    return nullptr;
}

ExitStatus print_key_map()
{
    KeyMapFile file;
    if (Fault fault; !read_user_key_map(&file, &fault)) {
        // Unlike the face's notice, this message names the full path, quoted.
        std::string message = "mero: " + fault_text(fault, quoted_name(key_map_path())) + "\n";
        std::fputs(message.c_str(), stderr);
        return ExitStatus::failed;
    }
    std::string text = key_map_text(file.map);
    if (int error = write_fully(STDOUT_FILENO, text.data(), text.size()).error) {
        std::fprintf(stderr, "mero: cannot write to standard output: %s\n", std::strerror(error));
        return ExitStatus::failed;
    }
    return ExitStatus::done;
}
