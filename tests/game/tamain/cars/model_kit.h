// What the tests share with the Python models whose cases they replay: the
// models' generator (xorshift32, drawn the same on both sides), the digest
// of a record's bytes (FNV-1a 64) and the hex text of a record written out
// whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct XorShift {
  uint32_t x;
  explicit XorShift(uint32_t seed) : x(seed ? seed : 1) {}
  uint32_t next() {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    return x;
  }
};

inline uint64_t fnv1a64(const std::vector<uint8_t>& bytes) {
  uint64_t h = 0xCBF29CE484222325ull;
  for (uint8_t b : bytes) h = (h ^ b) * 0x100000001B3ull;
  return h;
}

inline std::vector<uint8_t> from_hex(const char* s) {
  std::vector<uint8_t> v;
  for (size_t i = 0; s[i] && s[i + 1]; i += 2) {
    auto nib = [](char c) { return uint8_t(c <= '9' ? c - '0' : c - 'a' + 10); };
    v.push_back(uint8_t(nib(s[i]) << 4 | nib(s[i + 1])));
  }
  return v;
}
