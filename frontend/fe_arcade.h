// The redrawn arcade menu, difficulty, manufacturer and car screens.
#pragma once
#include "frontend/fe_canvas.h"

void arcade_menu(FeCanvas& c);
void difficulty(FeCanvas& c);
void maker_screen(FeCanvas& c);
void car_screen(FeCanvas& c);
