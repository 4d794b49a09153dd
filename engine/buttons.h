// The 40 buttons: their ids and the catalogue that says everything else
// about each one (KeyCode, labels, names, functions).
#pragma once
#include <array>
#include <cstdint>

#include "engine/button_function.h"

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

// KeyCodes that program rows hold as prefixes, for code that needs them
// as constants; the catalogue is checked to agree.
constexpr int16_t KEYCODE_2NDF = 42;
constexpr int16_t KEYCODE_GTO = 22;
constexpr int16_t KEYCODE_STO = 44;
constexpr int16_t KEYCODE_RCL = 45;

// One function of a button: the key cap's (primary) or the label strip's
// (second, after 2ndF).
struct ButtonPlane {
    const char* name;   // code page 437, as the data log writes it: "\xFBx" (square root)
    const char* ascii;  // at most 5 printable ASCII characters: "sqrt", ">H.MS"
    const char* face;   // code page 437, as the face prints it, blanks included
    const char* spoken; // plain words for a speech synthesiser: "square root"
    ButtonFunction function;
};

struct ButtonRow {
    ButtonId id;
    int16_t keycode;  // the code of the button in a program row
    ButtonPlane primary;
    ButtonPlane second;
};

// Row b describes button b; row 0 (no button) is empty.
extern const ButtonRow button_catalogue[BUTTON_COUNT + 1];

constexpr bool is_button(int id) { return id >= 1 && id <= BUTTON_COUNT; }
// The one way a number becomes a button: BUTTON_NONE for one that is none.
constexpr ButtonId button_of_number(int id) { return is_button(id) ? static_cast<ButtonId>(id) : BUTTON_NONE; }
// Face rows 1..4 and columns 1..10 of a button, and the button at a place.
constexpr int button_face_row(ButtonId id) { return (id - 1) / 10 + 1; }
constexpr int button_face_col(ButtonId id) { return (id - 1) % 10 + 1; }
constexpr ButtonId button_at(int face_row, int face_col) { return button_of_number((face_row - 1) * 10 + face_col); }

inline const ButtonPlane& button_plane(ButtonId button, bool second)
{
    return second ? button_catalogue[button].second : button_catalogue[button].primary;
}

// The catalogue's KeyCodes by ButtonId; entry 0 is 0.
extern const std::array<int16_t, BUTTON_COUNT + 1> button_keycode;

inline const char* primary_name(ButtonId button) { return button_catalogue[button].primary.name; }
inline const char* second_name(ButtonId button) { return button_catalogue[button].second.name; }
// BUTTON_NONE for a code that belongs to no button, also outside 0..57.
ButtonId button_of_keycode(int keycode);

// How a key or a click sets 2ndF before it presses its button.
enum ShiftChange : int8_t { SHIFT_KEEP = -1, SHIFT_CLEAR = 0, SHIFT_SET = 1 };
