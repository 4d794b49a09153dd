// The 40 buttons: their ids, names (code page 437) and KeyCodes.
#pragma once
#include <cstdint>

constexpr int BUTTON_COUNT = 40;
constexpr int KEYCODE_COUNT = 58;

// Row by row from the top left; 26 and 36 are the halves of the tall ENTER.
enum ButtonId : int16_t {
    BUTTON_NONE = 0,
    BUTTON_SQRT, BUTTON_EXP, BUTTON_POW10, BUTTON_Y_POW_X, BUTTON_RECIPROCAL,
    BUTTON_CHS, BUTTON_7, BUTTON_8, BUTTON_9, BUTTON_DIVIDE,
    BUTTON_PERCENT, BUTTON_GTO, BUTTON_SIN, BUTTON_COS, BUTTON_TAN,
    BUTTON_EEX, BUTTON_4, BUTTON_5, BUTTON_6, BUTTON_MULTIPLY,
    BUTTON_RUN_STOP, BUTTON_SST, BUTTON_ROLL_DOWN, BUTTON_SWAP, BUTTON_CLX,
    BUTTON_ENTER, BUTTON_1, BUTTON_2, BUTTON_3, BUTTON_SUBTRACT,
    BUTTON_ON, BUTTON_2NDF, BUTTON_PR, BUTTON_STO, BUTTON_RCL,
    BUTTON_ENTER_LOWER, BUTTON_0, BUTTON_POINT, BUTTON_SIGMA_PLUS, BUTTON_ADD,
};

// KeyCodes a program row holds beside the buttons' own: the 2ndF prefix.
constexpr int16_t KEYCODE_2NDF = 42;
constexpr int16_t KEYCODE_GTO = 22;
constexpr int16_t KEYCODE_STO = 44;
constexpr int16_t KEYCODE_RCL = 45;

// Primary names of buttons 1..40 at [b - 1], second-function names at [40 + b - 1].
extern const char* const button_names[2 * BUTTON_COUNT];
extern const int16_t button_keycode[BUTTON_COUNT + 1];
extern const int16_t keycode_button[KEYCODE_COUNT];

constexpr bool is_button(int id) { return id >= 1 && id <= BUTTON_COUNT; }
// Face rows 1..4 and columns 1..10 of a button, and the button at a place.
constexpr int button_face_row(int id) { return (id - 1) / 10 + 1; }
constexpr int button_face_col(int id) { return (id - 1) % 10 + 1; }
constexpr int16_t button_at(int face_row, int face_col) { return static_cast<int16_t>((face_row - 1) * 10 + face_col); }

const char* primary_name(int button);
const char* second_name(int button);
// 0 for a code that belongs to no button, also outside 0..57.
int button_of_keycode(int keycode);

// How a key or a click sets 2ndF before it presses its button.
enum ShiftChange : int8_t { SHIFT_KEEP = -1, SHIFT_CLEAR = 0, SHIFT_SET = 1 };
