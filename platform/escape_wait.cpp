/*
 * Reads ESCDELAY as plain decimal milliseconds; empty, non-digit or too large text gives the
 * default.
 */
#include "platform/escape_wait.h"

namespace terminal {

int escape_wait_ms(const char* escdelay)
{
    if (escdelay == nullptr || *escdelay == '\0') return ESCAPE_WAIT_DEFAULT_MS;
    int ms = 0;
    for (const char* p = escdelay; *p; ++p) {
        if (*p < '0' || *p > '9') return ESCAPE_WAIT_DEFAULT_MS;
        ms = ms * 10 + (*p - '0');
        // Checked after each digit, so a long run of digits never overflows ms.
        if (ms > ESCAPE_WAIT_MAX_MS) return ESCAPE_WAIT_DEFAULT_MS;
    }
    return ms;
}

}  // namespace terminal
