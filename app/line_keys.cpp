#include "app/line_keys.h"

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

#include "app/batch_run.h"
#include "app/line_signals.h"
#include "app/line_words.h"
#include "app/undo.h"
#include "engine/machine.h"
#include "files/program_text.h"
#include "platform/platform.h"
#include "screen/display_text.h"
#include "screen/number_text.h"
#include "screen/view_text.h"
#include "text/blanks.h"
#include "text/quoted_text.h"

namespace {

// A line cut at its line words: the keys between them go to the engine as
// one run each.
struct Piece {
    std::optional<LineWord> word;
    std::string keys;
};

bool is_separator(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

std::vector<Piece> pieces_of(const std::string& line)
{
    std::vector<Piece> pieces;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && is_separator(line[i])) ++i;
        size_t start = i;
        while (i < line.size() && !is_separator(line[i])) ++i;
        if (i == start) break;
        std::string_view token(line.data() + start, i - start);
        if (std::optional<LineWord> word = find_line_word(token)) {
            pieces.push_back(Piece{word, ""});
        } else if (!pieces.empty() && !pieces.back().word) {
            pieces.back().keys.append(" ").append(token);
        } else {
            pieces.push_back(Piece{std::nullopt, std::string(token)});
        }
    }
    return pieces;
}

// What a line knows while it runs.
struct LineRun {
    void (*print)(const std::string&) = nullptr;  // where the line's answers go
    bool (*lines_waiting)() = nullptr;            // lines read ahead: the input is not gone
    bool pause_shown = false;                     // X is shown once a pause, not at every wake in it
    bool input_gone = false;                      // nothing more can come: a running program stops
    int16_t last_row = 0;  // the program's length and pointer after the last press
    int16_t cur_row = 0;
    char row_text[ROW_TEXT_SIZE] = {};  // the row at the pointer then, to see it change under it
    std::vector<int> recorded;  // rows recorded by this line, in order
} line_run;

void print_lines(const std::vector<std::string>& lines)
{
    for (const std::string& line : lines) line_run.print(line);
}

// The listing as --list writes it, its last line end left to print.
void print_listing()
{
    std::string text = program_listing(machine);
    text.pop_back();
    line_run.print(text);
}

std::string with_indicators(const std::string& shown)
{
    std::string indicators = changed_indicators(calc);
    return indicators.empty() ? shown : shown + " " + indicators;
}

std::string program_row_shown()
{
    char row[ROW_TEXT_SIZE];
    format_program_row(machine.program, calc.cur_row, row);
    return std::string(without_blanks(row));
}

// The rows recorded, as the listing writes them, then what the display
// shows, unless in PRGM mode the rows said it already.
void print_result(const std::string& shown_x)
{
    for (int row : line_run.recorded) line_run.print(program_listing_row(machine, row));
    if (calc.calc_mode != MODE_PRGM)
        line_run.print(with_indicators(shown_x));
    else if (line_run.recorded.empty())
        line_run.print(with_indicators(program_row_shown()));
}

void keep_program_place()
{
    line_run.last_row = calc.last_row;
    line_run.cur_row = calc.cur_row;
    format_program_row(machine.program, calc.cur_row, line_run.row_text);
}

// ------------------------------------------------------------- the hooks

void on_mantissa()
{
    char digits[DISPLAY_TEXT_SIZE];
    format_mantissa_digits(calc.x, digits);
    line_run.print(digits);
}

void on_screen(InfoScreen screen)
{
    if (screen == INFO_HELP)
        print_lines(help_text_lines());
    else
        print_listing();
}

// A row is recorded where the program grew, or where the row at the
// pointer changed under it (STO, then its digit).
void on_pressed()
{
    line_run.pause_shown = false;
    if (calc.calc_mode == MODE_PRGM) {
        char now[ROW_TEXT_SIZE];
        format_program_row(machine.program, calc.cur_row, now);
        bool grew = calc.last_row > line_run.last_row;
        bool changed = calc.cur_row == line_run.cur_row && std::strcmp(now, line_run.row_text) != 0;
        std::vector<int>& rows = line_run.recorded;
        if ((grew || changed) && (rows.empty() || rows.back() != calc.cur_row)) rows.push_back(calc.cur_row);
    }
    keep_program_place();
}

// Sleeps until the pause's second, or a signal (Ctrl-C among them).  The
// signals are held while the handler's flag is looked at, and let in by
// the sleep itself, so one that comes just before it still wakes it.
void sleep_out_pause()
{
    sigset_t all, before;
    sigfillset(&all);
    sigprocmask(SIG_BLOCK, &all, &before);
    int ms = ms_until_pause_ends();
    if (!line_interrupt_pending() && ms > 0) {
        timespec left{ms / 1000, (ms % 1000) * 1'000'000L};
        ppoll(nullptr, 0, &left, &before);
    }
    sigprocmask(SIG_SETMASK, &before, nullptr);
}

