/*
 * Logs "dealer" in the page builders' shared log on every call, but adds its ops only when set to
 * claim the page.
 */
#include "frontend/ta_dealer_build.h"
#include "tests/fakes/fakes.h"

namespace {
bool answer = false;
std::vector<FeOp> page_ops;
}  // namespace

bool ta_dealer_build(FeCanvas& c) {
  ta_page_builders_fake_log().push_back("dealer");
  if (answer) c.ops->insert(c.ops->end(), page_ops.begin(), page_ops.end());
  return answer;
}

void ta_dealer_build_fake(bool claims, const std::vector<FeOp>& ops) {
  answer = claims;
  page_ops = ops;
}
