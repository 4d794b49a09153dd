#include "app/views.h"

#include <cstring>

#include "app/notices.h"
#include "app/tape_record.h"

#include "engine/execution.h"
#include "engine/machine.h"
#include "engine/selection.h"
#include "engine/view_state.h"
#include "files/data_log.h"
#include "platform/platform.h"
#include "platform/screen_reader.h"
#include "platform/surface.h"
#include "screen/cursor_place.h"
#include "screen/display.h"
#include "screen/display_text.h"
#include "screen/face.h"
#include "screen/info_screens.h"
#include "screen/selection.h"

namespace {

constexpr int MANTISSA_MS = 3000;

// What stands beyond the machine and the view, for the cursor.
OverFace screen_over_face = OverFace::nothing;
const ErrorMessage* error_shown = nullptr;
bool marker_moving = false;
// What the strip shows, which the end of every press checks; nullptrs
// before it is first drawn.
StatusIndicators strip_shown{};
// A screen or message closed over a number shown as typed: every refresh
// until the next key or click shows it as typed.
bool typed_form_held = false;

OverFace screen_of_view(View view)
{
    switch (view) {
    case VIEW_HELP: return OverFace::help;
    case VIEW_PROGRAM_LISTING: return OverFace::program_listing;
    case VIEW_REGISTERS: return OverFace::registers;
    case VIEW_BACKSIDE: return OverFace::backside;
    }
    return OverFace::nothing;
}

CursorSpot place_cursor()
{
    Foreground shown{screen_over_face, error_shown, notice_on_row(), marker_moving, refresh_showed_typing()};
    return cursor_place(calc, view_state, shown);
}

void wait_for_any_key() { read_view_key(); }

// While a program's rows run, a refresh of the live calculator only notes that
// the display is due: it is drawn once, when a frame is presented or
// before anything else is drawn, so that what each present shows is what
// drawing every refresh would have shown.
bool rows_running = false;
bool display_due = false;
bool status_due = false;  // the strip alone, which the display's drawing also draws

// The strip, and what it now shows for the check at the end of a press.
void draw_strip()
{
    draw_status_line(calc);
    strip_shown = status_indicators(calc);
}

void draw_display(const CalcState& state)
{
    refresh_display(state, view_state);
    strip_shown = status_indicators(state);
}

void show_display(const CalcState& state)
{
    if (state.show_mantissa) {
        draw_due_display();
        draw_mantissa(state);
        flush_log();
        platform->present();
        platform->delay_ms(MANTISSA_MS);
    }
    if (typed_form_held) calc.show_as_typed = 1;  // asked again, and noted as shown
    display_due = rows_running && calc.calc_mode == MODE_RUN;  // a stop is drawn at once
    if (!display_due) draw_display(state);
}

void show_status()
{
    if (rows_running && calc.calc_mode == MODE_RUN) {
        status_due = true;
        return;
    }
    draw_due_display();
    draw_strip();
}

bool strip_shows(const StatusIndicators& indicators)
{
    if (!strip_shown[0]) return true;  // no face drawn yet
    for (size_t i = 0; i < indicators.size(); ++i)
        if (std::strcmp(indicators[i], strip_shown[i]) != 0) return false;
    return true;
}

// The closing redraw would show the number finished: the number being
// typed stays shown as typed through the refreshes that follow the close.
void hold_typed_form()
{
    const CalcState& shown = last_refreshed();
    bool typed = shown.calc_mode != MODE_PRGM && (refresh_showed_typing() || shown.exponent_entry);
    typed_form_held = typed_form_held || typed;
}

void show_message(const ErrorMessage& message)
{
    draw_due_display();
    draw_error_line(message);
    error_shown = &message;
    platform->present();
    wait_for_any_key();
    error_shown = nullptr;
    clear_error_line(message);
    redraw_notices();  // the message took their row
    hold_typed_form();
}

void show_error(CalcError error) { show_message(error_messages[error]); }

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

// A press that changed what the strip shows without drawing it (GTO
// ending a pending STO) leaves no stale strip; a program row's refresh
// draws it anyway.
void log_press(ButtonId button, bool second)
{
    if (!step_executing() && !display_due && !status_due && !strip_shows(status_indicators(calc))) show_status();
    log_button(button, second);
    tape_note_press(button, second);
    show_notice(take_data_log_notice());  // empty unless logging just stopped
}

// An information screen drawn over the face shares cells with it, which
// curses would skip, cutting words: it is written whole.
void write_screen_whole()
{
    for (int row = 1; row <= SCREEN_ROWS; ++row) rewrite_row_whole(row);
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

void install_views()
{
    set_engine_host(&views_host);
    set_cursor_rule(place_cursor);
    marker_moving = false;
    strip_shown = {};
    typed_form_held = false;
    display_due = false;
    status_due = false;
    rows_running = false;
    forget_last_refresh();
}

void note_rows_running(bool running) { rows_running = running; }

void draw_due_display()
{
    if (status_due && !display_due) draw_strip();
    status_due = false;
    if (!display_due) return;
    display_due = false;
    draw_display(last_refreshed());  // as the refresh was asked to show it
}

void present_frame()
{
    draw_due_display();
    platform->present();
}

void show_warning(const std::string& text) { show_message(ErrorMessage{text.c_str(), KIND_WARNING}); }

void note_marker_moving(bool moving) { marker_moving = moving; }

void note_new_input() { typed_form_held = false; }

void move_selection(int direction) { draw_selection_marker(move_selected_button(direction)); }

void draw_whole_face()
{
    draw_face();
    move_selection(SELECT_STAY);
    request_refresh();
    redraw_notices();
}

void present_over_face(OverFace screen)
{
    write_screen_whole();
    screen_over_face = screen;
    platform->present();  // the screen must be visible while we wait on it
}

Key read_view_key()
{
    flush_log();
    // A paste answers nothing: it is dropped and the wait goes on.
    for (;;) {
        Key key = platform->read_key();
        if (key.name != KeyName::paste) return key;
    }
}

void close_over_face()
{
    screen_over_face = OverFace::nothing;
    hold_typed_form();
    draw_whole_face();
}

void show_view(View view)
{
    draw_due_display();
    draw_view(view);
    present_over_face(screen_of_view(view));
    wait_for_any_key();
    close_over_face();
}
