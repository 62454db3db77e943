// The HD settings pages' per-frame work, as the host frame calls it, their
// hook on the game's options input, and what the options text screen asks
// of them.
#pragma once

#include <vector>

#include "runtime/cpu.h"

struct FeCanvas;
struct FeString;
struct FeBox;

void options_pages_frame();

// Runs the options input body `body` (taos's options menu), after what the
// settings pages have queued for it.
void hook_options_input(CPU* cpu, NativeFn body);

// A settings page is shown: one is selected and taos's options menu is the
// current menu.
bool options_pages_active();
// Draws the current settings page.
void options_pages_draw(FeCanvas& c);
// Adds the current page's rows (shifted while a page slides) to copies of the
// captured lists, so that the options screen draws them as the game's text.
void options_pages_game_strings(FeCanvas& c, std::vector<FeString>& strings, std::vector<FeBox>& boxes);
