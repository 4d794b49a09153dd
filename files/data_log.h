// data.log: one line per button press, on the standard error stream.
#pragma once

void open_data_log();
void log_button(int button);
// Writes "END LOG FILE" and closes the log.
void close_data_log();
