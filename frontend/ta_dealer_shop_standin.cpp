// Least stand-in until the tuning shop's pages land: they draw nothing, the
// crumb is empty and no part price was read.
#include "frontend/ta_dealer_shop.h"

namespace ta_dealer {

uint32_t g_part_price = 0;

void shop_hub(FeCanvas&, const View&) {}
void shop_category(FeCanvas&, const View&) {}
void shop_part(FeCanvas&, const View&) {}
std::string shop_crumb(const View&, const char*) { return {}; }

}  // namespace ta_dealer
