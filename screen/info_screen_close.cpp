#include "platform/platform.h"
#include "screen/display.h"
#include "screen/face.h"
#include "screen/info_screens.h"
#include "screen/selection.h"

void close_info_screen()
{
    platform->present();  // the screen must be visible while we wait on it
    wait_for_any_key();
    draw_face();
    move_selection(SELECT_STAY);
    refresh_display();
}
