#include "app/face_waits.h"

#include "app/program_run.h"
#include "app/tape_view.h"
#include "engine/machine.h"
#include "platform/platform.h"

FaceWaitState face_waits;

namespace {

constexpr uint64_t MANTISSA_MS = 3000;

void hold(Key key)
{
    face_waits.held[(face_waits.held_first + face_waits.held_count) % HELD_MAX] = key;
    ++face_waits.held_count;
}

// The keys the platform has queued move here, so that its wait sleeps
// until the time is over; past the limit the rest stays queued there.  A
// paste is dropped, and a click, as every wait drops them.
void hold_what_came()
{
    while (face_waits.held_count < HELD_MAX && platform->key_available()) {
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
        face_waits.waiting = FaceWait::message;
        return;
    }
    open_view(moment.screen == INFO_HELP ? VIEW_HELP : VIEW_PROGRAM_LISTING, moment.state);
    face_waits.waiting = FaceWait::screen;
}

void open_mantissa(const CalcState& state)
{
    draw_mantissa_over_display(state);
    face_waits.mantissa_until = platform->monotonic_ms() + MANTISSA_MS;
    face_waits.waiting = FaceWait::mantissa;
}

// The playback goes on until it opens a wait or has shown the outcome.
void play_on()
{
    Playback& playback = face_waits.playback;
    while (playback.active && face_waits.waiting == FaceWait::nothing) {
        if (playback.next_moment < face_waits.moment_count) {
            open_moment(face_waits.moments[playback.next_moment++]);
        } else if (!playback.mantissa_shown && shows_mantissa(playback.outcome)) {
            playback.mantissa_shown = true;
            open_mantissa(playback.outcome.picture);
        } else {
            playback.active = false;
            face_waits.moment_count = 0;
            if (playback.closed_over_typed) playback.outcome.picture.show_as_typed = 1;
            // The moments' pictures stood in for it meanwhile.
            if (playback.outcome.refreshed) take_as_picture(playback.outcome.picture);
            show_outcome(playback.outcome);
        }
    }
}

// A key closes the wait, or moves within the tape.  The wait is over
// before what closing it does, which may open another (Enter on the tape
// recalls a line, which PRGM mode refuses with a message).
void answer_key(Key key)
{
    if (face_waits.waiting == FaceWait::tape && move_within_tape(key)) return;
    FaceWait closed = face_waits.waiting;
    face_waits.waiting = FaceWait::nothing;
    if (face_waits.playback.active && shows_typing(display_picture())) face_waits.playback.closed_over_typed = true;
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

FaceWait face_wait() { return face_waits.waiting; }

uint64_t face_wait_ends_ms() { return face_waits.mantissa_until; }

void serve_face_wait()
{
    if (face_waits.waiting == FaceWait::mantissa) {
        hold_what_came();
        if (platform->monotonic_ms() >= face_waits.mantissa_until) {
            face_waits.waiting = FaceWait::nothing;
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
    if (face_waits.moment_count >= MAX_MOMENTS) return;
    Moment& kept = face_waits.moments[face_waits.moment_count++];
    kept = moment;
    if (!kept.drawn) {  // the display still shows what it showed before the press
        kept.picture = display_picture();
        kept.drawn = true;
    }
}

void answer_on_face(const PressOutcome& outcome)
{
    if (face_waits.moment_count == 0 && !shows_mantissa(outcome)) {
        show_outcome(outcome);
        return;
    }
    face_waits.playback = Playback{.active = true, .outcome = outcome};
    play_on();
}

void wait_on_error(CalcError error)
{
    open_message(error_messages[error]);
    face_waits.waiting = FaceWait::message;
}

void wait_on_warning(const std::string& text)
{
    face_waits.warning_text = text;
    face_waits.warning = ErrorMessage{face_waits.warning_text.c_str(), KIND_WARNING};
    open_message(face_waits.warning);
    face_waits.waiting = FaceWait::message;
}

void wait_on_view(View view)
{
    open_view(view, calc);
    face_waits.waiting = FaceWait::screen;
}

void wait_on_tape()
{
    open_tape();
    face_waits.waiting = FaceWait::tape;
}

bool input_held() { return face_waits.held_count > 0; }

bool take_held_key(Key* out)
{
    if (face_waits.held_count == 0) return false;
    *out = face_waits.held[face_waits.held_first];
    face_waits.held_first = (face_waits.held_first + 1) % HELD_MAX;
    --face_waits.held_count;
    return true;
}

bool held_keys_full() { return face_waits.held_count >= HELD_MAX; }
