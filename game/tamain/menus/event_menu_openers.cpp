// The event menu's openers and inits: the opener that fills the work record
// and runs the menu's screens from the launcher, the wrappers the race's
// mode runners call (each one variant of the menu: its screen, menu, action
// table and kind), the list opener with its titles, and each menu's init,
// which starts the menu music and takes the items that leave out of the
// choice while leaving is not allowed.
#include "game/common/menus/gen_menu.h"
#include "game/common/menus/menu_lib.h"
#include "game/common/menus/menu_work.h"
#include "game/tamain/menus/event_menu_work.h"
#include "game/tamain/menus/menu_cells.h"
#include "game/tamain/race_cells.h"

#include <initializer_list>

namespace {

constexpr uint32_t kW = kEventMenuWork;
constexpr uint32_t kOpenerNote = 0x8008cc7c;
constexpr uint32_t kMenuTrack = 22;

// One variant of the menu as a wrapper opens it.
struct Variant {
  uint32_t screen, menu, actions, kind, ra;
};
constexpr Variant kRecordsB = {kEmScreenRecords2, kEmMenuRecords, kEmActionsRecords, 9, 0x80037d78};
constexpr Variant kRecordsA = {kEmScreenRecords1, kEmMenuRecords, kEmActionsRecords, 8, 0x80037db8};
constexpr Variant kMenuA = {kEmScreenA, kEmMenuA, kEmActionsA, 3, 0x80037df8};
constexpr Variant kMenuC4 = {kEmScreenC1, kEmMenuC, kEmActionsC, 4, 0x80037e38};
constexpr Variant kMenuB4 = {kEmScreenB1, kEmMenuB, kEmActionsB, 4, 0x80037e78};
constexpr Variant kMenuC7 = {kEmScreenC2, kEmMenuC, kEmActionsC, 7, 0x80037eb8};
constexpr Variant kMenuB7 = {kEmScreenB2, kEmMenuB, kEmActionsB, 7, 0x80037ef8};
constexpr Variant kMenuD = {kEmScreenD, kEmMenuD, kEmActionsD, 5, 0x80037f38};
constexpr Variant kMenuThree = {kEmScreenThree, kEmMenuThree, 0, 6, 0x80037f80};

// The list opener's titles, by wrapper.
struct Titles {
  uint32_t kind, list, ranking, ra;
};
constexpr Titles kList0 = {0, 0x800bcd85, 0x800bcdc7, 0x80037ffc};
constexpr Titles kList1 = {1, 0x800bcd98, 0x800bcddc, 0x80038028};
constexpr Titles kList2 = {2, 0x800bcdac, 0x800bcdf2, 0x80038054};

// A wrapper: the variant opened with the leave permission `permission`.
void open(CPU* cpu, const Variant& v, uint32_t permission) {
  charge(cpu, 10);
  GuestFrame<{.size = 32, .ra_at = 24}> f(cpu);
  ret(cpu, CALL_RA(tamain_80037c90, v.ra, v.screen, permission, v.menu, v.actions, v.kind));
  f.leave();
}

// A list wrapper: the list opener with its kind and titles.
void open_list(CPU* cpu, const Titles& t) {
  charge(cpu, 8);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  ret(cpu, CALL_RA(tamain_80037f90, t.ra, cpu->a0(), t.kind, t.list, t.ranking));
  f.leave();
}

// The menu music started and, for each item kind byte, bits 6 and 7
// cleared, then bit 6 set while leaving is not allowed: the list input
// refuses those items.
void music_and_items(CPU* cpu, uint32_t init, std::initializer_list<uint32_t> items) {
  CALL_RA(tamain_8003a244, init + 0x10, kMenuTrack);
  for (uint32_t at : items) sb(at, lbu(at) & kItemKindBits);
  if (int8_t(lbu(kW + kEmPermission)) == 0)
    for (uint32_t at : items) sb(at, lbu(at) | kItemUnselectable);
}

// An init: the music, its two items, its menu reset.
void init_menu(CPU* cpu, uint32_t init, uint32_t item_a, uint32_t item_b, uint32_t menu, uint32_t ra) {
  charge(cpu, 24);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  music_and_items(cpu, init, {item_a, item_b});
  CALL_RA(tamain_8003b844, ra, menu);
  ret(cpu, 0);
  f.leave();
}

}  // namespace

// The records menu's init.
void tamain_80037910(CPU* cpu) {
  init_menu(cpu, 0x80037910, 0x80091e98, 0x80091eb0, kEmMenuRecords, 0x80037978);
}

// Menu A's init.
void tamain_80037988(CPU* cpu) { init_menu(cpu, 0x80037988, 0x80091b90, 0x80091ba8, kEmMenuA, 0x800379f0); }

// Menu B's init: no item depends on the permission.
void tamain_80037a00(CPU* cpu) {
  charge(cpu, 10);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  music_and_items(cpu, 0x80037a00, {});
  CALL_RA(tamain_8003b844, 0x80037a1c, kEmMenuB);
  ret(cpu, 0);
  f.leave();
}

// Menu C's init.
void tamain_80037a2c(CPU* cpu) { init_menu(cpu, 0x80037a2c, 0x80091cac, 0x80091ccc, kEmMenuC, 0x80037a94); }

