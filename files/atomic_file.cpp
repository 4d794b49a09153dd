#include "files/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

bool fail(char* reason, size_t reason_size, const char* what, const std::string& path, int error)
{
    if (reason && reason_size > 0)
        std::snprintf(reason, reason_size, "%s %s: %s", what, path.c_str(), std::strerror(error));
    return false;
}

std::string directory_of(const std::string& path)
{
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The file the name finally stands for: a symbolic link (or a chain of
// them) is followed, so the new content replaces the link's target and the
// link keeps working.  The target need not exist yet.
bool resolve_target(const char* name, std::string* path, int* error)
{
    *path = name;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (lstat(path->c_str(), &st) != 0) {
            *error = errno;
            return errno == ENOENT;
        }
        if (!S_ISLNK(st.st_mode)) return true;
        char link[4096];
        ssize_t size = readlink(path->c_str(), link, sizeof link - 1);
        if (size < 0) {
            *error = errno;
            return false;
        }
        link[size] = '\0';
        *path = link[0] == '/' ? std::string(link) : directory_of(*path) + "/" + link;
    }
    *error = ELOOP;
    return false;
}

// The new file gets the old one's permissions, or those a plain create would give.
mode_t permissions_for(const std::string& target)
{
    struct stat st {};
    if (stat(target.c_str(), &st) == 0) return st.st_mode & 07777;
    mode_t mask = umask(0);
    umask(mask);
    return static_cast<mode_t>(0666 & ~mask);
}

bool write_all(int fd, const char* data, size_t size, int* error)
{
    size_t done = 0;
    while (done < size) {
        ssize_t wrote = write(fd, data + done, size - done);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) {
            *error = wrote < 0 ? errno : EIO;
            return false;
        }
        done += static_cast<size_t>(wrote);
    }
    return true;
}

// Fills the temporary file and puts it on disk; on failure tells which
// step failed and why.
bool fill_temp_file(int fd, const std::string& target, const char* data, size_t size, const char** what,
                    int* error)
{
    *what = "cannot set permissions of";
    if (fchmod(fd, permissions_for(target)) != 0) {
        *error = errno;
        return false;
    }
    *what = "cannot write";
    if (!write_all(fd, data, size, error)) return false;
    if (fsync(fd) != 0) {
        *error = errno;
        return false;
    }
    return true;
}

// The rename itself must reach the disk too; a file system that cannot
// sync a directory still has the complete new file in place.
void sync_directory(const std::string& directory)
{
    int fd = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

}  // namespace

bool replace_file_atomically(const char* path, const char* data, size_t size, char* reason, size_t reason_size)
{
    if (reason && reason_size > 0) reason[0] = '\0';
    std::string target;
    int error = 0;
    if (!resolve_target(path, &target, &error)) return fail(reason, reason_size, "cannot follow", path, error);

    // Written beside the target and renamed over it: the old file stays
    // whole until the new one is complete on disk.
    std::string directory = directory_of(target);
    std::string temp = target + ".tmp-XXXXXX";
    int fd = mkstemp(temp.data());
    if (fd < 0) return fail(reason, reason_size, "cannot create a file in", directory, errno);

    const char* what = "";
    bool ok = fill_temp_file(fd, target, data, size, &what, &error);
    if (close(fd) != 0 && ok) {
        ok = false;
        what = "cannot write";
        error = errno;
    }
    if (!ok) {
        unlink(temp.c_str());
        return fail(reason, reason_size, what, temp, error);
    }
    if (rename(temp.c_str(), target.c_str()) != 0) {
        error = errno;
        unlink(temp.c_str());
        return fail(reason, reason_size, "cannot replace", target, error);
    }
    sync_directory(directory);
    return true;
}
