// The career's car lists: the doubly linked lists of CarListNodes that the
// dealer, used-car and garage pages show, their builders (a maker's new or
// race cars from the catalogue, the used cars on offer in the ten-day
// period, the player's garage, the garage of a trade save), the fetch of one
// node for the list pick, and the accessors of the car data block's and the
// used-car table's cells that the executable's data reaches.
//
// The garage counts come from a hand-over record or another card: a list
// walks at most 100 cars and a negative count as none. A node the heap
// cannot give ends the build with the cars listed so far.
#include "game/common/cars/car_data.h"
#include "game/tamenu/cars/car_lists.h"
#include "game/tamenu/program/career_state.h"
#include "runtime/guest.h"
#include "runtime/log.h"

#include <algorithm>
#include <array>

namespace {

uint32_t catalogue_record(uint32_t index) {
  uint32_t catalogue = car_section(lw(kTamenuCarDataBlock), kCarSectionCatalogue);
  return catalogue + kCarSectionRecords + kCatalogueSize * index;
}

// A new node, or 0 when the heap has no room (logged: the build ends).
uint32_t new_node(CPU* cpu, const char* what) {
  uint32_t node = CALL(tamenu_80010d48);
  if (node == 0)
    rt_log(0, "car list: no heap room for a node: the %s list ends at %d cars", what,
           int32_t(lw(kCarList + kCarListCount)));
  return node;
}

void append(CPU* cpu, uint32_t node) { CALL_RA(tamenu_80010cfc, kCallRa, kCarList, node); }

// The garage of the career state image at `image` as a list of kind `kind`:
// each car's garage index and catalogue record.
void list_garage(CPU* cpu, uint32_t image, uint32_t kind, uint32_t resume_pc) {
  uint32_t cars = career_cars_to_walk(image);
  for (uint32_t i = 0; i < cars; ++i) {
    uint32_t node = new_node(cpu, "garage");
    if (node == 0) break;
    uint32_t car = lhu(image + kCareerGarage + kGarageCarSize * i + kGarageCarWord) & kGarageCarNumberMask;
    sb(node + kCarNodeZero, 0);
    sb(node + kCarNodeKind, kind);
    sh(node + kCarNodeCar, i);
    sw(node + kCarNodePrice, 0);
    sb(node + kCarNodeNoPrice, 0);
    sw(node + kCarNodeRecord, catalogue_record(car));
    append(cpu, node);
    loop_edge(cpu, 16, resume_pc);
  }
}

// The sub-list (0 to 5) a maker letter's offers are in. The letter table's
// words name six cases whose meaning the code gives; the cases rank by
// address, the lowest being sub-list 0. A letter outside 'a' to 's' reads
// sub-list 0, and so does one whose word ranks past the sixth (a table that
// does not hold six cases is logged, once for each such table).
uint32_t sub_list_of(int32_t letter) {
  if (letter < 'a' || letter > 's') return 0;
  std::array<uint32_t, kUsedLetters> words{};
  for (uint32_t i = 0; i < kUsedLetters; ++i) words[i] = lw(kUsedLetterTable + 4 * i);
  std::array<uint32_t, kUsedLetters> ranked = words;
  std::sort(ranked.begin(), ranked.end());
  const auto end = std::unique(ranked.begin(), ranked.end());
  const uint32_t distinct = uint32_t(end - ranked.begin());
  if (distinct != kUsedSubLists) {
    static uint32_t logged_sum = 0;
    uint32_t sum = 0;
    for (uint32_t w : words) sum = sum * 31 + w;
    if (sum != logged_sum) {
      rt_log(0, "used cars: the letter table at %08x holds %u cases, not %u", kUsedLetterTable, distinct,
             kUsedSubLists);
      logged_sum = sum;
    }
  }
  uint32_t rank = uint32_t(std::lower_bound(ranked.begin(), end, words[uint32_t(letter - 'a')]) - ranked.begin());
  return rank < kUsedSubLists ? rank : 0;
}

}  // namespace

