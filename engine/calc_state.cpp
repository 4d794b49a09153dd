#include "engine/calc_state.h"

#include <cstring>

#include "engine/machine.h"

const char angle_mode_names[3][4] = {"DEG", "RAD", "GRD"};
const char display_format_names[3][4] = {"FIX", "SCI", "ENG"};
// EXEC mode reads "RUN " and RUN mode "EXEC": the strip tells what R/S would do.
const char calc_mode_names[3][5] = {"RUN ", "PRGM", "EXEC"};

CalcState initial_calc_state()
{
    CalcState s{};
    std::strcpy(s.program_title, "program title (max 60 characters)");
    s.display_digits = 9;
    return s;
}

void reset_calc_state() { calc = initial_calc_state(); }
