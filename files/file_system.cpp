#include "files/file_system.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace {

int open_file(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }
int fallocate_file(int fd, off_t offset, off_t size) { return ::posix_fallocate(fd, offset, size); }
int can_write_file(const char* path) { return ::faccessat(AT_FDCWD, path, W_OK, AT_EACCESS); }
int make_temp(char* path_template) { return ::mkostemp(path_template, O_CLOEXEC); }

// Where the file system cannot rename without replacing, a link and an
// unlink do the same.
int rename_to_new_name(const char* from, const char* to)
{
    if (::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return -1;
    if (::link(from, to) != 0) return -1;
    return ::unlink(from);
}

const FileSystem real_file_system = {
    open_file, ::close,     ::read,     ::write,      ::pwrite,   ::fsync,   ::ftruncate, fallocate_file,
    ::fstat,   ::lstat,     ::fchmod,   ::fchown,     make_temp,  ::rename,  rename_to_new_name, ::link,
    ::unlink,  ::readlink,  can_write_file, ::flock,  ::opendir,  ::readdir, ::closedir,  ::geteuid,  ::getegid,
};

}  // namespace

FileSystem file_system = real_file_system;

void use_real_file_system() { file_system = real_file_system; }
