// The views beside the face: the stack window that lives on the display
// panel, and four modal screens that wait for a key and then give the
// face back.
#pragma once

void show_stack_window();
void hide_stack_window();

void show_help_screen();
void show_registers_screen();
void show_program_listing();
void show_backside();

// Waits for one key (an extended key counts as one), then redraws the
// face, the marker and the display.
void close_info_screen();
