// Least stand-in until the race pages land: no page is theirs, no notice
// asks for a licence and no map item is the save button.
#include "frontend/ta_race_frame.h"

void ta_race_frame() {}
bool ta_race_page() { return false; }
int ta_race_licence_needed(uint32_t) { return -1; }
bool ta_save_button(int) { return false; }
