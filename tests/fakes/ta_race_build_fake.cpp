/*
 * Logs each build as "race" and adds the planted ops only when set to claim the page.
 */
#include "frontend/ta_race_build.h"
#include "tests/fakes/fakes.h"

namespace {
bool answer = false;
std::vector<FeOp> page_ops;
}  // namespace

bool ta_race_build(FeCanvas& c) {
  ta_page_builders_fake_log().push_back("race");
  // Appends, so ops already on the canvas stay in front.
  if (answer) c.ops->insert(c.ops->end(), page_ops.begin(), page_ops.end());
  return answer;
}

void ta_race_build_fake(bool claims, const std::vector<FeOp>& ops) {
  answer = claims;
  page_ops = ops;
}
