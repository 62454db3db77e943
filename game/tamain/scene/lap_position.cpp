// The race HUD's lap counter and race position at the top left of a view:
// the lap being driven of the race's laps under a caption, and the place
// figure with the rest of its place text on a black box.
#include "game/common/cars/race_entry.h"
#include "game/hooks/hud.h"
#include "game/tamain/scene/hud_words.h"
#include "runtime/guest.h"
#include "runtime/hooks.h"

namespace {

constexpr uint32_t kHudOrange = 0x004080;  // the elements' colour word
constexpr uint32_t kBlack = 0;
constexpr int32_t kMostShown = 99;         // two digits at most

}  // namespace

// the race position of the car (sp + 16) at (a1, a2) into the entry a0: the
// place figure in size 3, the place text from its second character in size
// 2, and the box a3 behind them (linked last, so drawn first)
void tamain_8002fb70_orig(CPU* cpu) {
  charge(cpu, 16);
  const uint32_t car = arg<4>(cpu);
  GuestFrame<{.size = 32, .ra_at = 24}> f(cpu);
  const uint32_t entry = cpu->a0(), x = cpu->a1(), y = cpu->a2(), box = cpu->a3();
  uint32_t p = lb(car + kCarPlace);
  if (p != 0) p -= 1;
  const uint32_t text = lw(kPlaceTexts + 4 * p);
  const uint32_t figure = f.sp() + 16;
  sb(figure, '1' + p);
  sb(figure + 1, 0);
  CALL_RA(tamain_8006c854, kCallRa, kHudOrange);
  CALL_RA(tamain_8006c770, kCallRa, 3);
  CALL_RA(tamain_8006c9f0, kCallRa, entry, x + 3, y, figure);
  CALL_RA(tamain_8006c770, kCallRa, 2);
  CALL_RA(tamain_8006c9f0, kCallRa, entry, x + 16, y + 7, text + 1);
  CALL_RA(tamain_8006f4d0, kCallRa, entry, box, kBlack);
  f.leave();
}

// The race position's entry: the HD HUD records it (Preservation+ keeps it).
void tamain_8002fb70(CPU* cpu) {
  hook_stub(cpu, hook_hud_position, tamain_8002fb70_orig, HookGate::kOffInPreservationOnly);
}

// the race position of the car a1 at its usual place into the entry a0, but
// in race kind 1 and in race kind 3's variant 2, which show none
void tamain_8002fc3c(CPU* cpu) {
  charge(cpu, 9);
  const uint32_t kind = lbu(kRaceKind);
  if (kind == 1 || (kind == 3 && lbu(kRaceVariant) == 2)) return;
  GuestFrame<{.size = 24, .ra_at = 20}> f(cpu);
  CALL_RA(tamain_8002fb70, kCallRa, cpu->a0(), 64, 16, kPlaceBox, cpu->a1());
  f.leave();
}

// the lap counter of the car a3 at (a1, a2) into the entry a0: the caption
// in size 1, below it the lap being driven and the race's laps in size 2
// (without a limit the laps are the lap), each at most 99
void tamain_8002fc9c_orig(CPU* cpu) {
  charge(cpu, 24);
  GuestFrame<{.size = 64, .ra_at = 56}> f(cpu);
  const uint32_t entry = cpu->a0(), x = cpu->a1(), y = cpu->a2(), car = cpu->a3();
  int32_t lap = int32_t(lh(car + kCarLap));
  if (lap < 1) lap = 1;
  const int32_t laps = int32_t(lh(kRaceLaps));
  int32_t total = laps > 0 ? laps : lap;
  if (total < lap) lap = total;
  if (lap > kMostShown) lap = kMostShown;
  if (total > kMostShown) total = kMostShown;
  const uint32_t text = f.sp() + 16;  // 40 bytes for the formatted laps
  CALL_RA(tamain_8006c854, kCallRa, kHudOrange);
  CALL_RA(tamain_8006c770, kCallRa, 1);
  CALL_RA(tamain_8006c9f0, kCallRa, entry, x, y, kLapCaption);
  CALL_RA(tamain_8007bf4c, kCallRa, text, kLapFormat, uint32_t(lap), uint32_t(total));
  CALL_RA(tamain_8006c770, kCallRa, 2);
  CALL_RA(tamain_8006c9f0, kCallRa, entry, x, y + 9, text);
  f.leave();
}

// The lap counter's entry: the HD HUD records it.
void tamain_8002fc9c(CPU* cpu) {
  hook_stub(cpu, hook_hud_lap, tamain_8002fc9c_orig, HookGate::kOffInPreservationOnly);
}
