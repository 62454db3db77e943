// The event menu between races: its header with the player's car and the
// course, the menu with the option's value beside the toggle rows and the
// player's car turning beside it, the actions of its items (leave with a
// result, toggle the option, start a card save or load, open the entry
// list or a records screen), the car view behind the card screens, and the
// race entry list with the car of the row under the cursor.
#include "game/common/menus/gen_menu.h"
#include "game/common/menus/menu_lib.h"
#include "game/common/menus/menu_work.h"
#include "game/common/cars/race_entry.h"
#include "game/tamain/menus/event_menu_work.h"
#include "game/tamain/menus/menu_names.h"
#include "game/tamain/menus/race_event_work.h"
#include "game/tamain/race_cells.h"
#include "game/tamain/tamain_data.h"

namespace {

constexpr uint32_t kW = kEventMenuWork;

// The items' actions: the table of case addresses by action code, and its
// cases.
constexpr uint32_t kActionTable = 0x8008cc54;
constexpr uint32_t kActionCodes = 10;
constexpr uint32_t kDoBack = 0x80036400, kDoForward = 0x8003641c, kDoToggle = 0x8003643c;
constexpr uint32_t kDoLeave = 0x80036464, kDoCardSave = 0x8003649c, kDoEntryList = 0x800364cc;
constexpr uint32_t kDoRecords = 0x800364e4, kDoRanking = 0x80036528, kDoCardLoad = 0x80036548;
constexpr uint32_t kDoNone = 0x80036598;
constexpr int32_t kToggleCode = 4;  // the rows that show the option's value

// The card requests' two routines: the music kept each frame, the card
// screens' background.
constexpr uint32_t kMusicKeepAlive = 0x8003a2cc, kCardBackground = 0x800362ac;

constexpr uint32_t kValueColumnText = 0x800bd80d;  // only its width: the value's column
constexpr uint32_t kFxBack = 2, kFxConfirm = 4, kFxToggle = 5;
constexpr uint32_t kHeaderPalette = 7, kValuePalette = 6, kRowPalette = 6;
constexpr int32_t kFullTurn = 4096, kTurnStep = 10;
constexpr uint32_t kGrey = 0x010101;

// The 3D car view: projection distance, mirror image with floor disc, the
// palette offset.
constexpr uint32_t kViewDistance = 520, kViewFlags = 3, kViewPalette = 2;

uint32_t menu_work() { return lw(kTamainMenuLib.menu_cell); }
bool input_live() { return lbu(menu_work() + kMenuInputLive) != 0; }
int32_t sbyte(uint32_t a) { return int8_t(lbu(a)); }
int32_t kind() { return sbyte(kW + kEmKind); }

// The car view's angle one step on, wrapping at a full turn; v0 of the
// step routine is the old angle less 4086.
uint32_t turn_step() {
  const uint32_t old = lhu(kW + kEmTurn);
  uint32_t t = old + kTurnStep;
  if (int16_t(t) >= kFullTurn) t -= kFullTurn;
  sh(kW + kEmTurn, t);
  return old - (kFullTurn - kTurnStep);
}

void sound(CPU* cpu, uint32_t fx) { CALL_RA(tamain_80035740, kCallRa, fx); }
uint32_t push(CPU* cpu, uint32_t screen) {
  CALL_RA(tamain_800352a4, kCallRa, screen);
  return 3;
}
// A leaving action: its result byte and the follow-on screen that ends the run.
uint32_t leave_with(CPU* cpu, uint32_t result) {
  sb(kW + kEmResult, result);
  return push(cpu, kFollowOnScreen);
}

// The drawn rows of a GenMenuRowLayout at `layout`, by item number, until
// the end mark.
template <typename Row>
void each_row(CPU* cpu, uint32_t layout, Row row) {
  for (uint32_t i = 0; i < kRowsMax; ++i) {
    const int32_t n = sbyte(layout + kRowsIndex + i);
    if (n < 0) break;
    row(i, n);
    loop_edge(cpu, 12, 0x800365b4);
  }
}

}  // namespace

