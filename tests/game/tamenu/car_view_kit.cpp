/*
 * Builds the car view's guest data and offers two ways to inspect a drawn frame: walk follows an
 * ordering table entry's packet chain, and RamWatch compares all 2 MB of RAM with a copy taken
 * when it was constructed.
 */
#include "tests/game/tamenu/car_view_kit.h"

#include "runtime/guest.h"
#include "tests/kit/guest_kit.h"

namespace car_view_test {

// Each half turn is a parabola: 1024 gives 1024 * 1024 / 256 = 4096, and 3072 gives -4096.
int32_t sine_of(uint32_t a) {
  a &= 4095;
  uint32_t x = a & 2047;
  int32_t v = int32_t(x * (2048 - x) / 256);
  return a & 2048 ? -v : v;
}

void plant_view_sine() {
  // The 1,024 entries past a full turn let a cosine be read at angle + 1024 without wrapping.
  for (uint32_t i = 0; i < 5120; ++i) sh(kSine + 2 * i, uint32_t(sine_of(i)));
}

void plant_loaded_view(int16_t low, int16_t high) {
  // The pattern goes in first; the fields set below overwrite parts of it.
  for (uint32_t b = 0; b < 64; b += 4) sw(kModel + b, 0xA5A50000 + b);
  sh(kModel + 18, uint32_t(int32_t(low)));
  sh(kModel + 50, uint32_t(int32_t(high)));
  sw(kModel + 56, 0x801a0800);
  for (uint32_t c = 0; c < 16; ++c) {
    sh(kColours + kColourBytes * c + 4, 0x100 + c);
    sh(kColours + kColourBytes * c + 6, 0x200 + c);
  }
  sw(kColours + 8, kModel);
  for (uint32_t e = 0; e < 256; ++e) sw(kOt + 4 * e, kOtEnd);
  sw(kOtCell, kOt);
  sw(kPrimWrite, kPrims);
  sb(kReady, 1);
  sh(kRect, 100);
  sh(kRect + 2, 40);
  sh(kRect + 4, 400);
  sh(kRect + 6, 200);
}

std::vector<uint32_t> walk(uint32_t entry, size_t most) {
  std::vector<uint32_t> out;
  // Links hold 24-bit addresses; the cap also stops a chain that loops.
  for (uint32_t p = lw(entry) & 0xFFFFFF; p != 0xFFFFFF && out.size() < most; p = lw(0x80000000 | p) & 0xFFFFFF)
    out.push_back(0x80000000 | p);
  return out;
}

RamWatch::RamWatch() : before_(get_bytes(0x80000000, 0x200000)) {}

std::vector<uint32_t> RamWatch::changed(const std::vector<std::pair<uint32_t, uint32_t>>& allowed) const {
  std::vector<uint8_t> now = get_bytes(0x80000000, 0x200000);
  std::vector<uint32_t> out;
  for (uint32_t i = 0; i < now.size() && out.size() < 16; ++i) {
    if (now[i] == before_[i]) continue;
    uint32_t a = 0x80000000 + i;
    bool ok = false;
    for (const auto& r : allowed) ok |= a >= r.first && a < r.second;
    if (!ok) out.push_back(a);
  }
  return out;
}

}  // namespace car_view_test
