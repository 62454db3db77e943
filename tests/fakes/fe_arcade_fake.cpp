/*
 * Takes the place of four arcade screen builders: with drawing on, each adds one canvas-sized
 * layer bearing its own name, so a test can tell which ran.
 */
#include "frontend/fe_arcade.h"
#include "tests/fakes/fakes.h"

namespace {
bool draws = false;
std::vector<FeOp> menu;
}  // namespace

// Marks the list with one layer named after the builder.
void fe_arcade_fake_mark(FeCanvas& c, const char* name) {
  // Off at first, so a builder adds nothing until a test asks for it.
  if (!draws) return;
  FeOp o;
  o.kind = FeOp::kItems;
  o.name = name;
  UiItem it;
  it.kind = UiItem::kGradientRect;
  it.x1 = float(c.w), it.y1 = float(c.h);
  it.colour = it.colour2 = 0xFF402010u;
  o.items.push_back(it);
  c.ops->push_back(o);
}

void arcade_menu(FeCanvas& c) {
  // A test's own ops replace the marker and are added even with drawing off; an empty list brings
  // the marker back.
  if (!menu.empty()) {
    c.ops->insert(c.ops->end(), menu.begin(), menu.end());
    return;
  }
  fe_arcade_fake_mark(c, "arcade_menu");
}
void difficulty(FeCanvas& c) { fe_arcade_fake_mark(c, "difficulty"); }
void maker_screen(FeCanvas& c) { fe_arcade_fake_mark(c, "maker_screen"); }
void car_screen(FeCanvas& c) { fe_arcade_fake_mark(c, "car_screen"); }

void fe_arcade_fake_draws(bool on) { draws = on; }
void fe_arcade_fake_menu(const std::vector<FeOp>& ops) { menu = ops; }
