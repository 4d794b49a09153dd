#include "engine/view_state.h"

#include "engine/buttons.h"

static constexpr ViewState initial_view_state = {BUTTON_ENTER, 0};

ViewState view_state = initial_view_state;

void reset_view_state() { view_state = initial_view_state; }
