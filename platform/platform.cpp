#include "platform/platform.h"

const Platform* platform = nullptr;
volatile std::sig_atomic_t shutdown_requested = 0;
