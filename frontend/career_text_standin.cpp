// Least stand-in until the licence brief's and the pre-race screens'
// captures land: their strings go nowhere.
#include "frontend/career_text.h"

void ta_brief_text(uint32_t, int32_t, int32_t, const char*) {}
void ta_prerace_text(uint32_t, int32_t, int32_t, const char*) {}
