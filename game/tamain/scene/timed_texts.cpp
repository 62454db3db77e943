// The race HUD's timed texts: the lap pop-up with a lap's (or a split's)
// time in red, the split display of the gap at a checkpoint coloured by
// its sign (once a view, the second player's with the sign turned), and the
// blinking replay label.
#include "game/hooks/hud.h"
#include "game/common/cars/race_entry.h"
#include "game/common/engine/text_state.h"
#include "game/tamain/scene/hud_words.h"
#include "game/tamain/race_cells.h"
#include "runtime/guest.h"
#include "runtime/hooks.h"

namespace {

constexpr uint32_t kRed = 0x000080, kYellow = 0x008080, kGreen = 0x008000;
constexpr uint32_t kPopupSize = 2, kSplitSize = 1, kLabelSize = 1;
constexpr uint32_t kTextX = 120;
constexpr uint32_t kPopupY = 66;
constexpr uint32_t kSplitY = 82, kSplitLowerY = 190, kSplitAfterY = 106;
constexpr uint32_t kReplayLabel = 0x800bda1d;  // the executable's text
constexpr uint32_t kReplaying = 1;

}  // namespace

// the lap pop-up while its timer runs
void tamain_8002e2f4(CPU* cpu) {
  charge(cpu, 7);
  if (lh(kPopupTimer) == 0) return;
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  CALL_RA(tamain_8002fd94, kCallRa, uint32_t(int32_t(int16_t(lhu(kPopupValue)))), kPopupText);
  f.leave();
}

// the split display while its timer runs
void tamain_8002e330(CPU* cpu) {
  charge(cpu, 7);
  if (lh(kSplitTimer) == 0) return;
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  CALL_RA(tamain_8002fde8, kCallRa, kGapText);
  f.leave();
}

// the pop-up text a1 (its value a0 unused) in red, size 2, at (120, 66) in
// the HUD word's entry, printed with itself as the format
void tamain_8002fd94_orig(CPU* cpu) {
  charge(cpu, 10);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  const uint32_t text = cpu->a1();
  CALL_RA(tamain_8006c854, kCallRa, kRed);
  CALL_RA(tamain_8006c770, kCallRa, kPopupSize);
  CALL_RA(tamain_8006c6a8, kCallRa, lw(kHudWord), kTextX, kPopupY, text);
  f.leave();
}

// The pop-up's entry: the HD HUD records it (Preservation+ keeps it).
void tamain_8002fd94(CPU* cpu) {
  hook_stub(cpu, hook_hud_lap_popup, tamain_8002fd94_orig, HookGate::kOffInPreservationOnly);
}

// the gap text a0 in size 1 at x 120 in the HUD word's entry, yellow behind
// and green ahead: in two views the first player's at y 82 and the second
// player's at y 190 with the sign turned (and put back after); in one view
// at y 82, or 106 once the race is over
void tamain_8002fde8_orig(CPU* cpu) {
  charge(cpu, 24);
  GuestFrame<{.size = 32, .ra_at = 24, .s_at = 16, .s_count = 2}> f(cpu);
  const uint32_t text = cpu->a0(), sign = lbu(text);
  uint32_t first = kNeutral, second = kNeutral, turned = sign;
  if (sign == '+') {
    first = kYellow, turned = '-', second = kGreen;
  } else if (sign == '-') {
    first = kGreen, turned = '+', second = kYellow;
  }
  CALL_RA(tamain_8006c770, kCallRa, kSplitSize);
  CALL_RA(tamain_8006c854, kCallRa, first);
  if (int8_t(lbu(kViewLayout)) != 0) {
    CALL_RA(tamain_8006c700, kCallRa, lw(kHudWord), kTextX, kSplitY, text);
    sb(text, turned);
    CALL_RA(tamain_8006c854, kCallRa, second);
    CALL_RA(tamain_8006c700, kCallRa, lw(kHudWord), kTextX, kSplitLowerY, text);
    sb(text, sign);
  } else {
    const uint32_t y = lh(kRaceState) != 0 ? kSplitAfterY : kSplitY;
    CALL_RA(tamain_8006c700, kCallRa, lw(kHudWord), kTextX, y, text);
  }
  f.leave();
}

// The split display's entry: the HD HUD records it.
void tamain_8002fde8(CPU* cpu) {
  hook_stub(cpu, hook_hud_split, tamain_8002fde8_orig, HookGate::kOffInPreservationOnly);
}

// the replay label at (16, 216) in the HUD word's entry while a replay
// runs, in the frames its blink phase is not negative
void tamain_8002ff10(CPU* cpu) {
  charge(cpu, 10);
  if (lw(kReplay) != kReplaying || int8_t(lbu(kBlinkPhase)) < 0) return;
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  CALL_RA(tamain_8006c770, kCallRa, kLabelSize);
  CALL_RA(tamain_8006c854, kCallRa, kNeutral);
  CALL_RA(tamain_8006c9f0, kCallRa, lw(kHudWord), 16, 216, kReplayLabel);
  f.leave();
}
