// Least stand-in until the HD front end lands: the captured boxes and sprites
// go nowhere.
#include "frontend/fe_notes.h"

void fe_note_box(float, float, float, float, uint32_t, bool) {}
void fe_note_sprite(const char*, float, float, float, float, int, int, int, int, uint32_t) {}
