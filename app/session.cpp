#include "app/session.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstring>

#include "engine/machine.h"
#include "files/calculator_directory.h"
#include "files/data_log.h"
#include "files/directory_lock.h"
#include "files/file_system.h"
#include "files/state_file.h"
#include "platform/platform.h"
#include "platform/terminal.h"
#include "text/quoted_text.h"

namespace {

// What the session started and has seen of its files.
struct Session {
    Front front = Front::script;  // how messages reach the user, and what a busy directory exits with
    bool saving = false;          // state.log is written at the end
    bool log_failed = false;      // data.log did not open or stopped: a script then fails
    // Standard error as found at the first start; data.log takes the
    // stream over.  A later session keeps it.
    int message_fd = -1;
} session;

void keep_message_stream()
{
    if (session.message_fd < 0) session.message_fd = file_system.fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
}

void tell(SessionStart* start, const std::string& text)
{
    if (text.empty()) return;
    if (session.front == Front::face)
        start->notices.push_back(text);
    else
        say(text);
}

ExitStatus busy_status() { return session.front == Front::face ? ExitStatus::failed : ExitStatus::busy; }

// Nothing may be read or written while another calculator holds the
// directory of a file this session writes, whatever the name it is reached by.
bool lock_directories(const SessionPlan& plan)
{
    // Started elsewhere, "this directory" would name the wrong one.
    const std::string& chosen = calculator_directory_name();
    std::string here = chosen.empty() ? "this directory" : quoted_name(chosen);
    if (Fault why; !lock_suffices(lock_working_directory(), here, &why)) {
        say(why.message);
        return false;
    }
    const struct {
        const char* name;
        bool written;
    } files[] = {{"state.log", plan.save}, {"data.log", plan.log_limit > 0}};
    for (const auto& file : files) {
        std::string directory;
        if (!file.written) continue;
        DirectoryLock lock = lock_directory_of(file.name, &directory);
        Fault why;
        if (!lock_suffices(lock, quoted_name(directory) + ", where " + file.name + " leads", &why)) {
            say(why.message);
            return false;
        }
    }
    return true;
}

DamagedState damaged_state_rule(const SessionPlan& plan)
{
    if (!plan.read_state) return DamagedState::not_read;
    return plan.front == Front::face ? DamagedState::set_aside : DamagedState::refuse;
}

// Nothing, or the status that ends a script which cannot save.
Ending start_state(const SessionPlan& plan, SessionStart* start)
{
    if (plan.save) {
        StateFileStart state = start_state_file(&machine, damaged_state_rule(plan));
        if (!state.can_save && plan.front == Front::script) {
            say("state not saved: " + state.cannot_save.message);
            forget_state_file_session();
            return ExitStatus::failed;
        }
        for (const std::string& notice : state.notices) tell(start, notice);
        start->first_start = !state.found && state.can_save;  // the hint promises a save
    } else if (plan.read_state) {
        StateLoad load = load_state_file(&machine);
        tell(start, load.fault.message);
        start->state_unread = load.unread;
    }
    if (!plan.read_state) reset_machine();
    return std::nullopt;
}

void start_log(uint64_t limit, SessionStart* start)
{
    if (limit == 0) return;
    char date[26];
    platform->date_text(date);
    Fault fault;
    if (open_data_log(date, limit, &fault)) return;
    session.log_failed = true;
    tell(start, fault.message);
}

}  // namespace

void say(const std::string& text)
{
    std::string line = "mero: " + text + "\n";
    int fd = session.message_fd >= 0 ? session.message_fd : STDERR_FILENO;
    // The face's terminal may be one nobody reads any more.
    if (session.front == Front::face) {
        write_without_blocking(fd, line);
        return;
    }
    write_fully(fd, line.data(), line.size());
}

void say_all(const std::vector<std::string>& texts)
{
    for (const std::string& text : texts) say(text);
}

ExitStatus say_output_failed(int error)
{
    say(std::string("cannot write to standard output: ") + std::strerror(error));
    return ExitStatus::output_lost;
}

SessionStart start_session(const SessionPlan& plan)
{
    SessionStart start;
    session.front = plan.front;
    session.saving = plan.save;
    session.log_failed = false;
    keep_message_stream();
    if ((plan.save || plan.log_limit > 0) && !lock_directories(plan)) {
        start.status = busy_status();
        return start;
    }
    start.status = start_state(plan, &start);
    if (!start.status) start_log(plan.log_limit, &start);
    return start;
}

SessionEnd end_session(bool save)
{
    SessionEnd end;
    close_data_log();
    if (Fault stop; data_log_stopped(&stop)) {
        end.messages.push_back(stop.message);
        session.log_failed = true;
    }
    if (session.front == Front::script && session.log_failed) end.status = ExitStatus::failed;
    if (!session.saving) return end;
    if (!save) {
        forget_state_file_session();
        return end;
    }
    char date[26];
    Fault fault;
    std::string kept, changed;
    platform->date_text(date);
    if (!save_state_file(machine, date, &fault, &kept, &changed)) {
        end.messages.push_back("state not saved: " + fault.message);
        end.status = ExitStatus::failed;
        return end;
    }
    // Saved all the same: what the file could not hold is said, nothing more.
    if (!changed.empty()) end.messages.push_back(changed);
    if (!kept.empty()) {
        end.messages.push_back(kept);
        end.status = ExitStatus::failed;
    }
    return end;
}
