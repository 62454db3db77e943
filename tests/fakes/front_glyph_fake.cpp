/*
 * Gives every glyph lookup the one answer a test sets, whatever the first argument.
 */
#include "enhance/front_glyph.h"
#include "tests/fakes/fakes.h"

namespace {
bool answer = false;
char answer_ch = 0;
float answer_dy = 0, answer_size = 0;
}  // namespace

bool ta_front_glyph(uint32_t, char& ch, float& dy, float& size) {
  // On a miss the outputs keep the caller's values.
  if (!answer) return false;
  ch = answer_ch, dy = answer_dy, size = answer_size;
  return true;
}

void ta_front_glyph_fake_answer(bool found, char ch, float dy, float size) {
  answer = found, answer_ch = ch, answer_dy = dy, answer_size = size;
}
