// The tuning shop's offer and its actions: the part a shop page offers for
// the current car with the car's figures without and with it, the buy
// request that opens the confirmation notice, the payment and the fitting
// the notice runs, the shop car page's turning view and colour toggle, the
// filler under another shop screen's text, and the cell getters the
// executable's data names.
#include "game/common/cars/car_data.h"
#include "game/common/cars/garage_car.h"
#include "game/tamenu/program/career_state.h"
#include "game/tamenu/program/screens.h"
#include "game/tamenu/screens/case_rank.h"
#include "game/tamenu/screens/shop_item.h"
#include "runtime/guest.h"
#include "runtime/log.h"

namespace {

constexpr uint32_t kCurrentCar = kTamenuCareer + kCareerCar;  // int16, -1 none
constexpr uint32_t kMoney = kTamenuCareer + kCareerMoney;     // int32 credits

constexpr uint32_t kEffectConfirm = 5, kEffectRefused = 6;

// The offer's settings: page code - 1 picks one of 49 through its table,
// whose cases lie in the order of the shop's categories.
constexpr uint32_t kSettingTable = 0x80053f7c, kSettings = 49;
struct Setting {
  uint8_t kind, grade;
};
constexpr Setting kSettingOf[kSettings] = {
    {26, 0}, {26, 1}, {26, 2}, {16, 0}, {17, 0}, {20, 0}, {28, 0}, {15, 0}, {27, 0}, {27, 1},
    {27, 2}, {21, 0}, {23, 0}, {23, 1}, {23, 2}, {18, 0}, {18, 1}, {18, 2}, {22, 0}, {22, 1},
    {22, 2}, {29, 0}, {24, 0}, {24, 1}, {35, 0}, {35, 1}, {35, 2}, {35, 3}, {33, 0}, {33, 1},
    {33, 2}, {31, 0}, {31, 1}, {31, 2}, {32, 0}, {32, 1}, {32, 2}, {34, 0}, {34, 1}, {34, 2},
    {34, 3}, {34, 4}, {34, 5}, {34, 6}, {34, 7}, {30, 0}, {25, 0}, {25, 1}, {25, 2},
};

// The record rules by kind, chosen through their table (kinds 15 to 35);
// its cases lie in kind order, kind 19's (no rule) last.
constexpr uint32_t kRuleTable = 0x80054044, kRuleCases = 21;
enum Grade : uint8_t { kNoGrade, kGradeNot255, kGradeEquals };
enum Level : uint8_t { kNoLevel, kLevelSlot, kLevelKind25 };
struct Rule {
  uint8_t kind, size, car, grade_at;
  Grade grade;
  uint8_t price;
  Level level;
};
constexpr Rule kRules[] = {
    {15, 32, 16, 0, kNoGrade, 20, kLevelSlot},    {16, 24, 4, 0, kNoGrade, 8, kNoLevel},
    {17, 28, 10, 8, kGradeNot255, 16, kNoLevel},  {18, 24, 6, 8, kGradeEquals, 12, kNoLevel},
    {20, 32, 16, 18, kGradeNot255, 20, kNoLevel}, {21, 32, 16, 0, kNoGrade, 20, kLevelSlot},
    {22, 20, 4, 6, kGradeEquals, 8, kNoLevel},    {23, 68, 50, 1, kGradeEquals, 56, kNoLevel},
    {24, 32, 16, 18, kGradeEquals, 20, kNoLevel}, {25, 20, 2, 1, kGradeEquals, 4, kLevelKind25},
    {26, 36, 16, 18, kGradeEquals, 24, kNoLevel}, {27, 36, 16, 19, kGradeEquals, 20, kNoLevel},
    {28, 32, 16, 0, kNoGrade, 20, kLevelSlot},    {29, 20, 4, 6, kGradeEquals, 8, kNoLevel},
    {30, 32, 14, 0, kNoGrade, 16, kLevelSlot},    {31, 20, 4, 6, kGradeEquals, 8, kNoLevel},
    {32, 20, 4, 6, kGradeEquals, 8, kNoLevel},    {33, 72, 54, 56, kGradeEquals, 60, kNoLevel},
    {34, 20, 4, 6, kGradeEquals, 8, kNoLevel},    {35, 56, 26, 43, kGradeEquals, 44, kNoLevel},
};
constexpr uint32_t kRuleCount = sizeof kRules / sizeof kRules[0];
static_assert(kRuleCount + 1 == kRuleCases);

// The fitting's table (kinds 16 to 35): its cases in kind order, each
// storing into its kind's slot, then the one that stores nothing.
constexpr uint32_t kFitTable = 0x80053f1c, kFitWords = 20;
constexpr uint8_t kFitSlotKinds[] = {16, 17, 18, 19, 20, 22, 23, 24,
                                     26, 27, 29, 31, 32, 33, 34, 35};
constexpr uint32_t kFitCases = sizeof kFitSlotKinds + 1;

// The shop car page and its view.
constexpr uint32_t kShopCarPageCode = 25;
constexpr uint32_t kViewColour = 0x800586d8;  // int16
constexpr uint32_t kViewModelWord = 0x800586e4;
constexpr uint32_t kViewRect = 186 | 55 << 16, kViewSize = 421 | 242 << 16;
constexpr uint32_t kViewDrawList = 0x80082478, kViewWord = 0x80082494;

// The filler under the text of page codes 26 to 41.
constexpr uint32_t kFillerText = 0x800584f8;
constexpr uint32_t kFillerFirstCode = 26, kFillerCodes = 16, kFillerStep = 30;
constexpr uint32_t kFillerColour = 0x808080;

int32_t current_car() { return int16_t(lhu(kCurrentCar)); }
uint32_t car_record(int32_t car) { return kTamenuGarage + kGarageCarSize * uint32_t(car); }
uint32_t block() { return lw(kTamenuCarDataBlock); }

bool owned_bit(CPU* cpu, uint32_t kind, uint32_t i) {
  const uint32_t array = CALL_RA(tamenu_80031ec4, kCallRa, kOwnedPartsArea, kind);
  return (lbu(array + (i >> 3)) >> (i & 7) & 1) != 0;
}

// The parameter block and figures of the garage record copy at `copy`.
void figures(CPU* cpu, uint32_t params, uint32_t copy, uint32_t work, uint32_t results) {
  CALL_RA(tamenu_8003186c, kCallRa, params, copy, block());
  CALL_RA(tamenu_8002d9cc, kCallRa, params, work, results);
}

void copy_record(uint32_t to, uint32_t from) {
  for (uint32_t b = 0; b < kGarageCarSize; b += 4) sw(to + b, lw(from + b));
}

}  // namespace

