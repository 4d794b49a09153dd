// Every file-system call the calculator makes, as one table of operations.
// The program uses the system's own; tests swap single entries to make a
// call fail (no space, I/O error, a short write) without needing root.
#pragma once
#include <dirent.h>
#include <sys/stat.h>
#include <sys/types.h>

struct FileSystem {
    int (*open)(const char* path, int flags, mode_t mode);
    int (*close)(int fd);
    ssize_t (*read)(int fd, void* buffer, size_t size);
    ssize_t (*write)(int fd, const void* buffer, size_t size);
    ssize_t (*pwrite)(int fd, const void* buffer, size_t size, off_t offset);
    int (*fsync)(int fd);
    int (*ftruncate)(int fd, off_t size);
    // As posix_fallocate: 0 or an error number, errno untouched.
    int (*fallocate)(int fd, off_t offset, off_t size);
    int (*fstat)(int fd, struct stat* out);
    int (*lstat)(const char* path, struct stat* out);
    int (*fchmod)(int fd, mode_t mode);
    int (*fchown)(int fd, uid_t owner, gid_t group);
    int (*mkstemp)(char* path_template);
    int (*rename)(const char* from, const char* to);
    // As rename, but fails with EEXIST rather than replace a file at `to`.
    int (*rename_new)(const char* from, const char* to);
    int (*link)(const char* from, const char* to);
    int (*unlink)(const char* path);
    ssize_t (*readlink)(const char* path, char* buffer, size_t size);
    // Whether the effective user may write the file (faccessat, AT_EACCESS).
    int (*can_write)(const char* path);
    int (*flock)(int fd, int operation);
    DIR* (*opendir)(const char* path);
    struct dirent* (*readdir)(DIR* dir);
    int (*closedir)(DIR* dir);
    uid_t (*geteuid)();
    gid_t (*getegid)();
};

extern FileSystem file_system;

// Puts the system's own calls back in every entry.
void use_real_file_system();
