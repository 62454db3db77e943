/*
 * Shows the options pages as a test sets them: whether they are active, the ops they draw and the
 * strings they add. The frame step does nothing, and the input hook just runs its body.
 */
#include "frontend/fe_notes.h"
#include "launcher/options_pages.h"
#include "tests/fakes/fakes.h"

namespace {
bool active = false;
std::vector<FeOp> page;
std::vector<FeString> rows;
}  // namespace

void options_pages_frame() {}

void hook_options_input(CPU* cpu, NativeFn body) { body(cpu); }

bool options_pages_active() { return active; }
// Does not look at `active`; the caller decides whether to draw.
void options_pages_draw(FeCanvas& c) { c.ops->insert(c.ops->end(), page.begin(), page.end()); }
void options_pages_game_strings(FeCanvas&, std::vector<FeString>& strings, std::vector<FeBox>&) {
  strings.insert(strings.end(), rows.begin(), rows.end());
}

void options_pages_fake(bool shown, const std::vector<FeOp>& ops, const std::vector<FeString>& added) {
  active = shown;
  page = ops;
  rows = added;
}
