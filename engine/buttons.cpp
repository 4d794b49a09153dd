#include "engine/buttons.h"

// Code page 437 bytes: FB sqrt, FD superscript 2, F6 divide, 19 down arrow,
// 1D left-right arrow, E4 sigma, AF guillemet, E3 pi, F3 less-or-equal.
const char* const button_names[2 * BUTTON_COUNT] = {
    "\xFBx", "e^x", "10^x", "y^x", "1/x", "CHS", "7", "8", "9", "\xF6",
    "%", "GTO", "SIN", "COS", "TAN", "EEX", "4", "5", "6", "*",
    "R/S", "SST", "R\x19", "x\x1Dy", "CLx", "ENTER", "1", "2", "3", "-",
    "ON", "2ndF", "P/R", "STO", "RCL", "ENTER", "0", ".", "\xE4+", "+",

    "x\xFD", "LN", "LOG", "\xAFH.MS", "\xAFH", "\xE3", "FIX", "SCI", "ENG", "x\xF3y",
    "\xAFR", "\xAFP", "SIN-1", "COS-1", "TAN-1", "x!", "DEG", "RAD", "GRD", "x=0",
    "PSE", "BST", "PRGM", "REG", "PREFX", "Lastx", "x,r", "y,r", "L.R.", "\xAFRAD",
    "HELP", "RAN#", "MEM", "INT", "FRC", "Lastx", "x", "s", "\xE4-", "\257DEG",  // octal: a hex escape would take in the D
};

const int16_t button_keycode[BUTTON_COUNT + 1] = {
    0,
    11, 12, 13, 14, 15, 16, 7, 8, 9, 10,
    21, 22, 23, 24, 25, 26, 4, 5, 6, 20,
    31, 32, 33, 34, 35, 36, 1, 2, 3, 30,
    41, 42, 43, 44, 45, 36, 0, 48, 49, 40,
};

const int16_t keycode_button[KEYCODE_COUNT] = {
    37, 27, 28, 29, 17, 18, 19, 7, 8, 9,   // 0..9
    10, 1, 2, 3, 4, 5, 6, 0, 0, 0,         // 10..19
    20, 11, 12, 13, 14, 15, 16, 0, 0, 0,   // 20..29
    30, 21, 22, 23, 24, 25, 26, 0, 0, 0,   // 30..39
    40, 31, 32, 33, 34, 35, 36, 0, 38, 39, // 40..49
    0, 0, 0, 0, 0, 0, 0, 0,                // 50..57
};

const char* primary_name(int button) { return button_names[button - 1]; }
const char* second_name(int button) { return button_names[BUTTON_COUNT + button - 1]; }

int button_of_keycode(int keycode)
{
    if (keycode < 0 || keycode >= KEYCODE_COUNT) return 0;
    return keycode_button[keycode];
}
