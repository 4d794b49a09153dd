#include "engine/scratch_recording.h"

#include "engine/dispatch.h"

ScratchRecording::ScratchRecording()
{
    set_engine_host(nullptr);  // MEM and HELP must open nothing, nothing is logged
    reset_machine();
    calc.calc_mode = MODE_PRGM;
}

ScratchRecording::~ScratchRecording()
{
    machine = saved;
    set_engine_host(saved_host);
}

void ScratchRecording::press(ButtonId button) const { dispatch_button(button); }

void ScratchRecording::press(KeyWord word) const { press_key_word(word); }

int ScratchRecording::rows() const { return calc.calc_mode == MODE_PRGM ? calc.last_row : 0; }
