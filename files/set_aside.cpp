/*
 * Moves a file aside with a rename that will not replace an existing name, trying path + suffix
 * first and then numbered names. A taken name moves on to the next number; any other error, or
 * running past 999, ends with a fault quoting the last error.
 */
#include "files/set_aside.h"

#include <cerrno>
#include <cstring>

#include "files/file_system.h"
#include "text/quoted_text.h"

namespace {

// Far more than anyone keeps; beyond it something is wrong.
constexpr int MAX_NUMBER = 999;

}  // namespace

bool set_aside(const std::string& path, const std::string& suffix, std::string* kept, Fault* fault)
{
    int error = EEXIST;
    for (int number = 0; number <= MAX_NUMBER; ++number) {
        std::string name = path + suffix;
        // With suffix ".bad", number 0 gives state.log.bad and number 2 gives state.log.bad.2;
        // ".0" is never written.
        if (number > 0) name.append(".").append(std::to_string(number));
        if (file_system.rename_new(path.c_str(), name.c_str()) == 0) {
            *kept = name;
            return true;
        }
        error = errno;
        if (error != EEXIST) break;
    }
    *fault = Fault{0, "cannot be kept as " + quoted_name(path) + suffix + " (" + std::strerror(error) + ")"};
    return false;
}
