// Seeded car states for the physics model tests: the model
// (tests/game/gen_physics.py) writes each stage's field tables with its
// ranges, a seed and a hash of each case's outputs; the test draws the same
// states from the same tables with the same generator. `Table` is a
// vectors file's DrawField array (each file declares its own).
#pragma once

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
