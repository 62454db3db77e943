// The race HUD's tyre display: the car's outline from VRAM with a small box
// at each wheel, coloured by that wheel's tyre level: green at 0, towards
// blue below it (black from -64 on) and through yellow towards red above.
#include "game/hooks/hud.h"
#include "game/tamain/car_record.h"
#include "runtime/guest.h"
#include "runtime/hooks.h"

namespace {

// The boxes: 3 x 7 pixels, each wheel's corner from the element's.
constexpr int32_t kBoxRight = 2, kBoxDown = 6;
struct BoxPlace {
  uint32_t dx, dy;
};
constexpr BoxPlace kBoxes[kWheelEntries] = {{1, 2}, {12, 2}, {1, 17}, {12, 17}};

// The outline: 16 x 26 texels at (128, 98) of the 4-bit page at VRAM (384,
// 0), colour table (416, 124), drawn raw; the page's draw mode, dithered.
constexpr uint32_t kOutlineTexture = 0x1F1A6280;
constexpr uint32_t kOutlineSize = 0x001A0010;
constexpr uint32_t kOutlineColour = 0;
constexpr uint32_t kHudPageMode = 0x206;

// The colour of a tyre level: w = 4 v falls through the bands below, the
// low two bits of each channel step dropped.
uint32_t tyre_colour(int32_t v) {
  const int32_t w = int32_t(uint32_t(v) * 4);
  if (w < -255) return 0;
  if (w < 0) return (uint32_t(w + 255) << 8 & 0xFFFF) | (uint32_t(-v) & 63) << 18;
  if (w < 256) return (uint32_t(w) & 0xFC) | 0xFF00;
  return ((uint32_t(w) & 0xFC) << 8) ^ 0xFFFF;
}

}  // namespace

// v0 = the colour word of the tyre level a0
void tamain_8002c8ac(CPU* cpu) {
  charge(cpu, 14);
  ret(cpu, tyre_colour(int32_t(cpu->a0())));
}

// the box of the tyre level a3 at (a1, a2) into the entry a0
void tamain_8002c90c(CPU* cpu) {
  charge(cpu, 22);
  GuestFrame<{.size = 32, .ra_at = 24}> f(cpu);
  const uint32_t x = cpu->a1(), y = cpu->a2();
  const uint32_t corners = f.sp() + 16;
  sh(corners, x);
  sh(corners + 2, y);
  sh(corners + 4, x + kBoxRight);
  sh(corners + 6, y + kBoxDown);
  CALL_RA(tamain_8006f4d0, kCallRa, cpu->a0(), corners, tyre_colour(int32_t(cpu->a3())));
  f.leave();
}

// the tyre display of the car a3 at (a1, a2) into the entry a0: the four
// boxes, the outline under them, the page's draw mode linked last (drawn
// first)
void tamain_8002c95c_orig(CPU* cpu) {
  charge(cpu, 30);
  GuestFrame<{.size = 40, .ra_at = 36, .s_at = 20, .s_count = 4}> f(cpu);
  const uint32_t entry = cpu->s(0) = cpu->a0();
  const uint32_t x = cpu->s(1) = cpu->a1();
  const uint32_t y = cpu->s(2) = cpu->a2();
  const uint32_t car = cpu->s(3) = cpu->a3();
  for (uint32_t w = 0; w < kWheelEntries; ++w) {
    const uint32_t level = uint32_t(int8_t(lbu(car + kCarTyreLevel + kWheelBlockSize * w)));
    CALL_RA(tamain_8002c90c, kCallRa, entry, x + kBoxes[w].dx, y + kBoxes[w].dy, level);
  }
  CALL_RA(tamain_8007069c, kCallRa, entry, y << 16 | (x & 0xFFFF), kOutlineTexture, kOutlineSize, kOutlineColour);
  CALL_RA(tamain_8006f570, kCallRa, entry, kHudPageMode);
  f.leave();
}

// The tyre display's entry: the HD HUD records it (Preservation+ keeps it).
void tamain_8002c95c(CPU* cpu) {
  hook_stub(cpu, hook_hud_tyres, tamain_8002c95c_orig, HookGate::kOffInPreservationOnly);
}
