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

TapeWindow window{};  // the lines shown while the tape is open

void draw_tape()
{
    show_tape_screen(tape_to_show(), window, platform->ascii_labels());
    present_over_face(OverFace::tape);
}

}  // namespace

void open_tape()
{
    const Tape& tape = tape_to_show();
    window = at_newest(tape.count);
    draw_tape();
}

bool move_within_tape(Key key)
{
    const TapeMove* move = move_of(key);
    if (!move) return false;
    window = moved(window, move->by, tape_to_show().count);
    draw_tape();
    return true;
}

void close_tape(Key key)
{
    close_over_face();
    const Tape& tape = tape_to_show();
    if (key.name == KeyName::enter && tape.count > 0) recall_into_x(tape_line(tape, window.chosen).x);
}