// The car view's angle step: 10 on, wrapping at 4096.
void tamain_80036164(CPU* cpu) {
  charge(cpu, 10);
  ret(cpu, turn_step());
}

// The event menu's header: the player's car name centred at y + 48 and,
// with the flag stack +16, the course's long name 9 pixels lower, in half
// the level a3 of the header colour.
void tamain_800361a0(CPU* cpu) {
  charge(cpu, 30);
  const uint32_t entry = cpu->a0(), level = cpu->a3(), second = arg<4>(cpu);
  const int32_t x = int32_t(cpu->a1()), y = int32_t(cpu->a2());
  GuestFrame<{.size = 40, .ra_at = 36, .s_at = 20, .s_count = 4}> f(cpu);
  CALL_RA(tamain_8006c770, kCallRa, 1);
  CALL_RA(tamain_8006c840, kCallRa, 0);
  CALL_RA(tamain_8006c854, kCallRa, CALL_RA(tamain_80035360, kCallRa, kHeaderPalette, level >> 1));
  auto line = [&](uint32_t s, int32_t dy, uint32_t ra) {
    if (s == 0) return;
    const int32_t w = int32_t(CALL_RA(tamain_8003a8bc, kCallRa, 1, s, 0));
    CALL_RA(tamain_8003a874, ra, entry, uint32_t(x + 160 - (w >> 1)), uint32_t(y + dy), s, 0);
  };
  line(listed_car_name(cpu, int16_t(lhu(kPlayerModels)), "event menu"), 48, 0x80036238);
  if (second != 0) line(listed_course_name(cpu, lbu(kRaceCourse), "event menu"), 57, 0x8003628c);
  f.leave();
}

// The event menu's frame: the music kept and the car turned; while input is
// live the car shows and the list input's choice runs its item's action
// from the game's table: back (refused in kind 6), leave with -1, 1 or (with
// the permission) 0, the option toggled, a card save or load with the car
// behind the card screens, the entry list, a records screen or the ranking.
void tamain_80036318(CPU* cpu) {
  charge(cpu, 30);
  GuestFrame<{.size = 32, .ra_at = 28, .s_at = 20, .s_count = 2}> f(cpu);
  CALL_RA(tamain_8003a2cc, kCallRa);
  turn_step();
  uint32_t result = 0;
  if (!input_live()) {
    ret(cpu, result);
    f.leave();
    return;
  }
  sb(kW + kEmCarView, 1);
  const uint32_t r = CALL_RA(tamain_8003b91c, 0x80036370, lw(kW + kEmMenu), menu_work() + kMenuPad1);
  if (r == kListBack) {
    if (kind() == kEmKindNoBack) {
      sound(cpu, kFxRefused);
    } else {
      sound(cpu, kFxBack);
      result = leave_with(cpu, 0xFF);
    }
  } else if (r != kListNothing) {
    const uint32_t code = uint32_t(sbyte(lw(kW + kEmActions) + r));
    if (code < kActionCodes) {
      const uint32_t target = lw(kActionTable + 4 * code);
      switch (target) {
        case kDoBack:
          sound(cpu, kFxConfirm);
          result = leave_with(cpu, 0xFF);
          break;
        case kDoForward:
          sb(kW + kEmResult, 1);
          sound(cpu, kFxConfirm);
          result = push(cpu, kFollowOnScreen);
          break;
        case kDoToggle:
          sound(cpu, kFxToggle);
          sb(kRaceOption, lbu(kRaceOption) ^ 1);
          break;
        case kDoLeave:
          if (sbyte(kW + kEmPermission) == 0) {
            sound(cpu, kFxRefused);
          } else {
            sound(cpu, kFxConfirm);
            result = leave_with(cpu, 0);
          }
          break;
        case kDoCardSave:
          sb(kW + kEmCarView, 0);
          sound(cpu, kFxConfirm);
          CALL_RA(tamain_8004086c, kCallRa, kMusicKeepAlive, kCardBackground);
          result = push(cpu, kEmCardScreen);
          break;
        case kDoEntryList:
          sb(kW + kEmCarView, 0);
          sound(cpu, kFxConfirm);
          result = push(cpu, kEmEntryListScreen);
          break;
        case kDoRecords:
          CALL_RA(tamain_800352a4, kCallRa,
                  kind() == kEmKindSecondRecords || kind() == kEmKindThreeCourseBests ? kEmCourseBestsScreen
                                                                                      : kEmBestTimesScreen);
          sound(cpu, kFxConfirm);
          result = 3;
          break;
        case kDoRanking:
          sound(cpu, kFxConfirm);
          result = push(cpu, kEmScreenRanking);
          break;
        case kDoCardLoad:
          sb(kW + kEmCarView, 0);
          sound(cpu, kFxConfirm);
          CALL_RA(tamain_80040560, kCallRa, kMusicKeepAlive, kCardBackground, lbu(kTamainRaceMode), lbu(kRaceCourse),
                  lbu(kRaceKind));
          result = push(cpu, kEmCardScreen);
          break;
        case kDoNone:
          break;
        default:
          f.leave();
          rt_jump(cpu, target);
          return;
      }
    }
  }
  ret(cpu, result);
  f.leave();
}

