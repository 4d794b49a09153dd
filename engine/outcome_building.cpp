/*
 * Keeps one file-level pointer to the outcome under way, which OutcomeOpened sets for the
 * outermost press and puts back when it is destroyed; every note and raise call writes through
 * outcome(). A moment copies the last refreshed picture and the live calc, so a later refresh in
 * the same press leaves what an earlier message showed unchanged.
 */
#include "engine/outcome_building.h"

#include "engine/machine.h"

namespace {

// The outcome being filled.
struct Outcomes {
    // With no press under way (a test calling an action alone), what would
    // have been asked goes here and is dropped.
    PressOutcome dropped;
    PressOutcome* under_way = nullptr;  // the outermost press's; nested ones add to it
} outcomes;

PressOutcome& outcome() { return outcomes.under_way ? *outcomes.under_way : outcomes.dropped; }

void add_moment(const Moment& moment)
{
    PressOutcome& out = outcome();
    // Moments past MAX_MOMENTS are dropped without notice, so the count never runs past the array.
    if (out.moment_count < MAX_MOMENTS) out.moments[out.moment_count++] = moment;
}

Moment moment_now()
{
    const PressOutcome& out = outcome();
    Moment m;
    m.is_error = false;
    m.error = ERROR_NEGATIVE;
    m.screen = INFO_HELP;
    // Without an earlier refresh, picture is not set and drawn stays false.
    m.drawn = out.refreshed;
    if (m.drawn) m.picture = out.picture;
    m.state = calc;
    return m;
}

}  // namespace

// A nested open saves the outcome already under way and changes nothing, so its destructor puts
// the same pointer back; the outermost one restores null. This relies on opens being destroyed in
// reverse order.
OutcomeOpened::OutcomeOpened(PressOutcome* out) : outer_(outcomes.under_way)
{
    if (!outcomes.under_way) outcomes.under_way = out;
}

OutcomeOpened::~OutcomeOpened() { outcomes.under_way = outer_; }

void note_refresh()
{
    PressOutcome& out = outcome();
    out.refreshed = true;
    out.picture = calc;
    // The one-shot requests are cleared only after being copied into picture, so the display shows
    // them exactly once.
    calc.show_as_typed = 0;
    calc.show_mantissa = 0;
}

void note_status() { outcome().status = true; }

void raise_error(CalcError error)
{
    Moment m = moment_now();
    m.is_error = true;
    m.error = error;
    add_moment(m);
}

void open_info_screen(InfoScreen screen)
{
    Moment m = moment_now();
    m.screen = screen;
    add_moment(m);
}

void note_press(ButtonId button, bool second, bool in_row)
{
    PressOutcome& out = outcome();
    StackAfter stack{calc.x, calc.y, calc.z, calc.t, calc.last_x};
    if (out.press_count < MAX_LOGGED) out.presses[out.press_count] = LoggedPress{button, second, in_row, stack};
    // The count goes on past MAX_LOGGED, so it still tells how many presses there were after the
    // array is full.
    ++out.press_count;
}

void note_pause_begun() { outcome().pause_begun = true; }
