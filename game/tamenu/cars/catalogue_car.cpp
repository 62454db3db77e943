// The catalogue car screen: the rectangle of the next set-up, the car area
// drawn each frame, the special-code test, the purchase of the car shown,
// the car's picture and its set, and the test of a code that the special
// cars do not have.
//
// Prices count hundredths of a credit and the money whole credits: the
// purchase works on money x 100 in 64 bits. The catalogue price word is
// unsigned; a price the car's node holds is signed.
#include "game/common/cars/car_data.h"
#include "game/common/engine/handover.h"
#include "game/tamenu/cars/car_lists.h"
#include "game/tamenu/cars/spec_page.h"
#include "game/tamenu/program/screens.h"
#include "game/tamenu/tamenu_data.h"
#include "game/tamenu/screens/screen_box.h"
#include "runtime/guest.h"
#include "runtime/log.h"

namespace {

// The car area: the view's rectangle, the shade over a special car's link.
constexpr ScreenBox kAreaRect = {150, 55, 458, 242};
constexpr ScreenBox kSpecialBox = {448, 322, 517, 391};
constexpr uint32_t kSpecialShade = 96;

// The pages a special car is shown on as any other: the race-car dealers'.
constexpr uint32_t kPlainPages[] = {50, 54, 58, 62, 66, 70};
constexpr uint32_t kRaceLetterAt = 4, kDashAt = 1;

// The purchase's results.
constexpr uint32_t kBought = 0, kBoughtCurrent = 1, kShort = 2, kGarageFull = 3;
constexpr int64_t kHundredths = 100;

// The picture: the two sets' file-name endings, its debug format, the
// upload's places (x 640, y 486 and x 960, y 464), the code's room.
constexpr uint32_t kSecondSetEnding = 0x800544d8, kFirstSetEnding = 0x800544e0;
constexpr uint32_t kPictureNote = 0x800544e8;
constexpr uint32_t kPicturePlace = 0x01E60280, kPalettePlace = 0x01D003C0;
constexpr uint32_t kNameAt = 24, kNameRoom = 48, kShortAt = 72, kShortLetters = 4;
constexpr uint32_t kCodeRoom = 32;  // the code and the ending in the name's room

// The price of the node's car: its own when it has one, else the catalogue's.
int64_t node_price(uint32_t node) {
  int32_t own = int32_t(lw(node + kCarNodePrice));
  if (own != 0) return own;
  return int64_t(lw(lw(node + kCarNodeRecord) + kCataloguePrice));
}

}  // namespace

// the view's rectangle of the next catalogue car screen: the two words at a0
void tamenu_800168b8(CPU* cpu) {
  charge(cpu, 6);
  sw(kSpecViewWordA, lw(cpu->a0()));
  sw(kSpecViewWordB, lw(cpu->a0() + 4));
}

// draws the car screen's panel and the turning car into entry a0, and the
// shade over a special car's link
void tamenu_800168e8(CPU* cpu) {
  charge(cpu, 14);
  GuestFrame<{.size = 48, .ra_at = 44, .s_at = 40, .s_count = 1}> f(cpu);
  cpu->s(0) = cpu->a0();
  const uint32_t rect = f.sp() + 16, box = f.sp() + 24;
  put_screen_box(rect, kAreaRect);
  put_screen_box(box, kSpecialBox);
  CALL_RA(tamenu_80016010, kCallRa, cpu->s(0));
  CALL_RA(tamenu_8001db60, kCallRa, rect);
  CALL_RA(tamenu_8001dd40, kCallRa);
  if (lbu(kSpecPageKind) != 0) CALL_RA(tamenu_8001b810, kCallRa, cpu->s(0), box, kSpecialShade);
  f.leave();
}

// v0 = 1 when the car code a0 is a special car's and the page shown is not
// one of the race-car dealers'
void tamenu_800169ac(CPU* cpu) {
  charge(cpu, 10);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  uint32_t special = 0;
  if (CALL_RA(tamenu_80020194, kCallRa, cpu->a0()) != 1) {
    special = 1;
    uint32_t page = uint32_t(int32_t(int16_t(lhu(kPageId))));
    for (uint32_t p : kPlainPages)
      if (page == p) special = 0;
  }
  ret(cpu, special);
  f.leave();
}

