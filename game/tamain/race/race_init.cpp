// The start of every race: the six car records filled from the race
// entries, the players' garage copies and the parameter blocks, every
// racing car placed on its start slot and handed to the race-object set-up,
// its controls chosen (a pad, a recorded stream or its driver), its wheels
// and tachometer dial prepared, the event points and the first race order;
// the race-wide timing cells. With the conversion of a body state into the
// drawing position and matrix the placement update uses.
#include "game/tamain/car_record.h"
#include "game/tamain/race/car_count.h"
#include "game/tamain/race_cells.h"
#include "game/tamain/tamain_data.h"
#include "runtime/cpu.h"
#include "runtime/guest.h"
#include "runtime/log.h"

namespace {

constexpr uint32_t kQuarterTurn = 1024, kAngleMask = 0xFFF;

// The licence test that runs two cars: race kind 4, class 1, test 6.
constexpr uint32_t kLicenceKind = 4, kTwoCarClass = 1, kTwoCarTest = 6;
constexpr uint32_t kTimeTrialKind = 1, kTwoPlayerKind = 2;

constexpr uint32_t kDampingScale = 600000;

// The dial: its span of angles, the radii of its points, four ticks a 1,000.
constexpr uint32_t kDialStart = 1399, kDialSpan = 2298;
constexpr uint32_t kLabelRadius = 416, kOuterRadius = 624, kMidRadius = 512;
constexpr uint32_t kTickRadius[4] = {512, 556, 534, 556};  // by tick number mod 4
constexpr int32_t kMaxDialJ = (kTachRoom + 1) / 4;         // 16: 63 ticks fill the record

uint32_t car_at(uint32_t n) { return kCars + kCarSize * n; }
uint32_t entry_at(uint32_t n) { return kRaceEntries + kRaceEntrySize * n; }

// Where a car's controls come from, by car and race kind.
struct ControlRow {
  uint32_t stream;    // its ControlStream, 0 none
  uint32_t playback;  // the stream set-up's a1
  uint32_t source, slot;
  uint32_t garage;    // the player's garage copy, 0 for a car no player owns
  uint32_t driver;    // driver kind when no garage copy names it
  uint32_t stored;    // the stored-stream flag of the race-object set-up
  uint32_t driven;    // bit 0 of its flags
};

ControlRow control_row(uint32_t n, uint32_t kind, uint32_t replay, uint32_t period) {
  const uint32_t copy1 = kGarageCopies, copy2 = kGarageCopies + kGarageCopySize;
  if (n == 0)
    return {kStream1, replay, replay != 0 ? kSourceReplay : kSourcePad1, kSlotPlayer1, copy1, 0, 0, 1};
  if (n == 1) {
    switch (kind) {
      case kTwoPlayerKind:
        return {kStream2, replay, replay != 0 ? kSourceReplay : kSourcePad2, kSlotPlayer2, copy2, 0, 0, 1};
      case kTimeTrialKind:
        return {kStream2, 1, kSourceStored, kSlotStored, copy2, 0, 1,
                replay != 0 || period == 1 ? 0u : 1u};
      case kLicenceKind:
        return {0, 0, kSourceNone, 0, 0, kLicenceSecondDriver, 0, 0};
      default:
        break;
    }
  }
  return {0, 0, kSourceNone, 0, 0, kComputerDriver, 0, 1};
}

// The wheel entries from the half tracks and wheel values the race-object
// set-up put into the car's parameter area, and the model data D.
void set_wheels(CPU* cpu, uint32_t car, uint32_t model) {
  for (uint32_t k = 0; k < kWheelEntries; ++k) {
    uint32_t axle = k & 2;  // wheels 0 and 1, then 2 and 3
    uint32_t half = lh(car + kCarHalfTrack + axle);
    uint32_t divisor = lh(car + kCarWheelDivisor + axle);
    uint32_t dividend = lh(car + kCarWheelDividend + axle);
    uint32_t w = car + kCarWheels + kCarWheelStep * k;
    sh(w + kWheelLateral, (k & 1) == 0 ? 0 - half : half);
    sh(w + kWheelVertical, 0);
    sh(w + kWheelLongitudinal, lhu(model + 20 + 8 * k));
    sh(w + kWheelDivisor, divisor);
    // The game's car data never has a zero divisor; the processor's answer
    // stands for one.
    if (divisor == 0) rt_break(cpu, 0x8001fe20);
    sh(w + kWheelQuotient, quot_s(dividend << 12, divisor));
    loop_edge(cpu, 24, 0x8001fe20);
  }
}

// BodyState, a physics body as the placement update converts it: x, z,
// height, then three axes of three int16 (longitudinal, lateral, vertical),
// 8 bytes each.
constexpr uint32_t kBodyX = 0, kBodyZ = 4, kBodyHeight = 8, kBodyAxes = 12, kBodyAxisStride = 8;

}  // namespace

