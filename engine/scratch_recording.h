// Presses run through the recorder of a fresh machine of its own in PRGM
// mode: whether a row is one a recording makes is decided by recording
// it.  The live machine is the engine's only for the moment of each
// press and is given back after it; what the presses answer (MEM's
// screen, the log) is dropped.
#pragma once

#include "engine/buttons.h"
#include "engine/key_word.h"
#include "engine/machine.h"

class ScratchRecording {
public:
    ScratchRecording();

    // A key as the recorder takes it; a function by its word (2ndF first
    // for a second function).
    void press(ButtonId button);
    void press(KeyWord word);
    // The rows recorded so far, and the machine they are recorded on.
    int rows() const;
    const Machine& recorded() const { return scratch_; }

private:
    Machine scratch_;
};