// Menu D's init.
void tamain_80037aa4(CPU* cpu) { init_menu(cpu, 0x80037aa4, 0x80091d6c, 0x80091d7c, kEmMenuD, 0x80037b0c); }

// The list menu's init.
void tamain_80037b1c(CPU* cpu) {
  init_menu(cpu, 0x80037b1c, 0x80091dbc, 0x80091dd4, kEmMenuList, 0x80037b84);
}

// The three-item menu's init: its first list (with its own action table)
// when the second-list flag is set, else its second; three rows either way.
void tamain_80037b94(CPU* cpu) {
  charge(cpu, 40);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  music_and_items(cpu, 0x80037b94, {kEmThreeListA, kEmThreeListA + 2 * kGenItemSize, kEmThreeListB,
                                    kEmThreeListB + kGenItemSize});
  sw(kW + kEmActions, kEmThreeActionsB);
  sw(kEmMenuThree + kGenItems, kEmThreeListB);
  if (int8_t(lbu(kW + kEmSecondList)) != 0) {
    sw(kEmMenuThree + kGenItems, kEmThreeListA);
    sw(kW + kEmActions, kEmThreeActionsA);
  }
  sb(kEmMenuThree + kGenRows, kEmThreeRows);
  sb(kEmMenuThree + kGenCount, kEmThreeRows);
  CALL_RA(tamain_8003b844, 0x80037c80, kEmMenuThree);
  ret(cpu, 0);
  f.leave();
}

// The event menu's opener: the work record filled (leave permission a1,
// menu a2, action table a3, kind stack +16, the current course), the
// screen a0 run from the launcher between two stops of the CD music; v0 =
// the result byte the menu left, signed.
void tamain_80037c90(CPU* cpu) {
  charge(cpu, 40);
  const uint32_t screen = cpu->a0(), permission = cpu->a1(), menu = cpu->a2(), actions = cpu->a3();
  const uint32_t kind = arg<4>(cpu);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  sw(kW + kEmMenu, menu);
  sw(kW + kEmActions, actions);
  sb(kW + kEmPermission, permission);
  sh(kW + kEmTurn, kEmStartTurn);
  sb(kW + kEmCarView, 0);
  sb(kW + kEmKind, kind);
  sb(kW + kEmCourse, lbu(kCourseSlot));
  sw(kTamainMenuLib.root_cell, screen);
  CALL_RA(tamain_8003a604, 0x80037cfc, kTamainMenuLib.menu_work, kLauncherScreen);
  CALL_RA(tamain_8006efbc, 0x80037d04);
  CALL_RA(tamain_800701c4, 0x80037d0c, 1);
  CALL_RA(tamain_8003a6e8, 0x80037d14);
  CALL_RA(tamain_800701c4, 0x80037d1c, 1);
  const uint32_t result = uint32_t(int32_t(int8_t(lbu(kW + kEmResult))));
  CALL_RA(tamain_8008b840, 0x80037d30, kOpenerNote, result);
  ret(cpu, result);
  f.leave();
}

// The records menu, kind 9.
void tamain_80037d48(CPU* cpu) { open(cpu, kRecordsB, cpu->a0()); }
// The records menu, kind 8.
void tamain_80037d88(CPU* cpu) { open(cpu, kRecordsA, cpu->a0()); }
// Menu A, kind 3.
void tamain_80037dc8(CPU* cpu) { open(cpu, kMenuA, cpu->a0()); }
// Menu C, kind 4.
void tamain_80037e08(CPU* cpu) { open(cpu, kMenuC4, cpu->a0()); }
// Menu B, kind 4, never with leave allowed.
void tamain_80037e48(CPU* cpu) { open(cpu, kMenuB4, 0); }
// Menu C, kind 7.
void tamain_80037e88(CPU* cpu) { open(cpu, kMenuC7, cpu->a0()); }
// Menu B, kind 7, never with leave allowed.
void tamain_80037ec8(CPU* cpu) { open(cpu, kMenuB7, 0); }
// Menu D, kind 5.
void tamain_80037f08(CPU* cpu) { open(cpu, kMenuD, cpu->a0()); }

// The three-item menu, kind 6: a1 chooses its first list.
void tamain_80037f48(CPU* cpu) {
  sb(kW + kEmSecondList, cpu->a1());
  open(cpu, kMenuThree, cpu->a0());
}

// The list menu: a0 the permission, a1 the kind, a2 and a3 the titles of
// the list screen and of the ranking screen it opens.
void tamain_80037f90(CPU* cpu) {
  charge(cpu, 14);
  sw(kEmScreenList + kScreenTitle, cpu->a2());
  sw(kEmScreenRanking + kScreenTitle, cpu->a3());
  GuestFrame<{.size = 32, .ra_at = 24}> f(cpu);
  ret(cpu, CALL_RA(tamain_80037c90, 0x80037fd0, kEmScreenList, cpu->a0(), kEmMenuList, kEmActionsList, cpu->a1()));
  f.leave();
}

// The list menu of kind 0.
void tamain_80037fe0(CPU* cpu) { open_list(cpu, kList0); }
// The list menu of kind 1.
void tamain_8003800c(CPU* cpu) { open_list(cpu, kList1); }
// The list menu of kind 2.
void tamain_80038038(CPU* cpu) { open_list(cpu, kList2); }
