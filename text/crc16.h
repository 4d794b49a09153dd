// A 16-bit check of a text, to tell a listing changed by hand or in the
// mail from the one that was written.
#pragma once
#include <cstdint>
#include <string_view>

// CRC-16/CCITT-FALSE: polynomial 1021h, initial value FFFFh, no bit
// reflection, no final XOR; "123456789" gives 29B1h.
uint16_t crc16_ccitt_false(std::string_view bytes);
