#include "files/data_log.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>

#include "engine/buttons.h"
#include "engine/number_format.h"
#include "engine/version.h"
#include "files/column_text.h"
#include "files/file_system.h"
#include "files/named_file.h"

namespace {

const char LOG_NAME[] = "data.log";
const char END_TEXT[] = "END LOG FILE";
constexpr size_t FLUSH_AT = 65536;
constexpr size_t MAX_LINE = 256;  // a press line: keycode, name, five numbers
constexpr int PRECISION = 10;

struct Log {
    int fd = -1;               // the file, also the standard error stream
    int saved_stderr = -1;     // the stream as it was, put back at the close
    std::string path;          // the file itself: data.log or the end of its links
    uint64_t limit = 0;        // a file's size beyond which the next one begins
    uint64_t size = 0;         // bytes of the current file, buffered ones included
    bool has_presses = false;  // the current file holds a press line
    char date[26] = "";        // the session's start, for every file's header
    bool stop_unsaid = false;  // logging stopped on a write error, and nobody was told yet
    Fault stop;                // why it stopped
};

// Lines wait here until the calculator waits or the buffer is full.
struct Buffer {
    char bytes[FLUSH_AT + MAX_LINE];
    size_t used = 0;
};

// The one data log of the session.
struct Logging {
    Log log;
    Buffer buffer;    // lines not yet written
    LastTexts texts;  // of the current file's last press line; empty in a new file
} logging;

void stop_logging(int error);

// What a failed write left of a line at the end of the file is taken
// off again: the log keeps only whole lines.
void drop_partial_line(size_t written)
{
    size_t keep = written;
    while (keep > 0 && !(keep >= 2 && logging.buffer.bytes[keep - 2] == '\r' && logging.buffer.bytes[keep - 1] == '\n'))
        --keep;
    if (keep == written) return;
    off_t end = file_system.lseek(logging.log.fd, 0, SEEK_CUR);
    off_t cut = static_cast<off_t>(written - keep);
    if (end >= cut) file_system.ftruncate(logging.log.fd, end - cut);
}

void write_out()
{
    Transfer out = write_fully(logging.log.fd, logging.buffer.bytes, logging.buffer.used);
    if (out.error != 0) {
        drop_partial_line(out.done);
        stop_logging(out.error);
        return;
    }
    logging.buffer.used = 0;
}

void added(size_t n)
{
    logging.buffer.used += n;
    logging.log.size += n;
    if (logging.buffer.used >= FLUSH_AT) write_out();
}

void append(const char* text, size_t n)
{
    while (n > 0) {
        size_t take = std::min(n, sizeof logging.buffer.bytes - logging.buffer.used);
        std::memcpy(logging.buffer.bytes + logging.buffer.used, text, take);
        added(take);
        if (logging.log.fd < 0) return;
        text += take;
        n -= take;
    }
}

// The line of one press, straight into the buffer: no printf on the way.
size_t write_press_line(char* out, ButtonId button, bool second, const StackAfter& stack, LastTexts& texts)
{
    const char* name = second ? second_name(button) : primary_name(button);
    char* p = std::to_chars(out, out + 8, button_keycode[button]).ptr;
    *p++ = '\t';
    size_t n = std::strlen(name);
    std::memcpy(p, name, n);
    p += n;
    const double values[LOG_COLUMNS] = {stack.x, stack.y, stack.z, stack.t, stack.last_x};
    for (int c = 0; c < LOG_COLUMNS; ++c) {
        *p++ = '\t';
        p += column_format_e(texts, c, p, values[c], PRECISION);
    }
    *p++ = '\r';
    *p++ = '\n';
    return static_cast<size_t>(p - out);
}

// The file is CR LF on disk whatever the host's line end is.
void append_line(const char* text)
{
    append(text, std::strlen(text));
    append("\r\n", 2);
}

// The standard error stream follows the log, so maths library reports
// land between the button lines; it never writes onto the screen.  0, or
// the error that left the stream where it was: fd is closed either way,
// and the log must then not go to the stream.
int take_stderr(int fd)
{
    int moved = fd;
    if (fd != STDERR_FILENO) {
        do moved = file_system.dup2(fd, STDERR_FILENO);
        while (moved < 0 && errno == EINTR);
    }
    int error = moved < 0 ? errno : 0;
    if (fd != STDERR_FILENO) file_system.close(fd);
    if (error == 0) logging.log.fd = STDERR_FILENO;
    return error;
}

// A file no line could reach is taken away again: left empty, the next
// session would rotate it over the log before it.
void drop_new_file() { file_system.unlink(logging.log.path.c_str()); }

void release_stderr()
{
    if (logging.log.saved_stderr >= 0) {
        file_system.dup2(logging.log.saved_stderr, STDERR_FILENO);
        file_system.close(logging.log.saved_stderr);
        logging.log.saved_stderr = -1;
    }
    logging.log.fd = -1;
}

void stop_logging(int error)
{
    logging.log.stop = Fault{0, std::string(LOG_NAME) + ": " + std::strerror(error) + "; logging stopped"};
    logging.log.stop_unsaid = true;
    logging.buffer.used = 0;
    // Nothing more can go to the file, and the screen must not get it either.
    int null_fd = file_system.open("/dev/null", O_WRONLY | O_CLOEXEC, 0);
    if (null_fd >= 0) {
        file_system.dup2(null_fd, STDERR_FILENO);
        file_system.close(null_fd);
    }
    if (logging.log.saved_stderr >= 0) file_system.close(logging.log.saved_stderr);
    logging.log.saved_stderr = -1;
    logging.log.fd = -1;
}

void write_header()
{
    char header[80];
    std::snprintf(header, sizeof header, "MERO %s DATALOG - %s", MERO_VERSION, logging.log.date);
    append_line(header);
    append_line("Calc buttons pressed, meaning and stack or calc error, if any");
    append_line("BUTTON\tMEAN\tX:\t\t\tY:\t\t\tZ:\t\t\tT:\t\t\tLastX:");
}

// A new, empty file at the log's path; a name that appeared meanwhile is
// not used.
int create_log_file()
{
    NamedFile fresh;
    fresh.path = logging.log.path;
    return open_named_file(fresh, O_WRONLY, 0666);
}

// The full file becomes data.log.1 and a new one begins.
void start_next_file()
{
    append(END_TEXT, sizeof END_TEXT - 1);
    write_out();
    if (logging.log.fd < 0) return;
    if (file_system.rename(logging.log.path.c_str(), (logging.log.path + ".1").c_str()) != 0) {
        stop_logging(errno);
        return;
    }
    int fd = create_log_file();
    if (fd < 0) {
        stop_logging(errno);
        return;
    }
    // The stream is still the full file, data.log.1 now.
    if (int error = take_stderr(fd)) {
        drop_new_file();
        stop_logging(error);
        return;
    }
    logging.log.size = 0;
    logging.log.has_presses = false;
    logging.texts = LastTexts{};
    write_header();
}

bool problem(Fault* fault, const std::string& why)
{
    *fault = Fault{0, why + "; no data log this session"};
    return false;
}

bool problem(Fault* fault, const char* what, int error)
{
    return problem(fault, std::string(LOG_NAME) + " " + what + ": " + std::strerror(error));
}

}  // namespace