// the race initialisation: timing, countdown and race parameters, every
// racing car filled and placed with its controls, wheels and dial, the
// slots above the count cleared, the first race order
void tamain_8001fe20(CPU* cpu) {
  charge(cpu, 20);
  GuestFrame<{.size = 88, .ra_at = 80, .s_at = 48, .s_count = 8}> f(cpu);
  const uint32_t replay = lw(kReplay);
  CALL(tamain_8002dd38);
  CALL_RA(tamain_8006c3f0, kCallRa, 2u);

  charge(cpu, 16);
  int32_t period = int32_t(lw(kFrameStep));
  if (period == 1) {
    sw(kStepRate, 60);
    sw(kStepTime, 1092);
  } else if (period == 0 || period == 2) {
    sw(kStepRate, 30);
    sw(kStepTime, 2184);
  }
  if (lb(kCountdownOn) != 0) {
    sh(kStartCount, kCountdownSeconds);
    sh(kStartTimer, kCountdownSeconds * lw(kStepRate));
  } else {
    sh(kStartCount, 0);
    sh(kStartTimer, 0);
  }
  CALL(tamain_8001f930);
  CALL(tamain_80051c50);
  sh(kRaceStateTimer, 0xFFFF);
  sh(kRaceState, 0);

  const uint32_t kind = lbu(kRaceKind);
  if (kind == kLicenceKind && lbu(kTamainRaceClass) == kTwoCarClass &&
      lbu(kTamainRaceNumber) == kTwoCarTest) {
    sh(kCarCount, 2);
    sw(entry_at(1) + kEntryModelFile, 0);
  }
  const uint32_t start = CALL(tamain_80023c14);
  const int32_t count = store_car_count(int16_t(lhu(kCarCount)), "race initialisation");

  for (uint32_t n = 0; int32_t(n) < count; ++n) {
    const uint32_t car = car_at(n), entry = entry_at(n);
    const uint32_t params = kCarParamBlocks + kCarParamSize * n;
    CALL_RA(tamain_8007bc90, kCallRa, car, 0u, kCarSize);
    charge(cpu, 12);
    sh(car + kCarIndex, n);
    sw(car + kCarFinishTime, 0xFFFFFFFF);
    sw(car + kCarModel, lw(entry + kEntryModelFile));
    sh(car + kCarClutSlot, lhu(entry + kEntryClutSlot));
    sh(car + kCarWheelPage, lhu(entry + kEntryPageSlot));
    CALL_RA(tamain_8001fca0, kCallRa, lw(car + kCarModel), params);
    CALL_RA(tamain_8001fd1c, kCallRa, car, lbu(entry + kEntryStartSlot), start);

    const ControlRow row = control_row(n, kind, replay, uint32_t(period));
    charge(cpu, 20);
    if (row.stream != 0) {
      sw(car + kCarStream, row.stream);
      CALL_RA(tamain_8002d38c, kCallRa, row.stream, row.playback);
    }
    const uint32_t g = row.garage;
    const uint32_t driver = g != 0 ? lh(kDriverKinds + 2 * lbu(g + kGarageStyle)) : row.driver;
    const uint32_t option = g != 0 ? lbu(g + kGarageOption) : 0;
    const uint32_t byte94 = g != 0 ? lbu(g + kGarageByte94) : 0;
    const uint32_t value = g != 0 ? lh(g + kGarageDirtLevel) : 0;
    sh(car + kCarControlSource, row.source);
    sh(car + kCarPlayerSlot, row.slot);
    sw(car + kCarFlags, lw(car + kCarFlags) | row.driven);
    sw(car + kCarNumber, lhu(entry + kEntryModel));

    const uint32_t heading = lhu(car + kCarHeading) & kAngleMask;
    CALL_RA(tamain_80051a48, kCallRa, car + kCarObject, params, lw(car + kCarSection),
            sra(lw(car + kCarPlacement), 4), sra(lw(car + kCarPlacement + 8), 4),
            lh(kSineTable + 2 * heading), lh(kSineTable + 2 * (heading + kQuarterTurn)), driver, option,
            row.stored, byte94);

    charge(cpu, 12);
    sw(car + kCarDamping, uint32_t(uint64_t(int64_t(int32_t(value)) * kDampingScale) >> 12));
    const uint32_t model = lw(car + kCarModel);
    if (model != 0) set_wheels(cpu, car, model);
    CALL_RA(tamain_80020dc8, kCallRa, car);

    charge(cpu, 20);
    for (uint32_t i = 0; i < 12; i += 4) {
      sw(car + kCarPrevPosition + i, lw(car + kCarPlacement + i));
      sw(car + kCarMovement + i, 0);
    }
    sb(car + kCarStartMarkA, 0xFF);
    sb(car + kCarStartMarkB, 0xFF);
    sh(car + kCarTach + kTachRedLine, lbu(params + kParamRedLine) * 100);
    sh(car + kCarTach + kTachMaximum, lbu(params + kParamMaxRevs) * 100);
    CALL_RA(tamain_8002c530, kCallRa, car + kCarTach);
    loop_edge(cpu, 10, 0x8001fe20);
  }

  CALL(tamain_80051cf8);
  CALL(tamain_80020740);
  for (uint32_t n = uint32_t(count < 0 ? 0 : count); int32_t(n) < int32_t(lh(kLoadedSlots)); ++n) {
    const uint32_t car = car_at(n);
    CALL_RA(tamain_8007bc90, kCallRa, car, 0u, kCarSize);
    charge(cpu, 6);
    sh(car + kCarIndex, n);
    sw(car + kCarNumber, lhu(entry_at(n) + kEntryModel));
    loop_edge(cpu, 6, 0x8001fe20);
  }
  CALL(tamain_80021154);
  f.leave();
}

