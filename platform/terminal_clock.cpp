// The system clocks: calendar time for the calculator, monotonic time for
// pacing and delays.
#include <cstdio>
#include <ctime>

#include "platform/terminal_clock.h"

namespace terminal {

// One clock for both: time() may read a coarser one, a tick behind, and a
// pause woken as clock_ms's second begins would find the old second there.
uint64_t clock_ms()
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<uint64_t>(now.tv_sec) * 1000u + static_cast<uint64_t>(now.tv_nsec) / 1'000'000u;
}

uint32_t clock_seconds() { return static_cast<uint32_t>(clock_ms() / 1000u); }

uint64_t monotonic_ms()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint64_t>(now.tv_sec) * 1000u + static_cast<uint64_t>(now.tv_nsec) / 1'000'000u;
}

// The classic ctime() layout, spelled out so that no locale changes the
// day and month names: "Tue Dec  1 03:56:51 2026\n".
void date_text(char out[26])
{
    static const char* const days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[80];
    std::snprintf(text, sizeof text, "%s %s %2d %02d:%02d:%02d %d", days[local.tm_wday % 7],
                  months[local.tm_mon % 12], local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                  local.tm_year + 1900);
    std::snprintf(out, 26, "%.24s\n", text);
}

}  // namespace terminal
