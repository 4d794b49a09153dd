#include "engine/scratch_recording.h"

#include "engine/dispatch.h"

ScratchRecording::ScratchRecording()
{
    reset_machine();
    calc.calc_mode = MODE_PRGM;
}

ScratchRecording::~ScratchRecording()
{
    machine = saved;
}

void ScratchRecording::press(ButtonId button) const { dispatch_button(button); }

void ScratchRecording::press(KeyWord word) const { press_key_word(word); }

int ScratchRecording::rows() const { return calc.calc_mode == MODE_PRGM ? calc.last_row : 0; }