// buys the car shown: v0 = 0 bought, 1 bought and made the car in use (the
// garage had none), 2 the money is short, 3 the garage is full
void tamenu_800170f8(CPU* cpu) {
  charge(cpu, 20);
  GuestFrame<{.size = 40, .ra_at = 32, .s_at = 16, .s_count = 4}> f(cpu);
  const int64_t funds = int64_t(int32_t(CALL_RA(tamenu_80012524, kCallRa))) * kHundredths;
  cpu->s(0) = lw(kSpecNode);
  uint32_t result = kShort;
  if (funds >= node_price(cpu->s(0))) {
    uint32_t colour = uint32_t(int32_t(int8_t(CALL_RA(tamenu_8001db94, kCallRa))));
    if (CALL_RA(tamenu_80011928, kCallRa, cpu->s(0), colour) != 0) {
      result = kGarageFull;
    } else {
      const uint64_t left = uint64_t(funds - node_price(cpu->s(0)));
      uint32_t credits = CALL_RA(tamenu_800104a4, kCallRa, uint32_t(left), uint32_t(left >> 32),
                                 uint32_t(kHundredths), 0u);
      CALL_RA(tamenu_80012534, kCallRa, credits);
      result = kBought;
      if (int32_t(CALL_RA(tamenu_80011ce8, kCallRa)) < 0) {
        uint32_t count = CALL_RA(tamenu_80011b70, kCallRa);
        CALL_RA(tamenu_80011cd8, kCallRa, count - 1);
        result = kBoughtCurrent;
      }
    }
  }
  ret(cpu, result);
  f.leave();
}

// loads the picture of the car code a0 unless it is the one loaded last:
// from the second set for an 'h' car in the imperial mode; notes the car's
// entry in the set's table. v0 = 1 when it loaded
void tamenu_8001fa40(CPU* cpu) {
  charge(cpu, 16);
  GuestFrame<{.size = 96, .ra_at = 92, .s_at = 80, .s_count = 3}> f(cpu);
  cpu->s(0) = cpu->a0();
  uint32_t loaded = 0;
  uint32_t length = 0;
  while (length < kCodeRoom && lbu(cpu->s(0) + length) != 0) ++length;
  if (length >= kCodeRoom) {
    rt_log(0, "car picture: the car code at %08x is longer than %u letters: no picture", cpu->s(0), kCodeRoom - 1);
  } else if (CALL_RA(tamenu_80045628, kCallRa, cpu->s(0), kPictureCode) != 0) {
    sb(kPictureSecondSet, 0);
    if (lbu(kTamenuModeByte) == 0 && CALL_RA(tamenu_8004f870, kCallRa, uint32_t(int32_t(int8_t(lbu(cpu->s(0)))))) == 'h')
      sb(kPictureSecondSet, 1);
    cpu->s(1) = lbu(kPictureSecondSet);
    CALL_RA(tamenu_80045768, kCallRa, kPictureCode, cpu->s(0));
    const uint32_t name = f.sp() + kNameAt, letters = f.sp() + kShortAt;
    CALL_RA(tamenu_80045768, kCallRa, name, cpu->s(0));
    CALL_RA(tamenu_8004586c, kCallRa, name, cpu->s(1) ? kSecondSetEnding : kFirstSetEnding);
    for (uint32_t i = 0; i < kShortLetters; ++i) sb(letters + i, i < length ? lbu(cpu->s(0) + i) : 0);
    sb(letters + kShortLetters, 0);
    CALL_RA(tamenu_8004f860, kCallRa, kPictureNote, name);
    CALL_RA(tamenu_800175e4, kCallRa, name, kPicturePlace, 0xFFFFFFFFu, kPalettePlace, 0xFFFFFFFFu, 0u);
    sw(kPictureIndex, 0xFFFFFFFF);
    const uint32_t table = cpu->s(1) ? kPictureTable2 : kPictureTable;
    for (uint32_t i = 0; int32_t(lw(kPictureIndex)) < 0; ++i) {
      uint32_t entry_name = lw(table + kPictureEntryBytes * i + kPictureEntryName);
      if (entry_name == 0) break;
      if (CALL_RA(tamenu_80045628, kCallRa, entry_name, f.sp() + kShortAt) == 0) sw(kPictureIndex, i);
      loop_edge(cpu, 9, 0x8001fa40);
    }
    loaded = 1;
  }
  static_assert(kNameAt + kNameRoom <= kShortAt && kShortAt + kShortLetters + 1 <= 80);
  ret(cpu, loaded);
  f.leave();
}

// v0 = 0 for a car code with 'r' as its fifth letter or '-' as its second
// (the cars the special-code test passes), else 1
void tamenu_80020194(CPU* cpu) {
  charge(cpu, 9);
  uint32_t code = cpu->a0();
  ret(cpu, lbu(code + kRaceLetterAt) == 'r' || lbu(code + kDashAt) == '-' ? 0 : 1);
}
