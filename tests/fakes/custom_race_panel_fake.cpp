/*
 * Adds the test's ops to the canvas as the panel's drawing and reports whether there were any;
 * update and build do nothing.
 */
#include "frontend/custom_race.h"
#include "frontend/custom_race_panel.h"
#include "tests/fakes/fakes.h"

namespace {
std::vector<FeOp> panel_ops;
}  // namespace

void custom_race_panel_update(const MenuInput&) {}
void custom_race_panel_build() {}
bool custom_race_fe_build(FeCanvas& c) {
  c.ops->insert(c.ops->end(), panel_ops.begin(), panel_ops.end());
  return !panel_ops.empty();
}

void custom_race_panel_fake(bool open, const std::vector<FeOp>& ops) {
  // Writes the shared phase, so closing the panel also ends any other phase a test had set.
  g_phase = open ? Phase::PanelOpen : Phase::Idle;
  panel_ops = ops;
}
