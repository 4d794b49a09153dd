// The terminal reports button events, the calculator polls a button state
// once per pass.  A press waits in a queue until a pass has seen it, so a
// click whose release arrives with it still presses once; the button then
// counts as down until its release arrives, which makes a held button
// repeat.
#include "platform/terminal_internal.h"

namespace terminal {

namespace {

constexpr mmask_t MOUSE_EVENTS = BUTTON1_PRESSED | BUTTON1_RELEASED;
constexpr int PRESS_QUEUE_SIZE = 8;

struct Mouse {
    bool listening;  // shown, and not hidden since
    bool reporting;  // the terminal sends button events
    bool decoding;   // curses has had a mask once and decodes reports from then on
    Point presses[PRESS_QUEUE_SIZE];  // presses no pass has seen yet
    int press_head;
    int press_count;
    bool held;  // pressed and not yet released
    Point at;   // where the button went down last
};
Mouse mouse{false, false, false, {}, 0, 0, false, {1, 1}};

void note_press(int x, int y)
{
    Point p{};
    if (!mouse.listening) return;
    if (!surface_point(x, y, &p)) return;  // a margin of a large terminal, or nothing shown
    mouse.held = true;
    mouse.at = p;
    if (mouse.press_count == PRESS_QUEUE_SIZE) return;
    mouse.presses[(mouse.press_head + mouse.press_count) % PRESS_QUEUE_SIZE] = p;
    ++mouse.press_count;
}

Point pop_press()
{
    Point p = mouse.presses[mouse.press_head];
    mouse.press_head = (mouse.press_head + 1) % PRESS_QUEUE_SIZE;
    --mouse.press_count;
    return p;
}

void set_reporting(bool on)
{
    mmask_t granted = mousemask(on ? MOUSE_EVENTS : 0, nullptr);
    mouse.reporting = on && granted != 0;
    if (mouse.reporting) mouse.decoding = true;
}

void take_mouse_event(const MEVENT& event)
{
    if (event.bstate & BUTTON1_PRESSED) note_press(event.x, event.y);
    if (event.bstate & BUTTON1_RELEASED) mouse.held = false;
}

}  // namespace

void forget_presses()
{
    mouse.press_head = 0;
    mouse.press_count = 0;
}

void forget_button()
{
    forget_presses();
    mouse.held = false;
}

bool press_waiting() { return mouse.press_count > 0; }

bool mouse_reports_decoded() { return mouse.decoding; }

// Reports that arrive together (a click's press and release) come as one
// KEY_MOUSE, and getmouse() hands their events over newest first; events
// not asked for (the wheel, other buttons) it drops.
void take_mouse_events()
{
    constexpr int MAX_EVENTS = 16;
    MEVENT events[MAX_EVENTS];
    int count = 0;
    while (count < MAX_EVENTS && getmouse(&events[count]) == OK) ++count;
    while (count > 0) take_mouse_event(events[--count]);
}

int mouse_reset()
{
    forget_button();
    if (!screen_open) return 0;
    mouse.listening = true;
    mouseinterval(0);  // presses and releases as they come, never merged into clicks
    set_reporting(true);
    return mouse.reporting && has_mouse() ? 1 : 0;
}

// The terminal draws its own pointer; showing it means listening to it.
void mouse_show()
{
    if (!screen_open) return;
    mouse.listening = true;
    if (!mouse.reporting) set_reporting(true);
}

// Stops listening.  The terminal's reporting stays on until the screen
// closes, whose bytes switch it off: a write here could wait on a terminal
// nobody reads, and the program hides the mouse only as it ends.
void mouse_hide()
{
    mouse.listening = false;
    forget_button();
}

void mouse_read(MouseState* out)
{
    probe_input();
    Point p = mouse.at;
    bool down = mouse.held;
    if (mouse.press_count > 0) {
        p = pop_press();
        down = true;
    }
    *out = MouseState{p.col, p.row, static_cast<int16_t>(down ? 1 : 0)};
}

}  // namespace terminal
