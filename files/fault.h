// Why a step was refused, as the user reads it, and where in its input
// when the input has places: a listing's line, a token of keys.
#pragma once
#include <string>

struct Fault {
    int at = 0;  // 1-based line or token; 0: the input as a whole
    std::string message;
    // The same in fewer words, for a narrow place (the face's bottom row);
    // empty where the message is short already.  Its initializer lets
    // {line, message} stand without a warning.
    std::string brief = "";
};