// empties the car list a0 without freeing its nodes
void tamenu_80010c94(CPU* cpu) {
  charge(cpu, 5);
  uint32_t list = cpu->a0();
  sw(list + kCarListFirst, 0);
  sw(list + kCarListLast, 0);
  sw(list + kCarListCount, 0);
  sw(list + kCarListSpare, 0);
}

// frees every node of the car list a0, then empties it
void tamenu_80010ca8(CPU* cpu) {
  charge(cpu, 6);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  cpu->s(0) = cpu->a0();
  for (uint32_t node = lw(cpu->s(0) + kCarListFirst), next; node != 0; node = next) {
    next = lw(node + kCarNodeNext);
    CALL_RA(tamenu_8004530c, kCallRa, node);
    loop_edge(cpu, 6, 0x80010ca8);
  }
  CALL_RA(tamenu_80010c94, kCallRa, cpu->s(0));
  f.leave();
}

// appends the node a1 to the car list a0
void tamenu_80010cfc(CPU* cpu) {
  charge(cpu, 10);
  uint32_t list = cpu->a0(), node = cpu->a1();
  uint32_t last = lw(list + kCarListLast);
  if (lw(list + kCarListFirst) != 0 && last != 0) {
    sw(node + kCarNodePrev, last);
    sw(last + kCarNodeNext, node);
  } else {
    sw(list + kCarListFirst, node);
  }
  sw(list + kCarListLast, node);
  sw(list + kCarListCount, lw(list + kCarListCount) + 1);
}

// v0 = a new zero-filled node, 0 when the heap has no room
void tamenu_80010d48(CPU* cpu) {
  charge(cpu, 6);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  cpu->s(0) = CALL_RA(tamenu_80045398, kCallRa, kCarNodeBytes);
  if (cpu->s(0) != 0) CALL_RA(tamenu_80045448, kCallRa, cpu->s(0), 0u, kCarNodeBytes);
  ret(cpu, cpu->s(0));
  f.leave();
}

// lists the garage of the trade save (kind 2)
void tamenu_80010d88(CPU* cpu) {
  charge(cpu, 6);
  GuestFrame<{.size = 40, .ra_at = 32, .s_at = 16, .s_count = 4}> f(cpu);
  list_garage(cpu, lw(kTradeBuffer) + kTradeCareer, kCarListGarage, 0x80010d88);
  f.leave();
}

// lists the player's garage under the kind a0
void tamenu_80010e5c(CPU* cpu) {
  charge(cpu, 6);
  GuestFrame<{.size = 40, .ra_at = 32, .s_at = 16, .s_count = 4}> f(cpu);
  list_garage(cpu, kTamenuCareer, cpu->a0() & 0xff, 0x80010e5c);
  f.leave();
}

// lists the used cars of the maker letter a0 on offer in this period, under
// the kind a1; race cars are left out
void tamenu_80010f28(CPU* cpu) {
  charge(cpu, 12);
  GuestFrame<{.size = 48, .ra_at = 40, .s_at = 16, .s_count = 6}> f(cpu);
  uint32_t letter = cpu->a0(), kind = cpu->a1() & 0xff;
  uint32_t period = CALL(tamenu_8001179c);
  uint32_t archive = lw(kCareerDataArchive);
  uint32_t table = archive + lw(archive + kUsedCarEntryWord);
  sw(kUsedCarTable, table);
  uint32_t block = table + lw(table + kUsedPeriodOffsets + 4 * period);
  uint32_t sub = CALL_RA(tamenu_8001291c, kCallRa, letter, block);
  for (int32_t j = 0; j < int32_t(lw(sub)); ++j) {
    uint32_t entry = sub + 4 + kUsedEntryBytes * uint32_t(j);
    uint32_t car = lhu(entry + kUsedEntryCar) & kUsedCarMask;
    uint32_t rec = catalogue_record(car);
    loop_edge(cpu, 12, 0x80010f28);
    if (int32_t(CALL_RA(tamenu_80031398, kCallRa, rec)) < 0 || lbu(rec + kCatalogueFlag) != 0) continue;
    uint32_t node = new_node(cpu, "used-car");
    if (node == 0) break;
    uint32_t price = lhu(entry + kUsedEntryPrice) * kUsedPriceUnit;
    sb(node + kCarNodeZero, 0);
    sb(node + kCarNodeKind, kind);
    sw(node + kCarNodeRecord, rec);
    sh(node + kCarNodeCar, car);
    sw(node + kCarNodePrice, price);
    sb(node + kCarNodeNoPrice, price == 0);
    sb(node + kCarNodeColour, lhu(entry + kUsedEntryCar) >> kUsedColourShift);
    append(cpu, node);
  }
  f.leave();
}

