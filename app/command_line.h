// The calculator's few options: --help, --version and the data log's size.
#pragma once
#include <cstdint>

#include "files/data_log.h"

struct Options {
    uint64_t log_limit = DEFAULT_LOG_LIMIT;  // bytes of one data.log; 0: no log
};

// Returns -1 to go on and start the calculator with *options, else the
// exit status.
int handle_command_line(int argc, char** argv, Options* options);

// SIZE: digits with an optional K, M or G (powers of 1024).  False for
// anything else or a size beyond 2^62.
bool parse_size(const char* text, uint64_t* out);
