#include "app/tape_view.h"

#include <algorithm>

#include "app/clipboard.h"
#include "app/tape_record.h"
#include "app/views.h"
#include "platform/platform.h"
#include "screen/tape_screen.h"

namespace {

struct TapeMove {
    KeyName key;
    int by;  // lines; a screen's worth moves the shown lines with it
};

constexpr TapeMove tape_moves[] = {
    {KeyName::up, -1},
    {KeyName::down, 1},
    {KeyName::page_up, -TAPE_SHOWN_LINES},
    {KeyName::page_down, TAPE_SHOWN_LINES},
};

const TapeMove* move_of(Key key)
{
    for (const TapeMove& move : tape_moves)
        if (move.key == key.name) return &move;
    return nullptr;
}

// The newest line chosen, and the screen of lines that ends with it.
TapeWindow at_newest(int count) { return TapeWindow{std::max(0, count - TAPE_SHOWN_LINES), count - 1}; }

// The chosen line moved within the tape; the shown lines keep it in sight
// and the screen full where the tape allows.
TapeWindow moved(TapeWindow window, int by, int count)
{
    if (count == 0) return window;
    window.chosen = std::clamp(window.chosen + by, 0, count - 1);
    if (by <= -TAPE_SHOWN_LINES || by >= TAPE_SHOWN_LINES) window.first += by;
    window.first = std::clamp(window.first, std::max(0, window.chosen - TAPE_SHOWN_LINES + 1), window.chosen);
    window.first = std::min(window.first, std::max(0, count - TAPE_SHOWN_LINES));
    return window;
}

}  // namespace

void show_tape()
{
    const Tape& tape = tape_to_show();
    TapeWindow window = at_newest(tape.count);
    for (;;) {
        show_tape_screen(tape, window, platform->ascii_labels());
        present_over_face(OverFace::tape);
        Key key = read_view_key();
        if (const TapeMove* move = move_of(key)) {
            window = moved(window, move->by, tape.count);
            continue;
        }
        close_over_face();
        if (key.name == KeyName::enter && tape.count > 0) recall_into_x(tape_line(tape, window.chosen).x);
        return;
    }
}