bool open_data_log(const char* date_line, uint64_t limit, Fault* fault)
{
    logging.log = Log{};
    logging.buffer.used = 0;
    logging.texts = LastTexts{};
    if (limit == 0) return true;
    logging.log.limit = limit;
    std::snprintf(logging.log.date, sizeof logging.log.date, "%s", date_line);
    for (char* p = logging.log.date; *p; ++p)
        if (*p == '\n') *p = '\0';

    NamedFile file;
    if (Fault unusable; !resolve_name(LOG_NAME, NameUse::write, &file, &unusable)) {
        *fault = Fault{0, std::string(LOG_NAME) + " " + unusable.message + ": no data log this session"};
        return false;
    }
    logging.log.path = file.path;
    // The previous session's log is kept, never truncated: if it cannot
    // move aside, this session goes without.
    if (file.exists) {
        if (file_system.rename(file.path.c_str(), (file.path + ".1").c_str()) != 0)
            return problem(fault, std::string("cannot rotate ") + LOG_NAME + ": " + std::strerror(errno));
        file.exists = false;
    }
    int fd = open_named_file(file, O_WRONLY, 0666);
    if (fd < 0) return problem(fault, "cannot be written", errno);
    logging.log.saved_stderr = file_system.fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
    if (int error = take_stderr(fd)) {
        drop_new_file();
        if (logging.log.saved_stderr >= 0) file_system.close(logging.log.saved_stderr);
        logging.log.saved_stderr = -1;
        return problem(fault, "cannot take over standard error", error);
    }
    write_header();
    write_out();
    return logging.log.fd >= 0 || !data_log_stopped(fault);
}

void log_press(const LoggedPress& press)
{
    if (logging.log.fd < 0 || !is_button(press.button)) return;
    char line[MAX_LINE];
    size_t n = write_press_line(line, press.button, press.second, press.stack, logging.texts);
    // A file always has room for its closing text; one press line at least.
    if (logging.log.has_presses && logging.log.size + n + (sizeof END_TEXT - 1) > logging.log.limit) start_next_file();
    if (logging.log.fd < 0) return;
    if (logging.buffer.used + n > sizeof logging.buffer.bytes) write_out();
    if (logging.log.fd < 0) return;
    std::memcpy(logging.buffer.bytes + logging.buffer.used, line, n);
    added(n);
    logging.log.has_presses = true;
}

void flush_data_log()
{
    if (logging.log.fd >= 0 && logging.buffer.used > 0) write_out();
}

bool data_log_stopped(Fault* fault)
{
    if (!logging.log.stop_unsaid) return false;
    logging.log.stop_unsaid = false;
    *fault = logging.log.stop;
    return true;
}

void close_data_log()
{
    if (logging.log.fd < 0) return;
    append(END_TEXT, sizeof END_TEXT - 1);
    write_out();
    if (logging.log.fd >= 0) release_stderr();
}
