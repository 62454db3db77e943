// Least stand-in until the pre-race screens' capture lands: their strings
// go nowhere.
#include "frontend/career_text.h"

void ta_prerace_text(uint32_t, int32_t, int32_t, const char*) {}
