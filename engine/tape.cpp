/*
 * Keeps the tape as a ring: `first` is the oldest slot and `count` the lines held, so line i sits
 * at (first + i) mod TAPE_CAPACITY.
 */
#include "engine/tape.h"

namespace {

int ring_index(const Tape& tape, int i) { return (tape.first + i) % TAPE_CAPACITY; }

}  // namespace

void tape_append(Tape& tape, const TapeLine& line)
{
    if (tape.count < TAPE_CAPACITY) {
        tape.lines[ring_index(tape, tape.count)] = line;
        ++tape.count;
        return;
    }
    // When the ring is full, the new line overwrites the oldest and first moves on by one.
    tape.lines[tape.first] = line;  // the oldest makes room
    tape.first = ring_index(tape, 1);
}

const TapeLine& tape_line(const Tape& tape, int i) { return tape.lines[ring_index(tape, i)]; }

TapeLine& newest_tape_line(Tape& tape) { return tape.lines[ring_index(tape, tape.count - 1)]; }

void tape_clear(Tape& tape)
{
    tape.first = 0;
    tape.count = 0;
}
