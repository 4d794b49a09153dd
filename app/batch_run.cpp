#include "app/batch_run.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <utility>

#include "engine/buttons.h"
#include "engine/machine.h"
#include "engine/number_entry.h"
#include "engine/number_reading.h"
#include "engine/pending_key.h"
#include "files/data_log.h"
#include "platform/platform.h"
#include "screen/display_text.h"
#include "text/quoted_text.h"

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_separator(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

bool all_digits(std::string_view s)
{
    if (s.empty()) return false;
    for (char c : s)
        if (!is_digit(c)) return false;
    return true;
}

// A token of the keys, read where it stands in their text.
struct BatchToken {
    std::string_view text;
    bool is_number = false;
    double value = 0;  // a number's
    KeyWord word{};    // a name's
};

// ------------------------------------------------------- the answers

void batch_moment(const Moment& moment);
void batch_answer(const PressOutcome& outcome);

// What a run of keys keeps of its presses' outcomes: X is formatted once,
// from the display's picture, when the run ends.
struct Run {
    std::optional<CalcError> error;     // the first, which ends the run
    const BatchHooks* hooks = nullptr;  // a front end that talks with the user: shows as the keys run
    // A run of keys keeps no undo of its own: the line mode makes a line
    // one step itself.  Whether it logs is the run's to say.
    PressPolicy press{.moment = batch_moment, .answer = batch_answer};
} run;

void batch_moment(const Moment& moment)
{
    if (moment.is_error) {
        if (!run.error) run.error = moment.error;
    } else if (run.hooks) {
        run.hooks->screen(moment.screen);
    }
}

void batch_answer(const PressOutcome& outcome)
{
    if (!run.hooks) return;
    if (outcome.refreshed && outcome.picture.show_mantissa) run.hooks->mantissa();
    run.hooks->pressed();
}

// ----------------------------------------------------- numbers as keys

void press(ButtonId button) { drive_press(button, SHIFT_KEEP, run.press); }
void press_digit(char c) { press(button_of_keycode(c - '0')); }

// An exponent takes a minus sign before its digits: CHS gives it after them.
bool key_waited_digits(const PendingKey& w, std::string_view t, Fault* fault)
{
    bool negative = w.open_ended && !t.empty() && t[0] == '-';
    std::string_view digits = negative ? t.substr(1) : t;
    int n = static_cast<int>(digits.size());
    bool fits = all_digits(digits) && (w.open_ended ? n <= w.digits : n == w.digits);
    if (!fits) {
        std::string wanted = std::to_string(w.digits);
        std::string& why = fault->message;
        if (w.open_ended)
            why = std::string(w.name) + " takes up to " + wanted + " exponent digits, not \"" + quoted_text(t) + "\"";
        else
            why = std::string(w.name) + " takes " + wanted + (w.digits == 1 ? " digit" : " digits") + ", not \"" +
                  quoted_text(t) + "\"";
        return false;
    }
    for (char c : digits) press_digit(c);
    if (negative) press(BUTTON_CHS);  // after the digits: -0 keeps no sign
    return true;
}

// In PRGM mode a number is recorded as the keys that type it: "-3e-4" is
// 3 CHS EEX 4 CHS.
void key_number(std::string_view t)
{
    size_t e = t.find_first_of("eE");
    std::string_view mantissa = t.substr(0, e);
    bool negative = !mantissa.empty() && mantissa[0] == '-';
    for (char c : mantissa) {
        if (is_digit(c)) press_digit(c);
        if (c == '.') press(BUTTON_POINT);
    }
    if (negative) press(BUTTON_CHS);
    if (e == std::string::npos) return;
    std::string_view exponent = t.substr(e + 1);
    press(BUTTON_EEX);
    for (char c : exponent)
        if (is_digit(c)) press_digit(c);
    if (!exponent.empty() && exponent[0] == '-') press(BUTTON_CHS);
}

// False (with *fault's message; its place is the caller's) for a number
// that does not fit what waits for digits.
bool enter_number(const BatchToken& token, Fault* fault)
{
    if (PendingKey w = pending_key(calc); w.kind != PENDING_NONE) return key_waited_digits(w, token.text, fault);
    if (calc.calc_mode == MODE_PRGM) {
        key_number(token.text);
        return true;
    }
    enter_whole_number(token.value);
    take_as_picture(calc);  // a number from outside the keys shows at once
    return true;
}

std::string error_text(CalcError error)
{
    std::string text = error_messages[error].text;
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

std::string where(int token, int row)
{
    std::string s = " (token " + std::to_string(token);
    if (row >= 0) {
        char r[16];
        std::snprintf(r, sizeof r, "%02d", row);
        s += std::string(", program row ") + r;
    }
    return s + ")";
}

std::string seconds_text(uint64_t ms)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(ms) / 1000.0);
    return text;
}

