// The race scene's cars: the first pass over the car records (distance from
// the active camera, the nearest-first list, the engine-sound factor, which
// cars to draw and at which detail), the mirror pass over that list, and the
// car-draw body: the paint palette, the body through the car-model driver,
// the palette exchange, the four wheels and the second car pass.
#include "game/common/cars/race_entry.h"
#include "game/common/maths/view_work.h"
#include "game/common/models/car_lib.h"
#include "game/common/sdk/clib/div64.h"
#include "game/hooks/course_objects.h"
#include "runtime/hooks.h"

namespace {

// Race cells.
constexpr uint32_t kKind3Checks = 0x8008f42c;    // uint16, runs freely
constexpr uint32_t kNoKind3Byte = 0x800cb794;    // byte non-zero: no kind-3 cars
constexpr uint32_t kFrameOt = 0x800b6368;        // the frame's ordering table
constexpr uint32_t kSwapEntryFrom = 0x800b6428;  // ordering-table entries of the palette exchange
constexpr uint32_t kSwapEntryTo = 0x800b6338;
constexpr uint32_t kSwapSpot = 0x01ff0120;       // VRAM x 288, y 511: the exchange's spare line

constexpr uint32_t kMirrorRange = 0x95ffff;      // the mirror draws no car beyond this distance
constexpr uint32_t kDampingFull = 600000;        // the car's damping value that removes the overlay

void copy_placement(uint32_t to, uint32_t from) {
  for (uint32_t i = 0; i < kPlacementSize; i += 4) sw(to + i, lw(from + i));
}

// The wheels' level of detail for the view-relative distance v, -1 for none.
int32_t wheel_level(int32_t v) {
  if (v > 0x3fffff) return -1;
  if (v > 0x200000) return 4;
  if (v > 0x100000) return 3;
  if (v > 0x80000) return 2;
  if (v > 0x40000) return 1;
  return 0;
}

}  // namespace

// the distance of car a0 from the active camera, its place in the
// nearest-first list and its engine-sound factor
void tamain_8002180c(CPU* cpu) {
  charge(cpu, 40);
  const uint32_t c = cpu->a0(), cam = lw(kActiveCamera);
  uint32_t r[3];
  for (uint32_t i = 0; i < 3; ++i) {
    r[i] = lw(c + kCarPlacement + 4 * i) - lw(cam + kCamPos + 4 * i);
    sw(c + kCarFromCamera + 4 * i, r[i]);
  }
  const uint32_t d = cars::rough_distance(r[0], r[1], r[2]);
  const uint32_t kind = lh(c + kCarKind);
  const bool loud = lw(kReplay) != 0 || kind == 1 || kind == 2;
  uint32_t q = quot_s(loud ? 0x80000u : 0x18000u, (d >> 16) + 1);
  sw(c + kCarDistance, d);
  uint32_t link = kNearestCars;
  for (uint32_t next = lw(link); next != 0 && lw(next + kCarDistance) <= d; next = lw(link)) {
    link = next + kCarNext;
    loop_edge(cpu, 5, 0x8002180c);
  }
  sw(c + kCarNext, lw(link));
  sw(link, c);
  if (int32_t(q) > 0x4000) q = 0x4000;
  if (!loud && int32_t(q) < 0x400) q = 0;
  sw(c + kCarDistanceLevel, q);
}

// the overlay settings of the race's cars in PolyWork a0
void tamain_80021988(CPU* cpu) {
  charge(cpu, 9);
  const uint32_t w = cpu->a0();
  sh(w + kPwOverlayShift, 6);
  sw(w + kPwOverlayModes, 0x00267fd3);
  sh(w + kPwOverlayCentre, 64);
  sh(w + kPwOverlayCentre + 2, 64);
}

