// The line mode's signals: Ctrl-C (SIGINT) stops a running program or
// clears the line being typed; every other ending signal
// (platform/ending_signals.h) asks for an orderly end (shutdown_requested),
// as on the face.
#pragma once

// Installs the handlers, without SA_RESTART: a read they interrupt returns.
void install_line_signals();
// Whether Ctrl-C or an ending signal came since the last look; Ctrl-C is
// forgotten by the look, an ending signal stays.
bool line_interrupt_seen();
// Whether Ctrl-C came since the last look, without forgetting it.
bool line_interrupt_pending();
void forget_line_interrupt();
