#include "screen/face_labels.h"

// Code page 437: FB sqrt, FD superscript 2, 1A right arrow, E3 pi, F6 divide,
// F3 less-or-equal, 19 down arrow, 1D left-right arrow, E4 sigma.
const FaceLabel face_labels[41] = {
    {"", ""},
    {" \xFBx", " x\xFD"}, {" e^x", " LN"}, {" 10^x", " LOG"}, {" y^x", "\x1AH.MS"},
    {" 1/x", " \x1AH"}, {" CHS", "  \xE3"}, {"  7", " FIX"}, {"  8", " SCI"},
    {"  9", " ENG"}, {"  \xF6", " x\xF3y"},

    {"  %", " \x1AR"}, {" GTO", " \x1AP"}, {" SIN", "SIN-1"}, {" COS", "COS-1"},
    {" TAN", "TAN-1"}, {" EEX", " x!"}, {"  4", " DEG"}, {"  5", " RAD"},
    {"  6", " GRD"}, {"  *", " x=0"},

    {" R/S", " PSE"}, {" SST", " BST"}, {" R\x19", " PRGM"}, {" x\x1Dy", " REG"},
    {" CLx", "PREFX"}, {"", "LASTx"}, {"  1", " x,r"}, {"  2", " y,r"},
    {"  3", " L.R."}, {"  -", " \x1ARAD"},

    {" ON", " HELP"}, {"  f", " RAN#"}, {" P/R", " MEM"}, {" STO", " INT"},
    {" RCL", " FRC"}, {"", ""}, {"  0", "  x"}, {"  .", "  s"},
    {" \xE4+", " \xE4-"}, {"  +", " \032DEG"},  // octal: a hex escape would take in the D
};
