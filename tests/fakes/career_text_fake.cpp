/*
 * Records each pre-race text call instead of drawing it, with the sink's name, the caller and the
 * position, in call order until the reset.
 */
#include "frontend/career_text.h"
#include "tests/fakes/fakes.h"

namespace {
std::vector<CareerTextSeen> seen;
void note(const char* sink, uint32_t caller, int32_t x, int32_t y, const char* text) {
  seen.push_back({sink, caller, x, y, text});
}
}  // namespace

void ta_prerace_text(uint32_t c, int32_t x, int32_t y, const char* t) { note("prerace", c, x, y, t); }

const std::vector<CareerTextSeen>& career_text_fake_seen() { return seen; }
void career_text_fake_reset() { seen.clear(); }
