// The before-race menu: a five-item list under the car and course header,
// its help line, and three two-way questions shown in its place whose
// answers set the player car's option byte and the pre-race outcome that
// the settings run hands back to the race flow. Its items open the
// car-settings menu and the entry list.
#include "game/common/menus/gen_menu.h"
#include "game/common/menus/menu_lib.h"
#include "game/common/menus/menu_work.h"
#include "game/common/sdk/pad/pad_input.h"
#include "game/tamain/menus/prerace_cells.h"
#include "game/tamain/race/licence.h"
#include "game/tamain/race_cells.h"
#include "runtime/guest.h"

namespace {

constexpr uint32_t kMenu = 0x80092c20, kMenuCursor = kMenu + kGenCursor;
constexpr uint32_t kItem2Flags = 0x80092c08;  // item 2's kind byte
constexpr uint32_t kHelpTexts = 0x80092c30;   // a word per item
constexpr uint32_t kQuestionA = 0x80092cbc, kQuestionB = 0x80092cac, kQuestionC = 0x80092ccc;

// Item 2 is locked in the licence race kind 3 of class 4.
constexpr uint32_t kLockedKind = 3, kLockedClass = 4;
constexpr uint32_t kItemFlagsKept = 0x3F;

// The text words the init writes: the first column when the outcome is
// non-zero, the second when it is 0.
struct TextWord {
  uint32_t word, set, unset;
};
constexpr TextWord kTexts[] = {
    {kBeforeRaceScreen + kScreenTitle, 0x800bdea3, 0x800bde86},
    {kEntryListScreen + kScreenTitle, 0x800bde72, 0x800bde60},
    {kQuestionA + kChoiceTitle, 0x800bced6, 0x800bceba},
    {kQuestionC + kChoiceTitle, 0x800bcf11, 0x800bcef5},
    {0x80092bfc, 0x800bd00b, 0x800bcff1},  // item 0's label
    {0x80092c14, 0x800bd049, 0x800bd034},  // item 3's label
    {kHelpTexts + 0, 0x800be210, 0x800be200},
    {kHelpTexts + 12, 0x800be2a2, 0x800be288},
    {kHelpTexts + 16, 0x800be274, 0x800be259},
};

// The input's case tables: by state, and by the list result + 2.
constexpr uint32_t kStateCases = 0x8008d94c, kListCases = 0x8008d964;
constexpr uint32_t kCaseList = 0x8004426c, kCaseA = 0x800441e4, kCaseB = 0x80044120, kCaseC = 0x80044194;
constexpr uint32_t kOpenSettings = 0x800442a4, kAskA = 0x800442b8, kAskB = 0x800442d8, kOpenEntries = 0x80044300;
constexpr uint32_t kAskC = 0x80044320, kListNone = 0x80044344;
constexpr uint32_t kPushRa = 0x80044318;

// The outcomes the questions leave.
constexpr uint32_t kOutcomeRace = 1, kOutcomeStay = 0, kOutcomeQuit = 255;

uint32_t menu_work() { return lw(kTamainMenuLib.menu_cell); }
void sound(CPU* cpu, uint32_t n) { CALL_RA(tamain_80035740, kCallRa, n); }
void state(uint32_t s) { sb(kPreraceState, s); }

}  // namespace

