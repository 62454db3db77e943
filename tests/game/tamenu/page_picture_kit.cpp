/*
 * Computes each table entry, stream word and mask from its index or seed alone, so every run gives
 * the same data; the two plant routines write theirs to guest memory, the others return it.
 */
#include "tests/game/tamenu/page_picture_kit.h"

#include "runtime/guest.h"

namespace {

struct Xorshift {
  uint32_t x;
  explicit Xorshift(uint32_t seed) : x((seed + 1) * 0x9E3779B9u) {
    // Shifts and xors keep a zero state at zero, so the stream would be all zeros.
    if (x == 0) x = 1;
  }
  uint32_t next() {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    return x;
  }
};

}  // namespace

uint32_t decode_table_entry(uint32_t z, uint32_t k) {
  // For z 1 and k 2 the length is 9 % 12 + 1 = 10 and the low word 131 + 34 = 165.
  uint32_t length = (z * 7 + k) % 12 + 1;
  return length << 26 | ((z * 131 + k * 17) & 0xFFFF);
}

void plant_decode_table() {
  for (uint32_t z = 0; z < kMenuDecodeRows; ++z)
    for (uint32_t k = 0; k < 64; ++k) sw(kMenuDecodeTables + 256 * z + 4 * k, decode_table_entry(z, k));
}

std::vector<uint16_t> make_coded_stream(uint32_t i) {
  Xorshift r(i);
  std::vector<uint16_t> s;
  s.push_back(uint16_t(r.next() % 64 + 1));
  s.push_back(uint16_t(r.next()));
  s.push_back(uint16_t(r.next() & 0x3F));
  s.push_back(2);
  for (uint32_t k = 0; k < kCodedStreamWords; ++k) s.push_back(uint16_t(r.next()));
  return s;
}

void plant_nibble_masks() {
  for (uint32_t p = 0; p < 16; ++p) {
    uint32_t m = 0;
    for (uint32_t b = 0; b < 4; ++b)
      if (p & (1u << b)) m |= 0xFu << (4 * b);
    sh(kMenuNibbleMasks + 2 * p, m);
  }
}

uint32_t fnv1a(const std::vector<uint8_t>& bytes) {
  uint32_t h = 0x811C9DC5u;
  for (uint8_t b : bytes) {
    h ^= b;
    h *= 0x01000193u;
  }
  return h;
}