// The event menu's drawing: the header (with the course from kind 3 on),
// the menu centred on y + 128 with "on" or "off" beside each toggle row,
// and the player's car turning at (x + 196, y + 136) while it shows.
void tamain_800365b4(CPU* cpu) {
  charge(cpu, 40);
  const uint32_t entry = cpu->a0(), pass = cpu->a3(), b = arg<4>(cpu);
  const int32_t x = int32_t(cpu->a1()), y = int32_t(cpu->a2());
  // above the generic menu's eight argument words: its row layout
  GuestFrame<{.size = 232, .ra_at = 224, .s_at = 200, .s_count = 6}> f(cpu);
  const uint32_t layout = f.sp() + 48;
  CALL_RA(tamain_800361a0, kCallRa, entry, uint32_t(x), uint32_t(y), b, kind() >= kEmKindCourseLine ? 1 : 0);
  const uint32_t menu = lw(kW + kEmMenu);
  const int32_t h = int32_t(CALL_RA(tamain_8003b8f0, kCallRa, menu));
  CALL_RA(tamain_8003b9f8, 0x80036658, entry + 4, menu, uint32_t(x + 32), uint32_t(y + 128 - (h >> 1)), pass, b, 1,
          layout);
  each_row(cpu, layout, [&](uint32_t i, int32_t n) {
    if (sbyte(lw(kW + kEmActions) + uint32_t(n)) != kToggleCode) return;
    CALL_RA(tamain_8006c840, kCallRa, 0);
    CALL_RA(tamain_8006c770, kCallRa, 2);
    CALL_RA(tamain_8006c854, kCallRa, CALL_RA(tamain_80035360, kCallRa, kValuePalette, b >> 1));
    const int32_t w = int32_t(CALL_RA(tamain_8003a8bc, kCallRa, 2, kValueColumnText, 1));
    const int32_t rx = int16_t(lhu(layout + kRowsX + 2 * i)), ry = int16_t(lhu(layout + kRowsY + 2 * i));
    CALL_RA(tamain_8003a874, 0x8003670c, entry, uint32_t(rx + w + 16), uint32_t(ry),
            lbu(kRaceOption) == 1 ? kOptionOnText : kOptionOffText, 1);
  });
  if (lbu(kW + kEmCarView) == 1)
    CALL_RA(tamain_8003c254, kCallRa, entry + 8, uint32_t(x + 196), uint32_t(y + 136),
            uint32_t(int32_t(int16_t(lhu(kW + kEmTurn)))), kViewDistance, 0, kViewFlags, kViewPalette);
  ret(cpu, 0);
  f.leave();
}

// The entry list's frame: the music kept and the car turned; while input is
// live the cursor's car shows, and back or a choice (sound 2 or 4) returns.
void tamain_80036798(CPU* cpu) {
  charge(cpu, 24);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  CALL_RA(tamain_8003a2cc, kCallRa);
  turn_step();
  sb(kW + kEmEntryView, 0);
  uint32_t result = 0;
  if (input_live()) {
    sb(kW + kEmEntryView, 1);
    const uint32_t r = CALL_RA(tamain_8003b91c, 0x800367ec, kEmEntryMenu, menu_work() + kMenuPad1);
    if (r != kListNothing) {
      sb(kW + kEmEntryView, 0);
      sound(cpu, r == kListBack ? kFxBack : kFxConfirm);
      result = 1;
    }
  }
  ret(cpu, result);
  f.leave();
}

