#include "files/named_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "files/file_system.h"

namespace {

constexpr int MAX_LINKS = 40;

const char* kind_of(mode_t mode)
{
    if (S_ISFIFO(mode)) return "is a FIFO";
    if (S_ISDIR(mode)) return "is a directory";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "is a device";
    if (S_ISSOCK(mode)) return "is a socket";
    return "is not a regular file";
}

// In a sticky world-writable directory anyone may plant a link; it is
// trusted only when it is ours or the directory owner's.
bool link_may_be_followed(const std::string& link, const struct stat& link_st)
{
    struct stat dir {};
    int fd = file_system.open(directory_of(link).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (fd < 0) return false;
    bool known = file_system.fstat(fd, &dir) == 0;
    file_system.close(fd);
    if (!known) return false;
    bool shared = (dir.st_mode & S_ISVTX) && (dir.st_mode & S_IWOTH);
    return !shared || link_st.st_uid == file_system.geteuid() || link_st.st_uid == dir.st_uid;
}

NamedFile refuse(NamedFile f, const std::string& why)
{
    f.usable = false;
    f.why = why;
    return f;
}

bool follow_link(std::string* path)
{
    char target[4096];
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
    return slash == 0 ? "/" : path.substr(0, slash);
}

NamedFile resolve_name(const char* name)
{
    NamedFile f;
    f.path = name;
    for (int hops = 0; hops < MAX_LINKS; ++hops) {
        struct stat st {};
        if (file_system.lstat(f.path.c_str(), &st) != 0) {
            if (errno != ENOENT) return refuse(f, std::string("cannot be examined: ") + std::strerror(errno));
            f.usable = true;
            return f;
        }
        if (!S_ISLNK(st.st_mode)) {
            if (!S_ISREG(st.st_mode)) return refuse(f, kind_of(st.st_mode));
            f.usable = f.exists = true;
            f.st = st;
            return f;
        }
        if (!link_may_be_followed(f.path, st))
            return refuse(f, "is another user's link in a shared directory");
        if (!follow_link(&f.path)) return refuse(f, std::string("is a link that cannot be read: ") + std::strerror(errno));
    }
    return refuse(f, "is a loop of links");
}

int open_named_file(const NamedFile& file, int flags, mode_t mode)
{
    if (!file.usable) {
        errno = EINVAL;
        return -1;
    }
    int extra = O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW;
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
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}
