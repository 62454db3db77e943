// A plain signed sum in the game's objects, so that a test can show that
// the game is built with its wrapping rule: read through volatile words, the
// compiler cannot fold it away from the flags it was built with.
#include "game/wrap_rule.h"

#include "runtime/guest.h"

namespace wrap_rule {

int32_t signed_sum(uint32_t a, uint32_t b) {
  volatile int32_t x = int32_t(lw(a)), y = int32_t(lw(b));
  return x + y;
}

bool passes_the_top(uint32_t a) {
  volatile int32_t v = int32_t(lw(a));
  const int32_t x = v;
  return x + 1 < x;
}

}  // namespace wrap_rule
