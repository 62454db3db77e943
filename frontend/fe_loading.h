// The animated loading card and the screens that show it (the hook on the
// race executable's loading text is in game/hooks/loading.h).
#pragma once
#include <string>

#include "frontend/fe_canvas.h"

// Draws the card with its three texts on the current layer and above it.
// Its animation starts again when the card was not drawn in the 30 frames
// before, and runs on unbroken from one card screen to the next.
void fe_loading_screen(FeCanvas& c, const std::string& title, const std::string& subtitle,
                       const std::string& message);
// The race executable loading a course.
void game_loading(FeCanvas& c);
// The hold over an executable switch.
void hold_screen(FeCanvas& c);

// A course name in title case: a letter is a capital at the start and after
// a blank, '(' or '-', small elsewhere.
std::string fe_title_case(std::string name);
// Tests: the card's clock as at start.
void fe_loading_reset();