// a body state a1 as a drawing position and matrix at a0: the position x
// 16 with its second and third axes exchanged, the axes as the matrix's
// columns (lateral, vertical, longitudinal), each taken first, third, second
void tamain_80020d58(CPU* cpu) {
  charge(cpu, 30);
  uint32_t d = cpu->a0(), s = cpu->a1();
  sw(d + 0, lw(s + kBodyX) << 4);
  sw(d + 4, lw(s + kBodyHeight) << 4);
  sw(d + 8, lw(s + kBodyZ) << 4);
  auto axis = [s](uint32_t r, uint32_t c) { return lhu(s + kBodyAxes + kBodyAxisStride * r + 2 * c); };
  constexpr uint32_t kColumnAxis[3] = {1, 2, 0};     // lateral, vertical, longitudinal
  constexpr uint32_t kRowComponent[3] = {0, 2, 1};   // first, third, second
  for (uint32_t row = 0; row < 3; ++row)
    for (uint32_t col = 0; col < 3; ++col)
      sh(d + kPlacementMatrix + 6 * row + 2 * col, axis(kColumnAxis[col], kRowComponent[row]));
}

// the tachometer dial a0 from its red line and maximum: its top, its tick
// count and first red tick, and every tick's four points turned to the
// tick's angle; at most 63 ticks, all the record has room for
void tamain_8002c530(CPU* cpu) {
  charge(cpu, 20);
  GuestFrame<{.size = 48, .ra_at = 40, .s_at = 16, .s_count = 6}> f(cpu);
  const uint32_t t = cpu->a0();
  int32_t j = int32_t(quot_s(lh(t + kTachMaximum) + 999, 1000));
  if (j > kMaxDialJ) {
    rt_log(0, "tachometer dial at %08x: %d revolutions need more ticks than it holds", t,
           int32_t(lh(t + kTachMaximum)));
    j = kMaxDialJ;
  }
  sh(t + kTachTop, uint32_t(j * 1000));
  sh(t + kTachTickCount, uint32_t(4 * j - 1));
  sh(t + kTachFirstRed, quot_s(lh(t + kTachRedLine), 250));
  const int32_t last = 4 * j - 2;
  for (int32_t k = 0; k <= last; ++k) {
    uint32_t angle = kDialStart + quot_s(uint32_t(k) * kDialSpan, uint32_t(last));
    uint32_t e = t + kTachTicks + kTachTickSize * uint32_t(k);
    const uint32_t points[4][2] = {{kTachInner, kTickRadius[k & 3]},
                                   {kTachOuter, kOuterRadius},
                                   {kTachMid, kMidRadius},
                                   {kTachLabel, kLabelRadius}};
    for (int i = 0; i < 3; ++i) {
      sh(e + points[i][0], points[i][1]);
      sh(e + points[i][0] + 2, 0);
    }
    for (int i = 0; i < 3; ++i) CALL_RA(tamain_8002bf4c, kCallRa, e + points[i][0], angle, 0u, 0u);
    sh(e + kTachLabel, kLabelRadius);
    sh(e + kTachLabel + 2, 0);
    CALL_RA(tamain_8002bf4c, kCallRa, e + kTachLabel, angle, 0u, 0u);
    loop_edge(cpu, 30, 0x8002c530);
  }
  f.leave();
}

// clears the race's 20 result bytes
void tamain_8002dd38(CPU* cpu) {
  charge(cpu, 5);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  CALL_RA(tamain_8007bc90, kCallRa, kCheckpointSplits, 0u, kCheckpointSplitBytes);
  f.leave();
}
