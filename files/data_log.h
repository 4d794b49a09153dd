// data.log: one line per button press, on the standard error stream.
#pragma once

// date_line: the local date and time in the classic 24-character layout
// and its newline.
void open_data_log(const char* date_line);
// One line for a press of button (1..40; anything else writes nothing),
// named by its second function when second is true, with the stack as it is now.
void log_button(int button, bool second);
// Writes "END LOG FILE" and closes the log.
void close_data_log();
