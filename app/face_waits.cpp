#include "app/face_waits.h"

#include "app/program_run.h"
#include "app/tape_view.h"
#include "engine/machine.h"
#include "platform/platform.h"

namespace {

constexpr uint64_t MANTISSA_MS = 3000;

FaceWait waiting = FaceWait::nothing;
uint64_t mantissa_until = 0;
// A warning's text outlives the call that made it: the message shows it
// until its key.
std::string warning_text;
ErrorMessage warning{};

// The moments of the outcome under way, as the driver hands them over,
// each with the picture the display then showed.
Moment moments[MAX_MOMENTS];
int moment_count = 0;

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
Playback playback;

constexpr int HELD_MAX = 64;
Key held[HELD_MAX];
int held_first = 0;
int held_count = 0;

void hold(Key key)
{
    held[(held_first + held_count) % HELD_MAX] = key;
    ++held_count;
}

// The keys the platform has queued move here, so that its wait sleeps
// until the time is over; past the limit the rest stays queued there.  A
// paste is dropped, and a click, as every wait drops them.
void hold_what_came()
{
    while (held_count < HELD_MAX && platform->key_available()) {
        Key key = platform->read_key();
        if (key.name != KeyName::paste) hold(key);
    }
    MouseState ignored{};
    platform->mouse_read(&ignored);
}

bool shows_mantissa(const PressOutcome& outcome) { return outcome.refreshed && outcome.picture.show_mantissa; }

bool shows_typing(const CalcState& shown)
{
    return shown.calc_mode != MODE_PRGM && (shown.show_as_typed || shown.exponent_entry);
}

void open_moment(const Moment& moment)
{
    draw_moment(moment);
    if (moment.is_error) {
        open_message(error_messages[moment.error]);
        waiting = FaceWait::message;
        return;
    }
    open_view(moment.screen == INFO_HELP ? VIEW_HELP : VIEW_PROGRAM_LISTING, moment.state);
    waiting = FaceWait::screen;
}

void open_mantissa(const CalcState& state)
{
    draw_mantissa_over_display(state);
    mantissa_until = platform->monotonic_ms() + MANTISSA_MS;
    waiting = FaceWait::mantissa;
}

// The playback goes on until it opens a wait or has shown the outcome.
void play_on()
{
    while (playback.active && waiting == FaceWait::nothing) {
        if (playback.next_moment < moment_count) {
            open_moment(moments[playback.next_moment++]);
        } else if (!playback.mantissa_shown && shows_mantissa(playback.outcome)) {
            playback.mantissa_shown = true;
            open_mantissa(playback.outcome.picture);
        } else {
            playback.active = false;
            moment_count = 0;
            if (playback.closed_over_typed) playback.outcome.picture.show_as_typed = 1;
            show_outcome(playback.outcome);
        }
    }
}

// A key closes the wait, or moves within the tape.  The wait is over
// before what closing it does, which may open another (Enter on the tape
// recalls a line, which PRGM mode refuses with a message).
void answer_key(Key key)
{
    if (waiting == FaceWait::tape && move_within_tape(key)) return;
    FaceWait closed = waiting;
    waiting = FaceWait::nothing;
    if (playback.active && shows_typing(display_picture())) playback.closed_over_typed = true;
    switch (closed) {
    case FaceWait::message: close_message(); break;
    case FaceWait::screen: close_over_face(); break;
    case FaceWait::tape: close_tape(key); break;
    case FaceWait::mantissa:
    case FaceWait::nothing: break;
    }
    play_on();
}

}  // namespace

FaceWait face_wait() { return waiting; }

uint64_t face_wait_ends_ms() { return mantissa_until; }

void serve_face_wait()
{
    if (waiting == FaceWait::mantissa) {
        hold_what_came();
        if (platform->monotonic_ms() >= mantissa_until) {
            waiting = FaceWait::nothing;
            play_on();
        }
        return;  // typed keys wait for the number to come back
    }
    if (!platform->key_available()) {
        MouseState ignored{};
        platform->mouse_read(&ignored);  // a click answers no wait
        return;
    }
    Key key = platform->read_key();
    if (key.name == KeyName::paste) return;  // a paste answers nothing either
    answer_key(key);
}

void queue_moment(const Moment& moment)
{
    if (moment_count >= MAX_MOMENTS) return;
    Moment& kept = moments[moment_count++];
    kept = moment;
    if (!kept.drawn) {  // the display still shows what it showed before the press
        kept.picture = display_picture();
        kept.drawn = true;
    }
}

void answer_on_face(const PressOutcome& outcome)
{
    if (moment_count == 0 && !shows_mantissa(outcome)) {
        show_outcome(outcome);
        return;
    }
    playback.active = true;
    playback.outcome = outcome;
    playback.next_moment = 0;
    playback.mantissa_shown = false;
    playback.closed_over_typed = false;
    play_on();
}

void wait_on_error(CalcError error)
{
    open_message(error_messages[error]);
    waiting = FaceWait::message;
}

void wait_on_warning(const std::string& text)
{
    warning_text = text;
    warning = ErrorMessage{warning_text.c_str(), KIND_WARNING};
    open_message(warning);
    waiting = FaceWait::message;
}

void wait_on_view(View view)
{
    open_view(view, calc);
    waiting = FaceWait::screen;
}

void wait_on_tape()
{
    open_tape();
    waiting = FaceWait::tape;
}

bool input_held() { return held_count > 0; }

bool take_held_key(Key* out)
{
    if (held_count == 0) return false;
    *out = held[held_first];
    held_first = (held_first + 1) % HELD_MAX;
    --held_count;
    return true;
}

bool held_keys_full() { return held_count >= HELD_MAX; }

void reset_face_waits()
{
    held_first = 0;
    held_count = 0;
    waiting = FaceWait::nothing;
    playback.active = false;
    moment_count = 0;
}
