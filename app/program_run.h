// Presses and a running program, driven the same way for every front
// end: a press and what follows it; a run one row at a time, its pauses,
// its timeout, its interruption and its stop.  A front end says only
// where it differs, in a PressPolicy and a RunPolicy.
#pragma once
#include <cstdint>

#include "engine/buttons.h"
#include "engine/calc_error.h"
#include "engine/calc_state.h"
#include "engine/key_word.h"
#include "engine/press_outcome.h"

// Where front ends differ after a press.
struct PressPolicy {
    // The face: a press is a step of undo, and a run, from R/S to its
    // stop, is one (a press during it is no step of its own).  A script
    // keeps no undo; the line mode makes its whole line one step itself.
    bool undo_steps = false;
    // Every press goes to the data log, a program row's too.
    bool log = false;
    // What the front end makes of each moment the press stopped for the
    // user, in order, the picture before it still the display's: the face
    // shows it and waits for the answer; a script keeps its first error.
    void (*moment)(const Moment& moment) = nullptr;
    // What it makes of the whole outcome once the driver has logged it and
    // taken its picture: the face draws it.  nullptr: nothing is shown.
    void (*answer)(const PressOutcome& outcome) = nullptr;
};

// A key or a click: sets or clears 2ndF as `shift` says, then presses.
void drive_press(ButtonId button, ShiftChange shift, const PressPolicy& policy);
// A function by its word: a second function has 2ndF pressed first as a
// key, unless it is set already.
void drive_key_word(KeyWord word, const PressPolicy& policy);

// Where front ends differ while a program runs.  The face: pauses wait,
// an error is shown and the run goes on once it is answered.  A script:
// pauses pass at once, the first error ends the run, --timeout.  The line
// mode: pauses wait and show X, the first error ends the run, Ctrl-C
// stops it.  A caller that runs the program for a result (a quiet front
// end) sets what a script sets.
struct RunPolicy {
    // What is done with each row's outcome, as with a press's; nullptr:
    // nothing.
    const PressPolicy* rows = nullptr;
    // PSE waits its seconds out; otherwise it passes at once.
    bool pauses_wait = true;
    // An error in a row ends the run there (after its row); otherwise the
    // front end has answered it and the run goes on.
    bool errors_end_run = false;
    // A run of the keys that lasts longer is stopped; 0: no limit.
    uint64_t timeout_ms = 0;
    // Whether to stop the run now; look_outside: a good moment for a
    // costlier look (a system call), every thousand passes or so.
    bool (*stop_requested)(bool look_outside) = nullptr;
    // While a pause lasts, once a pass: show X and wait, at most until
    // ms_until_pause_ends.  nullptr: the front end waits between passes
    // itself.
    void (*pausing)() = nullptr;
};

// What one pass of a run came to.
enum class RunStep { row_done, pausing, ended, error, timed_out, interrupted };

struct ProgramRun {
    RunPolicy policy;
    uint64_t deadline_ms = 0;  // monotonic; 0: none
    long passes = 0;           // since the program was started
    int error_row = -1;        // the row whose error ended the run
};

// The runs of one front end's keys: a timeout counts from here.
ProgramRun begin_program_runs(const RunPolicy& policy);

// The display's picture: the calculator as the last refresh of any front
// end took it.  It can show otherwise than the live machine would: STO
// after EEX finishes the exponent and refreshes nothing.  Before any
// refresh, the live calculator.
const CalcState& display_picture();
// The display is to show `shown` from now on (a number entered from
// outside the keys, undo putting back what was shown).
void take_as_picture(const CalcState& shown);
// A new display: nothing shown yet.
void forget_picture();
// The live calculator becomes the picture, its one-shot requests spent
// by it: the machine changed outside a press (a paste, a row deleted).
// Returns it as it was asked to show (PREFX's mantissa included).
CalcState picture_live_calculator();

// One pass of a running program: the row at the pointer, or a look at
// its pause.  Ended when no program runs.  An error or a timeout leaves
// the calculator out of RUN mode; an interruption stops it as R/S would.
RunStep advance_program(ProgramRun* run);

// Passes until the program ends or the policy stops it; what stopped it.
RunStep run_program_to_stop(ProgramRun* run);

// A pause's wait sleeps this long: until the clock's second that ends it
// begins.  0 once it is over.
int ms_until_pause_ends();
