// The face's waits, each a state of the one input loop: a message on the
// error line and an information screen (any key closes it), the tape
// (which answers keys of its own), PREFX's three seconds (keys are held
// meanwhile).  While one is open the loop runs no program row and acts on
// no key or click but the wait's own.  A resize, Ctrl-L, a lost terminal
// and an ending signal are the platform's, the same in every wait; a
// paste and a click answer nothing and are dropped.
#pragma once

#include <cstdint>
#include <string>

#include "app/views.h"
#include "engine/calc_error.h"
#include "engine/press_outcome.h"
#include "platform/platform.h"

enum class FaceWait : uint8_t { nothing, message, screen, tape, mantissa };

FaceWait face_wait();
// For FaceWait::mantissa: when it is over (monotonic milliseconds).
uint64_t face_wait_ends_ms();
// One pass of the loop while a wait is open: its key taken, or its time
// looked at.  What the wait interrupted (the rest of a press's outcome)
// goes on once it closes.
void serve_face_wait();

// The face's answer to every press and program row: each moment the press
// stopped for, then PREFX's mantissa, then the outcome shown.
void queue_moment(const Moment& moment);
void answer_on_face(const PressOutcome& outcome);

// Waits opened by a key, a paste or a refusal outside a press.
void wait_on_error(CalcError error);
// A warning made up on the spot (code page 437), shown as an error is.
void wait_on_warning(const std::string& text);
void wait_on_view(View view);
void wait_on_tape();

// Keys that came during PREFX's three seconds, in their order: they act
// once the number is back.  The platform may hold more when these are full.
bool input_held();
bool take_held_key(Key* out);
bool held_keys_full();

// Forgets any open wait and held input (tests, a new face).
void reset_face_waits();
