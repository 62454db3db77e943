/*
 * Fills guest memory with synthetic sine and arc-tangent tables for the routines under test to
 * read.
 */
#include "tests/game/common/maths/math_kit.h"

#include <cmath>

namespace golden {
#include "tests/game/common/maths/math_vectors.inc"
}
using golden::kQuarterSine;

void plant_sine(uint32_t at) {
  for (uint32_t i = 0; i < 5120; ++i) {
    // The last 1,024 entries repeat the first quarter; k = 3,000 takes -kQuarterSine[952].
    uint32_t k = i % 4096;
    int v = k <= 1024   ? kQuarterSine[k]
            : k <= 2048 ? kQuarterSine[2048 - k]
            : k <= 3072 ? -kQuarterSine[k - 2048]
                        : -kQuarterSine[4096 - k];
    sh(at + 2 * i, uint32_t(v));
  }
}

void plant_arc_tangent(uint32_t atan, uint32_t mask, uint32_t base) {
  constexpr double kTurn = 4096.0, kPi = 3.14159265358979323846;
  // Inclusive end: ratio 1 needs its own entry, 512.
  for (uint32_t r = 0; r <= 4096; ++r)
    sh(atan + 2 * r, uint32_t(std::lround(std::atan(r / 4096.0) * kTurn / (2 * kPi))));
  constexpr int8_t kMask[8] = {0, -1, -1, 0, -1, 0, 0, -1};
  // Octant 1, e = 100: the mask gives -101, plus 1,025 is 924.
  constexpr int16_t kBase[8] = {0, 1025, 2049, 1024, 1, 3072, 2048, 3073};
  for (uint32_t o = 0; o < 8; ++o) {
    sb(mask + o, uint32_t(kMask[o]));
    sh(base + 2 * o, uint32_t(kBase[o]));
  }
}
