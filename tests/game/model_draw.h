// The seeded states of the physics models (tests/game/gen_physics.py,
// tests/game/gen_body.py), drawn here as the models draw them: a field
// table of the model's .inc, one xorshift32 (13, 17, 5) generator, for each
// field one of its ranges and then a value in it (u32 % n); a case's output
// words held as their FNV-1a hash.
#pragma once

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

class ModelDraw {
 public:
  explicit ModelDraw(uint32_t seed) : x_(seed) {}
  uint64_t below(uint64_t n) {
    x_ ^= x_ << 13;
    x_ ^= x_ >> 17;
    x_ ^= x_ << 5;
    return x_ % n;
  }
  // One value per field, in the table's order.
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

inline uint32_t model_fnv(const std::vector<uint32_t>& words) {
  uint32_t h = 2166136261u;
  for (uint32_t w : words) h = (h ^ w) * 16777619u;
  return h;
}

// What a failing case drew and gave, for the model's `--case STAGE n`.
template <typename Field, size_t N>
std::string model_drawn(const Field (&table)[N], const std::vector<int64_t>& v,
                        const std::vector<uint32_t>& out) {
  std::ostringstream s;
  for (size_t k = 0; k < N; ++k) s << table[k].name << '=' << v[k] << ' ';
  s << "\nout:";
  for (uint32_t w : out) s << ' ' << int32_t(w);
  return s.str();
}
