#include "app/script_commands.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>
#include <string_view>

#include "app/batch_run.h"
#include "app/script_signals.h"
#include "app/session.h"
#include "engine/machine.h"
#include "files/file_system.h"
#include "files/program_text.h"
#include "text/quoted_text.h"

namespace {

constexpr size_t MAX_KEYS_BYTES = size_t{16} << 20;
constexpr size_t MAX_LISTING_BYTES = size_t{1} << 20;

// A file name as messages show it: whole, but nothing a terminal acts on.
std::string shown_name(const std::string& name)
{
    return name == "-" ? "standard input" : quoted_name(name);
}

// Text from a file or, for "-", from standard input; nothing, or the exit
// status after saying why not.
Ending read_input(const std::string& name, size_t limit, std::string* text)
{
    bool from_stdin = name == "-";
    std::string shown = shown_name(name);
    int fd = from_stdin ? STDIN_FILENO : file_system.open(name.c_str(), O_RDONLY | O_CLOEXEC, 0);
    if (fd < 0) {
        say("cannot read " + shown + ": " + std::strerror(errno));
        return ExitStatus::failed;
    }
    int error = read_to_end(fd, limit, text);
    if (!from_stdin) file_system.close(fd);
    if (error != 0) {
        say("cannot read " + shown + ": " + std::strerror(error));
        return ExitStatus::failed;
    }
    if (text->size() > limit) {
        say(shown + " is longer than " + std::to_string(limit >> 20) + " MiB");
        return ExitStatus::refused;
    }
    return std::nullopt;
}

// Whatever was said, a run that cannot hand its result over saves nothing.
Ending write_stdout(const std::string& text)
{
    int error = write_fully(STDOUT_FILENO, text.data(), text.size()).error;
    if (error == 0) return std::nullopt;
    return say_output_failed(error);
}

SessionPlan plan_for_keys(const ScriptOptions& o, uint64_t log_limit)
{
    SessionPlan plan;
    plan.save = o.save;
    plan.read_state = !o.no_state;
    plan.log_limit = o.log ? log_limit : 0;
    return plan;
}

// The end of a run that will not save; status is the run's own.
ExitStatus end_unsaved(ExitStatus status)
{
    SessionEnd end = end_session(false);
    say_all(end.messages);
    return status;
}

ExitStatus run_keys(const ScriptOptions& o, uint64_t log_limit)
{
    std::string from_stdin;
    if (o.keys == "-")
        if (Ending status = read_input("-", MAX_KEYS_BYTES, &from_stdin)) return *status;
    std::string_view keys = o.keys == "-" ? from_stdin : o.keys;
    Fault fault;
    if (!check_batch_keys(keys, &fault)) {
        say(fault.message + " (token " + std::to_string(fault.at) + ")");
        return ExitStatus::refused;
    }
    SessionPlan plan = plan_for_keys(o, log_limit);
    SessionStart start = start_session(plan);
    if (start.status) return *start.status;

    BatchOutcome outcome = run_batch(keys, script_run_policy(o.timeout_ms), plan.log_limit > 0);
    if (outcome.status != ExitStatus::done) {
        say(batch_stop_text(outcome));
        return end_unsaved(outcome.status);
    }
    // X goes out before the save: a script that did not get it may run
    // the keys again, and must not find them applied already.
    if (Ending status = write_stdout(outcome.display + "\n")) return end_unsaved(*status);
    SessionEnd end = end_session(o.save);
    say_all(end.messages);
    return end.status;
}

ExitStatus list_program(const ScriptOptions& o)
{
    SessionPlan plan;
    plan.read_state = !o.no_state;
    SessionStart start = start_session(plan);
    if (start.state_unread) return ExitStatus::failed;
    return write_stdout(program_listing(machine)).value_or(ExitStatus::done);
}

ExitStatus load_program(const std::string& file)
{
    std::string text;
    if (Ending status = read_input(file, MAX_LISTING_BYTES, &text)) return *status;
    ProgramText program;
    Fault fault;
    if (!read_program_listing(text, &program, &fault)) {
        say(shown_name(file) + " line " + std::to_string(fault.at) + ": " + fault.message);
        return ExitStatus::refused;
    }
    SessionPlan plan;
    plan.save = true;
    SessionStart start = start_session(plan);
    if (start.status) return *start.status;
    install_program(program, &machine);
    SessionEnd end = end_session(true);
    say_all(end.messages);
    return end.status;
}

ExitStatus run_command(const ScriptOptions& options, uint64_t log_limit)
{
    switch (options.command) {
    case ScriptCommand::keys: return run_keys(options, log_limit);
    case ScriptCommand::list: return list_program(options);
    case ScriptCommand::load_program: return load_program(options.program_file);
    case ScriptCommand::none: break;
    }
    return ExitStatus::refused;
}

}  // namespace

ExitStatus run_script_command(const ScriptOptions& options, uint64_t log_limit)
{
    install_script_signals();
    try {
        return run_command(options, log_limit);
    } catch (const std::bad_alloc&) {
        // An allocation anywhere in a run cannot answer with a Fault; this is
        // the one place it is caught.  What was kept so far is given back;
        // a run that failed saves nothing.
        end_unsaved(ExitStatus::failed);
        say("out of memory");
        return ExitStatus::failed;
    }
}
