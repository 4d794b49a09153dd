#include "engine/engine_host.h"

#include "engine/machine.h"

namespace {

void quiet_refresh() {}
void quiet_status() {}
void quiet_error(CalcError) {}
void quiet_screen(InfoScreen) {}
void quiet_pressed(int16_t, bool) {}
uint32_t no_clock() { return 0; }

const EngineHost quiet_host = {quiet_refresh, quiet_status, quiet_error, quiet_screen, quiet_pressed, no_clock};

}  // namespace

const EngineHost* engine_host = &quiet_host;

void set_engine_host(const EngineHost* host) { engine_host = host ? host : &quiet_host; }

void request_refresh()
{
    engine_host->refresh();
    calc.show_as_typed = 0;
    calc.show_mantissa = 0;
}
