/*
 * Runs one pass of the calculator's input loop. poll_input first repaints and waits in
 * wait_for_work, then advances a running program by one row, reads the mouse, and handles at most
 * one key press. Two file-level values carry over between passes: mouse_was_down lets a held left
 * button skip the wait so its button repeats, and last_run_repaint paces the repaints while a
 * program steps. reset_input_loop clears both. shutdown_requested is checked before the wait,
 * after it and at the end, so a request made during any part of the pass ends the loop with -1.
 */
#include "core/input_loop.h"

#include "core/calc_state.h"
#include "core/dispatch.h"
#include "core/shortcuts.h"
#include "platform/platform.h"
#include "program/execution.h"
#include "program/program_editing.h"
#include "screen/display.h"
#include "screen/info_screens.h"
#include "screen/mouse_map.h"
#include "screen/selection.h"

namespace {

// A held left button dispatches its button again after this delay, because handle_mouse sleeps
// after each dispatch and wait_for_work does not wait while the button is down.
constexpr int CLICK_REPEAT_MS = 500;
// During a run's pause the wait returns at least this often, so step_program can see the two
// seconds pass.
constexpr int PAUSE_POLL_MS = 100;
constexpr uint64_t RUN_REPAINT_MS = 16;  // about 60 repaints a second

bool mouse_was_down = false;
uint64_t last_run_repaint = 0;

// Repaints the terminal, then sleeps until there may be something to do.
// A running program never sleeps; it repaints about 60 times a second.
void wait_for_work()
{
    // A stepping program never waits, and it presents only when at least RUN_REPAINT_MS have
    // passed since the last present. For example, with the last present at 100, a pass at 110
    // draws nothing and a pass at 116 presents and stores 116. The first pass after
    // reset_input_loop always presents, because the stored time is 0.
    bool stepping = calc.calc_mode == MODE_RUN && !calc.pause_active;
    if (stepping) {
        uint64_t now = platform->monotonic_ms();
        if (now - last_run_repaint >= RUN_REPAINT_MS) {
            platform->present();
            last_run_repaint = now;
        }
        return;
    }
    platform->present();
    if (mouse_was_down) return;  // the held button is read again at once
    // Only a run waits its pause out; one left by SST waits for the next run.
    bool pausing = calc.calc_mode == MODE_RUN && calc.pause_active;
    // A paused run passes PAUSE_POLL_MS; every other state passes -1 rather than a timeout.
    platform->wait_input(pausing ? PAUSE_POLL_MS : -1);
}

void step_program()
{
    if (calc.calc_mode != MODE_RUN) return;
    if (!calc.pause_active) {
        run_program_step();
        // A step that leaves the pointer at row 0 ends the run: the mode goes back to EXEC and the
        // status line is redrawn to show it.
        if (calc.cur_row == 0) {
            calc.calc_mode = MODE_EXEC;
            draw_status_line();
        }
        return;
    }
    // The elapsed time is in whole seconds. For example, with pause_start 100, a clock reading of
    // 101 keeps the pause and 102 clears it. The pass that clears the pause runs no row; the next
    // pass does.
    uint32_t elapsed = platform->clock_seconds() - static_cast<uint32_t>(calc.pause_start);
    if (elapsed >= 2) calc.pause_active = 0;
}

void handle_mouse()
{
    MouseState m{};
    platform->mouse_read(&m);
    // This is recorded even when the button is up, so the next wait_for_work waits again once the
    // button is released.
    mouse_was_down = m.left != 0;
    if (!mouse_was_down) return;
    dispatch_button(static_cast<int16_t>(mouse_to_button(m.col, m.row)));
    platform->delay_ms(CLICK_REPEAT_MS);
}

// Called after a 0 key, when the next code read selects a marker direction; any other code is read
// and dropped.
void handle_extended_key()
{
    switch (platform->read_key()) {
    case 72: move_selection(SELECT_UP); break;
    case 80: move_selection(SELECT_DOWN); break;
    case 75: move_selection(SELECT_LEFT); break;
    case 77: move_selection(SELECT_RIGHT); break;
    default: break;
    }
}

void backspace()
{
    // In EXEC, backspace presses button 25. In PRGM it deletes the current row and refreshes the
    // display. In RUN it does nothing.
    if (calc.calc_mode == MODE_EXEC) {
        dispatch_button(25);
    } else if (calc.calc_mode == MODE_PRGM) {
        delete_program_row();
        refresh_display();
    }
}

void toggle_stack_window()
{
    calc.stack_window_shown = !calc.stack_window_shown;
    if (calc.stack_window_shown)
        show_stack_window();
    else
        hide_stack_window();
}

// Returns false when the key asks to quit.
bool handle_key(int key)
{
    if (key == 0) {
        handle_extended_key();
        return true;
    }
    const Shortcut* s = find_shortcut(key);
    if (!s) return true;
    switch (s->action) {
    case DO_PRESS:
        // The shift is set before the dispatch, so the button sees it. Enter presses button 26
        // with the shift left as it was, while "L" presses the same button with the shift set.
        if (s->shift != SHIFT_KEEP) calc.shift = static_cast<uint8_t>(s->shift);
        dispatch_button(s->button);
        break;
    case DO_PRESS_SELECTED: dispatch_button(calc.selected_button); break;
    case DO_BACKSPACE: backspace(); break;
    case DO_QUIT: return false;
    case DO_BACKSIDE: show_backside(); break;
    case DO_HELP: show_help_screen(); break;
    case DO_STACK_WINDOW: toggle_stack_window(); break;
    case DO_REGISTERS: show_registers_screen(); break;
    }
    return true;
}

}  // namespace

void reset_input_loop()
{
    mouse_was_down = false;
    last_run_repaint = 0;
}

int poll_input()
{
    if (shutdown_requested) return -1;
    wait_for_work();
    if (shutdown_requested) return -1;

    step_program();
    handle_mouse();
    if (platform->key_available() && !handle_key(platform->read_key())) return -1;
    return shutdown_requested ? -1 : 0;
}
