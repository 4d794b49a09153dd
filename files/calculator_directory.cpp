#include "files/calculator_directory.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "files/file_system.h"
#include "text/quoted_text.h"

CalculatorDirectory calculator_directory;

namespace {

bool refusal(const std::string& path, const std::string& why, Fault* fault)
{
    *fault = Fault{0, "cannot use " + quoted_name(path) + " as the directory: " + why};
    return false;
}

// Each missing directory on the way, the last included; 0 or an errno.
int make_directories(const std::string& path)
{
    for (size_t end = path.find('/', 1);; end = path.find('/', end + 1)) {
        std::string part = path.substr(0, end);
        if (!part.empty() && file_system.mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return errno;
        if (end == std::string::npos) return 0;
    }
}

// The directory open on fd, whatever its name leads to by now: what is
// checked is what is entered.
bool enter_opened(int fd, const std::string& path, bool creating, Fault* fault)
{
    struct stat st;
    if (file_system.fstat(fd, &st) != 0) return refusal(path, std::strerror(errno), fault);
    if (!S_ISDIR(st.st_mode)) return refusal(path, "not a directory", fault);
    // Another user's files would be left owned by the wrong user, or be
    // theirs to change under this calculator.
    if (st.st_uid != file_system.geteuid()) return refusal(path, "another user's directory", fault);
    if (creating && file_system.can_write_directory(fd) != 0) return refusal(path, std::strerror(errno), fault);
    if (file_system.fchdir(fd) != 0) return refusal(path, std::strerror(errno), fault);
    calculator_directory.entered_name = path;
    return true;
}

}  // namespace

bool enter_calculator_directory(const std::string& path, bool creating, DirectoryEntry* entry, Fault* fault)
{
    *entry = DirectoryEntry::entered;
    // O_PATH: a directory that may be searched but not listed is entered too.
    const int flags = O_PATH | O_CLOEXEC;
    int fd = file_system.open(path.c_str(), flags, 0);
    if (fd < 0) {
        if (errno != ENOENT) return refusal(path, std::strerror(errno), fault);
        if (!creating) {
            *entry = DirectoryEntry::missing;
            return true;
        }
        if (int error = make_directories(path)) return refusal(path, std::strerror(error), fault);
        fd = file_system.open(path.c_str(), flags, 0);
        if (fd < 0) return refusal(path, std::strerror(errno), fault);
    }
    bool entered = enter_opened(fd, path, creating, fault);
    file_system.close(fd);
    return entered;
}

const std::string& calculator_directory_name() { return calculator_directory.entered_name; }
