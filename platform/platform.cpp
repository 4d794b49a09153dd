/*
 * Defines the shared platform pointer, the shutdown flag, and how a paste takes its bytes one by
 * one.
 */
#include "platform/platform.h"

const Platform* platform = nullptr;
volatile std::sig_atomic_t shutdown_requested = 0;

void add_to_paste(Paste* paste, char byte)
{
    if (paste->length >= PASTE_MAX_BYTES) {
        paste->cut_short = true;
        return;
    }
    paste->text[paste->length++] = byte;
    // The extra slot in text keeps it NUL-terminated even when the paste is full.
    paste->text[paste->length] = '\0';
}
