#include "frontend/career_text.h"
#include "tests/fakes/fakes.h"

namespace {
std::vector<CareerTextSeen> seen;
bool card = false;
void note(const char* sink, uint32_t caller, int32_t x, int32_t y, const char* text) {
  seen.push_back({sink, caller, x, y, text});
}
}  // namespace

void ta_brief_text(uint32_t c, int32_t x, int32_t y, const char* t) { note("brief", c, x, y, t); }
void ta_card_string(uint32_t c, int32_t x, int32_t y, const char* t) { note("card", c, x, y, t); }
void ta_prerace_text(uint32_t c, int32_t x, int32_t y, const char* t) { note("prerace", c, x, y, t); }
bool ta_card_drawing() { return card; }

const std::vector<CareerTextSeen>& career_text_fake_seen() { return seen; }
void career_text_fake_reset(bool card_drawing) {
  seen.clear();
  card = card_drawing;
}