void on_pause()
{
    if (!line_run.pause_shown) line_run.print(with_indicators(display_number_text(calc)));
    line_run.pause_shown = true;
    sleep_out_pause();
}

// The input is gone when nothing more can come: a pipe closed and read to
// its end, a terminal hung up.
bool input_gone()
{
    if (line_run.lines_waiting && line_run.lines_waiting()) return false;
    pollfd input{STDIN_FILENO, POLLIN, 0};
    if (poll(&input, 1, 0) <= 0) return false;
    return (input.revents & (POLLHUP | POLLERR | POLLNVAL)) && !(input.revents & POLLIN);
}

bool on_stop_requested(bool look_outside)
{
    if (line_interrupt_pending()) return true;
    if (look_outside && input_gone()) line_run.input_gone = true;
    return line_run.input_gone;
}

const BatchHooks line_hooks = {
    .mantissa = on_mantissa,
    .screen = on_screen,
    .pressed = on_pressed,
};

// Pauses wait and show X; Ctrl-C or the input gone stops the run; the
// first error ends it (as every run of keys does).
const RunPolicy line_policy = {
    .rows = nullptr,  // the run of keys answers its rows
    .pauses_wait = true,
    .stop_requested = on_stop_requested,
    .pausing = on_pause,
};

// ------------------------------------------------------------- the words

// False for quit.
bool perform_word(LineWord word)
{
    switch (word) {
    case LineWord::help: print_lines(help_text_lines()); break;
    case LineWord::stack: print_lines(stack_text_lines(calc)); break;
    case LineWord::registers: print_lines(register_text_lines(calc)); break;
    case LineWord::list: print_listing(); break;
    case LineWord::back: print_lines(backside_text_lines()); break;
    case LineWord::undo:
        if (!undo_last_step()) line_run.print("Nothing to undo");
        break;
    case LineWord::redo:
        if (!redo_undone_step()) line_run.print("Nothing to redo");
        break;
    case LineWord::quit: return false;
    }
    return true;
}

// Every run of keys is read before anything is done.
bool keys_read(const std::vector<Piece>& pieces)
{
    for (const Piece& piece : pieces) {
        Fault fault;
        if (!piece.word && !check_batch_keys(piece.keys, &fault)) {
            line_run.print(fault.message);
            return false;
        }
    }
    return true;
}

std::string stop_text(const BatchOutcome& outcome)
{
    std::string text = outcome.fault.message + " at \"" + quoted_text(outcome.word) + "\"";
    if (outcome.row < 0) return text;
    char row[40];
    std::snprintf(row, sizeof row, ", program row %02d", outcome.row);
    return text + row;
}

// A printing word alone on its line says all the line has to say.
bool only_printing_words(const std::vector<Piece>& pieces)
{
    for (const Piece& piece : pieces)
        if (!piece.word || *piece.word == LineWord::undo || *piece.word == LineWord::redo) return false;
    return !pieces.empty();
}

}  // namespace

void set_lines_waiting(bool (*lines_waiting)()) { line_run.lines_waiting = lines_waiting; }

LineOutcome perform_line(const std::string& line, bool log, void (*print_out)(const std::string&))
{
    line_run.print = print_out;
    line_run.recorded.clear();
    line_run.input_gone = false;
    keep_program_place();
    std::vector<Piece> pieces = pieces_of(line);
    LineOutcome outcome;
    if (!keys_read(pieces)) return outcome;
    std::optional<std::string> shown_x;
    // The line's keys are one step for undo, however many words stand
    // between them; an undo or a redo on the line begins a new one.
    bool step_begun = false;
    for (const Piece& piece : pieces) {
        if (piece.word) {
            if (!perform_word(*piece.word)) return LineOutcome{true, false};
            shown_x.reset();  // undo or redo may have changed X
            if (*piece.word == LineWord::undo || *piece.word == LineWord::redo) step_begun = false;
            continue;
        }
        if (!step_begun) remember_for_undo();
        step_begun = true;
        BatchOutcome run = run_batch(piece.keys, line_policy, log, &line_hooks);
        forget_line_interrupt();
        outcome.input_gone = line_run.input_gone;
        outcome.quit = shutdown_requested || line_run.input_gone;
        if (run.status != ExitStatus::done) {
            line_run.print(stop_text(run));
            return outcome;
        }
        shown_x = run.display;
        if (run.interrupted) break;
    }
    if (!only_printing_words(pieces)) print_result(shown_x ? *shown_x : display_number_text(calc));
    return outcome;
}
