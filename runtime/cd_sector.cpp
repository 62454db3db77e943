/*
 * Builds the check bytes of a raw sector in place. A checksum and a two-pass parity share one set
 * of lookup tables, filled on first use. The parity entry point picks the header treatment by
 * sector mode, then runs both passes over the same buffer, the second also reading what the first
 * wrote.
 */
#include "runtime/cd_sector.h"

#include <array>

const uint8_t kCdSync[12] = {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                             0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00};

namespace {

struct Tables {
  std::array<uint32_t, 256> edc;
  std::array<uint8_t, 256> f;  // multiply by alpha in GF(2^8), x^8+x^4+x^3+x^2+1
  std::array<uint8_t, 256> b;  // divide by (1 + alpha)
  Tables() {
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t e = i;
      for (int k = 0; k < 8; ++k) e = (e >> 1) ^ ((e & 1) ? 0xD8018001u : 0);
      edc[i] = e;
      uint32_t j = (i << 1) ^ ((i & 0x80) ? 0x11D : 0);
      f[i] = uint8_t(j);
      // Here j is alpha times i, so i ^ j is (1 + alpha) times i, and storing i there gives the
      // division.
      b[i ^ j] = uint8_t(i);
    }
  }
};

const Tables& tables() {
  static const Tables t;
  return t;
}

// One parity pass: major_count code words of minor_count bytes, the word's
// bytes major_mult apart in the sector's 1,032-word grid, wrapping.
void ecc_pass(const uint8_t* src, uint32_t major_count, uint32_t minor_count,
              uint32_t major_mult, uint32_t minor_inc, uint8_t* dest) {
  const Tables& t = tables();
  uint32_t size = major_count * minor_count;
  for (uint32_t major = 0; major < major_count; ++major) {
    uint32_t index = (major >> 1) * major_mult + (major & 1);
    uint8_t a = 0, b = 0;
    for (uint32_t minor = 0; minor < minor_count; ++minor) {
      uint8_t v = src[index];
      index += minor_inc;
      if (index >= size) index -= size;
      a ^= v;
      b ^= v;
      a = t.f[a];
    }
    a = t.b[t.f[a] ^ b];
    dest[major] = a;
    dest[major + major_count] = uint8_t(a ^ b);
  }
}

}  // namespace

uint32_t cd_edc(const uint8_t* data, size_t n) {
  const Tables& t = tables();
  uint32_t e = 0;
  // The register starts at zero and is not inverted at the end, so empty input gives 0.
  for (size_t i = 0; i < n; ++i) e = (e >> 8) ^ t.edc[(e ^ data[i]) & 0xFF];
  return e;
}

void cd_ecc_mode1(uint8_t* sector) {
  ecc_pass(sector + 12, 86, 24, 2, 86, sector + 2076);
  // Must come second: its 52 x 43 = 2,236 bytes from byte 12 reach up to byte 2247, which takes in
  // the 172 bytes just written at 2076.
  ecc_pass(sector + 12, 52, 43, 86, 88, sector + 2248);
}

void cd_ecc_generate(uint8_t* sector) {
  if (sector[15] != 2) {
    cd_ecc_mode1(sector);
    return;
  }
  // The mode byte is one of these four, so it is tested before they are cleared. The sector is
  // changed for a moment and then restored.
  uint8_t header[4];
  for (int i = 0; i < 4; ++i) {
    header[i] = sector[12 + i];
    sector[12 + i] = 0;
  }
  cd_ecc_mode1(sector);
  for (int i = 0; i < 4; ++i) sector[12 + i] = header[i];
}
