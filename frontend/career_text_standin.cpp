// Least stand-in until the career's redrawn screens land: the strings go
// nowhere and no card screen is drawn.
#include "frontend/career_text.h"

void ta_brief_text(uint32_t, int32_t, int32_t, const char*) {}
void ta_card_string(uint32_t, int32_t, int32_t, const char*) {}
void ta_prerace_text(uint32_t, int32_t, int32_t, const char*) {}
bool ta_card_drawing() { return false; }
