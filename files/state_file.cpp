#include "files/state_file.h"

#include <fcntl.h>
#include <locale.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/calc_state.h"
#include "core/version.h"
#include "platform/platform.h"
#include "program/program_memory.h"

namespace {

const char STATE_FILE[] = "state.log";
const int PRECISION = 10;

// A real file is about 2 kB.  Reading stops here, so a huge state.log
// cannot exhaust memory.
const size_t MAX_FILE_BYTES = size_t{1} << 20;
// Longer words are cut off: only their beginning can matter to a number.
const size_t MAX_WORD = 79;

// ------------------------------------------------------------- reading

struct Span {
    const char* text;
    size_t size;
};

struct Reader {
    const char* pos;
    const char* end;
};

bool is_blank(char c) { return c == ' ' || c == '\t'; }
bool is_line_end(char c) { return c == '\n' || c == '\r'; }

void skip_blanks(Reader& r)
{
    while (r.pos < r.end && is_blank(*r.pos)) ++r.pos;
}

void skip_line_ends(Reader& r)
{
    while (r.pos < r.end && is_line_end(*r.pos)) ++r.pos;
}

// A word: a run of characters other than blanks, tabs and line ends,
// after skipping any of those.
bool read_word(Reader& r, Span* word)
{
    while (r.pos < r.end && (is_blank(*r.pos) || is_line_end(*r.pos))) ++r.pos;
    const char* start = r.pos;
    while (r.pos < r.end && !is_blank(*r.pos) && !is_line_end(*r.pos)) ++r.pos;
    *word = Span{start, static_cast<size_t>(r.pos - start)};
    return word->size > 0;
}

// The rest of the current line without its CR LF or LF; the line ends
// that follow (empty lines) are passed over.
bool read_rest_of_line(Reader& r, Span* line)
{
    if (r.pos >= r.end) return false;
    const char* start = r.pos;
    while (r.pos < r.end && *r.pos != '\n') ++r.pos;
    size_t size = static_cast<size_t>(r.pos - start);
    if (size > 0 && start[size - 1] == '\r') --size;
    *line = Span{start, size};
    skip_line_ends(r);
    return true;
}

// A whole line: a word read leaves the reader on the line end of its
// line, which belongs to that line, not to this one.
bool read_line(Reader& r, Span* line)
{
    skip_line_ends(r);
    return read_rest_of_line(r, line);
}

// from_chars reports a value beyond the double range without giving one.
// Words are at most MAX_WORD characters, so the mantissa alone cannot
// leave the range: a negative exponent means too small, otherwise too large.
double beyond_range(const char* first, const char* last)
{
    bool tiny = false;
    for (const char* p = first; p + 1 < last; ++p)
        if ((p[0] == 'e' || p[0] == 'E') && p[1] == '-') tiny = true;
    double magnitude = tiny ? 0.0 : HUGE_VAL;
    return *first == '-' ? -magnitude : magnitude;
}

// The longest leading part of the word that reads as a decimal number,
// 0 when there is none.  from_chars never looks at the locale and takes no
// hexadecimal; it reads "INF", "-INF" and "NAN" as the writer prints them.
double to_number(Span word)
{
    const char* first = word.text;
    const char* last = first + std::min(word.size, MAX_WORD);
    if (last - first >= 2 && first[0] == '+' && first[1] != '-' && first[1] != '+') ++first;
    double value = 0.0;
    auto [end, error] = std::from_chars(first, last, value);
    if (error == std::errc::result_out_of_range) return beyond_range(first, end);
    return error == std::errc() ? value : 0.0;
}

int16_t clamp_row(long row) { return static_cast<int16_t>(std::clamp(row, 0L, long{PROGRAM_ROWS - 1})); }

// Optional sign and digits, 0 when there are none.  Saturates far
// outside the rows; the caller clamps.
int16_t to_row(Span word)
{
    const char* p = word.text;
    const char* end = p + word.size;
    bool negative = p < end && *p == '-';
    if (p < end && (*p == '-' || *p == '+')) ++p;
    int value = 0;
    for (; p < end && *p >= '0' && *p <= '9'; ++p) value = std::min(value * 10 + (*p - '0'), 1000);
    return static_cast<int16_t>(negative ? -value : value);
}

// "X:     1.0000000000E+00": the name is not looked at.
void read_named_value(Reader& r, double* value)
{
    Span name, number;
    if (read_word(r, &name) && read_word(r, &number)) *value = to_number(number);
}

// "PROGRAM TITLE: text": the title is the rest of this line only, so an
// empty title does not take the next line for itself.
void read_title(Reader& r)
{
    Span word, title;
    if (!read_word(r, &word) || !read_word(r, &word)) return;
    skip_blanks(r);
    if (!read_rest_of_line(r, &title)) return;
    size_t size = std::min(title.size, size_t{PROGRAM_TITLE_SIZE - 1});
    std::memcpy(calc.program_title, title.text, size);
    calc.program_title[size] = '\0';
}

// "PROGRAM INDEX AT ROW: n": the fifth word is the number.
void read_row_number(Reader& r, int16_t* row)
{
    Span word;
    for (int i = 0; i < 5; ++i)
        if (!read_word(r, &word)) return;
    *row = to_row(word);
}

void copy_pair(char field[3], const char* text)
{
    field[0] = text[0];
    field[1] = text[1];
    field[2] = '\0';
}

// The fields sit at fixed places counted from the end of the line, so a
// row whose blank prefixes were skipped with the leading blanks still
// puts its key into ZZ.
void store_row_fields(int row, Span line)
{
    char fields[3][3] = {"  ", "  ", "  "};
    const char* s = line.text;
    size_t n = line.size;
    if (n == 1) {
        fields[2][0] = s[0];
        fields[2][1] = '\0';
    }
    if (n >= 2) copy_pair(fields[2], s + n - 2);
    if (n >= 5) copy_pair(fields[1], s + n - 5);
    if (n >= 8) copy_pair(fields[0], s + n - 8);
    for (int f = 0; f < 3; ++f) set_program_field(row, f, fields[f]);
}

bool same_text(Span span, const char* text)
{
    return span.size == std::strlen(text) && std::memcmp(span.text, text, span.size) == 0;
}

// "RR- XX YY ZZ": the label is not looked at; rows fill in file order.
// A hand-typed list may be shorter than 99 rows: its closing line ends
// the list instead of becoming a row.
bool read_program_row(Reader& r, int row)
{
    Span label, line;
    if (!read_word(r, &label)) return false;
    skip_blanks(r);
    if (!read_rest_of_line(r, &line)) return false;
    if (same_text(label, "END") && same_text(line, "STATE FILE")) return false;
    store_row_fields(row, line);
    return true;
}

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
std::string state_text()
{
    char date[26] = "\n";
    if (platform) platform->date_text(date);
    date[25] = '\0';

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

bool fail(char* reason, size_t reason_size, const char* what, const std::string& path, int error)
{
    if (reason && reason_size > 0)
        std::snprintf(reason, reason_size, "%s %s: %s", what, path.c_str(), std::strerror(error));
    return false;
}

std::string directory_of(const std::string& path)
{
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The file the name finally stands for: a symbolic link (or a chain of
// them) is followed, so the new content replaces the link's target and the
// link keeps working.  The target need not exist yet.
bool resolve_target(std::string* path, int* error)
{
    *path = STATE_FILE;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (lstat(path->c_str(), &st) != 0) {
            *error = errno;
            return errno == ENOENT;
        }
        if (!S_ISLNK(st.st_mode)) return true;
        char link[4096];
        ssize_t size = readlink(path->c_str(), link, sizeof link - 1);
        if (size < 0) {
            *error = errno;
            return false;
        }
        link[size] = '\0';
        *path = link[0] == '/' ? std::string(link) : directory_of(*path) + "/" + link;
    }
    *error = ELOOP;
    return false;
}

// The new file gets the old one's permissions, or those a plain create would give.
mode_t permissions_for(const std::string& target)
{
    struct stat st {};
    if (stat(target.c_str(), &st) == 0) return st.st_mode & 07777;
    mode_t mask = umask(0);
    umask(mask);
    return static_cast<mode_t>(0666 & ~mask);
}

bool write_all(int fd, const std::string& bytes, int* error)
{
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t wrote = write(fd, bytes.data() + done, bytes.size() - done);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) {
            *error = wrote < 0 ? errno : EIO;
            return false;
        }
        done += static_cast<size_t>(wrote);
    }
    return true;
}

// Fills the temporary file and puts it on disk; on failure tells which
// step failed and why.
bool fill_temp_file(int fd, const std::string& target, const char** what, int* error)
{
    *what = "cannot set permissions of";
    if (fchmod(fd, permissions_for(target)) != 0) {
        *error = errno;
        return false;
    }
    *what = "cannot write";
    if (!write_all(fd, with_crlf(state_text()), error)) return false;
    if (fsync(fd) != 0) {
        *error = errno;
        return false;
    }
    return true;
}

// The rename itself must reach the disk too; a file system that cannot
// sync a directory still has the complete new file in place.
void sync_directory(const std::string& directory)
{
    int fd = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

}  // namespace

void load_state_file()
{
    std::vector<char> bytes;
    if (!read_file_bytes(bytes)) {
        clear_program();
        return;
    }
    // Rows the file does not reach stay filler rows; the pointer keeps
    // its value until it is read.
    int16_t cur_row = calc.cur_row;
    int16_t last_row = calc.last_row;
    clear_program();
    calc.cur_row = cur_row;
    calc.last_row = last_row;

    Reader r{bytes.data(), bytes.data() + bytes.size()};
    Span ignored;
    read_line(r, &ignored);  // version and date
    read_line(r, &ignored);  // "STACK REGISTERS VALUES:"
    for (double* value : {&calc.x, &calc.y, &calc.z, &calc.t, &calc.last_x}) read_named_value(r, value);
    read_line(r, &ignored);  // "MEMORY REGISTERS VALUES:"
    for (double& value : calc.reg) read_named_value(r, &value);
    read_title(r);
    read_row_number(r, &calc.cur_row);
    read_row_number(r, &calc.last_row);
    read_line(r, &ignored);  // list header
    read_line(r, &ignored);  // row 0, always blank
    for (int row = 1; row < PROGRAM_ROWS && read_program_row(r, row); ++row) {
    }
    // Whatever the file says, the pointer stays within the rows; it may
    // stand beyond the last row, as after GTO . nn.
    calc.cur_row = clamp_row(calc.cur_row);
    calc.last_row = clamp_row(calc.last_row);
}

bool save_state_file(char* reason, size_t reason_size)
{
    if (reason && reason_size > 0) reason[0] = '\0';
    std::string target;
    int error = 0;
    if (!resolve_target(&target, &error)) return fail(reason, reason_size, "cannot follow", STATE_FILE, error);

    // Written beside the target and renamed over it: the old file stays
    // whole until the new one is complete on disk.
    std::string directory = directory_of(target);
    std::string temp = target + ".tmp-XXXXXX";
    int fd = mkstemp(temp.data());
    if (fd < 0) return fail(reason, reason_size, "cannot create a file in", directory, errno);

    const char* what = "";
    bool ok = fill_temp_file(fd, target, &what, &error);
    if (close(fd) != 0 && ok) {
        ok = false;
        what = "cannot write";
        error = errno;
    }
    if (!ok) {
        unlink(temp.c_str());
        return fail(reason, reason_size, what, temp, error);
    }
    if (rename(temp.c_str(), target.c_str()) != 0) {
        error = errno;
        unlink(temp.c_str());
        return fail(reason, reason_size, "cannot replace", target, error);
    }
    sync_directory(directory);
    return true;
}
