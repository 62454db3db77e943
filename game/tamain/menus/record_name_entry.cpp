// The record name entry after a race event: the name keyboard on the work
// record's name buffer, three boxes or a long name started from the last
// one entered, the finished name written where the event kind's case of
// the game's table says; then the follow-on screen, or first the new-car
// screen. The licence records' name entry draws with the same routine on
// its own keyboard.
#include "game/common/engine/handover.h"
#include "game/common/menus/menu_lib.h"
#include "game/common/menus/menu_work.h"
#include "game/tamain/menus/licence_work.h"
#include "game/tamain/menus/new_car_record.h"
#include "game/tamain/menus/race_event_work.h"

namespace {

constexpr uint32_t kW = kRaceEventWork;
constexpr uint32_t kName = kRaceEventWork + kEvName;

// The storing cases by event kind, and their debug lines.
constexpr uint32_t kStoreCases = 0x8008cb10;
constexpr uint32_t kStoreBoth = 0x80033750, kStoreBothKeep = 0x800337b8, kStoreRanked20 = 0x80033824;
constexpr uint32_t kStoreRanked28 = 0x800338a8, kStoreNothing = 0x80033904;
constexpr uint32_t kNoteA = 0x8008caa8, kNoteB = 0x8008cab8, kNoteAWithEntry = 0x8008cac8;
constexpr uint32_t kNoteRanked = 0x8008cad8, kNoteNothing = 0x8008caf0;

constexpr uint32_t kShortName = 3, kLongName = 11, kLongNameWidth = 128;
constexpr uint32_t kFxConfirm = 4;
constexpr uint32_t kKeyCancelled = 0xFFFFFFFE;
constexpr uint32_t kNewCarColour = 17;

// Kinds whose records take a long name.
bool long_name(int32_t k) { return k == 3 || k == 4 || k == 5 || k == 7 || k == 8; }

// The name copied to `to`, then its debug line.
void store(CPU* cpu, uint32_t to, uint32_t note) {
  CALL_RA(tamain_8007bd70, kCallRa, to, kName);
  CALL_RA(tamain_8008b840, kCallRa, note, to);
}

// The keyboard a1 drawn into entry a0 at (x + 32, y + 56), level stack +16.
void draw_keyboard(CPU* cpu, uint32_t keyboard, uint32_t ra) {
  charge(cpu, 10);
  const uint32_t entry = cpu->a0(), x = cpu->a1(), y = cpu->a2(), level = arg<4>(cpu);
  GuestFrame<{.size = 32, .ra_at = 24}> f(cpu);
  CALL_RA(tamain_8003c958, ra, entry, keyboard, x + 32, y + 56, level);
  ret(cpu, 0);
  f.leave();
}

}  // namespace

// The name entry's frame: the keyboard's input; a finished name stored by
// the kind's case and kept as the next start when the case keeps it, then
// the next screen pushed.
void tamain_800336a0(CPU* cpu) {
  charge(cpu, 30);
  GuestFrame<{.size = 32, .ra_at = 24}> f(cpu);
  CALL(tamain_8003a2cc);
  const uint32_t mw = lw(kTamainMenuLib.menu_cell);
  if (lbu(mw + kMenuInputLive) == 0) {
    ret(cpu, 0);
    f.leave();
    return;
  }
  const uint32_t r = CALL_RA(tamain_8003c378, kCallRa, kEventKeyboard, mw + kMenuPad1);
  if (r != 0) {
    if (r == kKeyCancelled) CALL_RA(tamain_80035740, kCallRa, kFxRefused);
    ret(cpu, 0);
    f.leave();
    return;
  }
  const uint32_t k = lbu(kW + kEvKind), flags = lbu(kW + kEvFlags);
  const int32_t rank = int16_t(lhu(kW + kEvRank));
  const uint32_t target = k < uint32_t(kEvKinds) ? lw(kStoreCases + 4 * k) : kStoreNothing;
  bool keep = false;
  switch (target) {
    case kStoreBothKeep: keep = true; [[fallthrough]];
    case kStoreBoth:
      if (flags & 1) store(cpu, lw(kW + kEvRecordA), kNoteA);
      if (flags & 2) store(cpu, lw(kW + kEvRecordB), kNoteB);
      break;
    case kStoreRanked20:
      if (flags & 1) store(cpu, lw(kW + kEvRecordA), kNoteAWithEntry);
      if (rank >= 0) store(cpu, lw(kW + kEvRecordB) + kTimeRecordBytes * uint32_t(rank), kNoteB);
      break;
    case kStoreRanked28:
      keep = true;
      if (rank >= 0) {
        const uint32_t to = lw(kW + kEvRecordA) + kListRowBytes * uint32_t(rank);
        CALL_RA(tamain_8007bd70, kCallRa, to, kName);
        CALL_RA(tamain_8008b840, kCallRa, kNoteRanked, uint32_t(rank), kName, to);
      }
      break;
    case kStoreNothing: CALL_RA(tamain_8008b840, kCallRa, kNoteNothing); break;
    default:
      f.leave();
      rt_jump(cpu, target);
      return;
  }
  if (keep) CALL_RA(tamain_8007bd70, kCallRa, kLastEventName, kName);
  CALL_RA(tamain_80035740, kCallRa, kFxConfirm);
  if (lbu(kW + kEvBonus) == 0) {
    CALL_RA(tamain_800352a4, kCallRa, kFollowOnScreen);
  } else {
    CALL_RA(tamain_8003cbec, 0x8003395c, kW + kEvNewCar, 1, kFollowOnScreen, kNewCarColour, kNewCarBonusItem);
    CALL_RA(tamain_800352a4, kCallRa, kNewCarScreen);
  }
  ret(cpu, 3);
  f.leave();
}

// the name entry's drawing: its keyboard into entry a0 at (a1 + 32, a2 + 56)
void tamain_800339ac(CPU* cpu) { draw_keyboard(cpu, kEventKeyboard, 0x800339d4); }

// The name entry's start: three boxes for the kinds of short records (and
// any kind the game does not know), else at most 11 characters in 128
// pixels from the last long name entered.
void tamain_800339e4(CPU* cpu) {
  charge(cpu, 16);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  if (long_name(int8_t(lbu(kW + kEvKind)))) {
    CALL_RA(tamain_8003c2dc, kCallRa, kEventKeyboard, kLongName, kLongNameWidth, kName);
    CALL_RA(tamain_8003c300, kCallRa, kEventKeyboard, kLastEventName);
  } else {
    CALL_RA(tamain_8003c2dc, kCallRa, kEventKeyboard, kShortName, 0, kName);
  }
  ret(cpu, 0);
  f.leave();
}

// the licence records' name entry's drawing: its keyboard, placed as above
void tamain_80038878(CPU* cpu) { draw_keyboard(cpu, kLicenceKeyboard, 0x800388a0); }