// draws car a1 with PolyWork a0 in detail mode a2 (as the model driver
// takes it): body, palette exchange, wheels and second pass; v0 = the
// level of the body, negative when it was not drawn
void tamain_800219ac_orig(CPU* cpu) {
  charge(cpu, 40);
  GuestFrame<{.size = 48, .ra_at = 44, .s_at = 16, .s_count = 7}> f(cpu);
  const uint32_t w = cpu->a0(), c = cpu->a1(), mode = cpu->a2();

  int32_t g = divide64(cpu, int64_t(int32_t(lw(c + kCarDamping))) * 4096, kDampingFull);
  sh(w + kPwOverlayDamping, uint32_t(g > 4096 ? 4096 : g));
  copy_placement(w + kPwPlacement, c + kCarPlacement);
  const uint32_t entry = kRaceEntries + kRaceEntrySize * lh(c + kCarEntry);
  uint32_t p = lhu(entry + kEntryClutSlot);
  const uint32_t selector = lbu(c + kCarPaintSelector);
  p += selector == 0 ? 512 : selector == 2 ? 256 : 0;
  sw(w + kPwUvOffset, p << 16);

  const uint32_t model = lw(c + kCarModel);
  const uint32_t level = CALL_RA(tamain_8006cb7c, kCallRa, w, model + kModelLevels, mode);
  if (int32_t(level) < 0) {
    f.leave();
    ret(cpu, level);
    return;
  }
  if (lh(c + kCarSwapPalettes) != 0) {
    CALL_RA(tamain_8006d12c, kCallRa, lw(kSwapEntryFrom), p, kSwapSpot);
    CALL_RA(tamain_8006d12c, kCallRa, lw(kSwapEntryTo), p, kSwapSpot);
  }

  uint32_t rel[3];
  for (uint32_t i = 0; i < 3; ++i) rel[i] = lw(w + kPwPlacement + 4 * i) - lw(w + kPwEye + 4 * i);
  const uint32_t d = cars::rough_distance(rel[0], rel[1], rel[2]);
  // 12 d is formed in 32 bits before the division
  const uint32_t ratio = lw(lw(w + kPwCamera) + kCamRatio);
  const int32_t wheels = wheel_level(divide64(cpu, int32_t(12 * d), int32_t(ratio)));
  sh(w + kPwWheelClut, p);
  sh(w + kPwWheelPage, lhu(c + kCarWheelPage));
  for (uint32_t i = 0; wheels >= 0 && i < 4; ++i) {
    const uint32_t wheel = c + kCarWheels + kCarWheelStep * i;
    const bool odd = i & 1;
    uint32_t turn = (i < 2 ? 0 - lh(c + kCarSteer) : 0) + (odd ? 0u - 1024 : 1024u);
    uint32_t tilt = lh(c + kCarWheelTilt + (i < 2 ? 0 : 2));
    uint32_t spin = lh(c + kCarWheelSpin + kCarWheelSpinStep * i);
    CALL_RA(tamain_8006b114, kCallRa, w + kPwWheelRot, turn, tilt, odd ? 0 - spin : spin);
    CALL_RA(tamain_8006d1c0, kCallRa, w, lh(wheel + kWheelWidth));
    CALL_RA(tamain_8006d22c, kCallRa, w, lh(wheel + kWheelOffset), lh(wheel + kWheelOffset + 2),
            lh(wheel + kWheelOffset + 4));
    for (uint32_t j = 0; j < 3; ++j) sw(wheel + kWheelWorld + 4 * j, lw(w + kPwWheel + 4 * j));
    CALL_RA(tamain_8006d2a4, 0x80021d14, w, lh(wheel + kWheelRadius) * 16, uint32_t(wheels));
    loop_edge(cpu, 40, 0x800219ac);
  }

  if (level <= 1) {
    copy_placement(w + kPwPlacement, c + kCarSecondPlacement);
    CALL_RA(tamain_8006d668, kCallRa, w, lw(model + kModelTail));
  }
  f.leave();
  ret(cpu, level);
}

// the car-draw entry: the port may run the body its own way
void tamain_800219ac(CPU* cpu) {
  hook_stub(cpu, hook_car_draw, tamain_800219ac_orig, HookGate::kOffInBothModes);
}

// the main view's car pass over PolyWork a0: every taking-part car is
// measured and listed nearest first, and drawn unless the camera rides in it
void tamain_80021da8(CPU* cpu) {
  charge(cpu, 20);
  GuestFrame<{.size = 32, .ra_at = 28, .s_at = 16, .s_count = 3}> f(cpu);
  const uint32_t w = cpu->a0();
  sw(kNearestCars, 0);
  CALL_RA(tamain_80021988, kCallRa, w);
  sh(w + kPwMirror, 0);
  sw(w + kPwOverlayMask, 0x10000000);
  sw(w + kPwOt, lw(kFrameOt));
  const int32_t count = int16_t(lh(kCarCount));
  for (int32_t i = 0; i < count; ++i) {
    loop_edge(cpu, 12, 0x80021da8);
    const uint32_t c = kCars + kCarSize * uint32_t(i);
    if (!(lw(c + kCarFlags) & 1)) continue;
    if (lh(c + kCarKind) == 3) {
      // every other check draws a kind-3 car
      if (lh(kStartCount) != 0) continue;  // none during the countdown
      const uint32_t n = lhu(kKind3Checks);
      sh(kKind3Checks, n + 1);
      if ((n & 1) == 0 || lbu(kNoKind3Byte) != 0) continue;
    }
    CALL_RA(tamain_8002180c, kCallRa, c);
    sh(c + kCarView, CALL_RA(tamain_8001e39c, kCallRa, c));
    if (CALL_RA(tamain_8001e410, kCallRa, c) != 0) continue;
    const uint32_t mode = CALL_RA(tamain_8001e468, kCallRa, c) != 0 ? 1 : 0;
    CALL_RA(tamain_800219ac, kCallRa, w, c, mode);
  }
  f.leave();
}

// the mirror's car pass over PolyWork a0 into the ordering table a1: the
// listed cars again, coarser and without overlays, all but the nearest and
// none beyond the mirror's range
void tamain_80021ee4(CPU* cpu) {
  charge(cpu, 12);
  GuestFrame<{.size = 32, .ra_at = 24, .s_at = 16, .s_count = 2}> f(cpu);
  const uint32_t w = cpu->a0();
  sw(w + kPwOt, cpu->a1() + 16);
  sh(w + kPwMirror, 0xffff);
  sw(w + kPwOverlayMask, 0);
  uint32_t c = lw(kNearestCars);
  for (c = c ? lw(c + kCarNext) : 0; c != 0; c = lw(c + kCarNext)) {
    if (lw(c + kCarDistance) > kMirrorRange) break;
    CALL_RA(tamain_800219ac, kCallRa, w, c, 2u);
    loop_edge(cpu, 8, 0x80021ee4);
  }
  f.leave();
}
