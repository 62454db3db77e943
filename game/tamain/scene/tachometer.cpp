// The race HUD's rev counter: a dial of ticks over a black ring that turns
// dark red from the red line on, the figures at every fourth tick, a shaded
// needle turned to the car's revolutions, the speed with its units under it,
// and the gear on a small black box. The dial's points were turned once at
// race start (the car's TachDial); only the needle turns each frame.
#include "game/common/cars/fixed.h"
#include "game/common/engine/prim_buffer.h"
#include "game/common/engine/text_state.h"
#include "game/hooks/hud.h"
#include "game/tamain/car_record.h"
#include "game/tamain/course/racing_line.h"
#include "game/tamain/race_cells.h"
#include "game/tamain/scene/scene_cells.h"
#include "game/tamain/tamain_data.h"
#include "runtime/guest.h"
#include "runtime/hooks.h"

namespace {

// The dial's centre from the element's corner, in sixteenths of a pixel.
constexpr int32_t kCentre = 576;
constexpr uint32_t kAngleMask = 0xFFF;

// The needle's sweep: 0 rpm at kSweepStart, the full scale kSweep further.
constexpr int32_t kSweep = 2298, kSweepStart = 1399;

// The needle: a shaded four-point polygon, its vertices about the centre.
constexpr uint32_t kNeedleCommand = 0x388080FF;  // shaded opaque, vertex 0's colour
constexpr uint32_t kNeedleWords = 8, kNeedleBytes = 36;
struct NeedleVertex {
  int16_t x, y;
  uint32_t colour;
};
constexpr NeedleVertex kNeedle[4] = {
    {601, 9, 0x008080FF}, {601, -9, 0x00000080}, {-156, 24, 0x008080FF}, {-156, -24, 0x00000080}};

// The dial's packets.
constexpr uint32_t kMajorTick = 0x40FFFFFF, kMinorTick = 0x40C0C0C0;  // white and grey lines
constexpr uint32_t kTickWords = 3, kTickBytes = 16;
constexpr uint32_t kRingBlack = 0x28000000, kRingRed = 0x28000080;   // flat opaque four-point
constexpr uint32_t kRingWords = 5, kRingBytes = 24;
constexpr uint32_t kFigureFormat = 0x8008c06c;  // one integer
constexpr int32_t kFigureLeft = 7, kFigureUp = 3, kOneDigitShift = 4, kOneDigitMarks = 40;

// The speed and the gear.
constexpr uint32_t kSpeedFormat = 0x8008c070;  // one integer
constexpr uint32_t kUnitsTexts[2] = {0x8008c074, 0x8008c07c};  // by kSpeedUnits: 0, else
constexpr uint32_t kHudOrange = 0x004080, kHalfOrange = 0x002040, kBlack = 0;
constexpr uint32_t kFullLight = 1;

constexpr uint32_t point_word(uint32_t x, uint32_t y) { return y << 16 | (x & 0xFFFF); }

}  // namespace

// turns the point a0 (x, y in sixteenths of a pixel about the dial's
// centre) by the angle a1 and stores it as the screen pixel it lands on,
// from the element's corner (a2, a3)
void tamain_8002bf4c(CPU* cpu) {
  charge(cpu, 34);
  const uint32_t p = cpu->a0(), k = cpu->a1() & kAngleMask;
  const int32_t sn = int16_t(lhu(kSineTable + 2 * k)), cs = int16_t(lhu(kCosineTable + 2 * k));
  const int32_t x = int16_t(lhu(p)), y = int16_t(lhu(p + 2));
  const int32_t rx = (x * cs >> 12) - (y * sn >> 12);
  const int32_t ry = (x * sn >> 12) + (y * cs >> 12);
  sh(p, cpu->a2() + sra(uint32_t(rx + kCentre), 4));
  sh(p + 2, cpu->a3() + sra(uint32_t(ry + kCentre), 4));
}

// the dial of the car a3 at (a1, a2) into the entry a0: its ticks, the ring
// under them (dark red from the first red segment), then the figure of every
// fourth tick; the ticks' points are packed words, moved by one packed
// addition, so a negative x carries into y
void tamain_8002bff0(CPU* cpu) {
  charge(cpu, 24);
  GuestFrame<{.size = 40, .ra_at = 36, .s_at = 20, .s_count = 4}> f(cpu);
  const uint32_t entry = cpu->a0(), x = cpu->a1(), y = cpu->a2();
  const uint32_t dial = cpu->a3() + kCarTach;
  const int32_t n = int16_t(lhu(dial + kTachTickCount)), red = int16_t(lhu(dial + kTachFirstRed));
  const uint32_t place = (y << 16) + x;
  auto mark = [dial](int32_t i) { return dial + kTachTicks + kTachTickSize * uint32_t(i); };
  uint32_t p = lw(kPrimBuffer + kPrimWrite);
  for (int32_t i = 0; i < n; ++i) {
    prim_link(entry, p, kTickWords);
    sw(p + 4, i % 4 == 0 ? kMajorTick : kMinorTick);
    sw(p + 8, lw(mark(i) + kTachInner) + place);
    sw(p + 12, lw(mark(i) + kTachOuter) + place);
    p += kTickBytes;
    loop_edge(cpu, 16, 0x8002bff0);
  }
  for (int32_t i = 0; i < n - 1; ++i) {
    prim_link(entry, p, kRingWords);
    sw(p + 4, i < red ? kRingBlack : kRingRed);
    sw(p + 8, lw(mark(i) + kTachOuter) + place);
    sw(p + 12, lw(mark(i) + kTachMid) + place);
    sw(p + 16, lw(mark(i + 1) + kTachOuter) + place);
    sw(p + 20, lw(mark(i + 1) + kTachMid) + place);
    p += kRingBytes;
    loop_edge(cpu, 20, 0x8002bff0);
  }
  sw(kPrimBuffer + kPrimWrite, p);
  CALL_RA(tamain_8006c770, kCallRa, 0u);
  CALL_RA(tamain_8006c854, kCallRa, kNeutral);
  for (int32_t i = 0; i < n; i += 4) {
    const uint32_t m = mark(i);
    int32_t fx = int32_t(x) + int16_t(lhu(m + kTachLabel)) - kFigureLeft;
    if (i < kOneDigitMarks) fx += kOneDigitShift;
    const int32_t fy = int32_t(y) + int16_t(lhu(m + kTachLabel + 2)) - kFigureUp;
    CALL_RA(tamain_8006c6a8, kCallRa, entry, uint32_t(fx), uint32_t(fy), kFigureFormat, uint32_t(i / 4));
    loop_edge(cpu, 14, 0x8002bff0);
  }
  f.leave();
}

