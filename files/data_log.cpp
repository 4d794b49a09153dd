#include "files/data_log.h"

#include <cstdio>

#include "engine/buttons.h"
#include "engine/calc_state.h"
#include "engine/version.h"

namespace {

// The log is the standard error stream reopened onto data.log, so maths
// library reports land between the button lines.
bool log_open = false;

// The file is CR LF on disk whatever the host's line end is.
void write_line(const char* text)
{
    std::fputs(text, stderr);
    std::fputs("\r\n", stderr);
}

}  // namespace

void open_data_log(const char* date_line)
{
    char date[26];
    std::snprintf(date, sizeof date, "%s", date_line);
    for (char* p = date; *p; ++p)
        if (*p == '\n') *p = '\0';

    if (!std::freopen("data.log", "w", stderr)) return;
    log_open = true;

    char header[80];
    std::snprintf(header, sizeof header, "MERO %s DATALOG - %s", MERO_VERSION, date);
    write_line(header);
    write_line("Calc buttons pressed, meaning and stack or calc error, if any");
    write_line("BUTTON\tMEAN\tX:\t\t\tY:\t\t\tZ:\t\t\tT:\t\t\tLastX:");
}

void log_button(int button, bool second)
{
    if (!log_open || !is_button(button)) return;
    const char* name = second ? second_name(button) : primary_name(button);
    std::fprintf(stderr, "%i\t%s\t% 1.*E\t% 1.*E\t% 1.*E\t% 1.*E\t% 1.*E\r\n", button_keycode[button], name,
                 10, calc.x, 10, calc.y, 10, calc.z, 10, calc.t, 10, calc.last_x);
}

void close_data_log()
{
    if (!log_open) return;
    std::fputs("END LOG FILE", stderr);
    std::fclose(stderr);
    log_open = false;
}
