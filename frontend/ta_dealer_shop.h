// The tuning shops' pages: a shop's main page, a part category's list and a
// part's page, and the header crumb and part price the purchase dialogs
// after them share.
#pragma once

#include <cstdint>
#include <string>

#include "frontend/fe_canvas.h"
#include "frontend/ta_dealer_model.h"

namespace ta_dealer {

// The price the last drawn part page showed, in credits; 0 when it showed none.
extern uint32_t g_part_price;

void shop_hub(FeCanvas& canvas, const View& view);
void shop_category(FeCanvas& canvas, const View& view);
void shop_part(FeCanvas& canvas, const View& view);
// The shop pages' small header line, ending in `last` when given.
std::string shop_crumb(const View& view, const char* last);

}  // namespace ta_dealer
