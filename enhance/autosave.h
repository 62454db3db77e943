// The autosave: the game's progress written to the memory card without the
// player saving, once the save block has changed and then held still.
#pragma once

#include <cstdint>

// The form in which the career executable holds its save block: 0 not known
// yet, 1 the working form (each garage car's number one lower than saved),
// 2 the saved form. Read by the garage pages.
int autosave_tamenu_form();

// The save check value of n bytes, as each of the game's executables
// computes it over its save block.
uint32_t autosave_check_value(const uint8_t* bytes, uint32_t n);

// Tests: every piece of the autosave's state as at the program's start.
void autosave_reset_for_tests();
