// MERO: start-up, the input loop, and an orderly shutdown.
#include <cstdio>
#include <unistd.h>

#include "core/command_line.h"
#include "core/input_loop.h"
#include "core/version.h"
#include "files/data_log.h"
#include "files/state_file.h"
#include "platform/platform.h"
#include "platform/terminal.h"
#include "screen/display.h"
#include "screen/face.h"
#include "screen/selection.h"

int main(int argc, char** argv)
{
    int status = handle_command_line(argc, argv);
    if (status >= 0) return status;

    // Checked before any file is touched: without a terminal there is no
    // way to give the screen back, and a curses start would fail anyway.
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
        std::fputs("mero: needs an interactive terminal\n", stderr);
        return 1;
    }
    install_terminal_platform();

    // The data log takes over the standard error stream; a failed save must
    // still reach the user's terminal.
    int terminal_stderr = dup(STDERR_FILENO);
    load_state_file();
    open_data_log();
    init_screen();
    draw_face();
    platform->mouse_reset();
    platform->mouse_show();
    platform->mouse_set_threshold();
    move_selection(SELECT_STAY);
    refresh_display();

    while (poll_input() >= 0) {
    }

    platform->mouse_hide();
    restore_screen();
    close_data_log();
    char reason[512];
    bool saved = save_state_file(reason, sizeof reason);
    if (!saved && terminal_stderr >= 0) dprintf(terminal_stderr, "mero: state not saved: %s\n", reason);
    std::printf("MERO Calculator version %s.\n", MERO_VERSION);
    return 0;
}
