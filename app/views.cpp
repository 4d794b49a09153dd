#include "app/views.h"

#include <cstring>

#include "app/notices.h"
#include "app/program_run.h"
#include "app/tape_record.h"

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

// What the face shows beyond the machine and the view, and what it has
// still to draw.
struct FaceView {
    // What stands over the face, for the cursor.
    OverFace screen_over_face = OverFace::nothing;
    const ErrorMessage* error_shown = nullptr;  // the message on the error line
    bool marker_moving = false;                 // the last key moved the marker: the cursor stands on its label
    // What the strip shows, which the end of every press checks; nullptrs
    // before it is first drawn.
    StatusIndicators strip_shown{};
    // While a program's rows run, a new picture only notes that the
    // display is due: it is drawn once, when a frame is presented or
    // before anything else is drawn, so that what each present shows is
    // what drawing every picture would have shown.
    bool rows_running = false;
    bool display_due = false;
    bool status_due = false;  // the strip alone, which the display's drawing also draws
};
FaceView face_view;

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
    bool typed = display_picture().show_as_typed != 0;
    const FaceView& v = face_view;
    Foreground shown{v.screen_over_face, v.error_shown, notice_on_row(), v.marker_moving, typed};
    return cursor_place(calc, machine.program, view_state, shown);
}

// Every present of the face: the cursor where what was drawn last puts it.
void present()
{
    set_cursor_spot(place_cursor());
    platform->present();
}

bool drawing_deferred() { return face_view.rows_running && calc.calc_mode == MODE_RUN; }

// The strip, and what it now shows for the check at the end of a press.
void draw_strip()
{
    draw_status_line(calc);
    face_view.strip_shown = status_indicators(calc);
}

void draw_display(const CalcState& state)
{
    refresh_display(state, machine.program, view_state);
    face_view.strip_shown = status_indicators(state);
}

// The display's picture as the face shows it.
void show_picture()
{
    face_view.display_due = drawing_deferred();  // a stop is drawn at once
    if (!face_view.display_due) draw_display(display_picture());
}

void show_status()
{
    if (drawing_deferred()) {
        face_view.status_due = true;
        return;
    }
    draw_due_display();
    draw_strip();
}

bool strip_shows(const StatusIndicators& indicators)
{
    if (!face_view.strip_shown[0]) return true;  // no face drawn yet
    for (size_t i = 0; i < indicators.size(); ++i)
        if (std::strcmp(indicators[i], face_view.strip_shown[i]) != 0) return false;
    return true;
}

void draw_view(View view, const CalcState& state)
{
    switch (view) {
    case VIEW_HELP: show_help_screen(); break;
    case VIEW_PROGRAM_LISTING: show_program_listing(state, machine.program); break;
    case VIEW_REGISTERS: show_registers_screen(state); break;
    case VIEW_BACKSIDE: show_backside(); break;
    }
}

// An information screen drawn over the face shares cells with it, which
// curses would skip, cutting words: it is written whole.
void write_screen_whole()
{
    for (int row = 1; row <= FACE_ROWS; ++row) rewrite_row_whole(row);
}


// A press that changed what the strip shows without drawing it (GTO
// ending a pending STO) leaves no stale strip; a program row's picture
// draws it anyway.
void settle_strip()
{
    if (!face_view.display_due && !face_view.status_due && !strip_shows(status_indicators(calc))) show_status();
}

}  // namespace

void install_views()
{
    set_cursor_spot(CursorSpot{1, 1});
    face_view = FaceView{};
    forget_picture();
}

void open_message(const ErrorMessage& message)
{
    draw_due_display();
    draw_error_line(message);
    face_view.error_shown = &message;
}

void close_message()
{
    if (!face_view.error_shown) return;
    clear_error_line(*face_view.error_shown);
    face_view.error_shown = nullptr;
    redraw_notices();  // the message took their row
}

void open_view(View view, const CalcState& state)
{
    draw_due_display();
    draw_view(view, state);
    present_over_face(screen_of_view(view));
}

void draw_moment(const Moment& moment)
{
    if (moment.drawn) {
        take_as_picture(moment.picture);
        draw_display(moment.picture);  // drawn now: the message or screen is presented next
        face_view.display_due = false;
    }
    draw_due_display();
    if (!moment.is_error && moment.screen == INFO_HELP) {  // HELP has ended 2ndF: the strip says so
        draw_status_line(moment.state);
        face_view.strip_shown = status_indicators(moment.state);
    }
}

void draw_mantissa_over_display(const CalcState& state)
{
    draw_due_display();
    draw_mantissa(state);
}

void show_outcome(const PressOutcome& outcome)
{
    if (outcome.refreshed) show_picture();  // the driver has taken its picture
    if (outcome.status) show_status();  // after the picture: a run's stop has left RUN mode since
    for (int i = 0; i < presses_kept(outcome); ++i) {
        const LoggedPress& press = outcome.presses[i];
        if (press.in_row) continue;  // the press that started the rows has the tape's line
        settle_strip();
        tape_note_press(press.button, press.second);
    }
    if (Fault stop; data_log_stopped(&stop)) show_notice(stop.message);
}

void show_live_calculator()
{
    picture_live_calculator();
    show_picture();
}

void show_picture_put_back(const CalcState& shown)
{
    take_as_picture(shown);
    calc.show_as_typed = 0;  // the picture shows it
    calc.show_mantissa = 0;
    show_picture();
    show_status();  // the live calculator's 2ndF and pending keys
}

void note_rows_running(bool running) { face_view.rows_running = running; }

void draw_due_display()
{
    if (face_view.status_due && !face_view.display_due) draw_strip();
    face_view.status_due = false;
    if (!face_view.display_due) return;
    face_view.display_due = false;
    draw_display(display_picture());
}

void present_frame()
{
    draw_due_display();
    present();
}

void note_marker_moving(bool moving) { face_view.marker_moving = moving; }

void move_selection(int direction) { draw_selection_marker(move_selected_button(direction)); }

void draw_whole_face()
{
    draw_face();
    move_selection(SELECT_STAY);
    show_picture();
    redraw_notices();
}

void present_over_face(OverFace screen)
{
    write_screen_whole();
    face_view.screen_over_face = screen;
}

void close_over_face()
{
    face_view.screen_over_face = OverFace::nothing;
    draw_whole_face();
}
