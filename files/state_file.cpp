#include "files/state_file.h"

#include <fcntl.h>
#include <locale.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/machine.h"
#include "engine/number_entry.h"
#include "engine/number_format.h"
#include "engine/version.h"
#include "engine/program_memory.h"
#include "files/file_system.h"
#include "files/named_file.h"
#include "files/state_file_internal.h"
#include "files/state_file_reader.h"

namespace {

const int PRECISION = 10;

// A real file is about 2 kB.  Reading stops here, so a huge state.log
// cannot exhaust memory.
const size_t MAX_FILE_BYTES = size_t{1} << 20;

// ------------------------------------------------------------- reading

// What resolve_name accepted, to its end or until more than limit bytes
// are read; 0, or the error number of the open or of a read (what came
// before it is kept).
int read_named_file(const NamedFile& file, size_t limit, std::string* out)
{
    int fd = open_named_file(file, O_RDONLY);
    if (fd < 0) return errno;
    int error = read_to_end(fd, limit, out);
    file_system.close(fd);
    return error;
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

struct NumberText {
    char text[E_TEXT_SIZE];
};

// Every value as the data log writes it: ten decimals, E form, a blank for
// the sign of a positive number.
NumberText number_text(double v)
{
    NumberText out;
    format_e(out.text, v, PRECISION, PositiveSign::blank);
    return out;
}

// The title as its one line can hold it: a line end inside would end the
// line there, and the next start would find the file damaged.
std::string title_for_its_line(const CalcState& state, std::string* notice)
{
    std::string title(state.program_title, strnlen(state.program_title, PROGRAM_TITLE_SIZE - 1));
    bool replaced = false;
    for (char& c : title)
        if (c == '\r' || c == '\n') {
            c = ' ';
            replaced = true;
        }
    if (replaced && notice) *notice = "title: line end replaced by a blank";
    return title;
}

// The file as the formats give it, with "\n" line ends.
std::string state_text(const Machine& m, const char* date_line, std::string* notice)
{
    const CalcState& state = m.calc;
    char date[26];
    std::snprintf(date, sizeof date, "%s", date_line);

    NumericLocale saved = use_c_numeric();
    std::string out;
    append_format(out, "MERO %s CALC STATE LOG - %s", MERO_VERSION, date);
    append_format(out, "STACK REGISTERS VALUES:\n");
    const char* const names[4] = {"X:", "Y:", "Z:", "T:"};
    const double stack[4] = {state.x, state.y, state.z, state.t};
    for (int i = 0; i < 4; ++i) append_format(out, "%s     %s\n", names[i], number_text(stack[i]).text);
    append_format(out, "LastX: %s\n", number_text(state.last_x).text);
    append_format(out, "MEMORY REGISTERS VALUES:\n");
    for (int i = 0; i < 10; ++i) append_format(out, "%i: %s\n", i, number_text(state.reg[i]).text);
    append_format(out, "PROGRAM TITLE: %s\n", title_for_its_line(state, notice).c_str());
    append_format(out, "PROGRAM INDEX AT ROW: %i\n", state.cur_row);
    append_format(out, "PROGRAM LAST ROW AT:  %i\n", state.last_row);
    append_format(out, "PROGRAM LIST: (keep the format RR- XX YY ZZ to avoid error in loading)\n");
    for (int row = 0; row < PROGRAM_ROWS; ++row) {
        char line[ROW_TEXT_SIZE];
        format_program_row(m.program, row, line);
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

const char STATE_FILE[] = "state.log";

std::string state_file_bytes(const Machine& m, const char* date_line, std::string* notice)
{
    return with_crlf(state_text(m, date_line, notice));
}

StateLoad load_unusable(const Fault& fault, Machine* into)
{
    StateLoad out;
    clear_program_of(*into);
    out.unread = true;
    out.fault.message = std::string(STATE_FILE) + " " + fault.message;
    return out;
}

StateLoad load_named(const NamedFile& file, Machine* into)
{
    StateLoad out;
    std::string bytes;
    int error = file.exists ? read_named_file(file, MAX_FILE_BYTES, &bytes) : 0;
    // Part of a file that could not be read whole is no state to go on from.
    if (error != 0) {
        out.unread = true;
        out.fault.message = std::string("cannot read ") + STATE_FILE + ": " + std::strerror(error);
    }
    if (!file.exists || error != 0) {
        clear_program_of(*into);
        return out;
    }
    bool too_long = bytes.size() > MAX_FILE_BYTES;
    if (too_long) bytes.resize(MAX_FILE_BYTES);
    Fault unclean;
    bool clean = read_state_text(bytes.data(), bytes.size(), into, &unclean);
    // A restored X was finished long ago: a digit must not extend it.
    take_x_as_result(into->calc);
    out.loaded = true;
    if (too_long)
        out.fault.message = std::string(STATE_FILE) + ": longer than 1 MiB";
    else if (!clean)
        out.fault.message = std::string(STATE_FILE) + ": " + unclean.message;
    return out;
}

StateLoad load_state_file(Machine* into)
{
    NamedFile file;
    Fault unusable;
    if (!resolve_name(STATE_FILE, NameUse::read, &file, &unusable)) return load_unusable(unusable, into);
    return load_named(file, into);
}