// The entry list's drawing: six rows, each its place digit and the car of
// the first entry on that grid place (none when no entry is), the cursor's
// row pulsing, and that row's car turning beside the list while it shows.
void tamain_80036844(CPU* cpu) {
  charge(cpu, 40);
  const uint32_t entry = cpu->a0(), pass = cpu->a3(), b = arg<4>(cpu);
  const int32_t x = int32_t(cpu->a1()), y = int32_t(cpu->a2());
  // above the eight argument words: the digit's text, the row layout
  GuestFrame<{.size = 240, .ra_at = 232, .s_at = 200, .s_count = 8}> f(cpu);
  const uint32_t text = f.sp() + 48, layout = f.sp() + 52;
  sh(text, 0);
  CALL_RA(tamain_8003b9f8, 0x800368cc, entry + 4, kEmEntryMenu, uint32_t(x + 32), uint32_t(y + 72), pass, b, 1,
          layout);
  CALL_RA(tamain_8006c840, kCallRa, 0);
  CALL_RA(tamain_8006c770, kCallRa, 2);
  for (uint32_t r = 0; r < kEmEntryRows; ++r) {
    sb(text, '1' + r);
    const uint32_t level = lbu(layout + kRowsGrey + r);
    const bool cur = sbyte(kEmEntryMenu + kGenCursor) == int32_t(r);
    const int32_t ry = int16_t(lhu(layout + kRowsY + 2 * r));
    CALL_RA(tamain_8006c854, kCallRa, CALL_RA(tamain_80035360, kCallRa, kRowPalette, level));
    uint32_t grey = level * kGrey;
    if (cur) {
      const uint32_t pulse = CALL_RA(tamain_800355d0, kCallRa, 0, level);
      CALL_RA(tamain_8006c854, kCallRa, CALL_RA(tamain_80035360, kCallRa, kRowPalette, pulse));
      grey = (CALL_RA(tamain_800355d0, kCallRa, 0, level) & 0xFF) * kGrey;
    }
    const int32_t w = int32_t(CALL_RA(tamain_8003a8bc, kCallRa, 2, text, 0));
    CALL_RA(tamain_8003a874, 0x80036990, entry, uint32_t(x + 32 - (w >> 1)), uint32_t(ry), text, 0);
    uint32_t e = kEmEntryRows;
    for (uint32_t j = 0; j < kEmEntryRows && e == kEmEntryRows; ++j)
      if (lbu(kRaceEntries + kRaceEntrySize * j + kEntryStartSlot) == r) e = j;
    if (e < kEmEntryRows) {
      const uint32_t s =
          listed_car_name(cpu, int32_t(lhu(kRaceEntries + kRaceEntrySize * e + kEntryModel)), "entry list");
      CALL_RA(tamain_8006c854, kCallRa, grey);
      if (s != 0) CALL_RA(tamain_8003a874, 0x800369d8, entry, uint32_t(x + 48), uint32_t(ry), s, 0);
      if (lbu(kW + kEmEntryView) == 1 && cur)
        CALL_RA(tamain_8003c254, kCallRa, entry + 8, uint32_t(x + 196), uint32_t(y + 136),
                uint32_t(int32_t(int16_t(lhu(kW + kEmTurn)))), kViewDistance, e, kViewFlags, kViewPalette);
    }
    loop_edge(cpu, 30, 0x80036844);
  }
  ret(cpu, 0);
  f.leave();
}

// The entry list's start: the cursor on the first row.
void tamain_80036a84(CPU* cpu) {
  charge(cpu, 6);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  CALL_RA(tamain_8003b844, kCallRa, kEmEntryMenu);
  ret(cpu, 0);
  f.leave();
}
