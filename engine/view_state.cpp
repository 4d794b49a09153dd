/*
 * Defines the one live ViewState, starting from its default members.
 */
#include "engine/view_state.h"

#include "engine/buttons.h"

ViewState view_state;
