#include "files/state_file.h"

#include <fcntl.h>
#include <locale.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/calc_state.h"
#include "engine/version.h"
#include "files/atomic_file.h"
#include "files/state_file_reader.h"
#include "engine/program_memory.h"

namespace {

const char STATE_FILE[] = "state.log";
const int PRECISION = 10;

// A real file is about 2 kB.  Reading stops here, so a huge state.log
// cannot exhaust memory.
const size_t MAX_FILE_BYTES = size_t{1} << 20;

// ------------------------------------------------------------- reading

// Only a regular file is read, and it is opened without blocking: a FIFO
// or a device called state.log must not hang the start.
bool read_file_bytes(std::vector<char>& bytes)
{
    int fd = open(STATE_FILE, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    bool regular = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    char chunk[4096];
    while (regular && bytes.size() < MAX_FILE_BYTES) {
        ssize_t got = read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        size_t take = std::min(static_cast<size_t>(got), MAX_FILE_BYTES - bytes.size());
        bytes.insert(bytes.end(), chunk, chunk + take);
    }
    close(fd);
    return regular;
}

// ------------------------------------------------------------- writing

void append_format(std::string& out, const char* format, ...) __attribute__((format(printf, 2, 3)));

void append_format(std::string& out, const char* format, ...)
{
    char text[256];
    va_list args;
    va_start(args, format);
    int size = std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    if (size > 0) out.append(text, std::min(static_cast<size_t>(size), sizeof text - 1));
}

// Numbers are written with a decimal point even if a locale with a decimal
// comma should ever be active.
struct NumericLocale {
    locale_t c_numeric;
    locale_t previous;
};

NumericLocale use_c_numeric()
{
    locale_t c_numeric = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(0));
    return NumericLocale{c_numeric, c_numeric ? uselocale(c_numeric) : static_cast<locale_t>(0)};
}

void restore_numeric(NumericLocale saved)
{
    if (!saved.c_numeric) return;
    uselocale(saved.previous);
    freelocale(saved.c_numeric);
}

// The file as the formats give it, with "\n" line ends.
std::string state_text(const char* date_line)
{
    char date[26];
    std::snprintf(date, sizeof date, "%s", date_line);

    NumericLocale saved = use_c_numeric();
    std::string out;
    append_format(out, "MERO %s CALC STATE LOG - %s", MERO_VERSION, date);
    append_format(out, "STACK REGISTERS VALUES:\n");
    const char* const names[4] = {"X:", "Y:", "Z:", "T:"};
    const double stack[4] = {calc.x, calc.y, calc.z, calc.t};
    for (int i = 0; i < 4; ++i) append_format(out, "%s     % 1.*E\n", names[i], PRECISION, stack[i]);
    append_format(out, "LastX: % 1.*E\n", PRECISION, calc.last_x);
    append_format(out, "MEMORY REGISTERS VALUES:\n");
    for (int i = 0; i < 10; ++i) append_format(out, "%i: % 1.*E\n", i, PRECISION, calc.reg[i]);
    append_format(out, "PROGRAM TITLE: %.*s\n", PROGRAM_TITLE_SIZE - 1, calc.program_title);
    append_format(out, "PROGRAM INDEX AT ROW: %i\n", calc.cur_row);
    append_format(out, "PROGRAM LAST ROW AT:  %i\n", calc.last_row);
    append_format(out, "PROGRAM LIST: (keep the format RR- XX YY ZZ to avoid error in loading)\n");
    for (int row = 0; row < PROGRAM_ROWS; ++row) {
        char line[ROW_TEXT_SIZE];
        format_program_row(row, line);
        append_format(out, "%s\n", line);
    }
    append_format(out, "END STATE FILE");
    restore_numeric(saved);
    return out;
}

// CR LF on disk, as a text file of the calculator's own system has it.
std::string with_crlf(const std::string& text)
{
    std::string out;
    out.reserve(text.size() + 128);
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

}  // namespace

void load_state_file()
{
    std::vector<char> bytes;
    if (!read_file_bytes(bytes)) {
        clear_program();
        return;
    }
    read_state_text(bytes.data(), bytes.size());
}

bool save_state_file(const char* date_line, char* reason, size_t reason_size)
{
    std::string text = with_crlf(state_text(date_line));
    return replace_file_atomically(STATE_FILE, text.data(), text.size(), reason, reason_size);
}
