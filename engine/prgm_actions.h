// What PRGM mode does, instead of recording a row, for the functions that
// are never recorded as they are pressed.
#pragma once

void prgm_nothing();
void prgm_fix();
void prgm_sci();
void prgm_eng();
void prgm_gto();
void prgm_sst();
void prgm_bst();
void prgm_clear();
void prgm_prefix_clear();
void prgm_listing();
void prgm_leave();
void prgm_point();
void prgm_chs();
