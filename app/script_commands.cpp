#include "app/script_commands.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <string_view>

#include "app/batch_run.h"
#include "app/program_text.h"
#include "engine/machine.h"
#include "files/data_log.h"
#include "files/directory_lock.h"
#include "files/quoted_text.h"
#include "files/state_file.h"
#include "platform/platform.h"

namespace {

constexpr size_t MAX_KEYS_BYTES = size_t{16} << 20;
constexpr size_t MAX_LISTING_BYTES = size_t{1} << 20;

// The data log takes the standard error stream over; messages keep going
// where standard error went at start.
int message_fd = STDERR_FILENO;

void say(const std::string& text)
{
    std::string line = "mero: " + text + "\n";
    size_t done = 0;
    while (done < line.size()) {
        ssize_t n = write(message_fd, line.data() + done, line.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        done += static_cast<size_t>(n);
    }
}

// A file name as messages show it: whole, but nothing a terminal acts on.
std::string shown_name(const std::string& name)
{
    return name == "-" ? "standard input" : quoted_text(name, std::string::npos);
}

enum class ReadResult { ok, failed, too_long };

ReadResult read_all(int fd, size_t limit, std::string* out)
{
    char chunk[65536];
    for (;;) {
        ssize_t n = read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return ReadResult::failed;
        if (n == 0) return ReadResult::ok;
        out->append(chunk, static_cast<size_t>(n));
        if (out->size() > limit) return ReadResult::too_long;
    }
}

// Text from a file or, for "-", from standard input; 0, or the exit status
// after saying why not.
int read_input(const std::string& name, size_t limit, std::string* text)
{
    bool from_stdin = name == "-";
    std::string shown = shown_name(name);
    int fd = from_stdin ? STDIN_FILENO : open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        say("cannot read " + shown + ": " + std::strerror(errno));
        return 1;
    }
    ReadResult result = read_all(fd, limit, text);
    int error = errno;
    if (!from_stdin) close(fd);
    if (result == ReadResult::failed) {
        say("cannot read " + shown + ": " + std::strerror(error));
        return 1;
    }
    if (result == ReadResult::too_long) {
        say(shown + " is longer than " + std::to_string(limit >> 20) + " MiB");
        return 2;
    }
    return 0;
}

// Writing runs take the directory as a calculator does; 0, or 4 while one runs there.
int lock_for_writing()
{
    if (lock_working_directory() != DirectoryLock::busy) return 0;
    say("another MERO is running in this directory");
    return 4;
}

// The session of the lock holder: leftovers cleaned, space for the save reserved.
void start_writing_session()
{
    for (const std::string& notice : start_state_file().notices) say(notice);
}

// A read-only look: no lock, nothing cleaned, reserved or rotated.
bool load_for_reading()
{
    StateLoad load = load_state_file();
    if (!load.problem.empty()) say(load.problem);
    if (!load.unclean.empty()) say(std::string("state.log: ") + load.unclean);
    return load.problem.empty();
}

bool save_state()
{
    char date[26];
    char reason[512];
    platform->date_text(date);
    if (save_state_file(date, reason, sizeof reason)) return true;
    say(std::string("state not saved: ") + reason);
    return false;
}

bool write_stdout(const std::string& text)
{
    return std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0;
}

int run_keys(const ScriptOptions& o, uint64_t log_limit)
{
    std::string from_stdin;
    if (o.keys == "-")
        if (int status = read_input("-", MAX_KEYS_BYTES, &from_stdin)) return status;
    std::string_view keys = o.keys == "-" ? from_stdin : o.keys;
    BatchFault fault;
    if (!check_batch_keys(keys, &fault)) {
        say(fault.message + " (token " + std::to_string(fault.token) + ")");
        return BATCH_BAD_KEYS;
    }
    if (o.save || o.log)
        if (int status = lock_for_writing()) return status;

    if (o.save)
        start_writing_session();
    else if (!o.no_state)
        load_for_reading();
    if (o.no_state) reset_machine();

    bool logging = o.log && log_limit > 0;
    if (logging) {
        message_fd = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
        if (message_fd < 0) message_fd = STDERR_FILENO;
        char date[26];
        platform->date_text(date);
        std::string notice = open_data_log(date, log_limit);
        if (!notice.empty()) say(notice);
    }
    BatchOutcome outcome = run_batch(keys, o.timeout_ms, logging);
    if (logging) {
        close_data_log();
        std::string notice = take_data_log_notice();
        if (!notice.empty()) say(notice);
    }
    if (outcome.status != BATCH_DONE) {
        say(outcome.message);
        if (o.save) forget_state_file_session();  // its reserved space goes with it
        return outcome.status;
    }
    if (o.save && !save_state()) return 1;
    return write_stdout(outcome.display + "\n") ? 0 : 1;
}

int list_program()
{
    if (!load_for_reading()) return 1;
    return write_stdout(program_listing()) ? 0 : 1;
}

int load_program(const std::string& file)
{
    std::string text;
    if (int status = read_input(file, MAX_LISTING_BYTES, &text)) return status;
    ProgramText program;
    ListingFault fault;
    if (!read_program_listing(text, &program, &fault)) {
        say(shown_name(file) + " line " + std::to_string(fault.line) + ": " + fault.message);
        return 2;
    }
    if (int status = lock_for_writing()) return status;
    start_writing_session();
    install_program(program);
    return save_state() ? 0 : 1;
}

int run_command(const ScriptOptions& options, uint64_t log_limit)
{
    switch (options.command) {
    case ScriptCommand::keys: return run_keys(options, log_limit);
    case ScriptCommand::list: return list_program();
    case ScriptCommand::load_program: return load_program(options.program_file);
    case ScriptCommand::none: break;
    }
    return 2;
}

}  // namespace

int run_script_command(const ScriptOptions& options, uint64_t log_limit)
{
    try {
        return run_command(options, log_limit);
    } catch (const std::bad_alloc&) {
        // What was kept so far is given back; a run that failed saves nothing.
        close_data_log();
        forget_state_file_session();
        say("out of memory");
        return 1;
    }
}