// the gear of the car (sp + 16) as one character at (a1, a2) into the entry
// a0, "R" for reverse, over the black box between the two point words at a3;
// lit full or at half by the car's gear light
void tamain_8002c22c(CPU* cpu) {
  charge(cpu, 20);
  const uint32_t car = arg<4>(cpu);
  GuestFrame<{.size = 40, .ra_at = 36, .s_at = 24, .s_count = 3}> f(cpu);
  const uint32_t entry = cpu->s(0) = cpu->a0();
  const uint32_t x = cpu->a1(), y = cpu->a2();
  const uint32_t box = cpu->s(1) = cpu->a3();
  const uint32_t gear = lbu(car + kCarGear);
  const uint32_t text = f.sp() + 16;
  sb(text, gear == 0 ? 'R' : '0' + gear);
  sb(text + 1, 0);
  CALL_RA(tamain_8006c854, kCallRa, lbu(car + kCarGearLight) == kFullLight ? kHudOrange : kHalfOrange);
  CALL_RA(tamain_8006c770, kCallRa, 2u);
  CALL_RA(tamain_8006c700, kCallRa, entry, x, y, text);
  CALL_RA(tamain_8006f4d0, kCallRa, entry, box, kBlack);
  f.leave();
}

// the rev counter of the car a3 at (a1, a2) into the entry a0: the needle
// (linked first, so drawn over the rest), the dial, the speed and its units,
// the gear
void tamain_8002c2e0_orig(CPU* cpu) {
  charge(cpu, 40);
  GuestFrame<{.size = 48, .ra_at = 44, .s_at = 32, .s_count = 3}> f(cpu);
  const uint32_t entry = cpu->s(0) = cpu->a0();
  const uint32_t x = cpu->s(1) = cpu->a1();
  const uint32_t y = cpu->a2();
  const uint32_t car = cpu->s(2) = cpu->a3();
  const uint32_t dial = car + kCarTach;
  const int32_t rpm = int16_t(lhu(car + kCarRpm)), scale = int16_t(lhu(dial + kTachTop));
  const int32_t q = physics::div_unguarded(cpu, rpm * kSweep, scale, 0x8002c2e0);
  const uint32_t angle = uint32_t(int16_t(q + kSweepStart));

  const uint32_t p = prim_take(kPrimBuffer, kNeedleBytes);
  prim_link(entry, p, kNeedleWords);
  sw(p + 4, kNeedleCommand);
  for (uint32_t v = 0; v < 4; ++v) {
    const uint32_t at = p + 8 + 8 * v;
    if (v > 0) sw(at - 4, kNeedle[v].colour);
    sw(at, point_word(uint32_t(kNeedle[v].x), uint32_t(kNeedle[v].y)));
    CALL_RA(tamain_8002bf4c, kCallRa, at, angle, x, y);
    loop_edge(cpu, 6, 0x8002c2e0);
  }

  CALL_RA(tamain_8002bff0, kCallRa, entry, x, y, car);
  CALL_RA(tamain_8006c854, kCallRa, kHudOrange);
  CALL_RA(tamain_8006c770, kCallRa, 2u);
  const int32_t speed = int16_t(lhu(car + kCarSpeed));
  CALL_RA(tamain_8006c6a8, kCallRa, entry, x + 26, y + 48, kSpeedFormat, uint32_t(speed < 0 ? -speed : speed));
  CALL_RA(tamain_8006c770, kCallRa, 1u);
  CALL_RA(tamain_8006c9f0, kCallRa, entry, x + 42, y + 66, kUnitsTexts[lbu(kSpeedUnits) != 0 ? 1 : 0]);
  const uint32_t box = f.sp() + 24;
  sw(box, point_word(x + 47, y + 28));
  sw(box + 4, point_word(x + 63, y + 44));
  CALL_RA(tamain_8002c22c, kCallRa, entry, x + 50, y + 28, box, car);
  f.leave();
}

// The rev counter's entry: the HD HUD records it (Preservation+ keeps it).
void tamain_8002c2e0(CPU* cpu) {
  hook_stub(cpu, hook_draw_tach, tamain_8002c2e0_orig, HookGate::kOffInPreservationOnly);
}
