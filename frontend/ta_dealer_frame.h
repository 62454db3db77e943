// The dealer pages' share of each career page step, and their d-pad
// navigation: the game's cursor placed and moved as the HD pages lay the
// links out, always through the game's own cursor cells.
#pragma once

#include <string>
#include <vector>

#include "frontend/ta_dealer_model.h"

// Once a page step, after the game's own step and before the race pages':
// on arriving on a shop page, the cursor on what the player was at.
void ta_dealer_frame();

namespace ta_dealer {

// What the placement remembers between page steps.
extern std::string g_nav_page;  // the shop page last arrived on; empty elsewhere
extern int g_nav_last_own;      // the last content item stood on there, -1 none

// A category page's items that lead to part pages, in link order.
std::vector<int> cat_items(const View& view);
// A part page's version chips as rows of items, top row first.
std::vector<std::vector<int>> part_rows(const View& view);
// The car-information page's move from item c (on the rail when `rail`).
int info_nav(const View& view, int c, bool rail, int direction);

// Forgets the pages seen, as at start.
void nav_reset();

}  // namespace ta_dealer
