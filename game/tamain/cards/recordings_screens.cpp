// The recordings screens of the race executable's menus: the recordings
// menu, whose items start the card manager's requests (watch, rename or
// delete a recording), and the recordings list over the card file image in
// memory, whose chosen recording is gathered from its units, checked and
// opened. The gathering stops at the work buffer's end: a chain that is
// still going there, or that names a unit outside the file, fails as a bad
// check value does.
#include "game/common/cards/card_code.h"
#include "game/common/cards/card_index.h"
#include "game/common/menus/gen_menu.h"
#include "game/common/menus/menu_work.h"
#include "game/common/text/text_lib.h"
#include "game/common/engine/text_state.h"

namespace {

const CardCode& lib = kTamainCardCode;

constexpr uint32_t kMenuCell = 0x800bdd38;  // the MenuWork in use
constexpr uint32_t kMenu = 0x80093694;      // the recordings menu's GenMenu
constexpr uint32_t kMenuHelp = 0x80093658;  // its help texts, a word an item
constexpr uint32_t kActionTable = 0x8008ded4;  // seven case addresses, results -2 to 4
constexpr uint32_t kActLeave = 0x8004e0e4, kActWatch = 0x8004e0f4, kActRename = 0x8004e120;
constexpr uint32_t kActDelete = 0x8004e174, kActRecordings = 0x8004e1c8, kActNothing = 0x8004e20c;
constexpr uint32_t kBadCheckNote = 0x8008def8;

// The screens it pushes, the callbacks its requests hand the card manager.
constexpr uint32_t kCardScreen = 0x800922b4, kRecordingsScreen = 0x80093c30, kOtherScreen = 0x800921b4;
constexpr uint32_t kWatchScreen = 0x80092f98;
constexpr uint32_t kKeepAlive = 0x8003a2cc, kBackdropCallback = 0x8004e044;

constexpr uint32_t kMenuMusic = 6;
constexpr uint32_t kFxLeave = 2, kFxAway = 4, kFxChosen = 5, kFxEdit = 15;
constexpr uint32_t kRenameMode = 2, kDeleteMode = 1;
constexpr uint32_t kChoseLeave = 64;
constexpr uint32_t kStay = 0, kLeave = 1, kPushed = 3;
constexpr uint32_t kTextCode = 0x64;
constexpr uint32_t kBackdropEntries = 8000;  // bytes: 2,000 ordering-table entries on

// The work buffer the chosen recording is gathered into, up to the card
// work area: 992 units.
constexpr uint32_t kGatherUnits = (0x801f200c - 0x801d300c) / kUnitBytes;

}  // namespace

// the recordings menu's input: v0 1 to leave, 3 after a request of the card
// manager's or another screen was pushed, else 0
void tamain_8004e078(CPU* cpu) {
  charge(cpu, 30);
  GuestFrame<{.size = 56, .ra_at = 48}> f(cpu);
  CALL_RA(tamain_8003a2cc, 0x8004e094);
  const uint32_t work = lw(kMenuCell);
  uint32_t result = kStay;
  if (lbu(work + kMenuInputLive) != 0) {
    CALL_RA(tamain_80035f6c, 0x8004e0ac);
    const int32_t r = int32_t(CALL_RA(tamain_8003b91c, 0x8004e0bc, kMenu, work + kMenuPad1));
    uint32_t push = 0;
    if (r < -2 || r > 4) {
      CALL_RA(tamain_80035740, 0x8004e1fc, kFxAway);
      push = kOtherScreen;
    } else {
      const uint32_t target = lw(kActionTable + 4 * uint32_t(r + 2));
      switch (target) {
        case kActLeave:
          CALL_RA(tamain_80035740, 0x8004e0ec, kFxLeave);
          result = kLeave;
          break;
        case kActWatch:
          CALL_RA(tamain_80035740, 0x8004e0fc, kFxChosen);
          CALL_RA(tamain_800406bc, 0x8004e110, kKeepAlive, kBackdropCallback);
          push = kCardScreen;
          break;
        case kActRename:
        case kActDelete: {
          const bool rename = target == kActRename;
          CALL_RA(tamain_80035740, rename ? 0x8004e128 : 0x8004e17c, kFxEdit);
          // a3 is left as it is: only a request of list mode 4 reads it.
          CALL_RA(tamain_80040770, rename ? 0x8004e164 : 0x8004e1b8, 0, rename ? kRenameMode : kDeleteMode, 0,
                  cpu->a3(), 0, 0, 0, 0, kKeepAlive, kBackdropCallback);
          push = kCardScreen;
          break;
        }
        case kActRecordings:
          CALL_RA(tamain_80035740, 0x8004e1d0, kFxChosen);
          CALL_RA(tamain_800406bc, 0x8004e1e4, kKeepAlive, kBackdropCallback);
          push = kRecordingsScreen;
          break;
        case kActNothing:
          break;
        default:
          f.leave();
          rt_jump(cpu, target);
          return;
      }
    }
    if (push != 0) {
      CALL_RA(tamain_800352a4, 0x8004e20c, push);
      result = kPushed;
    }
  }
  f.leave();
  ret(cpu, result);
}

