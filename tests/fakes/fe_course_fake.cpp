#include "frontend/fe_course.h"
#include "tests/fakes/fakes.h"

namespace {
bool draws = false;
}  // namespace

// Marks the list with one layer named after the builder.
void course_screen(FeCanvas& c) {
  if (!draws) return;
  FeOp o;
  o.kind = FeOp::kItems;
  o.name = "course_screen";
  UiItem it;
  it.kind = UiItem::kGradientRect;
  it.x1 = float(c.w), it.y1 = float(c.h);
  it.colour = it.colour2 = 0xFF402010u;
  o.items.push_back(it);
  c.ops->push_back(o);
}

void fe_course_fake_draws(bool on) { draws = on; }
