// The end-of-race HUD composers: the running HUD while the race runs, the
// big word over it once the race is over, and for the first composer the
// finish order with the banner and backdrop in states 8 and 9.
#include "game/common/cars/race_entry.h"
#include "game/common/engine/text_state.h"
#include "game/tamain/race_cells.h"
#include "runtime/guest.h"

namespace {

constexpr uint32_t kStateWait = 6, kStateFinish = 7, kStateCelebrate = 8, kStateChoice = 9;
constexpr uint32_t kWordY = 68;
constexpr uint32_t kOverWord = 1;       // the big word of the race's end
constexpr uint32_t kBannerWord = 15;    // the results' heading
constexpr uint32_t kBannerColour = 0x70;

}  // namespace

// the HUD of a race with a finish order: the big word over the running HUD
// in states 6 and 7; in 8 and 9 the finish order, a row more every eight
// frames, with the banner and the backdrop alone; else the running HUD: the
// title, the times, the lap pop-up and the car panel
void tamain_80025f9c(CPU* cpu) {
  charge(cpu, 16);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  const uint32_t entry = cpu->s(0) = lw(kHudWord);
  const int32_t s = int16_t(lhu(kRaceState));
  if (s == int32_t(kStateWait) || s == int32_t(kStateFinish)) {
    CALL_RA(tamain_800300e4, kCallRa, entry, kWordY, kNeutral, kOverWord);
  } else if (s == int32_t(kStateCelebrate) || s == int32_t(kStateChoice)) {
    const int32_t rows = int16_t(lhu(kRaceStateTimer)) >> 3;
    CALL_RA(tamain_800214c8, kCallRa, entry, kWordY, uint32_t(rows));
    CALL_RA(tamain_80030898, kCallRa, entry, kBannerWord, kBannerColour);
    CALL_RA(tamain_80030aac, kCallRa, entry);
    f.leave();
    return;
  }
  CALL_RA(tamain_800306b0, kCallRa, entry, kWordY, lbu(kRaceVariant), 0u);
  CALL_RA(tamain_80030160, kCallRa, entry);
  CALL(tamain_8002e2f4);
  CALL_RA(tamain_800303ec, kCallRa, entry);
  f.leave();
}

// the HUD of a race with a count display: the big word once the race state
// has left the drive, always the count display (caption 8 in the arcade
// mode, else 9), the times, the lap pop-up, the split display and the car
// panel
void tamain_80026374(CPU* cpu) {
  charge(cpu, 20);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  const uint32_t entry = cpu->s(0) = lw(kHudWord);
  if (int16_t(lhu(kRaceState)) != 0) CALL_RA(tamain_800300e4, kCallRa, entry, kWordY, kNeutral, kOverWord);
  CALL_RA(tamain_800307f0, kCallRa, entry, kWordY, lbu(kTamainRaceMode) == kModeArcade ? 8u : 9u);
  CALL_RA(tamain_80030160, kCallRa, entry);
  CALL(tamain_8002e2f4);
  CALL(tamain_8002e330);
  CALL_RA(tamain_800303ec, kCallRa, entry);
  f.leave();
}
