#include "files/set_aside.h"

#include <cerrno>

#include "files/file_system.h"

namespace {

// Far more than anyone keeps; beyond it something is wrong.
constexpr int MAX_NUMBER = 999;

}  // namespace

std::string set_aside(const std::string& path, const std::string& suffix)
{
    for (int number = 0; number <= MAX_NUMBER; ++number) {
        std::string name = path + suffix;
        if (number > 0) name.append(".").append(std::to_string(number));
        if (file_system.rename_new(path.c_str(), name.c_str()) == 0) return name;
        if (errno != EEXIST) return "";
    }
    errno = EEXIST;
    return "";
}
