// The new-car screen: a short notice between two screens that a prize car
// or a bonus item was added, two centred lines and, after 60 frames, a
// prompt; a button pushes the screen the caller chose. The caller sets its
// NewCarRecord up and pushes the screen.
#include "game/common/menus/menu_lib.h"
#include "game/common/menus/menu_work.h"
#include "game/common/sdk/pad/pad_input.h"
#include "game/hooks/results.h"
#include "game/tamain/menus/new_car_record.h"
#include "runtime/hooks.h"

namespace {

// The lines of a prize car and of a bonus item, the prompt, and the first
// line's palette indices by colour phase.
constexpr uint32_t kCarLine1 = 0x800bccde, kCarLine2 = 0x800bccfa;
constexpr uint32_t kBonusLine1 = 0x800bcaa8, kBonusLine2 = 0x800bcac3;
constexpr uint32_t kPrompt = 0x800bcc3c, kPhasePalettes = 0x80092288;
constexpr uint32_t kInitNote = 0x8008ce54;

constexpr uint32_t kFxConfirm = 4;
constexpr uint32_t kButtonsNotDirections = 0xff0f;
constexpr uint32_t kGrey = 0x010101;

// The centred line `text` in font size `size` at y into entry `entry`.
void centred(CPU* cpu, uint32_t entry, int32_t x, int32_t y, uint32_t size, uint32_t text, uint32_t width_ra,
             uint32_t draw_ra) {
  const int32_t w = int32_t(CALL_RA(tamain_8006c8e0, width_ra, size, text));
  CALL_RA(tamain_8006c9f0, draw_ra, entry, uint32_t(x + 160 - (w >> 1)), uint32_t(y), text);
}

}  // namespace

// The new-car screen's set-up: the NewCarRecord a0 named as the one in
// use, a1 its music stop, a2 the screen after it, a3 its title bar's
// palette index, stack +16 the kind.
void tamain_8003cbec(CPU* cpu) {
  charge(cpu, 8);
  const uint32_t record = cpu->a0();
  sw(kNewCarCell, record);
  sb(record + kNewCarStopMusic, cpu->a1());
  sw(record + kNewCarNext, cpu->a2());
  sb(record + kNewCarKind, arg<4>(cpu));
  sb(kNewCarScreen + kScreenColour, cpu->a3());
}

// The new-car screen's frame: the first line's colour toggled and the
// frames counted to 60 while input is live; from then a button (not a
// direction) pushes the screen after it, stopping the music when asked.
void tamain_8003cc1c(CPU* cpu) {
  charge(cpu, 20);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  CALL_RA(tamain_8003a2cc, 0x8003cc3c);
  const uint32_t mw = lw(kTamainMenuLib.menu_cell);
  uint32_t result = 0;
  if (lbu(mw + kMenuInputLive) != 0) {
    const uint32_t r = lw(kNewCarCell);
    sb(r + kNewCarPhase, (lbu(r + kNewCarPhase) + 1) & 1);
    const int32_t timer = int8_t(lbu(r + kNewCarTimer));
    if (timer == kNewCarFrames) {
      if (lhu(mw + kMenuPad1 + kPadPressed) & kButtonsNotDirections) {
        CALL_RA(tamain_80035740, 0x8003ccb8, kFxConfirm);
        CALL_RA(tamain_800352a4, 0x8003cccc, lw(r + kNewCarNext));
        if (int8_t(lbu(r + kNewCarStopMusic)) != 0) CALL_RA(tamain_8003a2a4, 0x8003ccec);
        result = 3;
      }
    } else {
      sb(r + kNewCarTimer, uint32_t(timer + 1));
    }
  }
  ret(cpu, result);
  f.leave();
}

// The new-car screen's drawing into entry a0 at (a1, a2), brightness stack
// +16: the first line in its phase's palette colour, the second in grey,
// both at half the brightness, and the prompt in the pulse colour once 60
// frames are counted.
void tamain_8003cd18_orig(CPU* cpu) {
  charge(cpu, 40);
  const uint32_t entry = cpu->a0();
  const int32_t x = int32_t(cpu->a1()), y = int32_t(cpu->a2());
  const uint32_t h = uint32_t(int32_t(arg<4>(cpu)) >> 1);
  GuestFrame<{.size = 40, .ra_at = 32}> f(cpu);
  const uint32_t r = lw(kNewCarCell);
  const bool bonus = int8_t(lbu(r + kNewCarKind)) == kNewCarBonusItem;
  const uint32_t line1 = bonus ? kBonusLine1 : kCarLine1, line2 = bonus ? kBonusLine2 : kCarLine2;
  CALL_RA(tamain_8006c770, 0x8003cd80, 3);
  CALL_RA(tamain_8006c840, 0x8003cd88, 0);
  const int32_t phase = int8_t(lbu(r + kNewCarPhase));
  const uint32_t palette = uint32_t(int32_t(lb(kPhasePalettes + uint32_t(phase))));
  CALL_RA(tamain_8006c854, 0x8003cdb4, CALL_RA(tamain_80035360, 0x8003cdac, palette, h));
  centred(cpu, entry, x, y + 96, 3, line1, 0x8003cdc0, 0x8003cddc);
  CALL_RA(tamain_8006c770, 0x8003cde4, 2);
  CALL_RA(tamain_8006c854, 0x8003cdf4, (h & 0xFF) * kGrey);
  centred(cpu, entry, x, y + 124, 2, line2, 0x8003ce00, 0x8003ce1c);
  if (int8_t(lbu(lw(kNewCarCell) + kNewCarTimer)) >= kNewCarFrames) {
    CALL_RA(tamain_8006c770, 0x8003ce40, 2);
    CALL_RA(tamain_8006c854, 0x8003ce50, CALL_RA(tamain_80035504, 0x8003ce48, h));
    centred(cpu, entry, x, y + 204, 2, kPrompt, 0x8003ce64, 0x8003ce80);
  }
  ret(cpu, 0);
  f.leave();
}

// the new-car screen drawing's entry: the HD screens note its timer and kind
void tamain_8003cd18(CPU* cpu) {
  hook_stub(cpu, hook_new_car, tamain_8003cd18_orig, HookGate::kOffInBothModes);
}

// the new-car screen's start: its frames counted from 0
void tamain_8003ceac(CPU* cpu) {
  charge(cpu, 8);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  sb(lw(kNewCarCell) + kNewCarTimer, 0);
  CALL_RA(tamain_8008b840, 0x8003cecc, kInitNote);
  ret(cpu, 0);
  f.leave();
}
