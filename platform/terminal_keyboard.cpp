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
Protocol protocol = Protocol::not_asked;
uint64_t asked_at_ms = 0;

// The crash restore learns of the push before the terminal does: a crash
// in between pops what was never pushed, which a terminal ignores, rather
// than leaving the push in place.
void push()
{
    protocol = Protocol::pushed;
    refresh_crash_restore();
    send_to_terminal(KEYBOARD_PUSH);
}

}  // namespace

void ask_keyboard_protocol()
{
    if (protocol != Protocol::not_asked || !speaks_ansi()) return;
    protocol = Protocol::asked;
    asked_at_ms = monotonic_ms();
    send_to_terminal(KEYBOARD_QUESTION);
}

void note_protocol_answer()
{
    if (protocol != Protocol::asked) return;
    if (monotonic_ms() - asked_at_ms > ANSWER_WAIT_MS)
        protocol = Protocol::absent;
    else
        push();
}

void note_device_attributes()
{
    if (protocol == Protocol::asked) protocol = Protocol::absent;
}

bool keyboard_pushed() { return protocol == Protocol::pushed; }

void pop_keyboard_protocol()
{
    if (protocol != Protocol::pushed) return;
    send_to_terminal(KEYBOARD_POP);
    protocol = Protocol::popped;
    refresh_crash_restore();
}

void push_keyboard_protocol_again()
{
    if (protocol == Protocol::popped) push();
}

void keyboard_protocol_given_back()
{
    if (protocol == Protocol::pushed) protocol = Protocol::popped;
}

}  // namespace terminal
