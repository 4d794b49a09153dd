// The progressive keyboard protocol: asked for once the screen is ours,
// pushed when the terminal has it, so that ESC arrives as a report of its
// own and no timer has to tell it from the start of a split sequence.
// The answers come in among the keys and are taken there; nothing waits
// for them.  Pushed on the alternate screen, it is popped before every way
// of leaving it, since the terminal keeps one stack per screen.
#include "platform/key_reports.h"
#include "platform/terminal_internal.h"

namespace terminal {

namespace {

// An answer later than this comes from a terminal too slow to be asked:
// it stays with the keys as they were.
constexpr uint64_t ANSWER_WAIT_MS = 1000;

enum class Protocol { not_asked, asked, pushed, popped, absent };
// How far the terminal and we have come with the protocol.
struct Keyboard {
    Protocol protocol = Protocol::not_asked;
    uint64_t asked_at_ms = 0;  // when it was asked, for ANSWER_WAIT_MS
} keyboard;

// The crash restore learns of the push before the terminal does: a crash
// in between pops what was never pushed, which a terminal ignores, rather
// than leaving the push in place.
void push()
{
    keyboard.protocol = Protocol::pushed;
    refresh_crash_restore();
    send_to_terminal(KEYBOARD_PUSH);
}

}  // namespace

void ask_keyboard_protocol()
{
    if (keyboard.protocol != Protocol::not_asked || !speaks_ansi()) return;
    keyboard.protocol = Protocol::asked;
    keyboard.asked_at_ms = monotonic_ms();
    send_to_terminal(KEYBOARD_QUESTION);
}

void note_protocol_answer()
{
    if (keyboard.protocol != Protocol::asked) return;
    if (monotonic_ms() - keyboard.asked_at_ms > ANSWER_WAIT_MS)
        keyboard.protocol = Protocol::absent;
    else
        push();
}

void note_device_attributes()
{
    if (keyboard.protocol == Protocol::asked) keyboard.protocol = Protocol::absent;
}

bool keyboard_pushed() { return keyboard.protocol == Protocol::pushed; }

void pop_keyboard_protocol()
{
    if (keyboard.protocol != Protocol::pushed) return;
    send_to_terminal(KEYBOARD_POP);
    keyboard.protocol = Protocol::popped;
    refresh_crash_restore();
}

void push_keyboard_protocol_again()
{
    if (keyboard.protocol == Protocol::popped) push();
}

void keyboard_protocol_given_back()
{
    if (keyboard.protocol == Protocol::pushed) keyboard.protocol = Protocol::popped;
}

}  // namespace terminal
