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

// An outcome whose moments, and then PREFX's mantissa, the user is shown
// one after the other, each a wait of the loop.
struct Playback {
    bool active = false;
    PressOutcome outcome;
    int next_moment = 0;
    bool mantissa_shown = false;
    // A message or screen closed over a number shown as typed: the press's
    // own picture, taken with its requests spent, shows it typed still.
    bool closed_over_typed = false;
};

constexpr int HELD_MAX = 64;

// What the face's waits remember from one pass of the loop to the next.
// A test starts from a fresh one: face_waits = FaceWaitState{}.
struct FaceWaitState {
    FaceWait waiting = FaceWait::nothing;  // the wait open, which the loop serves
    uint64_t mantissa_until = 0;           // when PREFX's mantissa gives the display back
    // A warning's text outlives the call that made it: the message shows
    // it until its key.
    std::string warning_text;
    ErrorMessage warning{};
    // The moments of the outcome under way, as the driver hands them over,
    // each with the picture the display then showed.
    Moment moments[MAX_MOMENTS];
    int moment_count = 0;
    Playback playback;  // the outcome being shown, moment by moment
    // Keys typed during PREFX, a ring in their order: they act once the
    // number is back.
    Key held[HELD_MAX];
    int held_first = 0;
    int held_count = 0;
};
extern FaceWaitState face_waits;
