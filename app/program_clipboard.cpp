/*
 * Moves the program between PRGM mode and the clipboard as a listing. A paste is read as a file
 * load would read it and, only if it reads, is installed as one undo step, with pending keys ended
 * and the calculator redrawn.
 */
#include "app/program_clipboard.h"

#include <string_view>

#include "app/notices.h"
#include "app/undo.h"
#include "app/face_waits.h"
#include "app/views.h"
#include "engine/machine.h"
#include "engine/pending_key.h"
#include "engine/program_memory.h"
#include "files/program_text.h"
#include "screen/display.h"
#include "text/cp437.h"

bool paste_is_listing(const Paste& paste)
{
    std::string_view text(paste.text, static_cast<size_t>(paste.length));
    // Trailing line ends are skipped first, so "12\n" has no break before its last character and
    // is one line, while "a\nb" has an LF before index 2 and is a listing.
    size_t end = text.find_last_not_of("\r\n");
    return end != std::string_view::npos && text.substr(0, end).find_first_of("\r\n") != std::string_view::npos;
}

std::string listing_refusal_text(const Fault& fault)
{
    std::string where = "Paste line " + std::to_string(fault.at) + ": ";
    std::string text = utf8_to_cp437_shown(where + fault.message);
    // The full message is kept when it fits or there is no brief form; either way the text is cut
    // to ERROR_TEXT_MAX.
    if (static_cast<int>(text.size()) <= ERROR_TEXT_MAX || fault.brief.empty()) return text.substr(0, ERROR_TEXT_MAX);
    return utf8_to_cp437_shown(where + fault.brief).substr(0, ERROR_TEXT_MAX);
}

void paste_listing(const Paste& paste)
{
    if (paste.cut_short) {
        wait_on_warning("Paste: longer than " + std::to_string(PASTE_MAX_BYTES / 1024) + " KiB");
        return;
    }
    ProgramText program;
    Fault fault;
    if (!read_program_listing(std::string(paste.text, static_cast<size_t>(paste.length)), &program, &fault)) {
        wait_on_warning(listing_refusal_text(fault));
        return;
    }
    // This is recorded before the install so that U brings back the old program.
    remember_for_undo();
    install_program(program, &machine);
    // A prefix keyed for the old program would land in the new one.
    end_pending(ENDS_ALL);
    show_live_calculator();
    show_notice("listing (" + listing_row_count(machine) + " rows) pasted as the program; U undoes it");
}

void copy_listing()
{
    if (platform->copy_text(program_listing(machine).c_str()))
        show_notice("listing (" + listing_row_count(machine) + " rows) offered to the terminal's clipboard; mero --list prints it");
    else
        show_notice("No clipboard on this terminal: mero --list prints the listing");
}
