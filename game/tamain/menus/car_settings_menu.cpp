// The car-settings menu: a five-item list under the car and course header
// over a dark backdrop, from which the parts-settings and change-parts
// menus open and the car settings are saved to the memory card or loaded
// from it; after a load the car is recomputed from the loaded record. The
// card screen draws its dialogs over this menu's backdrop.
#include "game/common/menus/gen_menu.h"
#include "game/common/menus/menu_lib.h"
#include "game/common/menus/menu_work.h"
#include "game/tamain/menus/prerace_cells.h"
#include "game/tamain/settings/sprite_placement.h"
#include "runtime/guest.h"

namespace {

constexpr uint32_t kMenu = 0x80092c6c, kMenuCursor = kMenu + kGenCursor, kMenuPrevious = kMenu + kGenPrevCursor;
constexpr uint32_t kItem4Label = 0x80092c68;
constexpr uint32_t kHelpTexts = 0x80092c7c;  // a word per item
constexpr uint32_t kLeaveLabel = 0x800bd0c8, kLeaveLabelFirst = 0x800bcac4;  // item 4's, the second when the run starts here
constexpr uint32_t kLeaveItem = 4;
constexpr uint32_t kInitText = 0x8008d9a0;

// The card request: the requester's drawing word (CardWork +1196), the
// idle routine handed on (the menu music's keep-alive) and the directions.
constexpr uint32_t kCardRequesterDraw = 0x801f24b8;
constexpr uint32_t kKeepAlive = 0x8003a2cc, kBackdropAt = 0x800469b8;
constexpr uint32_t kSave = 0, kLoad = 1;

// The list result's cases (by result + 2).
constexpr uint32_t kListCases = 0x8008d984;
constexpr uint32_t kLeave = 0x80044b84, kSaveCase = 0x80044b94, kLoadCase = 0x80044bcc;
constexpr uint32_t kPartsSettings = 0x80044c10, kChangeParts = 0x80044c24, kNone = 0x80044c3c;
constexpr uint32_t kPushRa = 0x80044c3c;

// The backdrop: its placement list, its draw mode.
constexpr uint32_t kPlacements = 0x80092e78;
constexpr uint32_t kBackdropDrawMode = 0x239;
constexpr uint32_t kSemiGrey = 0x03000000, kGrey = 0x010101;

uint32_t menu_work() { return lw(kTamainMenuLib.menu_cell); }
void sound(CPU* cpu, uint32_t n) { CALL_RA(tamain_80035740, kCallRa, n); }

}  // namespace

// The car-settings input, once a frame: a pending recompute first, then
// the list; v0 = 0 stay, 1 leave, 3 a screen pushed.
void tamain_80044af0(CPU* cpu) {
  charge(cpu, 20);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  CALL_RA(tamain_8003a2cc, kCallRa);
  uint32_t mw = menu_work();
  if (lbu(mw + kMenuInputLive) == 0) {
    f.leave();
    ret(cpu, 0);
    return;
  }
  if (lbu(kSettingsRecompute) != 0) {
    CALL_RA(tamain_8001eb08, 0x80044b40);
    sb(kSettingsRecompute, 0);
  }
  mw = menu_work();
  sb(mw + kMenuFrameStyle, 1);
  const uint32_t r = CALL_RA(tamain_8003b91c, 0x80044b5c, kMenu, mw + kMenuPad1);
  uint32_t result = 0;
  if (r + 2 <= 6) {
    const uint32_t action = lw(kListCases + 4 * (r + 2));
    switch (action) {
      case kLeave:
        sound(cpu, kFxOpen);
        result = 1;
        break;
      case kSaveCase:
      case kLoadCase:
        if (action == kLoadCase) sb(kSettingsRecompute, 1);
        sound(cpu, kFxOpen);
        CALL_RA(tamain_800404a8, action == kLoadCase ? 0x80044bf0 : 0x80044bac, kKeepAlive,
                action == kLoadCase ? kLoad : kSave);
        sw(kCardRequesterDraw, kBackdropAt);
        CALL_RA(tamain_800352a4, kPushRa, kCardScreen);
        result = 3;
        break;
      case kPartsSettings:
      case kChangeParts:
        sound(cpu, kFxOpen);
        CALL_RA(tamain_800352a4, kPushRa, action == kPartsSettings ? kPartsSettingsScreen : kChangePartsScreen);
        result = 3;
        break;
      case kNone: break;
      default:
        f.leave();
        rt_jump(cpu, action);
        return;
    }
  }
  f.leave();
  ret(cpu, result);
}

