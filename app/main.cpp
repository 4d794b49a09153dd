// MERO: start-up, the input loop, and an orderly shutdown.
#include <cstdio>
#include <string>
#include <unistd.h>

#include "app/command_line.h"
#include "app/input_loop.h"
#include "app/notices.h"
#include "app/script_commands.h"
#include "app/views.h"
#include "engine/version.h"
#include "files/data_log.h"
#include "files/directory_lock.h"
#include "files/state_file.h"
#include "platform/platform.h"
#include "platform/terminal.h"
#include "screen/face.h"
#include "screen/palette.h"

static void open_screen()
{
    platform->open_screen();
    clear_screen();
}

static void give_screen_back()
{
    clear_screen();
    platform->close_screen();
}

int main(int argc, char** argv)
{
    Options options;
    int status = handle_command_line(argc, argv, &options);
    if (status >= 0) return status;
    if (options.script.command != ScriptCommand::none) {
        install_headless_platform();
        return run_script_command(options.script, options.log_limit);
    }

    // Checked before any file is touched: without a terminal there is no
    // way to give the screen back, and a curses start would fail anyway.
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
        std::fputs("mero: needs an interactive terminal\n", stderr);
        return 1;
    }
    if (lock_working_directory() == DirectoryLock::busy) {
        std::fputs("mero: another MERO is running in this directory\n", stderr);
        return 1;
    }
    // The display changes at nearly every key.
    install_terminal_platform(palette[ROLE_DISPLAY].text, palette[ROLE_DISPLAY].background);
    install_views();

    // The data log takes over the standard error stream; a failed save must
    // still reach the user's terminal.
    int terminal_stderr = dup(STDERR_FILENO);
    char date[26];
    StateFileStart state = start_state_file();
    platform->date_text(date);
    std::string log_notice = open_data_log(date, options.log_limit);
    if (!log_notice.empty()) state.notices.push_back(log_notice);
    open_screen();
    platform->mouse_reset();
    platform->mouse_show();
    platform->mouse_set_threshold();
    draw_whole_face();
    show_notices(state.notices);

    while (poll_input() >= 0) {
    }

    // Saved first: giving the terminal back may take up to a second on a
    // terminal nobody reads, and a SIGKILL meanwhile must lose nothing.
    close_data_log();
    char reason[512];
    platform->date_text(date);
    bool saved = save_state_file(date, reason, sizeof reason);
    platform->mouse_hide();
    give_screen_back();
    if (!saved && terminal_stderr >= 0)
        write_without_blocking(terminal_stderr, std::string("mero: state not saved: ") + reason + "\n");
    write_without_blocking(STDOUT_FILENO, std::string("MERO Calculator version ") + MERO_VERSION + ".\n");
    return saved ? 0 : 1;
}