// flips the shop car view's colour between its two
void tamenu_8001c198(CPU* cpu) {
  charge(cpu, 10);
  const uint32_t colour = lbu(kShopColour) == 0 ? 1 : 0;
  sb(kShopColour, colour);
  sh(kViewColour, colour);
}

// prepares the shop car page's turning view of the current car (page code
// 25 with an offer)
void tamenu_8001c1e4(CPU* cpu) {
  charge(cpu, 12);
  GuestFrame<{.size = 32, .ra_at = 28, .s_at = 24, .s_count = 1}> f(cpu);
  sb(kShopCarView, 0);
  if (lbu(kShopUnavailable) == 0 && lhu(kPageFirstAttribute) == kShopCarPageCode) {
    sb(kShopCarItem + kShopItemKind, kShopItemIsCar);
    const int32_t car = current_car();
    if (car >= 0) {
      const uint32_t n = lhu(car_record(car) + kGarageParts) & kGarageCarNumberMask;
      sw(kShopCarItem + kShopItemRecord,
         car_section(block(), kCarSectionCatalogue) + kCarSectionRecords + kCatalogueSize * n);
      sh(kShopCarItem + kShopItemCar, n);
      CALL_RA(tamenu_8001dcc8, kCallRa, kShopCarItem, kViewRect, kViewSize, 1u, 0u);
      sw(kViewModelWord, 0);
      sh(kViewColour, 0);
      sb(kShopCarView, 1);
      sb(kShopColour, 0);
    }
  }
  f.leave();
}

// pays for the current item and fits it: v0 0 or 1 paid (the fitting's
// result), 2 not enough money, 4 to 8 the fitting's refusals
void tamenu_8001c320(CPU* cpu) {
  charge(cpu, 20);
  GuestFrame<{.size = 32, .ra_at = 28, .s_at = 16, .s_count = 3}> f(cpu);
  const int64_t price = int32_t(CALL_RA(tamenu_80015424, kCallRa, lw(kCurrentShopItem)));
  const int64_t funds = int64_t(int32_t(lw(kMoney))) * 100;
  uint32_t result = 2;
  if (funds >= price) {
    const int32_t r = int32_t(CALL_RA(tamenu_80014b64, kCallRa, lw(kCurrentShopItem)));
    if (r == 0 || r == 1) {
      const uint64_t left = uint64_t(funds - price);
      sw(kMoney, CALL_RA(tamenu_800104a4, kCallRa, uint32_t(left), uint32_t(left >> 32), 100u, 0u));
      sb(kShopOwned, 1);
      result = uint32_t(r);
    } else {
      result = r == -2 ? 4 : r == -3 ? 5 : r == -4 ? 6 : r == -5 ? 7 : 8;
    }
  }
  f.leave();
  ret(cpu, result);
}

