// What the face prints on each button; these differ from the log names.
#pragma once

struct FaceLabel {
    const char* cap;    // primary label on the key cap
    const char* strip;  // second-function label on the strip above it
};

// Indexed by ButtonId 1..40; entry 0 is unused.
extern const FaceLabel face_labels[41];
