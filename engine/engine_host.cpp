/*
 * Sends the engine's display, status, error, screen, log and clock calls through a table of host
 * callbacks, which falls back to a table of do-nothing functions when none is installed. Each
 * refresh records a copy of the state it showed, with show_mantissa cleared, and then clears the
 * live calculator's one-shot display requests. last_refreshed and refresh_showed_typing read that
 * copy; forget_last_refresh sends them back to the live state.
 */
#include "engine/engine_host.h"

#include "engine/machine.h"

namespace {

void quiet_refresh(const CalcState&) {}
void quiet_status() {}
void quiet_error(CalcError) {}
void quiet_screen(InfoScreen) {}
void quiet_pressed(ButtonId, bool) {}
uint32_t no_clock() { return 0; }

CalcState refreshed{};    // the last refresh's state
bool refreshed_any = false;

const EngineHost quiet_host = {
    .refresh = quiet_refresh,
    .status = quiet_status,
    .error = quiet_error,
    .open_screen = quiet_screen,
    .pressed = quiet_pressed,
    .clock_seconds = no_clock,
};

}  // namespace

const EngineHost* engine_host = &quiet_host;

void set_engine_host(const EngineHost* host) { engine_host = host ? host : &quiet_host; }

namespace {

void note_refreshed(const CalcState& shown)
{
    // With the quiet host nothing was drawn, so the recorded picture stays as the last real host
    // left it.
    if (engine_host == &quiet_host) return;
    refreshed = shown;
    refreshed.show_mantissa = 0;  // shown for its moment only
    refreshed_any = true;
}

void spend_requests()
{
    calc.show_as_typed = 0;
    calc.show_mantissa = 0;
}

}  // namespace

void request_refresh()
{
    engine_host->refresh(calc);
    note_refreshed(calc);
    // Cleared only after the host has drawn, so the host still sees the requests during this
    // refresh.
    spend_requests();
}

const CalcState& last_refreshed() { return refreshed_any ? refreshed : calc; }

bool refresh_showed_typing() { return refreshed_any && refreshed.show_as_typed != 0; }

void refresh_as(const CalcState& shown)
{
    CalcState picture = shown;
    picture.show_mantissa = 0;
    engine_host->refresh(picture);
    engine_host->status();
    note_refreshed(picture);
    spend_requests();
}

void forget_last_refresh() { refreshed_any = false; }
