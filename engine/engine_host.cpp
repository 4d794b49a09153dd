#include "engine/engine_host.h"

#include "engine/machine.h"

namespace {

void quiet_refresh() {}
void quiet_status() {}
void quiet_error(CalcError) {}
void quiet_screen(InfoScreen) {}
void quiet_pressed(ButtonId, bool) {}
uint32_t no_clock() { return 0; }

uint8_t typing_shown = 0;  // the last refresh showed the number as typed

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

void request_refresh()
{
    engine_host->refresh();
    typing_shown = calc.show_as_typed;
    calc.show_as_typed = 0;
    calc.show_mantissa = 0;
}

bool refresh_showed_typing() { return typing_shown != 0; }
