// What the face draws: the display from the picture of each outcome, the
// strip, and what its waits show (the error line, the information
// screens, PREFX's mantissa).  It never waits itself.
#pragma once

#include "engine/calc_error.h"
#include "engine/press_outcome.h"
#include "platform/platform.h"
#include "screen/cursor_place.h"

// The views beside the face, opened from the keyboard or by a button.
enum View : uint8_t { VIEW_HELP, VIEW_PROGRAM_LISTING, VIEW_REGISTERS, VIEW_BACKSIDE };

// A new face: nothing shown on it yet.
void install_views();

// While a program's rows run (between note_rows_running(true) and
// (false)) the display is drawn only when it is shown: a frame presented
// (present_frame), or before something else is drawn over or beside it
// (draw_due_display, which does nothing when nothing is due).  A key's
// picture is drawn at once.
void note_rows_running(bool running);
void draw_due_display();
void present_frame();

// A press's outcome on the face once its moments are answered: its
// picture, the strip, the tape and the notices.
void show_outcome(const PressOutcome& outcome);
// The machine changed outside a press (a paste, a row deleted): the live
// calculator shown.
void show_live_calculator();
// Undo or redo put back a machine: the display as it showed it then, the
// strip as the live calculator has it.
void show_picture_put_back(const CalcState& shown);

// What the face's waits draw (app/face_waits.cpp holds the waits): the
// message on the bottom row and its clearing; an information screen over
// the face; what a moment showed before it stopped for the user; PREFX's
// mantissa in the number's place.
void open_message(const ErrorMessage& message);
void close_message();
void open_view(View view, const CalcState& state);
void draw_moment(const Moment& moment);
void draw_mantissa_over_display(const CalcState& state);

// The whole face: frame, buttons, marker and the display's picture (at
// the start: the calculator as it stands).
void draw_whole_face();
// Moves the keyboard marker (SELECT_STAY redraws it in place).
void move_selection(int direction);
// The last key moved the marker: the cursor follows it until another key.
void note_marker_moving(bool moving);

// For a screen over the face (an information screen, the tape): what was
// drawn over it written whole, with the cursor where that screen's rule
// puts it; and the face given back.
void present_over_face(OverFace screen);
void close_over_face();
