// The HD settings pages' per-frame work, as the host frame calls it, and
// what the options text screen asks of them (their hook on the game's
// options input is in game/hooks/options.h).
#pragma once

#include <vector>

struct FeCanvas;
struct FeString;
struct FeBox;

// The binding capture's work, once a frame after the input poll.
void options_pages_frame();
// The filter through which a shown page takes over the pad's two button
// bytes (active low) before the game reads them.
bool options_pages_pad(uint8_t& lo, uint8_t& hi);

// A settings page is shown: one is selected and taos's options menu is the
// current menu.
bool options_pages_active();
// Draws the current settings page.
void options_pages_draw(FeCanvas& c);
// Keeps the game's own options page for a settings page sliding in over it;
// while the pages are left, adds the leaving page (sliding out under the
// game's slide) to the captured lists, drawn as the game's text.
void options_pages_game_strings(FeCanvas& c, std::vector<FeString>& strings, std::vector<FeBox>& boxes);
