// The check of a listing must agree with any other CRC-16/CCITT-FALSE, so
// it is held to the catalogue's check value, not to itself.
#include <gtest/gtest.h>

#include <string>

#include "text/crc16.h"

TEST(Crc16Test, AgreesWithTheCatalogue)
{
    EXPECT_EQ(crc16_ccitt_false("123456789"), 0x29B1);
    EXPECT_EQ(crc16_ccitt_false(""), 0xFFFF);  // the initial value, no final XOR
    EXPECT_EQ(crc16_ccitt_false("A"), 0xB915);
    // Bytes of code page 437 above 7Fh must not be taken as negative.
    EXPECT_EQ(crc16_ccitt_false(std::string("\xE1\xFF", 2)), 0x207C);
}
