// The physics model's seeded states (tests/game/gen_physics.py), drawn on
// this side from the model's own field tables with its generator, and the
// hash of a case's output words the model gives for each. A vectors file
// defines its DrawField table type (a name, a count and its ranges).
#pragma once

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

// The model's generator: xorshift32 (13, 17, 5), u32 % n.
class ModelDraw {
 public:
  explicit ModelDraw(uint32_t seed) : x_(seed) {}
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

// FNV-1a over the words, as the model hashes a case's outputs.
inline uint32_t model_hash(const std::vector<uint32_t>& words) {
  uint32_t h = 2166136261u;
  for (uint32_t w : words) h = (h ^ w) * 16777619u;
  return h;
}

// What a failing case drew and gave, for `gen_physics.py --case STAGE n`.
template <typename Field, size_t N>
std::string model_drawn(const Field (&table)[N], const std::vector<int64_t>& v, const std::vector<uint32_t>& out) {
  std::ostringstream s;
  for (size_t k = 0; k < N; ++k) s << table[k].name << '=' << v[k] << ' ';
  s << "\nout:";
  for (uint32_t w : out) s << ' ' << int32_t(w);
  return s.str();
}
