#include "app/clipboard.h"

#include <charconv>
#include <string>
#include <string_view>

#include "app/notices.h"
#include "app/program_clipboard.h"
#include "app/tape_record.h"
#include "app/undo.h"
#include "app/face_waits.h"
#include "app/views.h"
#include "engine/calc_error.h"
#include "engine/machine.h"
#include "engine/number_entry.h"
#include "engine/number_reading.h"
#include "platform/platform.h"

namespace {

// Refused where keys do not act at once.  A run goes on: its refusal
// stands on the bottom row as a notice, where a message would hold the run
// up until a key.
void refuse_outside_exec()
{
    if (calc.calc_mode == MODE_RUN)
        show_notice(error_messages[ERROR_PASTE_IN_PRGM_OR_RUN].text);
    else
        wait_on_error(ERROR_PASTE_IN_PRGM_OR_RUN);
}

void put_into_x(double value, TapeSource source)
{
    remember_for_undo();
    enter_whole_number(value);
    show_live_calculator();
    tape_note_number(source);
}

}  // namespace

void paste_into_x()
{
    Paste paste{};
    platform->paste_text(&paste);
    if (calc.calc_mode != MODE_EXEC) {
        refuse_outside_exec();
        return;
    }
    // A number cut short would be another number.
    if (paste.cut_short || paste.length > NUMBER_PASTE_MAX_BYTES) {
        wait_on_error(ERROR_PASTE_TOO_LONG);
        return;
    }
    double value = 0;
    switch (read_number(std::string_view(paste.text, static_cast<size_t>(paste.length)), &value)) {
    case NumberReading::not_a_number: wait_on_error(ERROR_PASTE_NOT_A_NUMBER); return;
    case NumberReading::out_of_range: wait_on_error(ERROR_PASTE_OUT_OF_RANGE); return;
    case NumberReading::number: break;
    }
    put_into_x(value, TapeSource::paste);
}

// Where a paste of a number is refused, so is this, with its message.
void recall_into_x(double value)
{
    if (calc.calc_mode != MODE_EXEC) {
        refuse_outside_exec();
        return;
    }
    put_into_x(value, TapeSource::recall);
}

void copy_x()
{
    // Without a precision to_chars writes the shortest form that reads
    // back exactly: 0.1 stays 0.1.
    char text[64];
    *std::to_chars(text, text + sizeof text - 1, calc.x).ptr = '\0';
    // Whether the terminal takes it cannot be known: say only what was done.
    if (platform->copy_text(text))
        show_notice(std::string("X offered to the terminal's clipboard: ") + text);
    else
        show_notice("No clipboard on this terminal: X not offered");
}

void paste_key()
{
    Paste paste{};
    platform->paste_text(&paste);
    if (calc.calc_mode == MODE_PRGM && paste_is_listing(paste))
        paste_listing(paste);
    else
        paste_into_x();
}

void copy_key()
{
    // PRGM mode shows a row, not X: the program is what is there to copy.
    if (calc.calc_mode == MODE_PRGM)
        copy_listing();
    else
        copy_x();
}
