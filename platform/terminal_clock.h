// The system clocks, free of curses.
#pragma once
#include <cstdint>

namespace terminal {

uint32_t clock_seconds();
uint64_t clock_ms();
uint64_t monotonic_ms();
void date_text(char out[26]);

}  // namespace terminal
