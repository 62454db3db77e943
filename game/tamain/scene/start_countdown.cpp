// The start of a race on the HUD: the replay title, the countdown figures 3,
// 2, 1 and the start word, the race title above the countdown, and a caption
// over it; every text centred from the size-3 caption table but the figure.
#include "game/common/cars/race_entry.h"
#include "game/common/engine/text_state.h"
#include "game/hooks/hud.h"
#include "game/tamain/scene/caption_table.h"
#include "game/tamain/scene/hud_words.h"
#include "runtime/guest.h"
#include "runtime/hooks.h"

namespace {

constexpr uint32_t kSize = 3;
constexpr uint32_t kFigureX = 151;
constexpr int32_t kShownCounts = 4;  // 3, 2, 1, then the start word at 0
constexpr uint32_t kStartWord = 0, kReplaySecond = 2, kReplayFirst = 6;
constexpr uint32_t kLine = 28;  // from one size-3 line to the next

// Size 3 in the neutral colour, the titles' and captions' style.
void title_style(CPU* cpu) {
  CALL_RA(tamain_8006c770, kCallRa, kSize);
  CALL_RA(tamain_8006c854, kCallRa, kNeutral);
}

}  // namespace

// the replay title into the HUD word's entry while a replay's start runs:
// its first line, and its second while the blink phase is not negative
void tamain_80030470_orig(CPU* cpu) {
  charge(cpu, 10);
  if (lh(kStartTimer) == 0 || lw(kReplay) != 1) return;
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  const uint32_t entry = lw(kHudWord);
  title_style(cpu);
  draw_caption(cpu, entry, caption(kCaptions3, kReplayFirst), 68);
  if (int32_t(lb(kBlinkPhase)) >= 0) draw_caption(cpu, entry, caption(kCaptions3, kReplaySecond), 96);
  f.leave();
}

// The replay title's entry: the HD HUD records it.
void tamain_80030470(CPU* cpu) {
  hook_stub(cpu, hook_hud_replay_title, tamain_80030470_orig, HookGate::kOffInPreservationOnly);
}

// the countdown at y a1 into the entry a0 while the start runs with a count
// below 4: the figure, or the start word at 0, in one of two colours that
// alternate with every call
void tamain_800305e4_orig(CPU* cpu) {
  charge(cpu, 12);
  const int32_t count = int32_t(lh(kStartCount));
  if (lh(kStartTimer) == 0 || count >= kShownCounts) return;
  GuestFrame<{.size = 32, .ra_at = 24}> f(cpu);
  const uint32_t entry = cpu->a0(), y = cpu->a1();
  CALL_RA(tamain_8006c770, kCallRa, kSize);
  const uint32_t calls = lw(kCountCalls);
  CALL_RA(tamain_8006c854, kCallRa, lw(kCountColours + 4 * (calls & 1)));
  sw(kCountCalls, calls + 1);
  if (count != 0)
    CALL_RA(tamain_8006c6a8, kCallRa, entry, kFigureX, y, kCountFormat, uint32_t(count));
  else
    draw_caption(cpu, entry, caption(kCaptions3, kStartWord), y);
  f.leave();
}

// The countdown's entry: the HD HUD records it.
void tamain_800305e4(CPU* cpu) {
  hook_stub(cpu, hook_hud_count, tamain_800305e4_orig, HookGate::kOffInPreservationOnly);
}

// the race title of the variant a2 at y a1 into the entry a0 until the go,
// its second line too when a3 is set, and the countdown below: 72 lines
// down under a title, else 56 (a2 set) or 28
void tamain_800306b0_orig(CPU* cpu) {
  charge(cpu, 14);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  const uint32_t entry = cpu->a0(), y = cpu->a1(), variant = cpu->a2(), second = cpu->a3();
  uint32_t below;
  if (lh(kStartCount) != 0) {
    const uint32_t first = variant == 0 ? 4 : variant == 1 ? 6 : 3;
    title_style(cpu);
    draw_caption(cpu, entry, caption(kCaptions3, first), y);
    if (second != 0) draw_caption(cpu, entry, caption(kCaptions3, variant == 1 ? 7 : 5), y + kLine);
    below = 72;
  } else {
    below = variant != 0 ? 2 * kLine : kLine;
  }
  CALL_RA(tamain_800305e4, kCallRa, entry, y + below);
  f.leave();
}

// The title's entry: the HD HUD records it.
void tamain_800306b0(CPU* cpu) {
  hook_stub(cpu, hook_hud_title, tamain_800306b0_orig, HookGate::kOffInPreservationOnly);
}

// the size-3 caption a2 (none when negative) at y a1 into the entry a0
// until the go, and the countdown 44 lines below it, else 28 below y
void tamain_800307f0(CPU* cpu) {
  charge(cpu, 12);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  const uint32_t entry = cpu->a0(), y = cpu->a1(), e = cpu->a2();
  uint32_t below = kLine;
  if (int32_t(e) >= 0 && lh(kStartCount) != 0) {
    title_style(cpu);
    draw_caption(cpu, entry, caption(kCaptions3, e), y);
    below = 44;
  }
  CALL_RA(tamain_800305e4, kCallRa, entry, y + below);
  f.leave();
}