// lists the catalogue cars of the maker letter a0 whose fifth code letter
// is a2 and race-car flag a3, under the kind a1; only cars the dealers list
// and the game data file knows
void tamenu_800110a8(CPU* cpu) {
  charge(cpu, 12);
  GuestFrame<{.size = 48, .ra_at = 40, .s_at = 16, .s_count = 6}> f(cpu);
  uint32_t maker = cpu->a0() & 0xff, kind = cpu->a1() & 0xff, fifth = cpu->a2() & 0xff;
  uint32_t race = cpu->a3() & 0xff;
  uint32_t catalogue = car_section(lw(kTamenuCarDataBlock), kCarSectionCatalogue);
  // The count is read again before each record.
  for (uint32_t i = 0; i < lhu(catalogue + kCarSectionCount); ++i) {
    uint32_t rec = catalogue + kCarSectionRecords + kCatalogueSize * i;
    loop_edge(cpu, 14, 0x800110a8);
    if (lbu(rec + kCatalogueCode) != maker || lbu(rec + kCatalogueFifthLetter) != fifth ||
        lbu(rec + kCatalogueListed) != '0' || lbu(rec + kCatalogueFlag) != race)
      continue;
    if (int32_t(CALL_RA(tamenu_80031398, kCallRa, rec)) < 0) continue;
    uint32_t node = new_node(cpu, "catalogue");
    if (node == 0) break;
    sb(node + kCarNodeZero, 0);
    sb(node + kCarNodeKind, kind);
    sh(node + kCarNodeCar, i);
    sw(node + kCarNodeRecord, rec);
    sw(node + kCarNodePrice, 0);
    sb(node + kCarNodeNoPrice, lw(rec + kCataloguePrice) == 0);
    append(cpu, node);
  }
  f.leave();
}

// builds the car list of the maker letter a0 and the kind a1: 2 the garage,
// 3 the maker's used cars, 1 its race cars, any other its new cars
void tamenu_80011220(CPU* cpu) {
  charge(cpu, 8);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  uint32_t maker = uint32_t(int32_t(int8_t(cpu->a0()))), kind = cpu->a1();
  switch (int32_t(kind)) {
    case int32_t(kCarListGarage): CALL_RA(tamenu_80010e5c, kCallRa, kCarListGarage); break;
    case int32_t(kCarListUsed): CALL_RA(tamenu_80010f28, kCallRa, maker, kCarListUsed); break;
    case int32_t(kCarListRace): CALL_RA(tamenu_800110a8, kCallRa, maker, kCarListRace, 'r', 1u); break;
    default: CALL_RA(tamenu_800110a8, kCallRa, maker, kind, 'n', 0u); break;
  }
  f.leave();
}

// v0 = the fetched copy (at 0x8007db00) of the node at position a1 of the
// car list a0, 0 when the list has no node there
void tamenu_800116c8(CPU* cpu) {
  charge(cpu, 8);
  uint32_t q = cpu->a1(), node = lw(cpu->a0() + kCarListFirst);
  for (uint32_t at = 0; node != 0; ++at, node = lw(node + kCarNodeNext)) {
    if (at == q) {
      for (uint32_t b = 0; b < kCarNodeBytes; b += 4) sw(kCarFetched + b, lw(node + b));
      ret(cpu, kCarFetched);
      return;
    }
    loop_edge(cpu, 5, 0x800116c8);
  }
  ret(cpu, 0);
}

// v0 = the car list
void tamenu_8001173c(CPU* cpu) {
  charge(cpu, 2);
  ret(cpu, kCarList);
}

