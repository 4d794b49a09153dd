// MERO: start-up, the input loop, and an orderly shutdown.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "app/colour_choice.h"
#include "app/command_line.h"
#include "app/directory_choice.h"
#include "app/input_loop.h"
#include "app/line_mode.h"
#include "app/notices.h"
#include "app/script_commands.h"
#include "app/session.h"
#include "app/user_keys.h"
#include "app/views.h"
#include "engine/version.h"
#include "platform/platform.h"
#include "platform/screen_reader.h"
#include "platform/terminal.h"
#include "screen/face.h"
#include "screen/palette.h"

// Shown once, to someone who has not used the calculator here yet: how
// to find the rest and how to leave without losing anything.
static const char FIRST_HINT[] = "H help   Esc quit (saves)";

// The variable turns the mode on only when it says exactly "1", so that
// an empty or stray value leaves the face as it always was.
static bool screen_reader_wanted(bool option, const char* variable)
{
    return option || (variable != nullptr && std::string(variable) == "1");
}

// False, having said so, when curses cannot drive the terminal after all.
static bool open_screen()
{
    if (!platform->open_screen()) {
        // Standard error already goes to the data log; the user reads stdout.
        const char* term = std::getenv("TERM");
        std::printf("mero: cannot use this terminal (TERM=%s)\n", term ? term : "");
        return false;
    }
    clear_screen();
    return true;
}

static void give_screen_back()
{
    clear_screen();
    platform->close_screen();
}

// Never blocks for long: the terminal may be one nobody reads.
static void print_version_line()
{
    write_without_blocking(STDOUT_FILENO, MERO_VERSION_LINE);
}

// Checked before any file is touched: a calculator that cannot show its
// face must not rotate the log, reserve space or take a lock.  A terminal
// that cannot be driven gets the line mode instead (line_mode_wanted).
static bool terminal_ready()
{
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
        std::fputs("mero: needs an interactive terminal\n", stderr);
        return false;
    }
    return true;
}

// The face's session, from the terminal's check to the version line.
static ExitStatus run_face(const Options& options)
{
    if (!terminal_ready()) return ExitStatus::failed;
    set_screen_reader_mode(screen_reader_wanted(options.screen_reader, std::getenv("MERO_SCREEN_READER")));

    // The display changes at nearly every key.
    install_terminal_platform(palette[ROLE_DISPLAY].text, palette[ROLE_DISPLAY].background,
                              colours_wanted(options.colour, std::getenv("NO_COLOR")));
    if (screen_reader_mode()) platform->show_cursor(true);  // a screen reader follows the cursor
    install_views();
    SessionPlan plan;
    plan.front = Front::face;
    plan.save = true;
    plan.log_limit = options.log_limit;
    SessionStart start = start_session(plan);
    if (start.status) return *start.status;
    if (Fault refused; !load_user_keys(&refused)) start.notices.push_back(refused.message);

    // As the process ended here before: the state unsaved, the log left open.
    if (!open_screen()) return ExitStatus::failed;
    platform->mouse_reset();
    platform->mouse_show();
    draw_whole_face();
    show_notices(start.notices);  // what went wrong with the files comes before the hint
    if (start.first_start) show_notice(FIRST_HINT);

    while (poll_input() >= 0) {
    }

    // The files first: giving the terminal back may take up to a second on
    // a terminal nobody reads, and a SIGKILL meanwhile must lose nothing.
    SessionEnd end = end_session(true);
    platform->mouse_hide();
    give_screen_back();
    say_all(end.messages);
    print_version_line();
    return end.status;
}

// Every exit status is chosen below and handed back here (app/exit_status.h).
static ExitStatus run(int argc, char** argv)
{
    Options options;
    if (Ending status = handle_command_line(argc, argv, &options)) return *status;
    if (options.show_key_map) return print_key_map();
    if (Ending status = enter_chosen_directory(&options)) return *status;
    if (options.script.command != ScriptCommand::none) {
        install_headless_platform();
        return run_script_command(options.script, options.log_limit);
    }
    if (options.line || line_mode_wanted()) return run_line_mode(options.log_limit);
    return run_face(options);
}

int main(int argc, char** argv) { return exit_code(run(argc, argv)); }
