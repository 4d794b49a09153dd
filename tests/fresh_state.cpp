/*
 * Puts every global the calculator keeps back to its starting value before a test, and drives the
 * input loop while a face wait stays open.
 */
#include "tests/fresh_state.h"

#include "app/face_waits.h"
#include "app/input_loop.h"
#include "app/notices.h"
#include "app/tape_record.h"
#include "app/undo.h"
#include "app/user_keys.h"
#include "app/views.h"
#include "engine/machine.h"
#include "engine/stack.h"
#include "engine/view_state.h"
#include "files/calculator_directory.h"
#include "files/file_system.h"
#include "files/state_file.h"
#include "platform/surface.h"
#include "platform/test_platform.h"

void reset_all_state(void (*starve_handler)())
{
    test_platform::install();
    test_platform::set_starve_handler(starve_handler);
    reset_machine();
    view_state = ViewState{};
    // A fixed seed, so each test starts the generator from the same state.
    random_state = 1;
    input_loop = InputLoopMemory{};
    face_waits = FaceWaitState{};
    notice_row = NoticeRow{};
    undo_memory = UndoMemory{};
    tape_recording = TapeRecording{};
    use_key_map(KeyMap{});
    surface_reset();
    install_views();
    // Any test that swapped in another file-system table gets the real one back here.
    file_system = real_file_system;
    forget_state_file_session();
    calculator_directory = CalculatorDirectory{};
}

void serve_open_wait()
{
    // At most 1000 passes, so a wait no key closes cannot hold a test forever; a negative poll
    // ends the loop at once.
    for (int pass = 0; pass < 1000 && face_wait() != FaceWait::nothing; ++pass)
        if (poll_input() < 0) return;
}
