#include "app/program_clipboard.h"

#include <cstdio>
#include <string_view>

#include "app/notices.h"
#include "app/undo.h"
#include "app/views.h"
#include "engine/engine_host.h"
#include "engine/machine.h"
#include "engine/pending_key.h"
#include "engine/program_memory.h"
#include "files/program_text.h"
#include "screen/display.h"
#include "text/cp437.h"
#include "text/utf8.h"

namespace {

// UTF-8 as the bottom row shows it: a character code page 437 has no
// glyph for, or a byte that is no UTF-8, becomes "?".
std::string shown_on_face(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size();) {
        char32_t cp = 0;
        size_t n = decode_utf8(text, i, &cp);
        std::string glyph, bad;
        if (n == 0 || !utf8_to_cp437_text(text.substr(i, n), &glyph, &bad)) glyph = std::string(1, '?');
        out += glyph;
        i += n == 0 ? 1 : n;
    }
    return out;
}

std::string two_digits(int n)
{
    char text[16];
    std::snprintf(text, sizeof text, "%02d", n);
    return text;
}

}  // namespace

bool paste_is_listing(const Paste& paste)
{
    std::string_view text(paste.text, static_cast<size_t>(paste.length));
    size_t end = text.find_last_not_of("\r\n");
    return end != std::string_view::npos && text.substr(0, end).find_first_of("\r\n") != std::string_view::npos;
}

std::string listing_refusal_text(const Fault& fault)
{
    std::string where = "Paste line " + std::to_string(fault.at) + ": ";
    std::string text = shown_on_face(where + fault.message);
    if (static_cast<int>(text.size()) <= ERROR_TEXT_MAX || fault.brief.empty()) return text.substr(0, ERROR_TEXT_MAX);
    return shown_on_face(where + fault.brief).substr(0, ERROR_TEXT_MAX);
}

void paste_listing(const Paste& paste)
{
    if (paste.cut_short) {
        show_warning("Paste: longer than " + std::to_string(PASTE_MAX_BYTES / 1024) + " KiB");
        return;
    }
    ProgramText program;
    Fault fault;
    if (!read_program_listing(std::string(paste.text, static_cast<size_t>(paste.length)), &program, &fault)) {
        show_warning(listing_refusal_text(fault));
        return;
    }
    remember_for_undo();
    install_program(program);
    // A prefix keyed for the old program would land in the new one.
    end_pending(ENDS_ALL);
    request_refresh();
    show_notice("listing (" + two_digits(calc.last_row) + " rows) pasted as the program; U undoes it");
}

void copy_listing()
{
    platform->copy_text(program_listing().c_str());
    // Written as the check line counts them.
    show_notice("listing (" + two_digits(clamp_program_row(calc.last_row)) +
                " rows) offered to the terminal's clipboard; mero --list prints it");
}
