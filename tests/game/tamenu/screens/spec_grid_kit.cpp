/*
 * Starts tamenu's graphics library on the software renderer, sends it an ordering-table entry and
 * compares video memory with a picture composed in plain C++. start_tamenu_gpu has to succeed
 * first, because it also writes the clear primitive at kClear that draw_entry sends ahead of the
 * caller's entry. The expected picture never passes through the library, so the two sides meet
 * only in picture_differences.
 */
#include "tests/game/tamenu/screens/spec_grid_kit.h"

#include "game/common/sdk/gpu/gpu_lib.h"
#include "runtime/renderer.h"
#include "spec_grid_kit.routines.h"
#include "tests/game/common/sdk/gpu/gpu_cells_kit.h"
#include "tests/kit/guest_kit.h"

#include <cstdio>

namespace spec_grid_test {

namespace {

constexpr uint32_t kDriverTable = 0x801e0000, kPrintAt = 0x80002300, kDrawSetup = 0x801e0100;
constexpr uint32_t kClear = 0x801ea100;

void print_nothing(CPU*) {}

// Keeps the top five bits of each byte, the lowest byte in the lowest bits: 0x008080 gives 16 | 16
// << 5 = 0x0210.
uint16_t rgb15(uint32_t c) {
  return uint16_t(((c & 0xff) >> 3) | (((c >> 8) & 0xff) >> 3) << 5 |
                  (((c >> 16) & 0xff) >> 3) << 10);
}

}  // namespace

bool start_tamenu_gpu() {
  plant(kPrintAt, print_nothing);
  plant_gpu_copy_cells(kTamenuGpuLib, kTamenuGpuSlots, kDriverTable, kPrintAt, "tamenu");
  if (guest_call(tamenu_8004aac0, {0}).v0 != 1) return false;
  guest_call(tamenu_8004e2d0, {kDrawSetup, 0, 0, 640, 480});
  guest_call(tamenu_8004b4a0, {kDrawSetup});
  sw(kClear, 0x03FFFFFF), sw(kClear + 4, 0x02000000), sw(kClear + 8, 0),
      sw(kClear + 12, 480u << 16 | 640);
  return true;
}

bool draw_entry(uint32_t entry) {
  guest_call(tamenu_8004b430, {kClear});
  // The clear has to finish before the entry is sent, or the picture compared later could not be
  // put down to the entry.
  if (guest_call(tamenu_8004ae3c, {0}).v0 != 0) return false;
  guest_call(tamenu_8004b430, {entry});
  return guest_call(tamenu_8004ae3c, {0}).v0 == 0;
}

std::vector<uint16_t> grid_picture() {
  std::vector<uint16_t> want(640 * 480, 0);
  const uint16_t c = rgb15(0x008080);
  auto fill = [&](int x0, int y0, int x1, int y1) {
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) want[size_t(y * 640 + x)] = c;
  };
  auto edges = [&](int x0, int y0, int x1, int y1) {
    fill(x0, y0, x1, y0), fill(x0, y1, x1, y1), fill(x0, y0, x0, y1), fill(x1, y0, x1, y1);
  };
  edges(96, 58, 495, 379);
  edges(95, 57, 496, 380);
  fill(265, 57, 266, 380);
  for (int k = 1; k <= 15; ++k) fill(96, 58 + 20 * k, 495, 59 + 20 * k);
  return want;
}

std::vector<std::string> picture_differences(const std::vector<uint16_t>& want) {
  std::vector<std::string> out;
  const uint16_t* vram = g_renderer->vram();
  for (int y = 0; y < 480 && out.size() < 8; ++y)
    for (int x = 0; x < 640 && out.size() < 8; ++x) {
      // Rows lie 1024 pixels apart in video memory but 640 in the picture; bit 15 is masked off
      // because the picture holds colour bits alone.
      uint16_t got = vram[y * 1024 + x] & 0x7FFF, w = want[size_t(y * 640 + x)];
      if (got == w) continue;
      char line[64];
      std::snprintf(line, sizeof line, "at %d,%d: %04x not %04x", x, y, unsigned(got), unsigned(w));
      out.push_back(line);
    }
  return out;
}

}  // namespace spec_grid_test