// The next token from *pos on; false when only separators are left.
bool next_token(std::string_view keys, size_t* pos, std::string_view* token)
{
    size_t i = *pos;
    while (i < keys.size() && is_separator(keys[i])) ++i;
    if (i >= keys.size()) return false;
    size_t start = i;
    while (i < keys.size() && !is_separator(keys[i])) ++i;
    *token = keys.substr(start, i - start);
    *pos = i;
    return true;
}

// What token->text is: a number read as a paste reads it (what a person
// writes, nothing else), or a function's name; false with *fault's
// message, its place being the caller's.
bool read_token(BatchToken* token, Fault* fault)
{
    NumberReading reading = read_number(token->text, &token->value);
    token->is_number = reading == NumberReading::number;
    if (reading == NumberReading::out_of_range) {
        fault->message = "number out of range \"" + quoted_text(token->text) + "\"";
        return false;
    }
    if (token->is_number) return true;
    std::optional<KeyWord> word = find_key_word(token->text);
    if (!word) {
        fault->message = "unknown key \"" + quoted_text(token->text) + "\"";
        return false;
    }
    token->word = *word;
    return true;
}

}  // namespace

bool check_batch_keys(std::string_view keys, Fault* fault)
{
    size_t pos = 0;
    BatchToken token;
    for (int number = 1; next_token(keys, &pos, &token.text); ++number) {
        if (!read_token(&token, fault)) {
            fault->at = number;
            return false;
        }
    }
    return true;
}

RunPolicy script_run_policy(uint64_t timeout_ms)
{
    RunPolicy policy;
    policy.pauses_wait = false;
    policy.timeout_ms = timeout_ms;
    return policy;
}

BatchOutcome run_batch(std::string_view keys, const RunPolicy& policy, bool log, const BatchHooks* hooks)
{
    run = Run{};
    run.hooks = hooks;
    run.press.log = log;
    take_as_picture(calc);
    ProgramRun program = begin_program_runs(policy);
    program.policy.rows = &run.press;
    program.policy.errors_end_run = true;  // a run of keys ends at its first error

    BatchOutcome out;
    size_t pos = 0;
    BatchToken token;
    auto stop = [&](ExitStatus status, Fault fault) {
        out.status = status;
        out.fault = std::move(fault);
        out.word = std::string(token.text);
    };
    for (int number = 1; out.status == ExitStatus::done && !out.interrupted && next_token(keys, &pos, &token.text);
         ++number) {
        Fault fault{number, ""};
        if (!read_token(&token, &fault)) {
            stop(ExitStatus::refused, fault);
            break;
        }
        if (!token.is_number) {
            drive_key_word(token.word, run.press);
        } else if (!enter_number(token, &fault)) {
            stop(ExitStatus::refused, fault);
            break;
        }
        if (run.error) {
            stop(ExitStatus::failed, Fault{number, error_text(*run.error)});
            break;
        }
        switch (run_program_to_stop(&program)) {
        case RunStep::interrupted: out.interrupted = true; break;
        case RunStep::error:
            stop(ExitStatus::failed, Fault{number, error_text(*run.error)});
            out.row = program.error_row;
            break;
        case RunStep::timed_out:
            stop(ExitStatus::timed_out, Fault{number, "the program still ran after " + seconds_text(policy.timeout_ms) +
                                                          " seconds and was stopped"});
            break;
        default: break;
        }
    }
    out.display = display_number_text(display_picture());
    return out;
}

std::string batch_stop_text(const BatchOutcome& outcome)
{
    return outcome.fault.message + where(outcome.fault.at, outcome.row);
}
