#include "app/tape_record.h"

#include <cstdio>
#include <string>

#include "app/program_run.h"
#include "engine/machine.h"
#include "screen/display_text.h"

TapeRecording tape_recording;

namespace {

// What the display last showed, not the live machine: a press that
// draws nothing (STO after EEX) leaves the typed exponent in view.
void put_display_text(TapeLine& line)
{
    std::snprintf(line.shown, sizeof line.shown, "%s", display_number_text(display_picture()).c_str());
    line.x = calc.x;
}

void add_line(TapeSource source, ButtonId button, bool second)
{
    TapeLine line{};
    line.source = source;
    line.button = button;
    line.second = second;
    put_display_text(line);
    tape_append(tape_recording.tape, line);
}

void bring_run_up_to_date()
{
    if (!tape_recording.run_open) return;
    put_display_text(newest_tape_line(tape_recording.tape));
    if (calc.calc_mode != MODE_RUN) tape_recording.run_open = false;
}

}  // namespace

void tape_note_press(ButtonId button, bool second)
{
    if (button == BUTTON_NONE) return;
    CalcMode before = tape_recording.mode_before;
    tape_recording.mode_before = calc.calc_mode;
    if (tape_recording.run_open) {  // a key during a run acts as a step of it
        bring_run_up_to_date();
        return;
    }
    if (before == MODE_PRGM || calc.calc_mode == MODE_PRGM) return;
    add_line(TapeSource::press, button, second);
    tape_recording.run_open = calc.calc_mode == MODE_RUN;
}

void tape_note_number(TapeSource source) { add_line(source, BUTTON_NONE, false); }

void tape_settle()
{
    tape_recording.mode_before = calc.calc_mode;
    if (tape_recording.run_open && calc.calc_mode != MODE_RUN) bring_run_up_to_date();
}

const Tape& tape_to_show()
{
    if (tape_recording.run_open) put_display_text(newest_tape_line(tape_recording.tape));
    return tape_recording.tape;
}
