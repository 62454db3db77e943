// Least stand-in until the loading screens land: they draw nothing.
#include "frontend/fe_loading.h"

void fe_loading_screen(FeCanvas&, const std::string&, const std::string&, const std::string&) {}
void game_loading(FeCanvas&) {}
void hold_screen(FeCanvas&) {}
