// The results screen's banner and backdrop, the two-item choice's boxes
// with the chosen one pulsing between black and yellow (the results' choice
// and the start's choice line), and the choice line's step before the start.
#include "game/common/cars/race_entry.h"
#include "game/common/engine/text_state.h"
#include "game/hooks/hud.h"
#include "game/tamain/race_cells.h"
#include "game/tamain/scene/hud_words.h"
#include "runtime/guest.h"
#include "runtime/hooks.h"

namespace {

constexpr uint32_t kBannerY = 12;
constexpr uint32_t kBoxSize = 1, kTextDown = 4, kOutlineGrey = 0x404040;
constexpr uint32_t kFirstLeft = 64, kSecondLeft = 160;  // the boxes' text areas
constexpr uint32_t kEffectConfirm = 4;

// The pulse: phase 0..7..0 over 16 frames of the choice's frame count, red
// and green 32 a phase.
uint32_t pulse() {
  const uint32_t c = lhu(kChoiceFrames);
  const uint32_t k = (c & 8) == 0 ? (c & 7) : 7 - (c & 7);
  return k * 0x2020;
}

// both boxes, the chosen one in the pulse's colour, the other black
void two_boxes(CPU* cpu, uint32_t entry, uint32_t text1, uint32_t text2, uint32_t box1, uint32_t box2) {
  const uint32_t c = pulse();
  const bool first = int16_t(lhu(kChoiceCursor)) == 0;
  CALL_RA(tamain_8003093c, kCallRa, entry, first ? c : 0u, text1, box1, kFirstLeft);
  CALL_RA(tamain_8003093c, kCallRa, entry, first ? 0u : c, text2, box2, kSecondLeft);
}

}  // namespace

// the results' banner into the entry a0: the big word a1 over a bar of the
// colour a2 and a black one
void tamain_80030898_orig(CPU* cpu) {
  charge(cpu, 14);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  const uint32_t entry = cpu->s(0) = cpu->a0(), colour = cpu->a2();
  CALL_RA(tamain_800300e4, kCallRa, entry, kBannerY, kNeutral, cpu->a1());
  CALL_RA(tamain_8006f4d0, kCallRa, entry, kBannerBar, colour);
  CALL_RA(tamain_8006f4d0, kCallRa, entry, kBannerShade, 0u);
  f.leave();
}

// The banner's entry: the HD HUD records it (Preservation+ keeps it).
void tamain_80030898(CPU* cpu) {
  hook_stub(cpu, hook_hud_result_bars, tamain_80030898_orig, HookGate::kOffInPreservationOnly);
}

// v0 = the pulse's colour under the top byte a0
void tamain_80030900(CPU* cpu) {
  charge(cpu, 12);
  ret(cpu, cpu->a0() << 24 | pulse());
}

// a choice box into the entry a0 filled with a1: the text a2 in size 1
// centred on the box a3's width from the text area's left at sp + 16, four
// down from its top, over the grey outline over the fill
void tamain_8003093c(CPU* cpu) {
  charge(cpu, 16);
  const uint32_t left = arg<4>(cpu);
  GuestFrame<{.size = 40, .ra_at = 32, .s_at = 16, .s_count = 4}> f(cpu);
  const uint32_t entry = cpu->s(0) = cpu->a0();
  const uint32_t fill = cpu->s(1) = cpu->a1();
  const uint32_t text = cpu->s(2) = cpu->a2();
  const uint32_t box = cpu->s(3) = cpu->a3();
  CALL_RA(tamain_8006c770, kCallRa, kBoxSize);
  CALL_RA(tamain_8006c854, kCallRa, kNeutral);
  const int32_t w = int32_t(CALL_RA(tamain_8006c8e0, kCallRa, kBoxSize, text));
  const int32_t x0 = int16_t(lhu(box)), y0 = int16_t(lhu(box + 2)), x1 = int16_t(lhu(box + 4));
  CALL_RA(tamain_8006c9f0, kCallRa, entry, left + uint32_t((x1 - x0 - w) / 2), uint32_t(y0) + kTextDown, text);
  CALL_RA(tamain_8006f604, kCallRa, entry, box, kOutlineGrey);
  CALL_RA(tamain_8006f4d0, kCallRa, entry, box, fill);
  f.leave();
}

// the results' choice into the entry a0: the texts a1 and a2 in their
// boxes, the chosen one pulsing
void tamain_80030a04_orig(CPU* cpu) {
  charge(cpu, 24);
  GuestFrame<{.size = 32, .ra_at = 24}> f(cpu);
  two_boxes(cpu, cpu->a0(), cpu->a1(), cpu->a2(), kResultBox1, kResultBox2);
  f.leave();
}

// The results' choice's entry: the HD HUD draws the boxes itself.
void tamain_80030a04(CPU* cpu) {
  hook_stub(cpu, hook_hud_result_choice, tamain_80030a04_orig, HookGate::kOffInPreservationOnly);
}

// the black backdrop of the results into the entry a0
void tamain_80030aac_orig(CPU* cpu) {
  charge(cpu, 6);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  CALL_RA(tamain_8006f4d0, kCallRa, cpu->a0(), kResultsBackdrop, 0u);
  f.leave();
}

// The backdrop's entry: the HD HUD records it with the banner.
void tamain_80030aac(CPU* cpu) {
  hook_stub(cpu, hook_hud_result_bars, tamain_80030aac_orig, HookGate::kOffInPreservationOnly);
}

// the choice line's frame before the start: a confirm closes it with its
// sound, the start's go closes it silently, a cancel alone does not; the
// chosen item goes to the player's car every frame
void tamain_80030bec(CPU* cpu) {
  charge(cpu, 14);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  const int32_t v = int32_t(CALL(tamain_80030ae8));
  if (v == 0 || v == 1) {
    sb(kGearboxChoice, 0);
    CALL_RA(tamain_8003136c, kCallRa, kEffectConfirm);
  } else if (int16_t(lhu(kStartCount)) == 0) {
    sb(kGearboxChoice, 0);
  }
  CALL_RA(tamain_800204ec, kCallRa, int16_t(lhu(kChoiceCursor)) != 0 ? 1u : 0u);
  f.leave();
}

// the start's choice line into the HUD word's entry: its two buttons, the
// chosen one pulsing
void tamain_80030c68(CPU* cpu) {
  charge(cpu, 24);
  GuestFrame<{.size = 32, .ra_at = 24}> f(cpu);
  two_boxes(cpu, lw(kHudWord), kStartText1, kStartText2, kStartBox1, kStartBox2);
  f.leave();
}
