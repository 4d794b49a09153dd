#include "files/key_map_file.h"

#include <fcntl.h>

#include <cerrno>
#include <cstring>

#include "files/file_system.h"
#include "files/named_file.h"

namespace {

KeyMapFile refused(const std::string& why)
{
    KeyMapFile file;
    file.found = true;
    file.fault = Fault{0, why};
    return file;
}

// A settings directory this user may not search (sudo keeping another
// user's HOME) or a path through a file holds no key map for them; saying
// so at every start would only be noise.
bool out_of_reach(const std::string& path)
{
    struct stat st {};
    return file_system.lstat(path.c_str(), &st) != 0 && (errno == EACCES || errno == ENOTDIR);
}

}  // namespace

KeyMapFile read_key_map_file(const std::string& path, KeyTaken taken)
{
    if (out_of_reach(path)) return KeyMapFile{};
    NamedFile named = resolve_name(path.c_str(), NameUse::read);
    if (!named.usable) return refused(named.why);
    if (!named.exists) return KeyMapFile{};
    int fd = open_named_file(named, O_RDONLY);
    if (fd < 0) return refused(std::string("cannot be read: ") + std::strerror(errno));
    std::string text;
    int error = read_to_end(fd, KEY_MAP_MAX_BYTES, &text);
    file_system.close(fd);
    if (error != 0) return refused(std::string("cannot be read: ") + std::strerror(error));
    if (text.size() > KEY_MAP_MAX_BYTES)
        return refused("is larger than " + std::to_string(KEY_MAP_MAX_BYTES >> 10) + " KiB");
    KeyMapFile file;
    file.found = true;
    file.fault = parse_key_map(text, taken, &file.map);
    return file;
}
