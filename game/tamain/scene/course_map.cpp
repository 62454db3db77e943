// The race HUD's course map: the course's 96 x 80 plan from VRAM with a
// square dot for each car over it, the first car's red-centred, the others'
// green. The dots are worked out into six records on the routine's stack,
// one a car by its index, and the first n records are drawn for the n cars
// shown, whichever cars those are, as the game does.
#include "game/hooks/hud.h"
#include "game/tamain/car_record.h"
#include "game/tamain/race_cells.h"
#include "runtime/guest.h"
#include "runtime/hooks.h"

namespace {

// The map's scale: 163 / 4,096 pixels a unit of the position's high half.
constexpr int32_t kMapScale = 163;
constexpr uint32_t kCarMapX = kCarPlacement + 2, kCarMapZ = kCarPlacement + 10;  // int16 high halves

// A dot record (16 bytes): the outer square's two corners, then the inner
// square's, each a point of two int16 (x, y); both squares' far corners
// included.
constexpr uint32_t kDotOuter = 0, kDotInner = 8, kDotBytes = 16;
constexpr int32_t kOuterFrom = 46, kOuterTo = 49, kInnerFrom = 47, kInnerTo = 48;
constexpr uint32_t kDotsAt = 24;  // in the frame, room for six

constexpr uint32_t kBlack = 0, kLeaderRed = 0x0000FF, kOthersGreen = 0x00FF00;

// The plan: 96 x 80 texels at (128, 16) of the 4-bit page at VRAM (384, 0),
// colour table (416, 96), drawn raw; the page's draw mode, dithered.
constexpr uint32_t kMapTexture = 0x181A1080;
constexpr uint32_t kMapSize = 0x00500060;
constexpr uint32_t kMapColour = 0x808080;
constexpr uint32_t kHudPageMode = 0x206;
constexpr int32_t kMapLeft = -16, kMapDown = 16;

void put_corner(uint32_t at, int32_t x, int32_t y) {
  sh(at, uint32_t(x));
  sh(at + 2, uint32_t(y));
}

}  // namespace

// the course map at (a1 - 16, a2 + 16) with the dots of the cars shown into
// the entry a0, nothing while the map is off
void tamain_800301bc_orig(CPU* cpu) {
  charge(cpu, 14);
  if (lbu(kMapOff) != 0) return;
  GuestFrame<{.size = 160, .ra_at = 152, .s_at = 120, .s_count = 8}> f(cpu);
  const uint32_t entry = cpu->a0(), x = cpu->a1(), y = cpu->a2();
  const uint32_t dots = f.sp() + kDotsAt;
  auto dot = [dots](int32_t k) { return dots + kDotBytes * uint32_t(k); };
  int32_t shown = 0;
  const int32_t cars = int16_t(lhu(kCarCount));
  for (int32_t k = 0; k < cars; ++k) {
    const uint32_t car = kCars + kCarSize * uint32_t(k);
    if ((lw(car + kCarFlags) & kCarDriven) != 0) {
      const int32_t mx = int32_t(x) - 16 + int32_t(sra(uint32_t(int16_t(lhu(car + kCarMapX)) * kMapScale), 12));
      const int32_t my = int32_t(y) - int32_t(sra(uint32_t(int16_t(lhu(car + kCarMapZ)) * kMapScale), 12));
      put_corner(dot(k) + kDotOuter, mx + kOuterFrom, my + kOuterFrom);
      put_corner(dot(k) + kDotOuter + 4, mx + kOuterTo, my + kOuterTo);
      put_corner(dot(k) + kDotInner, mx + kInnerFrom, my + kInnerFrom);
      put_corner(dot(k) + kDotInner + 4, mx + kInnerTo, my + kInnerTo);
      ++shown;
    }
    loop_edge(cpu, 30, 0x800301bc);
  }
  cpu->s(0) = entry, cpu->s(1) = x, cpu->s(2) = y, cpu->s(3) = uint32_t(shown);
  CALL_RA(tamain_8006f4d0, kCallRa, entry, dot(0) + kDotInner, kLeaderRed);
  CALL_RA(tamain_8006f4d0, kCallRa, entry, dot(0) + kDotOuter, kBlack);
  for (int32_t k = 1; k < shown; ++k) {
    CALL_RA(tamain_8006f4d0, kCallRa, entry, dot(k) + kDotInner, kOthersGreen);
    loop_edge(cpu, 6, 0x800301bc);
  }
  for (int32_t k = 1; k < shown; ++k) {
    CALL_RA(tamain_8006f4d0, kCallRa, entry, dot(k) + kDotOuter, kBlack);
    loop_edge(cpu, 6, 0x800301bc);
  }
  CALL_RA(tamain_8007069c, kCallRa, entry, ((y + kMapDown) << 16) + ((x + kMapLeft) & 0xFFFF), kMapTexture,
          kMapSize, kMapColour);
  CALL_RA(tamain_8006f570, kCallRa, entry, kHudPageMode);
  f.leave();
}

// The course map's entry: the HD HUD redraws it from the dots (Preservation+
// keeps it).
void tamain_800301bc(CPU* cpu) {
  hook_stub(cpu, hook_hud_map, tamain_800301bc_orig, HookGate::kOffInPreservationOnly);
}