// The car-settings drawing: the list at (74, 80), the help line of the
// item under the cursor, the header and the backdrop, from the screen's
// (a1, a2) at brightness stack +16; v0 = 0.
void tamain_80044c58(CPU* cpu) {
  charge(cpu, 30);
  const uint32_t entry = cpu->a0(), z = cpu->a3();
  const int32_t x = int32_t(cpu->a1()), y = int32_t(cpu->a2());
  const uint32_t b = arg<4>(cpu);
  GuestFrame<{.size = 56, .ra_at = 48, .s_at = 32, .s_count = 4}> f(cpu);
  CALL_RA(tamain_8003b9f8, 0x80044ca4, entry, kMenu, uint32_t(x + 74), uint32_t(y + 80), z, b, 0, 0);
  CALL_RA(tamain_80043efc, 0x80044cd0, entry, lw(kHelpTexts + 4 * lb(kMenuCursor)), uint32_t(x), uint32_t(y), b);
  CALL_RA(tamain_80043fac, 0x80044ce4, entry, uint32_t(x), uint32_t(y), b);
  CALL_RA(tamain_800469b8, 0x80044cf8, entry, uint32_t(x), uint32_t(y), b);
  f.leave();
  ret(cpu, 0);
}

// The car-settings init: no recompute pending, the settings cells on the
// player car, the list's cursor at 0 and its leave item's label; when the
// run started here, the cursor on the leave item under its second label,
// the menu music and the parts masks; v0 = 0.
void tamain_80044d18(CPU* cpu) {
  charge(cpu, 30);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  sb(kSettingsRecompute, 0);
  CALL_RA(tamain_80043938, kCallRa);
  CALL_RA(tamain_8003b844, kCallRa, kMenu);
  sw(kItem4Label, kLeaveLabel);
  if (lb(kPreraceOutcome) == kOutcomeSettingsFirst) {
    sw(kItem4Label, kLeaveLabelFirst);
    sb(kMenuCursor, kLeaveItem);
    sb(kMenuPrevious, lbu(kMenuCursor));
    CALL_RA(tamain_8003a244, kCallRa, kPreraceMusic);
    CALL_RA(tamain_8004aa80, kCallRa);
  }
  CALL_RA(tamain_8008b840, kCallRa, kInitText);
  f.leave();
  ret(cpu, 0);
}

// The car-settings backdrop, also the card dialogs' under-picture: the
// placement list's sprites at (a1, a2) plus each one's offset in the
// semi-transparent grey of brightness a3 / 8, after the menu music's
// keep-alive.
void tamain_800469b8(CPU* cpu) {
  charge(cpu, 20);
  const uint32_t entry = cpu->a0();
  const int32_t x = int32_t(cpu->a1()), y = int32_t(cpu->a2());
  const uint32_t g = uint32_t(int32_t(cpu->a3()) >> 3) & 0xFF;
  GuestFrame<{.size = 40, .ra_at = 32, .s_at = 24, .s_count = 2}> f(cpu);
  CALL_RA(tamain_8003a2cc, kCallRa);
  const uint32_t c = kSemiGrey + g * kGrey;
  for (uint32_t p = kPlacements; int8_t(lbu(p + kPlacementEnd)) >= 0; p += kPlacementSize) {
    CALL_RA(tamain_80046324, 0x80046a4c, entry, uint32_t(x + int32_t(lh(p + kPlacementX))),
            uint32_t(y + int32_t(lh(p + kPlacementY))), lb(p + kPlacementSprite), c);
    loop_edge(cpu, 16, 0x800469b8);
  }
  CALL_RA(tamain_8006f570, 0x80046a68, entry, kBackdropDrawMode);
  f.leave();
}
