#include "files/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "files/file_system.h"
#include "files/noted_temp.h"
#include "text/quoted_text.h"

namespace {

const char TEMP_SUFFIX[] = ".tmp-";
constexpr size_t TEMP_RANDOM = 6;  // mkstemp's XXXXXX

bool fail(Fault* fault, const std::string& why)
{
    if (fault) *fault = Fault{0, why};
    return false;
}

bool fail(Fault* fault, const char* what, const std::string& path, int error)
{
    return fail(fault, std::string(what) + " " + quoted_name(path) + ": " + std::strerror(error));
}

std::string base_name(const std::string& path)
{
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The new file gets the old one's permissions, or those a plain create would give.
mode_t permissions_for(const NamedFile& target)
{
    if (target.exists) return target.st.st_mode & 07777;
    mode_t mask = file_system.umask(0);
    file_system.umask(mask);
    return static_cast<mode_t>(0666 & ~mask);
}

// A file replaced by someone else (root, say) stays its owner's.
void keep_owner(int fd, const NamedFile& target)
{
    if (!target.exists) return;
    if (target.st.st_uid == file_system.geteuid() && target.st.st_gid == file_system.getegid()) return;
    if (file_system.fchown(fd, target.st.st_uid, target.st.st_gid) != 0) {
        // Only root may give a file away; anyone else keeps it as their own.
    }
}

// Fills the temporary file at temp and puts it on disk; on failure *fault
// tells which step failed and why.
bool fill_temp_file(int fd, const std::string& temp, const NamedFile& target, const char* data, size_t size,
                    Fault* fault)
{
    if (file_system.fchmod(fd, permissions_for(target)) != 0)
        return fail(fault, "cannot set permissions of", temp, errno);
    keep_owner(fd, target);
    if (int error = write_fully_at(fd, data, size, 0).error) return fail(fault, "cannot write", temp, error);
    // A reserved file is longer than the text; the rest goes.
    if (file_system.ftruncate(fd, static_cast<off_t>(size)) != 0 || file_system.fsync(fd) != 0)
        return fail(fault, "cannot write", temp, errno);
    return true;
}

// The rename itself must reach the disk too; a file system that cannot
// sync a directory still has the complete new file in place.
void sync_directory(const std::string& directory)
{
    int fd = file_system.open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (fd < 0) return;
    file_system.fsync(fd);
    file_system.close(fd);
}

// Gone, so a signal's handler has nothing left to remove.
void remove_temp(const std::string& temp)
{
    file_system.unlink(temp.c_str());
    forget_noted_temp(temp.c_str());
}

bool make_temp(const NamedFile& target, Replacement* out, int* error)
{
    std::string temp = target.path + TEMP_SUFFIX + std::string(TEMP_RANDOM, 'X');
    int fd = make_noted_temp(temp.data());
    if (fd < 0) {
        *error = errno;
        return false;
    }
    out->fd = fd;
    out->temp = temp;
    return true;
}

bool is_leftover_name(const char* name, const std::string& prefix)
{
    return std::strncmp(name, prefix.c_str(), prefix.size()) == 0 && std::strlen(name) == prefix.size() + TEMP_RANDOM;
}

}  // namespace

bool reserve_replacement(const NamedFile& target, const char* shown, size_t size, Replacement* out, Fault* fault)
{
    int error = 0;
    if (!make_temp(target, out, &error))
        return fail(fault, std::string(shown) + " cannot be written here: " + std::strerror(error));
    error = file_system.fallocate(out->fd, 0, static_cast<off_t>(size));
    if (error != 0)
        return fail(fault, std::string("no space can be reserved for ") + shown + ": " + std::strerror(error));
    return true;
}

void drop_replacement(Replacement* r)
{
    if (r->fd < 0) return;
    file_system.close(r->fd);
    remove_temp(r->temp);
    *r = Replacement{};
}

bool replace_file_atomically(const NamedFile& target, const char* data, size_t size, Replacement* reserved,
                             Fault* fault)
{
    if (fault) *fault = Fault{};

    // Written beside the target and renamed over it: the old file stays
    // whole until the new one is complete on disk.
    Replacement r;
    if (reserved && reserved->fd >= 0) {
        r = *reserved;
        *reserved = Replacement{};
    }
    int error = 0;
    if (r.fd < 0 && !make_temp(target, &r, &error))
        return fail(fault, "cannot create a file in", directory_of(target.path), error);

    bool ok = fill_temp_file(r.fd, r.temp, target, data, size, fault);
    if (file_system.close(r.fd) != 0 && ok) ok = fail(fault, "cannot write", r.temp, errno);
    if (!ok) {
        remove_temp(r.temp);
        return false;
    }
    if (file_system.rename(r.temp.c_str(), target.path.c_str()) != 0) {
        error = errno;
        remove_temp(r.temp);
        return fail(fault, "cannot replace", target.path, error);
    }
    forget_noted_temp(r.temp.c_str());
    sync_directory(directory_of(target.path));
    return true;
}

void remove_leftover_temps(const NamedFile& target)
{
    std::string directory = directory_of(target.path);
    std::string prefix = base_name(target.path) + TEMP_SUFFIX;
    DIR* dir = file_system.opendir(directory.c_str());
    if (!dir) return;
    while (struct dirent* entry = file_system.readdir(dir)) {
        if (!is_leftover_name(entry->d_name, prefix)) continue;
        std::string path = directory + "/" + entry->d_name;
        struct stat st {};
        // Only our own regular files: a shared directory may hold anything.
        if (file_system.lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == file_system.geteuid())
            file_system.unlink(path.c_str());
    }
    file_system.closedir(dir);
}
