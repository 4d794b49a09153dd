#include "app/views.h"

#include "app/notices.h"

#include "engine/machine.h"
#include "engine/selection.h"
#include "engine/view_state.h"
#include "files/data_log.h"
#include "platform/platform.h"
#include "platform/screen_reader.h"
#include "platform/surface.h"
#include "screen/display.h"
#include "screen/face.h"
#include "screen/info_screens.h"
#include "screen/selection.h"

namespace {

constexpr int MANTISSA_MS = 3000;

void wait_for_any_key()
{
    flush_log();
    // A paste answers nothing: it is dropped and the wait goes on.
    while (platform->read_key().name == KeyName::paste) {
    }
}

void show_display()
{
    if (calc.show_mantissa) {
        draw_mantissa(calc);
        flush_log();
        platform->present();
        platform->delay_ms(MANTISSA_MS);
    }
    refresh_display(calc, view_state);
}

void show_status() { draw_status_line(calc); }

void show_error(CalcError error)
{
    const ErrorMessage& message = error_messages[error];
    draw_error_line(message);
    platform->present();
    wait_for_any_key();
    clear_error_line(message);
    redraw_notices();  // the message took their row
}

void draw_view(View view)
{
    switch (view) {
    case VIEW_HELP: show_help_screen(); break;
    case VIEW_PROGRAM_LISTING: show_program_listing(calc); break;
    case VIEW_REGISTERS: show_registers_screen(calc); break;
    case VIEW_BACKSIDE: show_backside(); break;
    }
}

void open_screen(InfoScreen screen) { show_view(screen == INFO_HELP ? VIEW_HELP : VIEW_PROGRAM_LISTING); }

void log_press(ButtonId button, bool second)
{
    log_button(button, second);
    show_notice(take_data_log_notice());  // empty unless logging just stopped
}

// An information screen drawn over the face shares cells with it, which
// curses would skip, cutting words; it is written whole, and the cursor
// put on its first text.
void let_screen_reader_read_it_all()
{
    for (int row = 1; row <= SCREEN_ROWS; ++row) rewrite_row_whole(row);
    for (int row = 1; row <= SCREEN_ROWS; ++row)
        for (int col = 1; col <= SCREEN_COLS; ++col)
            if (cell_at(row, col).ch != ' ') {
                place_cursor(row, col);
                return;
            }
}

uint32_t clock_seconds() { return platform->clock_seconds(); }

const EngineHost views_host = {
    .refresh = show_display,
    .status = show_status,
    .error = show_error,
    .open_screen = open_screen,
    .pressed = log_press,
    .clock_seconds = clock_seconds,
};

}  // namespace

void install_views() { set_engine_host(&views_host); }

void move_selection(int direction) { draw_selection_marker(move_selected_button(direction)); }

void draw_whole_face()
{
    draw_face();
    move_selection(SELECT_STAY);
    request_refresh();
    redraw_notices();
}

void show_view(View view)
{
    draw_view(view);
    let_screen_reader_read_it_all();
    platform->present();  // the screen must be visible while we wait on it
    wait_for_any_key();
    draw_whole_face();
}
