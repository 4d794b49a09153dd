// The 40 buttons: their names (code page 437) and KeyCodes.
#pragma once
#include <cstdint>

constexpr int BUTTON_COUNT = 40;
constexpr int KEYCODE_COUNT = 58;

// Primary names of buttons 1..40 at [b - 1], second-function names at [40 + b - 1].
extern const char* const button_names[2 * BUTTON_COUNT];
extern const int16_t button_keycode[BUTTON_COUNT + 1];
extern const int16_t keycode_button[KEYCODE_COUNT];

const char* primary_name(int button);
const char* second_name(int button);
// 0 for a code that belongs to no button, also outside 0..57.
int button_of_keycode(int keycode);
