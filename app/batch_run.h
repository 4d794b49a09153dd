// Keys given as text (mero -e) run through the engine with no screen:
// numbers and button names separated by blanks or new lines.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "app/exit_status.h"
#include "app/program_run.h"
#include "engine/press_outcome.h"
#include "files/fault.h"
#include "files/key_words.h"

// Reads every token before anything runs: a number ("12.5", "-3e-4") or
// a function's name or alias, case ignored.  False at the first token
// that is neither, or a number no double holds; fault->at is its number.  Nothing is kept: the run
// reads the tokens again from the text, which is all a run holds.
bool check_batch_keys(std::string_view keys, Fault* fault);

struct BatchOutcome {
    ExitStatus status = ExitStatus::done;  // failed: an error of the calculator; refused: a token that does not read
    std::string display;  // X as the display shows it, without blanks around it
    Fault fault;          // why the run stopped, for a status other than done: at is the token's number
    std::string word;     // the token the run stopped at
    int row = -1;         // the program row an error stopped a run on
    bool interrupted = false;  // the hooks stopped a running program
};

// What a front end that talks with the user shows where a script's run
// shows nothing.  Each is called from inside the run.
struct BatchHooks {
    void (*mantissa)();             // PREFX: the mantissa is to be shown now
    void (*screen)(InfoScreen);     // HELP or MEM opens its screen
    void (*pressed)();              // a press has ended
};

// A script's run: PSE does not wait, --timeout gives timeout_ms.
RunPolicy script_run_policy(uint64_t timeout_ms);

// Runs the keys on the calculator as it stands.  A number is entered as
// one whole number, except while STO, RCL, GTO, FIX/SCI/ENG or EEX waits
// for digits (it is then keyed digit by digit) and in PRGM mode (keyed as
// the keys that type it).  R/S runs the program to its stop as the policy
// says (its pauses, its timeout, what may stop it: the run then ends with
// interrupted set).  The first error of the calculator stops the run.
// log: every press goes to the data log.
BatchOutcome run_batch(std::string_view keys, const RunPolicy& policy, bool log, const BatchHooks* hooks = nullptr);

// Why a run stopped, with its token's place (and the program row an error
// stopped on) as a script's standard error says it: "... (token 3)".
std::string batch_stop_text(const BatchOutcome& outcome);