// The before-race input, once a frame: the list, or the question of the
// state; v0 = 0 stay, 1 leave (question B answered from the list), 3 a
// screen pushed.
void tamain_800440bc(CPU* cpu) {
  charge(cpu, 20);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  CALL_RA(tamain_8003a2cc, kCallRa);
  uint32_t mw = menu_work();
  if (lbu(mw + kMenuInputLive) == 0) {
    f.leave();
    ret(cpu, 0);
    return;
  }
  sb(mw + kMenuFrameStyle, 1);
  const uint32_t s = lbu(kPreraceState);
  const uint32_t target = s <= kStateC ? lw(kStateCases + 4 * s) : kCaseList;
  const uint32_t pad = mw + kMenuPad1;
  uint32_t result = 0;
  switch (target) {
    case kCaseA: {
      const int32_t r = int32_t(CALL_RA(tamain_80046abc, 0x800441f4, kQuestionA, pad));
      if (r == -2) {
        sound(cpu, kFxCancel);
        state(kStateList);
      } else if (r == 0) {
        sound(cpu, kFxEnter);
        CALL_RA(tamain_80046a8c, 0x80044258, kQuestionB);
        state(kStateBFromA);
      } else if (r == 1) {
        state(kStateList);
        sound(cpu, kFxEnter);
      }
      break;
    }
    case kCaseB: {
      const int32_t r = int32_t(CALL_RA(tamain_80046abc, 0x80044130, kQuestionB, pad));
      if (r == -2) {
        sound(cpu, kFxCancel);
        state(kStateList);
      } else if (r == 0 || r == 1) {
        sound(cpu, kFxOpen);
        CALL_RA(tamain_8001ee00, kCallRa, uint32_t(r));
        if (lbu(kPreraceState) == kStateBFromA) {
          sb(kPreraceOutcome, kOutcomeRace);
          CALL_RA(tamain_800352a4, kPushRa, kAfterQuestionsScreen);
          result = 3;
        } else {
          sb(kPreraceOutcome, kOutcomeStay);
          result = 1;
        }
      }
      break;
    }
    case kCaseC: {
      const int32_t r = int32_t(CALL_RA(tamain_80046abc, 0x800441a4, kQuestionC, pad));
      if (r == -2) {
        sound(cpu, kFxCancel);
        state(kStateList);
      } else if (r == 0) {
        sb(kPreraceOutcome, kOutcomeQuit);
        sound(cpu, kFxOpen);
        CALL_RA(tamain_800352a4, kPushRa, kAfterQuestionsScreen);
        result = 3;
      } else if (r == 1) {
        state(kStateList);
        sound(cpu, kFxEnter);
      }
      break;
    }
    case kCaseList: {
      const uint32_t r = CALL_RA(tamain_8003b91c, 0x8004427c, kMenu, pad);
      if (r + 2 > 6) break;  // no item: nothing
      const uint32_t action = lw(kListCases + 4 * (r + 2));
      switch (action) {
        case kOpenSettings:
          sound(cpu, kFxOpen);
          CALL_RA(tamain_800352a4, kPushRa, kCarSettingsScreen);
          result = 3;
          break;
        case kAskA:
          state(kStateA);
          sound(cpu, kFxEnter);
          CALL_RA(tamain_80046a9c, 0x80044344, kQuestionA);
          break;
        case kAskB:
          sound(cpu, kFxEnter);
          state(kStateB);
          CALL_RA(tamain_80046a8c, 0x800442f8, kQuestionB);
          break;
        case kOpenEntries:
          sound(cpu, kFxOpen);
          CALL_RA(tamain_800352a4, kPushRa, kEntryListScreen);
          result = 3;
          break;
        case kAskC:
          state(kStateC);
          sound(cpu, kFxEnter);
          CALL_RA(tamain_80046a9c, 0x80044344, kQuestionC);
          break;
        case kListNone: break;
        default:
          f.leave();
          rt_jump(cpu, action);
          return;
      }
      break;
    }
    default:
      f.leave();
      rt_jump(cpu, target);
      return;
  }
  f.leave();
  ret(cpu, result);
}

// The before-race drawing: the list at (74, 80), the question of the state
// (or the help line of the item under the cursor) and the header, from the
// screen's (a1, a2) at brightness stack +16; v0 = 0.
void tamain_8004435c(CPU* cpu) {
  charge(cpu, 30);
  const uint32_t entry = cpu->a0(), z = cpu->a3();
  const int32_t x = int32_t(cpu->a1()), y = int32_t(cpu->a2());
  const uint32_t b = arg<4>(cpu);
  GuestFrame<{.size = 56, .ra_at = 48, .s_at = 32, .s_count = 4}> f(cpu);
  CALL_RA(tamain_8003b9f8, 0x800443a8, entry, kMenu, uint32_t(x + 74), uint32_t(y + 80), z, b, 0, 0);
  const uint32_t s = lbu(kPreraceState);
  uint32_t question = 0;
  if (s == kStateA) question = kQuestionA;
  if (s == kStateBFromA || s == kStateB) question = kQuestionB;
  if (s == kStateC) question = kQuestionC;
  if (question != 0) {
    const uint32_t blue = s == kStateC ? 0 : 1;
    CALL_RA(tamain_80046b84, 0x8004444c, entry, question, uint32_t(x + 160), uint32_t(y + 192), b, blue, 0, 0);
  } else {
    const uint32_t help = lw(kHelpTexts + 4 * lb(kMenuCursor));
    CALL_RA(tamain_80043efc, 0x80044480, entry, help, uint32_t(x), uint32_t(y), b);
  }
  CALL_RA(tamain_80043fac, 0x80044494, entry, uint32_t(x), uint32_t(y), b);
  f.leave();
  ret(cpu, 0);
}

// The before-race init: no recompute pending, the list state, the settings
// cells on the player car, the parts masks, the texts by the outcome, item
// 2 locked in the licence race that forbids it, the menu music and the
// list's cursor at 0; v0 = 0.
void tamain_800444b4(CPU* cpu) {
  charge(cpu, 60);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  sb(kSettingsRecompute, 0);
  state(kStateList);
  CALL_RA(tamain_80043938, kCallRa);
  CALL_RA(tamain_8004aa80, kCallRa);
  for (const TextWord& t : kTexts) sw(t.word, t.set);
  if (lbu(kPreraceOutcome) == 0)
    for (const TextWord& t : kTexts) sw(t.word, t.unset);
  sb(kItem2Flags, lbu(kItem2Flags) & kItemFlagsKept);
  if (lbu(kRaceKind) == kLockedKind && lbu(kLicenceClass) == kLockedClass)
    sb(kItem2Flags, lbu(kItem2Flags) | kItemUnselectable);
  CALL_RA(tamain_8003a244, kCallRa, kPreraceMusic);
  CALL_RA(tamain_8003b844, kCallRa, kMenu);
  f.leave();
  ret(cpu, 0);
}
