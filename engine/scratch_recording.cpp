#include "engine/scratch_recording.h"

#include <utility>

#include "engine/dispatch.h"

namespace {

// The engine presses on the live machine: the scratch one takes its place
// for the press.
template <typename Press>
void on(Machine& scratch, Press press)
{
    std::swap(machine, scratch);
    press();
    std::swap(machine, scratch);
}

}  // namespace

ScratchRecording::ScratchRecording()
{
    on(scratch_, [] {
        reset_machine();
        calc.calc_mode = MODE_PRGM;
    });
}

void ScratchRecording::press(ButtonId button)
{
    on(scratch_, [=] { dispatch_button(button); });
}

void ScratchRecording::press(KeyWord word)
{
    on(scratch_, [=] { press_key_word(word); });
}

int ScratchRecording::rows() const { return scratch_.calc.calc_mode == MODE_PRGM ? scratch_.calc.last_row : 0; }
