#include "tests/game/tamain/cars/grid_kit.h"

#include "game/tamain/car_record.h"
#include "game/tamain/cars/race_preset.h"
#include "game/tamain/course/course_data.h"
#include "game/tamain/course/racing_line.h"
#include "game/tamain/race_cells.h"
#include "grid_kit.routines.h"
#include "tests/game/tamain/course/ai_kit.h"
#include "tests/game/tamain/tamain_kit.h"

#include <utility>

namespace grid_test {

namespace {

constexpr uint32_t kXOut = 0x80119000, kZOut = 0x80119004, kPoint = 0x80119010;
constexpr uint32_t kRaceKindActions = 0x8008df20, kDriveKindCases = 0x8008df08;
constexpr uint32_t kRampsOn = 0x80051cd4;
constexpr uint32_t kProfileCases[4] = {0x80051b3c, 0x80051b4c, 0x80051b5c, 0x80051b6c};
// The profile the drive kind table names for each drive layout.
constexpr uint32_t kProfileOf[5] = {2, 0, 3, 1, 2};

}  // namespace

StartSlots g_slots;

void plant_grid_race() {
  tamain_kit::plant_race_tables();
  sb(kCountdownOn, 0);
  course_test::parse_course(course_test::kOvalCourse);
  guest_call(tamain_80053860, {lw(kLineBlockCell)});
  ai_test::plant_ai_tables();
  for (uint32_t n = 0; n < 6; ++n) {
    const uint32_t e = kRaceEntries + kRaceEntrySize * n;
    sh(e + kEntryModel, 10 + n);
    sb(e + kEntryStartSlot, 5 - n);  // car 5 at the front of the grid
    sw(e + kEntryModelFile, 0);
  }
  sh(kLoadedSlots, 6);
  sh(kCarCount, 6);
  sb(kRaceKind, 0);
  sb(kTamainRaceMode, kModeArcade);
  sw(kReplay, 0);
  sw(kFrameStep, 2);
  sw(kRaceKindActions, kRampsOn);
  plant_drive_kind_cases();
  // Factors are 4 bytes apart and counted from position 1, which gets 3,100; position 6 gets
  // 3,600.
  for (uint32_t p = 1; p <= 6; ++p) sh(kPositionFactors + 4 * p, 3000 + 100 * p);
}

void plant_drive_kind_cases() {
  // Layouts 0 and 4 share profile case 2.
  for (uint32_t d = 0; d < 5; ++d) sw(kDriveKindCases + 4 * d, kProfileCases[kProfileOf[d]]);
}

void plant_race_parameters(uint32_t preset) {
  // The four profiles differ only in their second byte, 90 to 93, which tells them apart.
  for (uint32_t i = 0; i < 4; ++i)
    put_u8(kRaceParameters + kRpProfiles + kRpProfileStride * i, {100, 90 + int(i), 110, 60, 40, 30, 20, 5, 40});
  for (uint32_t k = 0; k < 2 * kRpControlRampStride; ++k) sb(kRaceParameters + kRpControlRamps + k, 20);
  put_u8(kRaceParameters + kRpRamp1, {10, 5, 50});
  put_u8(preset + kPresetProfileScale, {100, 100, 100, 100, 100, 100, 100, 100, 95, 0, 0});
  put_u8(preset + kPresetWheelCurve, {35, 25, 13, 5, 10, 30, 15});
}

void race_parameters(CPU*) { plant_race_parameters(kRacePreset); }

void start_slot(CPU* cpu) {
  const uint32_t r = cpu->a0(), k = cpu->a1();
  const int32_t length = int32_t(lw(lw(kSectionTableCell) + kStLength));
  // Slots count back from the line's end: with a gap of 3,000, slot 0 is at length - 6,000 and
  // slot 5 at length - 21,000. The point ahead stays short of the end while the gap is above
  // 1,000.
  const int32_t d = length - g_slots.gap * int32_t(k + 2), ahead = d + 2000;
  // Both look-ups write the same two output cells, so each result is copied out before the next
  // call.
  auto point = [cpu](int32_t at) {
    CALL_RA(tamain_8005412c, kCallRa, 0u, 0u, uint32_t(at), kXOut, kZOut);
    return std::pair<int32_t, int32_t>{int32_t(lw(kXOut)), int32_t(lw(kZOut))};
  };
  const auto [x, z] = point(d);
  const auto [x2, z2] = point(ahead);
  const uint32_t h = CALL_RA(tamain_8007176c, kCallRa, uint32_t(x - x2), uint32_t(z2 - z));
  sw(r + kCarPlacement, uint32_t(x) << 4);
  sw(r + kCarPlacement + 4, 0);
  sw(r + kCarPlacement + 8, uint32_t(z) << 4);
  // The record gets the negated heading, while headings[k] below keeps h itself: for h = 0x400 the
  // record holds 0xFC00.
  sh(r + kCarHeading, 0u - h);
  sw(kPoint, uint32_t(x) << 4);
  sw(kPoint + 4, 0);
  sw(kPoint + 8, uint32_t(z) << 4);
  // The section is looked up from kPoint, so the point has to be written first, in the same
  // 16-fold units as the placement.
  sw(r + kCarSection, CALL_RA(tamain_80023cb8, kCallRa, kPoint));
  // A slot past 5 still places the car, but its heading is not kept.
  if (k < 6) g_slots.headings[k] = int16_t(h);
}

}  // namespace grid_test
