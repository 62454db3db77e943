// The results screen of a race: the finish order with the winner's time and
// the others' gaps, or the order by points, a row more every eight frames,
// under the banner, over the backdrop, with the result choice once six rows
// are due.
#include "game/common/cars/race_entry.h"
#include "game/common/engine/text_state.h"
#include "game/hooks/hud.h"
#include "game/tamain/car_record.h"
#include "game/tamain/race_cells.h"
#include "game/tamain/scene/hud_words.h"
#include "runtime/guest.h"
#include "runtime/hooks.h"

namespace {

constexpr uint32_t kTableSize = 2, kPitch = 10;
constexpr uint32_t kPlayerColour = 0x808000;  // the first player's row
constexpr uint32_t kPlaceX = 16, kNameX = 32, kTimeX = 204, kRightEdge = 304, kRowHeight = 18;
constexpr uint32_t kFirstDigit = 49;  // "1"
constexpr uint32_t kNoTime = 0xFFFFFFFF;
constexpr int32_t kGapMost = 99999999;  // 99,999"999 behind at most
constexpr uint32_t kTableY = 64, kBannerWord = 15, kBannerColour = 0x70;
constexpr int32_t kChoiceRows = 5;      // the choice once more rows are due

// The table's frame: its 64-byte text buffer at sp + 16.
using TableFrame = GuestFrame<{.size = 88, .ra_at = 80}>;
constexpr uint32_t kBuffer = 16;

// the row's colour, and its place "1" ... as the buffer's one character
void row_start(CPU* cpu, uint32_t node, uint32_t buffer, int32_t r) {
  const bool player = int16_t(lhu(node + kCarPlayerSlot)) == int32_t(kSlotPlayer1);
  CALL_RA(tamain_8006c854, kCallRa, player ? kPlayerColour : kNeutral);
  sb(buffer, kFirstDigit + uint32_t(r));
  sb(buffer + 1, 0);
}

// the car's name at x 32
void car_name(CPU* cpu, uint32_t entry, uint32_t y, uint32_t node) {
  const uint32_t name = CALL_RA(tamain_8006c1ac, kCallRa, lw(node + kCarNumber));
  CALL_RA(tamain_8006c9f0, kCallRa, entry, kNameX, y, name);
}

// the text of the buffer drawn proportionally to end at x 304
void right_aligned(CPU* cpu, uint32_t entry, uint32_t y, uint32_t buffer) {
  const uint32_t w = CALL_RA(tamain_8006c8e0, kCallRa, kTableSize, buffer);
  CALL_RA(tamain_8006c9f0, kCallRa, entry, kRightEdge - w, y, buffer);
}

}  // namespace

// the finish order into the entry a0 from y a1, at most a2 rows: the place
// in fixed pitch, the car's name, then the winner's time, a gap in seconds
// and thousandths or the text of a car without a finish at the right
void tamain_800214c8_orig(CPU* cpu) {
  charge(cpu, 16);
  TableFrame f(cpu);
  const uint32_t entry = cpu->a0(), buffer = f.sp() + kBuffer;
  uint32_t y = cpu->a1();
  const int32_t rows = int32_t(cpu->a2());
  CALL_RA(tamain_8006c770, kCallRa, kTableSize);
  CALL_RA(tamain_8006c664, kCallRa, kPitch);
  uint32_t node = lw(kOrderHead);
  if (node == 0) {
    f.leave();
    return;
  }
  const uint32_t leader = lw(node + kCarFinishTime);
  for (int32_t r = 0; r < rows && node != 0; ++r) {
    row_start(cpu, node, buffer, r);
    CALL_RA(tamain_8006c700, kCallRa, entry, kPlaceX, y, buffer);
    car_name(cpu, entry, y, node);
    const uint32_t time = lw(node + kCarFinishTime);
    if (r == 0) {
      CALL_RA(tamain_8006ca30, kCallRa, buffer, leader);
      CALL_RA(tamain_8006c700, kCallRa, entry, kTimeX, y, buffer);
    } else if (time == kNoTime) {
      CALL_RA(tamain_8007bf4c, kCallRa, buffer, kNoFinishText);
      right_aligned(cpu, entry, y, buffer);
    } else {
      int32_t gap = int32_t(time - leader);
      if (gap > kGapMost) gap = kGapMost;
      CALL_RA(tamain_8007bf4c, kCallRa, buffer, kGapFormat, uint32_t(gap / 1000), uint32_t(gap % 1000));
      CALL_RA(tamain_8006c700, kCallRa, entry, kTimeX, y, buffer);
    }
    y += kRowHeight;
    node = lw(node + kCarOrderNext);
    loop_edge(cpu, 40, 0x800214c8);
  }
  f.leave();
}

