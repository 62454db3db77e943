// Least stand-in until the redrawn arcade screens land: they draw nothing.
#include "frontend/fe_arcade.h"

void arcade_menu(FeCanvas&) {}
void difficulty(FeCanvas&) {}
void maker_screen(FeCanvas&) {}
void car_screen(FeCanvas&) {}
