/*
 * Turns a file name into the path of the regular file it leads to, following links step by step so
 * that each link and the final file can be checked for ownership in shared directories before
 * anything opens them. resolve_name records the final file's device and inode; open_named_file
 * opens the path without following links and compares what it got with them, refusing a file
 * swapped in between. A name that leads nowhere resolves with exists false, and open_named_file
 * then only creates a new file.
 */
#include "files/named_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "files/file_system.h"

namespace {

// After this many links the name is refused as a loop.
constexpr int MAX_LINKS = 40;

const char* kind_of(mode_t mode)
{
    if (S_ISFIFO(mode)) return "is a FIFO";
    if (S_ISDIR(mode)) return "is a directory";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "is a device";
    if (S_ISSOCK(mode)) return "is a socket";
    return "is not a regular file";
}

struct Directory {
    bool known = false;
    struct stat st {};
};

Directory directory_holding(const std::string& path)
{
    Directory d;
    // O_PATH: a directory we may search but not list is still examined.
    int fd = file_system.open(directory_of(path).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC, 0);
    if (fd < 0) return d;
    d.known = file_system.fstat(fd, &d.st) == 0;
    file_system.close(fd);
    return d;
}

// In a sticky world-writable directory anyone may plant a link or a file;
// it is trusted only when it is ours or the directory owner's.
bool trusted_in_its_directory(const std::string& path, const struct stat& st)
{
    Directory dir = directory_holding(path);
    if (!dir.known) return false;
    // Example: /tmp with mode 1777 is shared; there a file owned neither by this user nor by the
    // directory's owner is refused.
    bool shared = (dir.st.st_mode & S_ISVTX) && (dir.st.st_mode & S_IWOTH);
    return !shared || st.st_uid == file_system.geteuid() || st.st_uid == dir.st.st_uid;
}

// Another user's link could lead root to overwrite any file on the system.
bool root_may_write_through(const struct stat& link_st)
{
    return file_system.geteuid() != 0 || link_st.st_uid == 0;
}

bool refuse(Fault* fault, const std::string& why)
{
    *fault = Fault{0, why};
    return false;
}

bool follow_link(std::string* path)
{
    char target[4096];
    // readlink puts no zero after the text, hence one byte kept for it. A relative target counts
    // from the link's directory: a/link pointing to conf becomes a/conf.
    ssize_t size = file_system.readlink(path->c_str(), target, sizeof target - 1);
    if (size < 0) return false;
    target[size] = '\0';
    *path = target[0] == '/' ? std::string(target) : directory_of(*path) + "/" + target;
    return true;
}

}  // namespace

std::string directory_of(const std::string& path)
{
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    // "name" gives ".", "/etc" gives "/", "a/b/c" gives "a/b".
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool resolve_name(const char* name, NameUse use, NamedFile* out, Fault* fault)
{
    NamedFile& f = *out;
    f = NamedFile{};
    f.path = name;
    for (int hops = 0; hops < MAX_LINKS; ++hops) {
        struct stat st {};
        if (file_system.lstat(f.path.c_str(), &st) != 0) {
            if (errno != ENOENT) return refuse(fault, std::string("cannot be examined: ") + std::strerror(errno));
            // No such file: true with exists false and path the last name reached, so a dangling
            // link's target is what would be created.
            return true;
        }
        if (!S_ISLNK(st.st_mode)) {
            if (!S_ISREG(st.st_mode)) return refuse(fault, kind_of(st.st_mode));
            if (!trusted_in_its_directory(f.path, st))
                return refuse(fault, "is another user's file in a shared directory");
            f.exists = true;
            f.st = st;
            return true;
        }
        if (!trusted_in_its_directory(f.path, st)) return refuse(fault, "is another user's link in a shared directory");
        if (use == NameUse::write && !root_may_write_through(st))
            return refuse(fault, "is another user's link, not followed by root");
        if (!follow_link(&f.path))
            return refuse(fault, std::string("is a link that cannot be read: ") + std::strerror(errno));
    }
    return refuse(fault, "is a loop of links");
}

bool directory_removed(const std::string& path)
{
    int fd = file_system.open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (fd < 0) return false;
    struct stat st {};
    // A directory removed while still open, as a working directory can be, has no links left.
    bool removed = file_system.fstat(fd, &st) == 0 && st.st_nlink == 0;
    file_system.close(fd);
    return removed;
}

int open_named_file(const NamedFile& file, int flags, mode_t mode)
{
    // O_NONBLOCK keeps a FIFO put in place from stalling the open; O_NOFOLLOW makes the open fail
    // on a link at the last step.
    int extra = O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW;
    // O_EXCL makes the open fail if a file appeared after the name was resolved, rather than use
    // it.
    if (!file.exists) extra |= O_CREAT | O_EXCL;
    int fd = file_system.open(file.path.c_str(), flags | extra, mode);
    if (fd < 0) return -1;
    struct stat st {};
    bool same = file_system.fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
                (!file.exists || (st.st_dev == file.st.st_dev && st.st_ino == file.st.st_ino));
    if (!same) {
        file_system.close(fd);
        errno = EINVAL;
        return -1;
    }
    // Blocking was only kept off for the open itself: a regular file never blocks.
    file_system.fcntl(fd, F_SETFL, file_system.fcntl(fd, F_GETFL, 0) & ~O_NONBLOCK);
    return fd;
}
