// libFuzzer target: a program listing through state.log and back.  The
// input's bytes up to its first NUL are a title in code page 437, any
// byte at all; the listing is that title as --list writes it (each byte
// that is not printable ASCII as its glyph), then the rest of the input
// as the listing's further lines.
//
// A title holding 0Ah or 0Dh must be refused on line 1: state.log would
// read either as the end of the title's line.  Every other listing is
// refused on a line the title does not stand on, or read, installed,
// written as state.log and read back with the same title, byte for byte,
// and the same rows, so that --list then writes the same listing again.
// The refused title, put into the calculator by another way, is written
// with a blank for each line end, said, and read back clean.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/machine.h"
#include "engine/program_memory.h"
#include "files/program_text.h"
#include "files/state_file_internal.h"
#include "files/state_file_reader.h"
#include "tests/fresh_state.h"
#include "text/cp437.h"

namespace {

const char DATE[] = "Tue Dec 15 03:56:51 2026\n";
const char LINE_END_NOTICE[] = "title: line end replaced by a blank";

void require(bool ok, const char* what)
{
    if (ok) return;
    std::fprintf(stderr, "listing_fuzz: %s\n", what);
    std::abort();
}

bool holds_line_end(const std::string& title) { return title.find_first_of("\r\n") != std::string::npos; }

// The title line's blanks before the title are the line's, in a listing
// as in state.log.
std::string without_leading_blanks(const std::string& title)
{
    size_t first = title.find_first_not_of(' ');
    return first == std::string::npos ? "" : title.substr(first);
}

// What state.log, once read, gives for the title the calculator holds.
std::string title_read_back(const std::string& text)
{
    reset_all_state();
    Fault unclean;
    require(read_state_text(text.data(), text.size(), &machine, &unclean),
            "state.log written from a listing does not read clean");
    return calc.program_title;
}

// Every row of the memory as state.log writes it: a field "2" and " 2"
// are one field.
std::string row_texts()
{
    std::string out;
    for (int row = 0; row < PROGRAM_ROWS; ++row) {
        char text[ROW_TEXT_SIZE];
        format_program_row(machine.program, row, text);
        out += text;
    }
    return out;
}

void check_refused_title(const std::string& title, bool refused, const Fault& fault)
{
    require(refused, "a title holding a line end was taken");
    require(fault.at == 1, "a title holding a line end was refused on another line");
    require(fault.message.find("line end") != std::string::npos, "a title's line end refused for another reason");

    // Whatever puts it there, state.log keeps it on its one line.
    reset_all_state();
    std::snprintf(calc.program_title, PROGRAM_TITLE_SIZE, "%s", title.c_str());
    std::string kept = calc.program_title;
    std::string notice;
    std::string text = state_file_bytes(machine, DATE, &notice);
    require(notice == (holds_line_end(kept) ? LINE_END_NOTICE : ""),
            "a line end written without a word, or a word without one");
    std::replace(kept.begin(), kept.end(), '\r', ' ');
    std::replace(kept.begin(), kept.end(), '\n', ' ');
    require(title_read_back(text) == without_leading_blanks(kept), "the title with blanks for its line ends is lost");
}

void check_round_trip(const std::string& title, const ProgramText& program)
{
    require(program.title == without_leading_blanks(title), "the listing's title is not the one given");
    reset_all_state();
    install_program(program, &machine);
    const std::string listed = program_listing(machine);
    const std::string rows = row_texts();
    std::string notice;
    std::string text = state_file_bytes(machine, DATE, &notice);
    require(notice.empty(), "the writer changed a title the listing took");

    require(title_read_back(text) == program.title, "the title did not come back from state.log byte for byte");
    require(calc.last_row == static_cast<int>(program.rows.size()), "state.log holds another number of rows");
    require(row_texts() == rows, "a row did not come back from state.log");
    require(program_listing(machine) == listed, "the listing after state.log differs");

    ProgramText again;
    Fault fault;
    require(read_program_listing(listed, &again, &fault), "a listing --list wrote is refused");
    require(again.title == program.title && again.rows.size() == program.rows.size(),
            "the written listing reads as another program");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* bytes = reinterpret_cast<const char*>(data);
    const char* nul = static_cast<const char*>(std::memchr(bytes, '\0', size));
    size_t title_size = nul ? static_cast<size_t>(nul - bytes) : size;
    const std::string title(bytes, title_size);
    const std::string rest = nul ? std::string(nul + 1, bytes + size) : "";

    reset_all_state();
    ProgramText program;
    Fault fault;
    bool taken = read_program_listing(cp437_text_to_utf8(title) + "\n" + rest, &program, &fault);
    if (holds_line_end(title)) {
        check_refused_title(title, !taken, fault);
    } else if (without_leading_blanks(title).size() > PROGRAM_TITLE_SIZE - 1) {
        require(!taken && fault.at == 1, "a title longer than the field was taken");
    } else if (!taken) {
        require(fault.at > 1, "a title of code page 437 bytes was refused");
    } else {
        check_round_trip(title, program);
    }
    return 0;
}