// fits the current item's part to the garage record a0: its slot (the
// level kinds' slots are the fitting's own), then the part's data
void tamenu_8001c49c(CPU* cpu) {
  charge(cpu, 14);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  const uint32_t record = cpu->a0(), item = lw(kCurrentShopItem);
  const uint32_t kind = lbu(item + kShopItemKind), i = lhu(item + kShopItemIndex);
  if (kind - 16 < kFitWords) {
    const uint32_t target = lw(kFitTable + 4 * (kind - 16));
    const uint32_t rank = case_rank(kFitTable, kFitWords, kind - 16, kFitCases, "shop fitting");
    if (rank >= kFitCases) {
      f.leave();
      rt_jump(cpu, target);
      return;
    }
    if (rank < sizeof kFitSlotKinds) {
      const uint32_t slot_kind = kFitSlotKinds[rank];
      sh(record + part_slot(slot_kind), i + 1);
      if (slot_kind == 27 && lhu(record + part_slot(35)) != 0) sh(record + part_slot(35), 0);
      if (slot_kind == 35 && lhu(record + part_slot(27)) != 0) sh(record + part_slot(27), 0);
    }
  }
  CALL_RA(tamenu_80031b98, kCallRa, record, kind, lw(item + kShopItemRecord));
  f.leave();
}

// draws the filler text twice under the caller's line on page codes 26
// to 41, right-aligned at the x cell a2, y cell a3 30 down each time
void tamenu_8001c5a8(CPU* cpu) {
  charge(cpu, 12);
  GuestFrame<{.size = 40, .ra_at = 36, .s_at = 16, .s_count = 5}> f(cpu);
  const uint32_t entry = cpu->a0(), code = cpu->a1(), xcell = cpu->a2(), ycell = cpu->a3();
  if (((code - kFillerFirstCode) & 0xFFFF) < kFillerCodes) {
    const uint32_t x = uint32_t(int32_t(int16_t(lhu(xcell))));
    CALL_RA(tamenu_8001ad54, kCallRa, kFillerColour);
    for (int line = 0; line < 2; ++line) {
      sh(ycell, lhu(ycell) + kFillerStep);
      const uint32_t width = CALL_RA(tamenu_8001b074, kCallRa, 0u, kFillerText);
      sh(xcell, x - width);
      CALL_RA(tamenu_8001b280, kCallRa, entry, uint32_t(int32_t(int16_t(lhu(xcell)))),
              uint32_t(int32_t(int16_t(lhu(ycell)))), kFillerText);
    }
  }
  f.leave();
}

// the buy request of a shop page: v0 1 with the confirmation notice open
// on the item's name, 0 refused (nothing offered, owned or blocked)
void tamenu_8001ca90(CPU* cpu) {
  charge(cpu, 16);
  GuestFrame<{.size = 32, .ra_at = 24, .s_at = 16, .s_count = 2}> f(cpu);
  uint32_t accepted = 0;
  if (lbu(kShopUnavailable) != 0 || lbu(kShopBlocked) != 0 || lbu(kShopOwned) != 0 ||
      lw(kCurrentShopItem) == 0) {
    CALL_RA(tamenu_800123bc, kCallRa, kEffectRefused);
  } else {
    CALL_RA(tamenu_800123bc, kCallRa, kEffectConfirm);
    const uint32_t code = lhu(kPageFirstAttribute);
    const uint32_t confirm = (code >= 22 && code <= 25) || (code >= 33 && code <= 35) ? 1 : 0;
    const uint32_t name = CALL_RA(tamenu_80014dc0, kCallRa, lw(kCurrentShopItem), 0u);
    CALL_RA(tamenu_80020d4c, kCallRa, confirm, name, lhu(kPageId), 1u);
    accepted = 1;
  }
  f.leave();
  ret(cpu, accepted);
}

