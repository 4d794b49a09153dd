/*
 * PRGM-mode handlers that change calc or program memory directly instead of recording a row; most
 * pass on to the shared actions or to the program editing functions, and GTO, the point and CHS
 * carry logic of their own for this mode.
 */
#include "engine/prgm_actions.h"

#include "engine/button_actions.h"
#include "engine/buttons.h"
#include "engine/calc_state.h"
#include "engine/pending_key.h"
#include "engine/machine.h"
#include "engine/program_editing.h"
#include "engine/program_memory.h"

void prgm_nothing() {}
void prgm_fix() { act_fix(); }
void prgm_sci() { act_sci(); }
void prgm_eng() { act_eng(); }
// The next two digits go through record_gto_digit to form the row.
void prgm_gto() { calc.gto_record_digits = 2; }
void prgm_sst() { step_pointer_forward(); }
void prgm_bst() { step_pointer_back(); }
void prgm_clear() { clear_program_of(machine); }
void prgm_prefix_clear() { act_prefix_clear(); }
void prgm_listing() { act_listing(); }

void prgm_leave()
{
    calc.calc_mode = MODE_EXEC;
    // Leaving PRGM mode puts the pointer back on row 0.
    calc.cur_row = 0;
}

void prgm_point()
{
    // Only straight after GTO, with both digits still to come, does the point turn it into a
    // pointer move.
    if (calc.gto_record_digits == 2) {  // GTO . nn positions the pointer
        end_pending(ENDS_GTO_RECORD);
        calc.gto_jump_digits = 2;
    } else {
        record_program_step(0, 0, button_keycode[BUTTON_POINT]);
    }
}

void prgm_chs()
{
    record_program_step(0, 0, button_keycode[BUTTON_CHS]);
    // Shown as typed only while a number is being typed, not when the next digit would replace or
    // lift X.
    if (!calc.replace_x && !calc.lift_pending) calc.show_as_typed = 1;
}
