// The pause menu as the race HUD draws it while the race is held: a box
// that darkens the picture under it and the items of the current pause list
// centred in it, one a line, the selected one flashing red from one drawn
// frame to the next. The pause routines lay it out and drive it; the list
// and its labels are read wherever they lie, the port's restart entry may
// move them to extension RAM.
#include "game/common/cars/race_entry.h"
#include "game/hooks/hud.h"
#include "game/tamain/race_cells.h"
#include "game/tamain/scene/scene_cells.h"
#include "runtime/guest.h"
#include "runtime/hooks.h"

namespace {

constexpr uint32_t kSubtractMode = 0x40;          // semi-transparency: background minus foreground
constexpr uint32_t kDarkenColour = 0x02606060;    // semi-transparent: 0x60 off each channel
constexpr uint32_t kItemSize = 1;
constexpr uint32_t kItemColour = 0x808080, kCursorColour = 0x000080;
constexpr int32_t kFirstLineDown = 3, kLineHeight = 10;
constexpr uint32_t kTextAt = 24, kTextBuffer = 256;  // item 7's text, sized for the game's texts

}  // namespace

// the pause menu into the pause layer while the race is held and running:
// the darkening box, then each item's label (item 7 with the option's
// value) centred on its line, linked after the box so drawn over it
void tamain_8002d198_orig(CPU* cpu) {
  charge(cpu, 12);
  if (lbu(kPauseState) == 0 || lh(kRaceState) != 0) return;
  GuestFrame<{.size = 320, .ra_at = 312, .s_at = kTextAt + kTextBuffer, .s_count = 8}> f(cpu);
  const uint32_t corners = f.sp() + 16, text = f.sp() + kTextAt;
  const int32_t left = int16_t(lhu(kPauseBoxLeft)), top = int16_t(lhu(kPauseBoxTop));
  const int32_t width = int16_t(lhu(kPauseBoxWidth));
  sh(corners, uint32_t(left));
  sh(corners + 2, uint32_t(top));
  sh(corners + 4, uint32_t(left + width));
  sh(corners + 6, uint32_t(top + int16_t(lhu(kPauseBoxHeight))));
  const uint32_t mode = CALL_RA(tamain_8006f570, kCallRa, lw(kPauseLayerTable), kSubtractMode);
  const uint32_t box = cpu->s(0) = CALL_RA(tamain_8006f4d0, kCallRa, mode, corners, kDarkenColour);
  CALL_RA(tamain_8006c770, kCallRa, kItemSize);
  int32_t line = top + kFirstLineDown;
  const int32_t cursor = int8_t(lbu(kPauseCursor)), items = int8_t(lbu(kPauseItems));
  const uint32_t flash = lbu(kPauseFlash);
  sb(kPauseFlash, flash + 1);
  const uint32_t list = cpu->s(1) = lw(kPauseList);
  for (int32_t i = 0; i < items; ++i) {
    const uint32_t code = lbu(list + uint32_t(i));
    const uint32_t label = lw(kPauseTexts + 4 * code);
    CALL_RA(tamain_8006c854, kCallRa, (flash & 1) != 0 && i == cursor ? kCursorColour : kItemColour);
    uint32_t shown = label;
    if (code == kOptionItem) {
      const uint32_t value = lbu(kRaceOption) != 0 ? kOptionOnText : kOptionOffText;
      CALL_RA(tamain_8007bf4c, kCallRa, text, kPauseItemFormat, label, value);
      shown = text;
    }
    const uint32_t w = CALL_RA(tamain_8006c8e0, kCallRa, kItemSize, shown);
    CALL_RA(tamain_8006c9f0, kCallRa, box, uint32_t(left) + sra(uint32_t(width) - w, 1), uint32_t(line), shown);
    line += kLineHeight;
    loop_edge(cpu, 30, 0x8002d198);
  }
  f.leave();
}

// The pause menu's entry: the HD HUD records it with its items, and the
// restart entry lends item 8 its label (Preservation+ keeps it).
void tamain_8002d198(CPU* cpu) {
  hook_stub(cpu, hook_pause_menu, tamain_8002d198_orig, HookGate::kOffInPreservationOnly);
}
