// data.log: a header, then one line per button press with the stack after
// it.  The previous session's log is kept as data.log.1 (when it cannot
// be, it stays as it is and the session has no log); a log that reaches
// its size limit takes that place and a new data.log begins.  A write
// error stops the log, its last whole line being the end of the file.
// The standard error stream goes to the log too; where it cannot be moved
// there, the log stops (no data log at all, at the start) and says so,
// and nothing of it reaches the stream.
#pragma once
#include <cstdint>
#include <string>

#include "engine/buttons.h"
#include "engine/press_outcome.h"
#include "files/fault.h"

constexpr uint64_t DEFAULT_LOG_LIMIT = uint64_t{64} << 20;

// date_line: the local date and time in the classic 24-character layout
// and its newline, for the headers.  limit: the largest size of one file
// in bytes; 0 turns the log off and leaves the files alone.  False when
// the session has no log, and *fault says so.
bool open_data_log(const char* date_line, uint64_t limit, Fault* fault);
// One line for a press of button (1..40; anything else writes nothing),
// named by its second function when second is true, with the stack as
// the press left it.
void log_press(const LoggedPress& press);
// Hands what is buffered to the file.
void flush_data_log();
// Once, after logging stopped on a write error: true, and *fault is what
// the user should be told.  Asked again, false.
bool data_log_stopped(Fault* fault);
// Writes "END LOG FILE" and closes the log.
void close_data_log();