// makes the offer of the current tuning-shop page: v0 1 with the offered
// part the current item and the car's figures without and with it, else 0
// with the flags saying why
void tamenu_8001cb74(CPU* cpu) {
  charge(cpu, 40);
  GuestFrame<{.size = 376, .ra_at = 368, .s_at = 336, .s_count = 8}> f(cpu);
  const uint32_t copy_a = f.sp() + 16, copy_b = copy_a + kGarageCarSize;
  const uint32_t work_a = copy_b + kGarageCarSize, work_b = work_a + kShopWorkAreaBytes;
  const uint32_t code = lhu(kPageFirstAttribute), maker = lhu(kPageSecondAttribute);
  sw(kCurrentShopItem, 0);
  sb(kShopBlocked, 0);
  const int32_t car = current_car();
  uint32_t made = 0;
  if (car < 0) {
    sb(kShopUnavailable, 1);
  } else if (const uint32_t record = car_record(car);
             CALL_RA(tamenu_80013954, kCallRa, record, maker) == 0) {
    sb(kShopUnavailable, 1);
    sb(kShopWrongMaker, 1);
  } else {
    sb(kShopUnavailable, 0);
    sb(kShopWrongMaker, 0);
    copy_record(copy_a, record);
    sh(copy_a + kGarageParts, lhu(copy_a + kGarageParts) + 1);
    copy_record(copy_b, copy_a);
    const uint32_t number = lhu(copy_a + kGarageParts) & kGarageCarNumberMask;
    if (code - 1 < kSettings) {
      const Setting s =
          kSettingOf[case_rank(kSettingTable, kSettings, code - 1, kSettings, "shop offer") %
                     kSettings];
      const uint32_t section = car_section(block(), s.kind);
      for (uint32_t b = 0; b < kShopItemBytes; b += 4) sw(kShopPartOffer + b, 0);
      sb(kShopPartOffer + kShopItemValid, 1);
      sb(kShopPartOffer + kShopItemKind, s.kind);
      int32_t match = -1;
      const Rule* rule = nullptr;
      if (s.kind - kFirstPartKind < kPartKinds) {
        const uint32_t rank = case_rank(kRuleTable, kRuleCases, s.kind - kFirstPartKind, kRuleCases,
                                        "shop offer rules");
        if (rank < kRuleCount) rule = &kRules[rank];
      }
      const uint32_t count = rule != nullptr ? lhu(section + kCarSectionCount) : 0;
      for (uint32_t i = 0; i < count; ++i) {
        const uint32_t rec = section + kCarSectionRecords + rule->size * i;
        bool grade = true;
        if (rule->grade == kGradeNot255) grade = lbu(rec + rule->grade_at) != 255;
        if (rule->grade == kGradeEquals) grade = lbu(rec + rule->grade_at) == s.grade;
        if (lhu(rec + rule->car) == number && grade && lw(rec + rule->price) != 0) {
          sw(kShopPartOffer + kShopItemRecord, rec);
          sh(copy_b + part_slot(rule->kind), i + 1);
          if (rule->kind == 27) sh(copy_b + part_slot(35), 0);
          if (rule->kind == 35) sh(copy_b + part_slot(27), 0);
          match = int32_t(i);
          break;
        }
        loop_edge(cpu, 14, 0x8001cb74);
      }
      figures(cpu, kShopParamsBefore, copy_a, work_a, kShopResultsBefore);
      if (match < 0) {
        sb(kShopUnavailable, 1);
      } else {
        sh(kShopPartOffer + kShopItemIndex, uint32_t(match));
        CALL_RA(tamenu_80031b98, kCallRa, copy_b, uint32_t(s.kind),
                lw(kShopPartOffer + kShopItemRecord));
        figures(cpu, kShopParamsAfter, copy_b, work_b, kShopResultsAfter);
        bool owned = owned_bit(cpu, s.kind, uint32_t(match));
        if (owned && rule->level == kLevelSlot) owned = lhu(record + part_slot(rule->kind)) != 0;
        if (owned && rule->level == kLevelKind25) {
          const uint32_t v = lhu(record + part_slot(25));
          if (v != 0)
            owned =
                lbu(car_section(block(), 25) + kCarSectionRecords + 20 * (v - 1) + 1) >= s.grade;
          else
            owned = lhu(record + part_slot(30)) != 0;
        }
        sb(kShopOwned, owned ? 1 : 0);
        sw(kCurrentShopItem, kShopPartOffer);
        made = 1;
      }
    }
  }
  f.leave();
  ret(cpu, made);
}

// v0 = the power of the car without the offered part
void tamenu_8001d674(CPU* cpu) {
  charge(cpu, 3);
  ret(cpu, lhu(kShopResultsBefore));
}

// v0 = the power of the car with the offered part
void tamenu_8001d684(CPU* cpu) {
  charge(cpu, 3);
  ret(cpu, lhu(kShopResultsAfter));
}

// works out the figures of the garage record a0's car into the "without"
// records
void tamenu_8001d694(CPU* cpu) {
  charge(cpu, 12);
  GuestFrame<{.size = 184, .ra_at = 176}> f(cpu);
  const uint32_t copy = f.sp() + 16, work = copy + kGarageCarSize;
  copy_record(copy, cpu->a0());
  sh(copy + kGarageParts, lhu(copy + kGarageParts) + 1);
  figures(cpu, kShopParamsBefore, copy, work, kShopResultsBefore);
  f.leave();
}

// v0 = the car view's drawing-list pointer
void tamenu_8001d94c(CPU* cpu) {
  charge(cpu, 3);
  ret(cpu, lw(kViewDrawList));
}

// v0 = the word at 0x80082494
void tamenu_8001d95c(CPU* cpu) {
  charge(cpu, 3);
  ret(cpu, lw(kViewWord));
}
