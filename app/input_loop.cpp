#include "app/input_loop.h"

#include "app/clipboard.h"
#include "app/face_waits.h"
#include "app/notices.h"
#include "app/program_run.h"
#include "app/shortcuts.h"
#include "app/tape_record.h"
#include "app/tape_view.h"
#include "app/undo.h"
#include "app/user_keys.h"
#include "app/views.h"
#include "engine/machine.h"
#include "engine/program_editing.h"
#include "engine/spoken_button.h"
#include "engine/view_state.h"
#include "platform/platform.h"
#include "platform/screen_reader.h"
#include "screen/info_screens.h"
#include "screen/mouse_map.h"

PressPolicy face_presses{.undo_steps = true, .log = true, .moment = queue_moment, .answer = answer_on_face};
InputLoopMemory input_loop;

namespace {

constexpr int CLICK_REPEAT_MS = 500;
constexpr uint64_t RUN_REPAINT_MS = 16;  // about 60 repaints a second
constexpr uint64_t RUN_FLUSH_MS = 100;   // a run's log lines reach the file this often
constexpr unsigned PASSES_PER_CLOCK_LOOK = 32;

// While a wait is open the loop sleeps until its key, or until PREFX's
// time is over.
void sleep_in_wait()
{
    flush_log();
    present_frame();
    input_loop.mouse_was_down = false;
    if (face_wait() != FaceWait::mantissa) {
        platform->wait_input(-1);
        return;
    }
    uint64_t now = platform->monotonic_ms();
    uint64_t end = face_wait_ends_ms();
    if (now >= end) return;
    // Input wakes the wait, which holds the keys; once they are too many
    // the rest wait unread.
    int left = static_cast<int>(end - now);
    if (held_keys_full())
        platform->delay_ms(left);
    else
        platform->wait_input(left);
}

// Repaints the terminal, then sleeps until there may be something to do.
// A running program never sleeps; it repaints about 60 times a second.
void wait_for_work()
{
    if (face_wait() != FaceWait::nothing) {
        sleep_in_wait();
        return;
    }
    if (input_held()) {
        present_frame();
        return;
    }
    bool stepping = calc.calc_mode == MODE_RUN && !calc.pause_active;
    if (stepping) {
        // A pass costs well under a microsecond: the clock is read often
        // enough for 60 frames a second without costing as much as a row.
        if (++input_loop.stepping_passes % PASSES_PER_CLOCK_LOOK != 0) return;
        uint64_t now = platform->monotonic_ms();
        if (now - input_loop.last_run_flush >= RUN_FLUSH_MS) {
            flush_log();
            input_loop.last_run_flush = now;
        }
        // A screen reader would speak every number of the run: it is shown
        // at a pause and at the stop only.
        if (now - input_loop.last_run_repaint >= RUN_REPAINT_MS && !screen_reader_mode()) {
            present_frame();
            input_loop.last_run_repaint = now;
        }
        return;
    }
    // Whatever waits for a key, the log is on disk meanwhile.
    flush_log();
    present_frame();
    if (input_loop.mouse_was_down) return;  // the held button is read again at once
    // Only a run waits its pause out, asleep until the second that ends
    // it; one left by SST waits for the next run.
    bool pausing = calc.calc_mode == MODE_RUN && calc.pause_active;
    platform->wait_input(pausing ? ms_until_pause_ends() : -1);
}

// Undo and redo wait for a run's end.  The display comes back as it was
// shown, which the machine put back may not show by itself.
void step_through_history(bool (*step)(), const char* nothing)
{
    if (calc.calc_mode == MODE_RUN) return;
    if (!step()) {
        show_notice(nothing);
        return;
    }
    show_picture_put_back(display_put_back());
}

void press_clicked(const MouseState& m)
{
    draw_due_display();  // what the click changes is drawn after it
    clear_notice();
    note_marker_moving(false);
    ClickTarget target = mouse_to_button(m.col, m.row);
    drive_press(target.button, target.shift, face_presses);
}

void handle_mouse()
{
    MouseState m{};
    platform->mouse_read(&m);
    input_loop.mouse_was_down = m.left != 0;
    if (!input_loop.mouse_was_down) return;
    press_clicked(m);
    // A held button repeats twice a second; a message it opened is shown
    // at once.
    if (face_wait() == FaceWait::nothing) platform->delay_ms(CLICK_REPEAT_MS);
}

void backspace()
{
    if (calc.calc_mode == MODE_EXEC) {
        drive_press(BUTTON_CLX, SHIFT_KEEP, face_presses);
    } else if (calc.calc_mode == MODE_PRGM) {
        begin_step();  // a row's deletion is a step of undo as a press is
        delete_program_row();
        show_live_calculator();
        end_step();
    }
}

// The marker's move is silent on the face: a screen reader is told which
// button it reached on the bottom row, where the cursor then stands.
void say_selected_button()
{
    if (screen_reader_mode()) show_notice(spoken_button(view_state.selected_button));
}

void toggle_stack_window()
{
    view_state.stack_window_shown = !view_state.stack_window_shown;
    if (view_state.stack_window_shown)
        show_stack_window(calc);
    else
        hide_stack_window();
}

// Returns false when the key asks to quit.
bool handle_key(Key key)
{
    draw_due_display();  // what the key changes is drawn after it
    clear_notice();
    const Shortcut* s = find_shortcut(key);
    if (!s) s = find_user_key(key);
    note_marker_moving(s && s->action == DO_MOVE_SELECTION);
    if (!s) return true;
    switch (s->action) {
    case DO_PRESS: drive_press(s->button, s->shift, face_presses); break;
    case DO_PRESS_SELECTED: drive_press(view_state.selected_button, SHIFT_KEEP, face_presses); break;
    case DO_UNDO: step_through_history(undo_last_step, "Nothing to undo"); break;
    case DO_REDO: step_through_history(redo_undone_step, "Nothing to redo"); break;
    case DO_MOVE_SELECTION: move_selection(s->move); say_selected_button(); break;
    case DO_BACKSPACE: backspace(); break;
    case DO_QUIT: return false;
    case DO_BACKSIDE: wait_on_view(VIEW_BACKSIDE); break;
    case DO_HELP: wait_on_view(VIEW_HELP); break;
    case DO_STACK_WINDOW: toggle_stack_window(); break;
    case DO_REGISTERS: wait_on_view(VIEW_REGISTERS); break;
    case DO_PASTE: paste_key(); break;
    case DO_COPY_X: copy_key(); break;
    case DO_TAPE: wait_on_tape(); break;
    }
    return true;
}

}  // namespace

int poll_input()
{
    if (shutdown_requested) return -1;
    wait_for_work();
    if (shutdown_requested) return -1;
    if (face_wait() != FaceWait::nothing) {
        serve_face_wait();
        return shutdown_requested ? -1 : 0;
    }

    // Keys typed during PREFX act first, in their order, one a pass.
    if (Key held; take_held_key(&held)) return handle_key(held) && !shutdown_requested ? 0 : -1;
    // What opens a wait (a row's error, a click's message) ends the pass:
    // the next key is the wait's.
    note_rows_running(true);
    advance_program(&input_loop.face_run);
    note_rows_running(false);
    tape_settle();  // a run that stopped has its line; presses below start afresh
    if (face_wait() == FaceWait::nothing) handle_mouse();
    if (face_wait() == FaceWait::nothing && platform->key_available() && !handle_key(platform->read_key())) return -1;
    return shutdown_requested ? -1 : 0;
}
