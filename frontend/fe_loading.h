// The animated loading card and the screens that show it.
#pragma once
#include <string>

#include "frontend/fe_canvas.h"

// Draws the card with its three texts on the current layer and above it.
void fe_loading_screen(FeCanvas& c, const std::string& title, const std::string& subtitle,
                       const std::string& message);
// The race executable loading a course.
void game_loading(FeCanvas& c);
// The hold over an executable switch.
void hold_screen(FeCanvas& c);
