// Fixture of the tuning shop and the notice page, all synthetic and
// plausible: a car data block with two catalogue cars (maker letters 's'
// and 't') and the part sections 15 to 35, four zeroed records each at the
// record sizes of the shop's record rules (kind 19's 20 bytes), which the
// tests fill; the executable's branch tables as the code would lay them
// out (the fitting, price and name tables naming each kind's case, the
// offer's settings in the shop's category order at rising addresses, the
// record rules in kind order with kind 19's last, the fitting-to-a-record
// table in kind order with the no-slot case last, and two outcome tables);
// the name tables, fixed texts and formats; the notice's link and page names.
#pragma once

#include "tests/game/common/slot_log.h"
#include "tests/game/tamenu/tamenu_kit.h"

#include <cstdint>
#include <string>
#include <vector>

namespace shop_test {

constexpr uint32_t kBlock = 0x80170000;
constexpr uint32_t kOwned = 0x8009e01c;
constexpr uint32_t kCurrentCar = 0x8009b908, kCarCount = 0x8009b90a, kMoney = 0x8009b8f4;
constexpr uint32_t kGarage = 0x8009ba9c;
inline uint32_t garage(uint32_t i) { return kGarage + 96 * i; }

// The catalogue: car 0 "snabn" (maker 4), car 1 "tnaan" (maker 1).
constexpr uint32_t kMakerS = 4, kMakerT = 1;

// Part record i of kind k, and each kind's record size.
uint32_t part(uint32_t kind, uint32_t i);
uint32_t record_size(uint32_t kind);
uint32_t car_section_of(uint32_t kind);  // the section's address
// The kind's owned bits, as the owned-array look-up stand-in answers.
inline uint32_t owned_array(uint32_t kind) { return kOwned + 40 * (kind - 15) + 3; }

// Case addresses of the fitting (kinds 15 to 30).
enum : uint32_t {
  kFitSlot30 = 0x80014bc8,
  kFitSlot16 = 0x80014bec,
  kFitSlot4 = 0x80014c10,
  kFitLevel = 0x80014c34,
  kFitRacing = 0x80014cdc,
  kFitOwnOnly = 0x80014d34,
};
constexpr uint32_t kFitTable = 0x8004fe94, kPriceTable = 0x8004ff4c, kNameTable = 0x8004fef4;
constexpr uint32_t kSettingTable = 0x80053f7c, kRuleTable = 0x80054044,
                   kRecordFitTable = 0x80053f1c;
constexpr uint32_t kOutcomesDealer = 0x80054810, kOutcomesShop = 0x80054838;

// The texts of the part names: the fallback, the formats (%s only; the
// formatted print stands in with a %s formatter), the fixed texts, the
// name tables' texts ("W<the word's address, low 12 bits>").
constexpr uint32_t kFallback = 0x8004fed4, kNameFormat = 0x8004fedc, kResultFormat = 0x8004fee4;
std::string table_text(uint32_t table, uint32_t n);
// The car texts the text-list stand-in answers: A then B.
constexpr const char *kTextA = "Car0", *kTextB = "GT";

// Everything above planted.
void plant_shop_world();

// A %s-only formatted print into a0 from the format a1 with the text
// arguments a2, a3 and the stack words.
void format_s(CPU* cpu);

}  // namespace shop_test
