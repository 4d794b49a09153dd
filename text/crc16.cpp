/*
 * Computes the CRC one bit at a time, without a lookup table.
 */
#include "text/crc16.h"

uint16_t crc16_ccitt_false(std::string_view bytes)
{
    uint16_t crc = 0xFFFF;
    for (char c : bytes) {
        // Each byte enters the high half, since the register shifts left, most significant bit
        // first.
        crc ^= static_cast<uint16_t>(static_cast<unsigned char>(c) << 8);
        for (int bit = 0; bit < 8; ++bit)
            crc = static_cast<uint16_t>(crc & 0x8000 ? (crc << 1) ^ 0x1021 : crc << 1);
    }
    return crc;
}
