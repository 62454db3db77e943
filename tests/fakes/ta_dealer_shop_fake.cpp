// Steerable fake of the tuning shop's pages: the hub adds the test's list,
// the other pages draw nothing, the crumb is empty and no part price was read.
#include "frontend/ta_dealer_shop.h"
#include "tests/fakes/fakes.h"

namespace {
std::vector<FeOp> hub_ops;
}  // namespace

namespace ta_dealer {

uint32_t g_part_price = 0;

void shop_hub(FeCanvas& c, const View&) { c.ops->insert(c.ops->end(), hub_ops.begin(), hub_ops.end()); }
void shop_category(FeCanvas&, const View&) {}
void shop_part(FeCanvas&, const View&) {}
std::string shop_crumb(const View&, const char*) { return {}; }

}  // namespace ta_dealer

void ta_dealer_shop_fake(const std::vector<FeOp>& hub) { hub_ops = hub; }
