#include "app/line_mode.h"

#include <unistd.h>

#include <cstdlib>
#include <string>

#include "app/line_input.h"
#include "app/line_keys.h"
#include "app/line_signals.h"
#include "app/session.h"
#include "engine/version.h"
#include "files/file_system.h"
#include "platform/platform.h"
#include "platform/terminal.h"

namespace {

const char PROMPT[] = "mero> ";

// What the line mode keeps from its start to its end.
struct Conversation {
    bool edited = false;      // libedit reads the lines
    bool prompted = false;    // a terminal without the editor: the prompt written here
    bool log = false;         // the presses go to data.log
    int output_error = 0;     // the first write to standard output that failed
} conversation;

// Output nobody takes (a pipe whose reader left, a full disk) ends the
// session as a hang-up would, saved.
void write_out(const char* data, size_t size)
{
    if (conversation.output_error != 0) return;
    int error = write_fully(STDOUT_FILENO, data, size).error;
    if (error == 0) return;
    conversation.output_error = error;
    shutdown_requested = 1;
}

void print_out(const std::string& text)
{
    std::string line = text + "\n";
    write_out(line.data(), line.size());
}

LineRead next_line(std::string* line)
{
    if (conversation.edited) return edit_line(line);
    if (conversation.prompted) write_out(PROMPT, sizeof PROMPT - 1);
    return read_plain_line(STDIN_FILENO, line);
}

void converse()
{
    for (;;) {
        if (shutdown_requested) return;
        std::string line;
        LineRead read = next_line(&line);
        if (read == LineRead::end) {
            // Ctrl-D leaves the cursor after the prompt.
            if (conversation.edited || conversation.prompted) print_out("");
            return;
        }
        if (read == LineRead::interrupted) continue;
        if (read == LineRead::too_long) {
            print_out("line longer than " + std::to_string(MAX_LINE_BYTES) + " bytes: nothing done");
            continue;
        }
        if (perform_line(line, conversation.log, print_out).quit) return;
    }
}

void print_version_line()
{
    write_without_blocking(STDOUT_FILENO, MERO_VERSION_LINE);
}

}  // namespace

bool line_mode_wanted() { return isatty(STDIN_FILENO) && isatty(STDOUT_FILENO) && !terminal_usable(); }

ExitStatus run_line_mode(uint64_t log_limit)
{
    install_headless_platform();
    install_line_signals();
    SessionPlan plan;
    plan.front = Front::face;  // a damaged state.log is set aside, as on the face
    plan.save = true;
    plan.log_limit = log_limit;
    SessionStart start = start_session(plan);
    if (start.status) return *start.status;
    say_all(start.notices);

    bool on_terminal = isatty(STDIN_FILENO);
    conversation.log = log_limit > 0;
    // Emacs edits the line itself and echoes it: an editor of ours would
    // echo it a second time.
    bool inside_emacs = std::getenv("INSIDE_EMACS") != nullptr;
    conversation.edited = on_terminal && !inside_emacs && open_line_editor(PROMPT);
    conversation.prompted = on_terminal && !conversation.edited;
    if (!conversation.edited) set_lines_waiting(plain_lines_waiting);
    converse();
    if (conversation.edited) close_line_editor();

    SessionEnd end = end_session(true);
    if (conversation.output_error != 0) {
        ExitStatus status = say_output_failed(conversation.output_error);
        say_all(end.messages);
        return status;
    }
    say_all(end.messages);
    print_version_line();
    return end.status;
}