// the recordings menu's drawing at (a1, a2) into the entry a0 (a3 passed
// on) at level stack +16: the menu centred on its height, the help line of
// its cursor item and the backdrop
void tamain_8004e224(CPU* cpu) {
  charge(cpu, 40);
  const uint32_t entry = cpu->a0();
  const int32_t x = int32_t(cpu->a1()), y = int32_t(cpu->a2());
  const uint32_t style = cpu->a3(), level = arg<4>(cpu);
  GuestFrame<{.size = 64, .ra_at = 56, .s_at = 40, .s_count = 4}> f(cpu);
  const int32_t h = int32_t(CALL_RA(tamain_8003b8f0, 0x8004e268, kMenu));
  CALL_RA(tamain_8003b9f8, 0x8004e294, entry, kMenu, uint32_t(x + 76), uint32_t(y + 120 - h / 2), style, level, 0, 0);
  const uint32_t text = lw(kMenuHelp + 4 * uint32_t(int32_t(int8_t(lbu(kMenu + kGenCursor)))));
  const uint32_t state = kTamainTextLib.text_state;
  sb(state + kTextCommand, kTextCode);
  CALL_RA(tamain_8006c770, 0x8004e2c0, 2);
  const uint32_t grey = CALL_RA(tamain_80035420, 0x8004e2cc, level / 2);
  sw(state + kTextColour, (lw(state + kTextColour) & 0xFF000000u) | (grey & 0x00FFFFFF));
  const int32_t w = int32_t(CALL_RA(tamain_80035f44, 0x8004e2dc, text));
  CALL_RA(tamain_80035e08, 0x8004e2f8, entry, uint32_t(x + 160 - w / 2), uint32_t(y + 208), text);
  CALL_RA(tamain_8004e368, 0x8004e314, entry + kBackdropEntries, uint32_t(x), uint32_t(y), level / 2, level / 2,
          level / 2);
  f.leave();
  ret(cpu, 0);
}

// the recordings menu's start: its cursor on the first item, the menu
// music on
void tamain_8004e33c(CPU* cpu) {
  charge(cpu, 8);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  CALL_RA(tamain_8003b844, 0x8004e350, kMenu);
  CALL_RA(tamain_8003a244, 0x8004e358, kMenuMusic);
  f.leave();
  ret(cpu, 0);
}

// the recordings list's input: a chosen recording is gathered from the
// card file image's units into the work buffer and, when its check value
// holds, unpacked and opened to be watched (v0 3); back or leave v0 1;
// else 0
void tamain_8004e424(CPU* cpu) {
  charge(cpu, 30);
  GuestFrame<{.size = 40, .ra_at = 32, .s_at = 16, .s_count = 4}> f(cpu);
  CALL_RA(tamain_8003a2cc, 0x8004e44c);
  const uint32_t work = lw(kMenuCell);
  uint32_t result = kStay;
  if (lbu(work + kMenuInputLive) != 0) {
    CALL_RA(tamain_80035f6c, 0x8004e464);
    const uint32_t r = CALL_RA(tamain_80049f9c, 0x8004e478, work + kMenuPad1);
    if (r == kListBack || r == kChoseLeave) {
      CALL_RA(tamain_80035740, 0x8004e4b4, r == kListBack ? kFxLeave : kFxAway);
      result = kLeave;
    } else if (r != kListNothing) {
      CALL_RA(tamain_80035740, 0x8004e4c4, kFxChosen);
      const uint32_t image = lib.recordings_image, buffer = lib.data_buffer;
      cpu->s(0) = r;
      cpu->s(1) = 0;  // units gathered
      bool whole = false;
      for (;;) {
        const int32_t u = int32_t(CALL_RA(tamain_8004a7cc, 0x8004e4e4, image, cpu->s(0), cpu->s(1)));
        if (u < 0) {
          whole = true;
          break;
        }
        if (cpu->s(1) == kGatherUnits || uint32_t(u) >= kIndexLinkCount) break;
        const uint32_t from = image + kIndexUnitData + kUnitBytes * uint32_t(u);
        const uint32_t to = buffer + kUnitBytes * cpu->s(1);
        for (uint32_t i = 0; i < kUnitBytes; i += 4) sw(to + i, lw(from + i));
        ++cpu->s(1);
        loop_edge(cpu, 80, 0x8004e424);
      }
      const uint32_t e = index_entry(image, cpu->s(0));
      const uint32_t bytes = lhu(e + kEntryUnits) * kUnitBytes;
      cpu->s(2) = e;
      if (whole && CALL_RA(tamain_8007aa0c, 0x8004e5e4, buffer, bytes) == lw(cpu->s(2) + kEntryCheck)) {
        CALL_RA(tamain_8002cbf4, 0x8004e608, buffer, bytes);
        CALL_RA(tamain_800352a4, 0x8004e618, kWatchScreen);
        result = kPushed;
      } else {
        CALL_RA(tamain_8008b840, kCallRa, kBadCheckNote);
      }
    }
  }
  f.leave();
  ret(cpu, result);
}