// The finish order's entry: the HD HUD records it (Preservation+ keeps it).
void tamain_800214c8(CPU* cpu) {
  hook_stub(cpu, hook_hud_results, tamain_800214c8_orig, HookGate::kOffInPreservationOnly);
}

// the order by points into the entry a0 from y a1, at most a2 rows: the
// place, the car's name and at the right its points total, with this
// race's points for its place unless a3 asks for the total alone
void tamain_800216a4(CPU* cpu) {
  charge(cpu, 14);
  TableFrame f(cpu);
  const uint32_t entry = cpu->a0(), buffer = f.sp() + kBuffer, totals = cpu->a3();
  uint32_t y = cpu->a1();
  const int32_t rows = int32_t(cpu->a2());
  CALL_RA(tamain_8006c770, kCallRa, kTableSize);
  uint32_t node = lw(kStandingHead);
  for (int32_t r = 0; r < rows && node != 0; ++r) {
    row_start(cpu, node, buffer, r);
    CALL_RA(tamain_8006c9f0, kCallRa, entry, kPlaceX, y, buffer);
    car_name(cpu, entry, y, node);
    const uint32_t points = uint32_t(int32_t(int16_t(lhu(node + kCarPoints))));
    if (totals != 0) {
      CALL_RA(tamain_8007bf4c, kCallRa, buffer, kPointsTotalFormat, points);
    } else {
      const uint32_t race = uint32_t(int32_t(int8_t(lbu(kPositionPoints + lhu(node + kCarPosition)))));
      CALL_RA(tamain_8007bf4c, kCallRa, buffer, kPointsRaceFormat, points, race);
    }
    right_aligned(cpu, entry, y, buffer);
    y += kRowHeight;
    node = lw(node + kCarStandingNext);
    loop_edge(cpu, 40, 0x800216a4);
  }
  f.leave();
}

// the results screen into the entry a0: the table a1 (0 the finish order,
// 1 the points with this race's, 2 the totals alone) with a row more every
// eight frames of the race state's timer, the banner, the result choice
// when a2 asks for it and six rows are due, and the backdrop under it all
void tamain_80023250(CPU* cpu) {
  charge(cpu, 20);
  GuestFrame<{.size = 32, .ra_at = 28, .s_at = 16, .s_count = 3}> f(cpu);
  const uint32_t entry = cpu->s(0) = cpu->a0(), table = cpu->a1(), choice = cpu->s(1) = cpu->a2();
  const int32_t rows = int16_t(lhu(kRaceStateTimer)) >> 3;
  cpu->s(2) = uint32_t(rows);
  if (table != 0)
    CALL_RA(tamain_800216a4, kCallRa, entry, kTableY, uint32_t(rows), table - 1);
  else
    CALL_RA(tamain_800214c8, kCallRa, entry, kTableY, uint32_t(rows));
  CALL_RA(tamain_80030898, kCallRa, entry, kBannerWord, kBannerColour);
  if (choice != 0 && rows > kChoiceRows)
    CALL_RA(tamain_80030a04, kCallRa, entry, kResultChoiceText1, kResultChoiceText2);
  CALL_RA(tamain_80030aac, kCallRa, entry);
  f.leave();
}
