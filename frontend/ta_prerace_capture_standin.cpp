// Least stand-in until the pre-race screens' capture lands: what the hooks
// hand over goes nowhere and no car is being prepared.
#include "frontend/ta_prerace.h"

void ta_prerace_menu(uint32_t, uint32_t) {}
void ta_prerace_big(uint32_t, int32_t, int32_t, const std::string&) {}
void ta_prerace_choice(const std::string&, const std::string&, int32_t) {}
std::string ta_prerace_car() { return {}; }
