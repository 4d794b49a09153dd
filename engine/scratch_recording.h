// Presses run through the recorder of a fresh machine in PRGM mode, and
// afterwards the machine put back: whether a row is one a recording makes
// is decided by recording it.  What the presses answer (MEM's screen, the
// log) is dropped.
#pragma once

#include "engine/buttons.h"
#include "engine/key_word.h"
#include "engine/machine.h"

struct ScratchRecording {
    Machine saved = machine;

    ScratchRecording();
    ~ScratchRecording();
    ScratchRecording(const ScratchRecording&) = delete;
    ScratchRecording& operator=(const ScratchRecording&) = delete;

    // A key as the recorder takes it; a function by its word (2ndF first
    // for a second function).
    void press(ButtonId button) const;
    void press(KeyWord word) const;
    // The rows recorded so far.
    int rows() const;
};
