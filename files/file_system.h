// Every file-system call the calculator makes, as one table of operations.
// The program uses the system's own; tests swap single entries to make a
// call fail (no space, I/O error, a short write) without needing root.
#pragma once
#include <dirent.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <string>

struct FileSystem {
    int (*open)(const char* path, int flags, mode_t mode);
    int (*close)(int fd);
    ssize_t (*read)(int fd, void* buffer, size_t size);
    ssize_t (*write)(int fd, const void* buffer, size_t size);
    ssize_t (*pwrite)(int fd, const void* buffer, size_t size, off_t offset);
    off_t (*lseek)(int fd, off_t offset, int whence);
    int (*dup2)(int fd, int new_fd);
    // As fcntl with an integer argument (F_DUPFD_CLOEXEC, F_GETFL, F_SETFL).
    int (*fcntl)(int fd, int command, int argument);
    int (*fsync)(int fd);
    int (*ftruncate)(int fd, off_t size);
    // As posix_fallocate: 0 or an error number, errno untouched.
    int (*fallocate)(int fd, off_t offset, off_t size);
    int (*fstat)(int fd, struct stat* out);
    int (*lstat)(const char* path, struct stat* out);
    int (*stat)(const char* path, struct stat* out);
    int (*mkdir)(const char* path, mode_t mode);
    int (*chdir)(const char* path);
    int (*fchdir)(int fd);
    char* (*getcwd)(char* buffer, size_t size);
    int (*fchmod)(int fd, mode_t mode);
    int (*fchown)(int fd, uid_t owner, gid_t group);
    mode_t (*umask)(mode_t mask);
    int (*mkstemp)(char* path_template);
    int (*rename)(const char* from, const char* to);
    // As rename, but fails with EEXIST rather than replace a file at `to`.
    int (*rename_new)(const char* from, const char* to);
    int (*link)(const char* from, const char* to);
    int (*unlink)(const char* path);
    ssize_t (*readlink)(const char* path, char* buffer, size_t size);
    // Whether the effective user may write the file (faccessat, AT_EACCESS).
    int (*can_write)(const char* path);
    // The same for the directory open on fd (O_PATH will do).
    int (*can_write_directory)(int fd);
    int (*flock)(int fd, int operation);
    DIR* (*opendir)(const char* path);
    struct dirent* (*readdir)(DIR* dir);
    int (*closedir)(DIR* dir);
    uid_t (*geteuid)();
    gid_t (*getegid)();
};

extern FileSystem file_system;

// The system's own calls in every entry; a test that swapped some puts
// them back with file_system = real_file_system.
extern const FileSystem real_file_system;

// The whole of a transfer through the table: a call interrupted by a
// signal is made again, a short one goes on from where it stopped.
struct Transfer {
    size_t done;  // bytes moved
    int error;    // 0, or the error number that stopped it
};

// All of data, or the error that stopped it (EIO for a write of nothing).
Transfer write_fully(int fd, const void* data, size_t size);
// As write_fully, at offset in the file, leaving its position alone.
Transfer write_fully_at(int fd, const void* data, size_t size, off_t offset);
// Appends what fd holds to out until its end, or until out is longer than
// limit; 0, or the error number of a read (what came before it is kept).
int read_to_end(int fd, size_t limit, std::string* out);
