/*
 * Routes every file-system call through one table of function pointers, file_system, which starts
 * as a copy of real_file_system; each entry is the system call itself or a thin wrapper giving it
 * the table's shape. The transfer helpers below call only through file_system, so an entry swapped
 * in the table reaches them too. write_fully, write_fully_at and read_to_end share one retry loop,
 * keep_going, which repeats a call cut short by a signal and resumes a short one from where it
 * stopped.
 */
#include "files/file_system.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace {

int open_file(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }
int control_file(int fd, int command, int argument) { return ::fcntl(fd, command, argument); }
int fallocate_file(int fd, off_t offset, off_t size) { return ::posix_fallocate(fd, offset, size); }
// AT_EACCESS checks with the effective user and group, as open would, not with the real ones.
int can_write_file(const char* path) { return ::faccessat(AT_FDCWD, path, W_OK, AT_EACCESS); }
int can_write_open_directory(int fd) { return ::faccessat(fd, ".", W_OK, AT_EACCESS); }
int make_temp(char* path_template) { return ::mkostemp(path_template, O_CLOEXEC); }

// Where the file system cannot rename without replacing, a link and an
// unlink do the same.
int rename_to_new_name(const char* from, const char* to)
{
    // Only EINVAL (a file system without RENAME_NOREPLACE) and ENOSYS (a kernel without renameat2)
    // fall back; link fails with EEXIST when `to` exists, so the fallback never replaces a file
    // either.
    if (::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return -1;
    if (::link(from, to) != 0) return -1;
    return ::unlink(from);
}

}  // namespace

const FileSystem real_file_system = {
    .open = open_file,
    .close = ::close,
    .read = ::read,
    .write = ::write,
    .pwrite = ::pwrite,
    .lseek = ::lseek,
    .dup2 = ::dup2,
    .fcntl = control_file,
    .fsync = ::fsync,
    .ftruncate = ::ftruncate,
    .fallocate = fallocate_file,
    .fstat = ::fstat,
    .lstat = ::lstat,
    .stat = ::stat,
    .mkdir = ::mkdir,
    .chdir = ::chdir,
    .fchdir = ::fchdir,
    .getcwd = ::getcwd,
    .fchmod = ::fchmod,
    .fchown = ::fchown,
    .umask = ::umask,
    .mkstemp = make_temp,
    .rename = ::rename,
    .rename_new = rename_to_new_name,
    .link = ::link,
    .unlink = ::unlink,
    .readlink = ::readlink,
    .can_write = can_write_file,
    .can_write_directory = can_write_open_directory,
    .flock = ::flock,
    .opendir = ::opendir,
    .readdir = ::readdir,
    .closedir = ::closedir,
    .geteuid = ::geteuid,
    .getegid = ::getegid,
};

FileSystem file_system = real_file_system;

namespace {

// The one loop of every transfer: step(done) moves some of what is left
// after done bytes.  A call that moves nothing ends it.
template <typename Step>
Transfer keep_going(size_t size, Step step)
{
    Transfer t{0, 0};
    while (t.done < size) {
        ssize_t n = step(t.done);
        // A signal stopped the call before it moved anything, so it is asked again; a return of 0
        // ends the loop with error 0, which for read means the end of the file.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) t.error = errno;
        if (n <= 0) break;
        t.done += static_cast<size_t>(n);
    }
    return t;
}

// A write that moves nothing will not move more when asked again.
Transfer written(Transfer t, size_t size)
{
    if (t.done < size && t.error == 0) t.error = EIO;
    return t;
}

}  // namespace

Transfer write_fully(int fd, const void* data, size_t size)
{
    const char* bytes = static_cast<const char*>(data);
    auto step = [&](size_t done) { return file_system.write(fd, bytes + done, size - done); };
    return written(keep_going(size, step), size);
}

Transfer write_fully_at(int fd, const void* data, size_t size, off_t offset)
{
    const char* bytes = static_cast<const char*>(data);
    auto step = [&](size_t done) {
        // The offset advances by done, so a resumed pwrite continues exactly where the short one
        // stopped.
        return file_system.pwrite(fd, bytes + done, size - done, offset + static_cast<off_t>(done));
    };
    return written(keep_going(size, step), size);
}

int read_to_end(int fd, size_t limit, std::string* out)
{
    constexpr size_t CHUNK = 65536;
    // Example, limit 65536: a full first chunk leaves size 65536, not above the limit, so another
    // read follows; one more byte makes 65537, a short chunk ends the loop and the caller sees the
    // size above the limit. The string can end up to one chunk past limit.
    while (out->size() <= limit) {
        size_t start = out->size();
        out->resize(start + CHUNK);
        auto step = [&](size_t done) { return file_system.read(fd, out->data() + start + done, CHUNK - done); };
        Transfer got = keep_going(CHUNK, step);
        out->resize(start + got.done);
        if (got.error != 0 || got.done < CHUNK) return got.error;
    }
    return 0;
}
