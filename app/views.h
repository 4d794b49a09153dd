// What the face shows and waits on: the display with PREFX's pause, the
// error line and its key, the information screens and their key.  The
// face's presses are answered here.
#pragma once

#include <string>

#include "engine/calc_error.h"
#include "engine/press_outcome.h"
#include "platform/platform.h"
#include "screen/cursor_place.h"

// The views beside the face, opened from the keyboard or by a button.
enum View : uint8_t { VIEW_HELP, VIEW_PROGRAM_LISTING, VIEW_REGISTERS, VIEW_BACKSIDE };

// A new face: nothing shown on it yet.
void install_views();

// A press's outcome on the face: each moment it stopped for the user
// shown and answered, then its picture, the strip, the tape and the
// notices.
void show_moment(const Moment& moment);
void show_outcome(const PressOutcome& outcome);
// The machine changed outside a press (a paste, a row deleted): the live
// calculator shown.
void show_live_calculator();
// Undo or redo put back a machine: the display as it showed it then, the
// strip as the live calculator has it.
void show_picture_put_back(const CalcState& shown);
// A refusal outside a press (a paste), on the error line: waits for a key.
void show_error(CalcError error);

// While a program's rows run (between note_rows_running(true) and
// (false)) the display is drawn only when it is shown: a frame presented
// (present_frame), or before something else is drawn over or beside it
// (draw_due_display, which does nothing when nothing is due).  A key's
// refresh is drawn at once.
void note_rows_running(bool running);
void draw_due_display();
void present_frame();

// The whole face: frame, buttons, marker and display.
void draw_whole_face();
// Draws the view, waits for one key, then gives the face back.
void show_view(View view);
// Moves the keyboard marker (SELECT_STAY redraws it in place).
void move_selection(int direction);
// A warning made up on the spot (code page 437), on the error line as the
// engine's errors are: it waits for a key.
void show_warning(const std::string& text);
// The last key moved the marker: the cursor follows it until another key.
void note_marker_moving(bool moving);
// A key or click is about to act.  A screen or message that closed over a
// number being typed keeps it shown as typed (the close's redraw and the
// refresh of the press it closed in would show it finished) until then.
void note_new_input();

// For a view that answers keys of its own (the tape): shows what was
// drawn over the face, the cursor where that screen's rule puts it; the
// next key such a view reads (the log on disk meanwhile, pastes dropped);
// and the face given back.
void present_over_face(OverFace screen);
Key read_view_key();
void close_over_face();