// v0 = the period of the used-car offer: ten days each, sixty in a cycle
void tamenu_8001179c(CPU* cpu) {
  charge(cpu, 8);
  uint32_t day = lw(kTamenuCareer + kCareerDay);
  ret(cpu, quot_s(rem_s(day, kUsedCycleDays), kUsedDaysPerPeriod));
}

// empties both car lists (the screen-system set-up)
void tamenu_80011808(CPU* cpu) {
  charge(cpu, 4);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  CALL_RA(tamenu_80010c94, kCallRa, kCarList);
  CALL_RA(tamenu_80010c94, kCallRa, kCarList2);
  f.leave();
}

// frees both car lists
void tamenu_800118d0(CPU* cpu) {
  charge(cpu, 4);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  CALL_RA(tamenu_80010ca8, kCallRa, kCarList);
  CALL_RA(tamenu_80010ca8, kCallRa, kCarList2);
  f.leave();
}

// frees both car lists, then builds the list of the maker letter a0 and the
// kind a1 (a dealer page's set-up)
void tamenu_80011be8(CPU* cpu) {
  charge(cpu, 8);
  GuestFrame<{.size = 32, .ra_at = 24, .s_at = 16, .s_count = 2}> f(cpu);
  cpu->s(0) = uint32_t(int32_t(int8_t(cpu->a0())));
  cpu->s(1) = uint32_t(int32_t(int8_t(cpu->a1())));
  CALL(tamenu_800118d0);
  CALL_RA(tamenu_80011220, kCallRa, cpu->s(0), cpu->s(1));
  f.leave();
}

// frees both car lists, then lists the trade save's garage
void tamenu_80011c54(CPU* cpu) {
  charge(cpu, 4);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  CALL(tamenu_800118d0);
  CALL(tamenu_80010d88);
  f.leave();
}

// forgets the car data block and the used-car table
void tamenu_80012898(CPU* cpu) {
  charge(cpu, 3);
  sw(kTamenuCarDataBlock, 0);
  sw(kUsedCarTable, 0);
}

// v0 = the used-car table, whose address is kept
void tamenu_800128b0(CPU* cpu) {
  charge(cpu, 7);
  uint32_t archive = lw(kCareerDataArchive);
  uint32_t table = archive + lw(archive + kUsedCarEntryWord);
  sw(kUsedCarTable, table);
  ret(cpu, table);
}

// v0 = the block of the used-car offer of the period a0
void tamenu_80012900(CPU* cpu) {
  charge(cpu, 6);
  uint32_t table = lw(kUsedCarTable);
  ret(cpu, table + lw(table + kUsedPeriodOffsets + 4 * cpu->a0()));
}

// v0 = the sub-list of the maker letter a0 in the period's block a1
void tamenu_8001291c(CPU* cpu) {
  charge(cpu, 10);
  uint32_t at = cpu->a1();
  uint32_t s = sub_list_of(int8_t(cpu->a0()));
  for (uint32_t i = 0; i < s; ++i) {
    at += 4 * lw(at) + 4;
    loop_edge(cpu, 5, 0x8001291c);
  }
  ret(cpu, at);
}

// v0 = the data of section a0 of the car data block
void tamenu_80012a04(CPU* cpu) {
  charge(cpu, 7);
  ret(cpu, car_section(lw(kTamenuCarDataBlock), cpu->a0()));
}

// v0 = the car data block
void tamenu_80012a28(CPU* cpu) {
  charge(cpu, 2);
  ret(cpu, lw(kTamenuCarDataBlock));
}

// v0 = the car count of the trade save
void tamenu_80014034(CPU* cpu) {
  charge(cpu, 3);
  ret(cpu, lh(lw(kTradeBuffer) + kTradeCareer + kCareerCarCount));
}

// v0 = the trade save's garage record a0
void tamenu_8001404c(CPU* cpu) {
  charge(cpu, 5);
  ret(cpu, lw(kTradeBuffer) + kTradeCareer + kCareerGarage + kGarageCarSize * cpu->a0());
}
