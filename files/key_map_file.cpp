#include "files/key_map_file.h"

#include <fcntl.h>

#include <cerrno>
#include <cstring>

#include "files/file_system.h"
#include "files/named_file.h"

namespace {

bool refused(const std::string& why, Fault* fault)
{
    *fault = Fault{0, why};
    return false;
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

bool read_key_map_file(const std::string& path, KeyTaken taken, KeyMapFile* out, Fault* fault)
{
    *out = KeyMapFile{};
    if (out_of_reach(path)) return true;
    NamedFile named;
    out->found = true;
    if (!resolve_name(path.c_str(), NameUse::read, &named, fault)) return false;
    out->found = named.exists;
    if (!named.exists) return true;
    int fd = open_named_file(named, O_RDONLY);
    if (fd < 0) return refused(std::string("cannot be read: ") + std::strerror(errno), fault);
    std::string text;
    int error = read_to_end(fd, KEY_MAP_MAX_BYTES, &text);
    file_system.close(fd);
    if (error != 0) return refused(std::string("cannot be read: ") + std::strerror(error), fault);
    if (text.size() > KEY_MAP_MAX_BYTES)
        return refused("is larger than " + std::to_string(KEY_MAP_MAX_BYTES >> 10) + " KiB", fault);
    return parse_key_map(text, taken, &out->map, fault);
}
