// Seeded car states for the physics model tests: the model
// (tests/game/tamain/physics/gen_physics.py) writes each stage's field tables with its
// ranges, a seed and a hash of each case's outputs; the test draws the same
// states from the same tables with the same generator. `Field` is a
// vectors file's DrawField (each file declares its own).
#pragma once

#include "tests/game/tamain/car_builder.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

// The model's generator: xorshift32 (13, 17, 5), u32 % n.
class FieldDraw {
 public:
  explicit FieldDraw(uint32_t seed) : x_(seed) {}
  uint64_t below(uint64_t n) {
    x_ ^= x_ << 13;
    x_ ^= x_ >> 17;
    x_ ^= x_ << 5;
    return x_ % n;
  }
  // One value per field, in the table's order: a range, then a value in it.
  template <typename Field, size_t N>
  std::vector<int64_t> fields(const Field (&table)[N]) {
    std::vector<int64_t> v(N);
    for (size_t k = 0; k < N; ++k) {
      const auto& r = table[k].ranges[below(table[k].count)];
      v[k] = r.lo + int64_t(below(uint64_t(r.hi - r.lo + 1)));
    }
    return v;
  }

 private:
  uint32_t x_;
};

// FNV-1a over a case's output words, as the model hashes them.
inline uint32_t output_hash(const std::vector<uint32_t>& words) {
  uint32_t h = 2166136261u;
  for (uint32_t w : words) h = (h ^ w) * 16777619u;
  return h;
}

// What a failing case drew and gave, for `gen_physics.py --case STAGE n`.
template <typename Field, size_t N>
std::string drawn_case(const Field (&table)[N], const std::vector<int64_t>& v,
                       const std::vector<uint32_t>& out) {
  std::ostringstream s;
  for (size_t k = 0; k < N; ++k) s << table[k].name << '=' << v[k] << ' ';
  s << "\nout:";
  for (uint32_t w : out) s << ' ' << int32_t(w);
  return s.str();
}

// Draws `count` states from `table`; `one(v)` runs case n and returns its
// output words, whose hash must be the model's hashes[n].
template <typename Field, size_t N, typename One>
void check_stage(const Field (&table)[N], uint32_t seed, const uint32_t* hashes, uint32_t count, One one) {
  FieldDraw d(seed);
  for (uint32_t n = 0; n < count; ++n) {
    const std::vector<int64_t> v = d.fields(table);
    const std::vector<uint32_t> out = one(v);
    ASSERT_EQ(output_hash(out), hashes[n]) << "case " << n << ": " << drawn_case(table, v, out);
  }
}

// Draws `count` states from `table`; case n runs `one(v, car, i)` on car
// i = n % 6, freshly built, and the hash of the output words it returns
// must be the model's hashes[n].
template <typename Field, size_t N, typename One>
void check_car_stage(const Field (&table)[N], uint32_t seed, const uint32_t* hashes, uint32_t count, One one) {
  static_assert(N > 0);
  FieldDraw d(seed);
  for (uint32_t n = 0; n < count; ++n) {
    const std::vector<int64_t> v = d.fields(table);
    const uint32_t i = n % 6;
    const uint32_t car = build_car(i, CarSetup{});
    const std::vector<uint32_t> out = one(v, car, i);
    ASSERT_EQ(output_hash(out), hashes[n]) << "case " << n << ": " << drawn_case(table, v, out);
  }
}
