// Test kit of the maths library: matrices and vectors in guest memory, the
// synthetic sine table of the model's goldens, and reference integer models.
#pragma once

#include "game/common/maths/sine_tables.h"
#include "tests/game/common/lib_kit.h"

#include <array>
#include <cstdint>

using Mat = std::array<int16_t, 9>;

inline void put_mat(uint32_t at, const Mat& m) {
  for (uint32_t i = 0; i < 9; ++i) sh(at + 2 * i, uint32_t(m[i]));
}

inline Mat get_mat(uint32_t at) {
  Mat m;
  for (uint32_t i = 0; i < 9; ++i) m[i] = int16_t(lhu(at + 2 * i));
  return m;
}

inline void put_s16(uint32_t at, std::initializer_list<int> v) {
  for (int x : v) sh(at, uint32_t(x)), at += 2;
}

inline void put_s32(uint32_t at, std::initializer_list<int64_t> v) {
  for (int64_t x : v) sw(at, uint32_t(x)), at += 4;
}

inline int16_t s16_at(uint32_t at) { return int16_t(lhu(at)); }
inline int32_t s32_at(uint32_t at) { return int32_t(lw(at)); }

constexpr Mat kIdentity = {4096, 0, 0, 0, 4096, 0, 0, 0, 4096};

// Synthetic tables at tamain's addresses (the disc's are not ours).
constexpr uint32_t kSine = kSineTable, kArcsine = 0x800ad9f8, kTest = kFacingSine;
constexpr uint32_t kAtan = 0x800af9fc, kOctBase = 0x800999cc, kOctMask = 0x800999c4;

// The model's sine: its first quarter unfolded, 5,120 entries.
void plant_sine(uint32_t at = kSine);

// A plausible arc-tangent set for the vector angle: entry r the angle of the
// ratio r / 4,096 (4,096 units a turn, rounded), and per octant o = 4 (x < 0)
// + 2 (y < 0) + 1 (|y| < |x|) the mask and base that fold it into the angle
// whose sine : cosine is x : y. The inverted octants' bases lie one above
// their quarter, since the mask's XOR gives -e - 1: a vector just left of
// straight ahead (x < 0, |x| <= y) has a small negative angle, as the
// routine's sign-extended result and the callers that add it to the body's
// roll and pitch take it (base 1, not a turn on at 4,096). The same tables
// as the course model's (tests/game/tamain/course/gen_course.py).
// Another executable's copy finds them where a test puts them.
void plant_arc_tangent(uint32_t atan = kAtan, uint32_t mask = kOctMask, uint32_t base = kOctBase);
