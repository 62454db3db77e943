/*
 * Expands one quarter wave into a guest sine table of 5,120 halfwords.
 */
#include "tests/game/math_kit.h"

namespace golden {
#include "tests/game/math_vectors.inc"
}
using golden::kQuarterSine;

void plant_sine(uint32_t at) {
  for (uint32_t i = 0; i < 5120; ++i) {
    uint32_t k = i % 4096;
    // For example, k = 3000 gives -kQuarterSine[952]; entries from 4096 on repeat the first
    // quarter.
    int v = k <= 1024   ? kQuarterSine[k]
            : k <= 2048 ? kQuarterSine[2048 - k]
            : k <= 3072 ? -kQuarterSine[k - 2048]
                        : -kQuarterSine[4096 - k];
    sh(at + 2 * i, uint32_t(v));
  }
}
